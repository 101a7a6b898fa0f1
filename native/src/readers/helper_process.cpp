/*
 * Runs an external program under posix_spawn, giving it `input` as standard input through an
 * in-memory file and collecting its standard output through a pipe, within a deadline and an
 * output cap. The steps run in order: fill and rewind the input file, make the pipe and optional
 * /dev/null, build the spawn file actions and attributes, spawn, drop the parent's copies of the
 * child's descriptors, read, kill on timeout or overflow, reap, and map the wait status to a
 * result. Fd and the unique_ptr deleters release descriptors and spawn objects on every early
 * return.
 */
#include "readers/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

namespace pellorin {
namespace {

// Owns one file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Wrapped only after init succeeds, so destroy never runs on an uninitialised object.
struct FileActionsDestroy {
  void operator()(posix_spawn_file_actions_t* a) const noexcept { posix_spawn_file_actions_destroy(a); }
};
struct SpawnAttrDestroy {
  void operator()(posix_spawnattr_t* a) const noexcept { posix_spawnattr_destroy(a); }
};

std::unexpected<std::string> cannot_start(const char* what, int error) {
  return std::unexpected(std::string("cannot start a reader process: ") + what + ": " + std::strerror(error));
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, so the loop cannot spin without progress.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::expected<std::string, std::string> run_helper(const std::string& program, const std::vector<std::string>& args,
                                                   std::string_view input, const HelperLimits& limits) {
  Fd in(::memfd_create("pellorin-helper-input", MFD_CLOEXEC));
  if (in.get() < 0) return cannot_start("memfd_create", errno);
  if (!write_all(in.get(), input)) return cannot_start("write", errno);
  // The helper's stdin shares this open file's offset, so without the rewind it would start at the
  // end and read nothing.
  if (::lseek(in.get(), 0, SEEK_SET) != 0) return cannot_start("lseek", errno);

  std::array<int, 2> fds{};
  if (::pipe2(fds.data(), O_CLOEXEC) != 0) return cannot_start("pipe", errno);
  Fd out_read(fds[0]), out_write(fds[1]);
  // With inherit_stderr the descriptor stays -1, no dup2 onto 2 is added, and the helper writes to
  // the host's standard error.
  Fd null(limits.inherit_stderr ? -1 : ::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (!limits.inherit_stderr && null.get() < 0) return cannot_start("/dev/null", errno);

  posix_spawn_file_actions_t actions_storage;
  if (const int r = posix_spawn_file_actions_init(&actions_storage); r != 0) return cannot_start("file actions", r);
  std::unique_ptr<posix_spawn_file_actions_t, FileActionsDestroy> actions(&actions_storage);
  posix_spawnattr_t attr_storage;
  if (const int r = posix_spawnattr_init(&attr_storage); r != 0) return cannot_start("attributes", r);
  std::unique_ptr<posix_spawnattr_t, SpawnAttrDestroy> attr(&attr_storage);

  // dup2 onto 0, 1 and 2 clears close-on-exec there; everything else the
  // host process has open (sockets, documents, other helpers' pipes, even
  // those opened without O_CLOEXEC) is closed in the helper.
  int r = posix_spawn_file_actions_adddup2(actions.get(), in.get(), 0);
  if (r == 0) r = posix_spawn_file_actions_adddup2(actions.get(), out_write.get(), 1);
  if (r == 0 && null.get() >= 0) r = posix_spawn_file_actions_adddup2(actions.get(), null.get(), 2);
  // Closing everything from 3 up in the helper covers descriptors that lack close-on-exec, which
  // O_CLOEXEC on our own descriptors could not.
  if (r == 0) r = posix_spawn_file_actions_addclosefrom_np(actions.get(), 3);
  if (r != 0) return cannot_start("file actions", r);

  // Default handlers and no blocked signals, whatever the host installed
  // (a crash reporter's handlers must not run in the helper).
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  r = posix_spawnattr_setsigdefault(attr.get(), &all);
  if (r == 0) r = posix_spawnattr_setsigmask(attr.get(), &none);
  if (r == 0) r = posix_spawnattr_setflags(attr.get(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  if (r != 0) return cannot_start("attributes", r);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // An empty environment: the helper sees no variable of the host.
  char* envp[] = {nullptr};

  pid_t pid = -1;
  // posix_spawn takes `program` as a path and does no PATH search.
  if (const int e = posix_spawn(&pid, program.c_str(), actions.get(), attr.get(), argv.data(), envp); e != 0) {
    return cannot_start(program.c_str(), e);
  }
  // The parent's write end must close so that the helper's exit brings end of file; the memfd and
  // /dev/null copies are needed only by the helper.
  out_write.reset();
  in.reset();
  null.reset();

  std::string result;
  bool timed_out = false;
  bool too_much = false;
  const auto end = std::chrono::steady_clock::now() + limits.deadline;
  std::string buf(65536, '\0');
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    pollfd p{out_read.get(), POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timed_out = ready == 0;
      break;
    }
    const ssize_t n = ::read(out_read.get(), buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // The check comes before appending, so the result never passes max_output: with a cap of
    // 100000, 65536 bytes held and 40000 read, the total 105536 is over and none of the chunk is
    // kept. With the default cap of 0, any output is too much.
    if (result.size() + static_cast<std::size_t>(n) > limits.max_output) {
      too_much = true;
      break;
    }
    result.append(buf.data(), static_cast<std::size_t>(n));
  }
  if (timed_out || too_much) ::kill(pid, SIGKILL);
  // Closing the read end before waitpid makes a helper still writing into a full pipe fail with
  // SIGPIPE instead of blocking the wait.
  out_read.reset();

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    // Any waitpid failure other than EINTR ends the call with "reader process lost".
    if (errno != EINTR) return std::unexpected(std::string("reader process lost: ") + std::strerror(errno));
  }
  // The timeout and overflow checks come first because after our SIGKILL the status would only
  // report signal 9.
  if (timed_out) {
    return std::unexpected("reader process timed out after " + std::to_string(limits.deadline.count()) + " ms");
  }
  if (too_much) return std::unexpected("reader process output exceeds " + std::to_string(limits.max_output) + " bytes");
  if (WIFSIGNALED(status)) {
    return std::unexpected("reader process stopped by signal " + std::to_string(WTERMSIG(status)));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::unexpected("reader process exited with status " + std::to_string(WEXITSTATUS(status)));
  }
  return result;
}

}  // namespace pellorin
