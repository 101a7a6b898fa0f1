/*
 * Public face of the tokenizer: it validates the input, drives the implementation's run or count,
 * and then applies the definition's truncation. encode collects each emitted id with its byte
 * range, while count takes only the total and clamps it to the same limit.
 */
#include "tokens/tokenizer.h"

#include "core/utf8.h"
#include "tokens/tokenizer_impl.h"

namespace pellorin {

Tokenizer::Tokenizer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Tokenizer::Tokenizer(Tokenizer&&) noexcept = default;
Tokenizer& Tokenizer::operator=(Tokenizer&&) noexcept = default;
Tokenizer::~Tokenizer() = default;

std::expected<TokenizerEncoding, std::string> Tokenizer::encode(std::string_view text) const {
  if (!utf8::is_valid(text)) return std::unexpected(std::string("text is not well-formed UTF-8"));
  TokenizerEncoding out;
  auto r = impl_->run(text, [&](std::uint32_t id, std::size_t b, std::size_t e) {
    out.ids.push_back(id);
    out.offsets.emplace_back(b, e);
  });
  if (!r) return std::unexpected(std::move(r.error()));
  // Truncation keeps max_length tokens. With 6 tokens and a limit of 4, the left side drops the
  // first 2; otherwise the last 2 go. Ids and offsets stay paired.
  if (impl_->max_length && out.ids.size() > *impl_->max_length) {
    const std::size_t keep = *impl_->max_length;
    if (impl_->truncate_left) {
      const auto drop = static_cast<std::ptrdiff_t>(out.ids.size() - keep);
      out.ids.erase(out.ids.begin(), out.ids.begin() + drop);
      out.offsets.erase(out.offsets.begin(), out.offsets.begin() + drop);
    } else {
      out.ids.resize(keep);
      out.offsets.resize(keep);
    }
  }
  return out;
}

std::expected<std::uint64_t, std::string> Tokenizer::count(std::string_view text) const {
  // Unlike encode, invalid UTF-8 is counted after lossy decoding, not refused.
  if (!utf8::is_valid(text)) return count(utf8::decode_lossy(text));
  auto n = impl_->count(text);
  if (!n) return std::unexpected(std::move(n.error()));
  if (impl_->max_length && *n > *impl_->max_length) return *impl_->max_length;
  return *n;
}

std::optional<std::uint32_t> Tokenizer::token_to_id(std::string_view token) const {
  for (const AddedToken& t : impl_->added.tokens())
    if (t.content == token) return t.id;
  return std::visit([&](const auto& model) { return model.token_id(token); }, impl_->model);
}

std::optional<std::size_t> Tokenizer::max_length() const noexcept { return impl_->max_length; }

}  // namespace pellorin
