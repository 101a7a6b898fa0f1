/*
 * Forks a child that runs `work` and writes its returned bytes into a pipe, while the parent reads
 * that pipe until end of file or the deadline, then reaps the child and turns its wait status into
 * either the collected bytes or an error text. Fd closes its descriptor when destroyed, so every
 * early return releases the pipe ends it owns. The parent must drop its own write end before
 * reading, or end of file never comes.
 */
#include "readers/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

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

std::string system_error(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A failed write ends the child with status 3, which the parent then reports as "exited with
      // status 3".
      _exit(3);
    }
    done += static_cast<std::size_t>(n);
  }
}

[[noreturn]] void child_main(int out, const std::function<std::string()>& work) {
  // A crash must end the child, not run handlers installed by the parent
  // (a sanitizer's or a crash reporter's).
  for (const int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) ::signal(sig, SIG_DFL);
  write_all(out, work());
  // No exit handlers and no flushing of the parent's stdio buffers.
  _exit(0);
}

}  // namespace

std::expected<std::string, std::string> run_in_child(const std::function<std::string()>& work,
                                                     std::chrono::milliseconds deadline) {
  std::array<int, 2> fds{};
  // O_CLOEXEC keeps both ends out of programs that other threads of the host may exec while the
  // pipe is open.
  if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
    return std::unexpected("cannot start a reader process: " + system_error("pipe"));
  }
  Fd in(fds[0]), out(fds[1]);
  const pid_t pid = ::fork();
  if (pid < 0) return std::unexpected("cannot start a reader process: " + system_error("fork"));
  if (pid == 0) {
    in.reset();
    child_main(out.get(), work);
  }
  // While the parent still holds a write end, read never returns 0, so end of file could only come
  // from the deadline.
  out.reset();

  std::string result;
  bool timed_out = false;
  const auto end = std::chrono::steady_clock::now() + deadline;
  char buf[65536];
  for (;;) {
    // The time left is recomputed on each pass, so EINTR retries and many reads cannot stretch the
    // deadline: with 30000 ms allowed and 29990 ms gone, poll waits 10 ms.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    pollfd p{in.get(), POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // A poll error other than EINTR ends the loop without counting as a timeout; the wait status
    // decides the result.
    if (ready <= 0) {
      timed_out = ready == 0;
      break;
    }
    const ssize_t n = ::read(in.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the child closed its end, normally by exiting; a read error also stops reading.
    if (n <= 0) break;
    result.append(buf, static_cast<std::size_t>(n));
  }
  // The kill comes before waitpid, which would otherwise block for as long as a hung child runs.
  if (timed_out) ::kill(pid, SIGKILL);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timed_out) {
    return std::unexpected("reader process timed out after " + std::to_string(deadline.count()) + " ms");
  }
  if (WIFSIGNALED(status)) {
    return std::unexpected("reader process stopped by signal " + std::to_string(WTERMSIG(status)));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::unexpected("reader process exited with status " + std::to_string(WEXITSTATUS(status)));
  }
  return result;
}

}  // namespace pellorin
