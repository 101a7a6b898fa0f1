#include "tokens/openai_encodings.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "tokens/builtin_vocabularies.h"

namespace pellorin {
namespace {

// A once-cell that, unlike std::call_once without exceptions, stays empty
// after a failed build so that a later call can try again.
class EncodingCell {
 public:
  Expected<const RankBpeEncoding*> get(std::string_view name, std::string_view (*rank_file)(),
                                       std::string_view pattern) {
    if (const RankBpeEncoding* e = ready_.load(std::memory_order_acquire)) return e;
    std::lock_guard lock(mutex_);
    if (const RankBpeEncoding* e = ready_.load(std::memory_order_relaxed)) return e;
    auto built = RankBpeEncoding::create(rank_file(), pattern);
    if (!built) return engine_error(EngineErrorKind::Internal, std::string(name) + " init failed: " + built.error());
    owned_ = std::make_unique<RankBpeEncoding>(std::move(*built));
    ready_.store(owned_.get(), std::memory_order_release);
    return owned_.get();
  }

 private:
  std::mutex mutex_;
  std::atomic<const RankBpeEncoding*> ready_{nullptr};
  std::unique_ptr<RankBpeEncoding> owned_;
};

}  // namespace

// The cells are never destroyed: a detached thread may still be counting
// while the process exits.
Expected<const RankBpeEncoding*> cl100k_encoding() {
  static EncodingCell& cell = *new EncodingCell;
  return cell.get("cl100k_base", builtin_cl100k_rank_file, kCl100kPattern);
}

Expected<const RankBpeEncoding*> o200k_encoding() {
  static EncodingCell& cell = *new EncodingCell;
  return cell.get("o200k_base", builtin_o200k_rank_file, kO200kPattern);
}

}  // namespace pellorin
