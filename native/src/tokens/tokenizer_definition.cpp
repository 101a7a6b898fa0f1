// Reads the JSON tokenizer-definition format into a Tokenizer.
#include <simdjson.h>

#include <array>
#include <atomic>

#include "tokens/tokenizer_impl.h"
#include "tokens/tokenizer_slots.h"

namespace pellorin {
namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

// Counts every call to from_definition, including ones that fail or get an empty view, because the
// increment comes before any check. Relaxed order is enough: the value is only a tally read back
// by tokenizer_definition_parses.
std::atomic<std::uint64_t> g_parses{0};

// Builds the error side of any std::expected<T, std::string> the readers return, so each reader
// can write `return fail(...)` whatever its value type.
std::unexpected<std::string> fail(std::string what) { return std::unexpected(std::move(what)); }

// The byte-level alphabet: each byte is spelled as one printable character
// (printable Latin-1 bytes as themselves, the rest as U+0100 upwards in byte
// order). Returns, per code point below U+0144, the byte it spells or -1.
const std::array<int, 0x144>& byte_level_decoding() {
  // Built once, on the first call, as a function-local static. Bytes are visited in order: a
  // printable byte keeps its own code point, and every other byte takes 256 plus the count of
  // non-printable bytes before it. So byte 0 maps to 256 and byte 0x20 to 288. There are 68
  // non-printable bytes (0x00–0x20, 0x7F–0xA0 and 0xAD), so the highest code point used is 0x143,
  // which is why the table holds 0x144 entries.
  static const std::array<int, 0x144> table = [] {
    std::array<int, 0x144> t{};
    // Code points that no byte maps to stay -1. This includes 0x7F and 0xAD, which are below 0x144
    // but not printable.
    t.fill(-1);
    int extra = 0;
    for (int b = 0; b < 256; ++b) {
      const bool printable = (b >= '!' && b <= '~') || (b >= 0xA1 && b <= 0xAC) || (b >= 0xAE && b <= 0xFF);
      t[printable ? b : 256 + extra++] = b;
    }
    return t;
  }();
  return table;
}

// The raw bytes a byte-level token spells, or nullopt when it holds a
// character outside the alphabet (such a token can never come out of
// byte-level input).
std::optional<std::string> decode_byte_level(std::string_view token) {
  // Each code point decodes to exactly one byte, so the output is never longer than the input and
  // the reserve is an upper bound. A single code point that is past the table, or has a -1 entry,
  // rejects the whole token.
  const auto& table = byte_level_decoding();
  std::string out;
  out.reserve(token.size());
  std::size_t pos = 0;
  while (pos < token.size()) {
    const char32_t c = utf8::next(token, pos);
    if (c >= table.size() || table[c] < 0) return std::nullopt;
    out.push_back(static_cast<char>(table[c]));
  }
  return out;
}

// Optional fields: absent and null read as the default.
template <typename T>
std::expected<T, std::string> field_or(const object& o, std::string_view key, T fallback) {
  element e;
  // A missing key and an explicit null both give the fallback. A key that is present with another
  // JSON type is an error, not a fallback, so "lstrip": 1 fails the whole definition.
  if (o.at_key(key).get(e) != simdjson::SUCCESS || e.is_null()) return fallback;
  T value;
  if (e.get(value) != simdjson::SUCCESS) return fail("field \"" + std::string(key) + "\" has the wrong type");
  return value;
}

std::expected<std::string, std::string> type_of(const object& o) {
  std::string_view t;
  // A missing "type" and a "type" that is not a string both give this error.
  if (o["type"].get(t) != simdjson::SUCCESS) return fail("component without a \"type\"");
  return std::string(t);
}

// An object field that may be null: nullopt for null or absent.
std::expected<std::optional<object>, std::string> optional_object(const object& root, std::string_view key) {
  element e;
  // There are three outcomes: nullopt when the key is absent or null, the object when it is one,
  // and an error when the key holds any other JSON type.
  if (root.at_key(key).get(e) != simdjson::SUCCESS || e.is_null()) return std::optional<object>{};
  object o;
  if (e.get(o) != simdjson::SUCCESS) return fail("\"" + std::string(key) + "\" is not an object");
  return std::optional<object>{o};
}

std::expected<std::vector<AddedToken>, std::string> read_added_tokens(const object& root) {
  std::vector<AddedToken> out;
  element e;
  // A definition without added tokens, or with null there, gets an empty list rather than an
  // error.
  if (root.at_key("added_tokens").get(e) != simdjson::SUCCESS || e.is_null()) return out;
  array list;
  if (e.get(list) != simdjson::SUCCESS) return fail("\"added_tokens\" is not an array");
  for (element item : list) {
    object o;
    std::string_view content;
    std::uint64_t id = 0;
    // Ids above 0xFFFFFFFE are refused, so the cast to uint32 below cannot truncate. The value
    // 0xFFFFFFFF itself is refused too.
    if (item.get(o) != simdjson::SUCCESS || o["content"].get(content) != simdjson::SUCCESS ||
        o["id"].get(id) != simdjson::SUCCESS || id > 0xFFFFFFFEu)
      return fail("malformed added token");
    auto single_word = field_or<bool>(o, "single_word", false);
    auto lstrip = field_or<bool>(o, "lstrip", false);
    auto rstrip = field_or<bool>(o, "rstrip", false);
    auto normalized = field_or<bool>(o, "normalized", false);
    // A wrong-typed flag in any of the four fields gives the same generic message.
    if (!single_word || !lstrip || !rstrip || !normalized) return fail("malformed added token");
    // Matching an added token inside normalised text, or only as a whole
    // word, is not implemented; refusing beats counting wrongly.
    if (*single_word || *normalized)
      return fail("added token \"" + std::string(content) + "\": single_word / normalized are not supported");
    // single_word and normalized are known to be false at this point and are not stored. Only
    // lstrip and rstrip travel on to AddedVocabulary.
    out.push_back(AddedToken{std::string(content), static_cast<std::uint32_t>(id), *lstrip, *rstrip});
  }
  return out;
}

std::expected<TextNormalizer, std::string> read_normalizer(const object& root) {
  auto o = optional_object(root, "normalizer");
  if (!o) return std::unexpected(std::move(o.error()));
  // An absent or null normalizer is the default-constructed TextNormalizer. NFKC reads no further
  // fields.
  if (!*o) return TextNormalizer{};
  auto type = type_of(**o);
  if (!type) return std::unexpected(std::move(type.error()));
  if (*type == "NFKC") return TextNormalizer(TextNormalizer::Kind::Nfkc);
  if (*type == "BertNormalizer") {
    auto clean = field_or<bool>(**o, "clean_text", true);
    auto chinese = field_or<bool>(**o, "handle_chinese_chars", true);
    auto lowercase = field_or<bool>(**o, "lowercase", true);
    if (!clean || !chinese || !lowercase) return fail("malformed BertNormalizer");
    // strip_accents null means "as lowercase".
    auto strip = field_or<bool>(**o, "strip_accents", *lowercase);
    if (!strip) return std::unexpected(std::move(strip.error()));
    if (*lowercase || *strip) return fail("BertNormalizer: lower-casing and accent stripping are not supported");
    return TextNormalizer(TextNormalizer::Kind::Bert, *clean, *chinese);
  }
  return fail("normalizer \"" + *type + "\" is not supported");
}

std::expected<PreTokenizer, std::string> read_pre_tokenizer(const object& root) {
  auto o = optional_object(root, "pre_tokenizer");
  if (!o) return std::unexpected(std::move(o.error()));
  // An absent or null pre_tokenizer gives Kind::None. read_model then refuses both BPE and
  // WordPiece with it.
  if (!*o) return PreTokenizer::create(PreTokenizer::Kind::None);
  auto type = type_of(**o);
  if (!type) return std::unexpected(std::move(type.error()));
  if (*type == "ByteLevel") {
    // add_prefix_space defaults to true, so a ByteLevel entry must set it to false explicitly to
    // get past the next check. use_regex may be omitted or set to true. BertPreTokenizer reads no
    // fields.
    auto prefix = field_or<bool>(**o, "add_prefix_space", true);
    auto use_regex = field_or<bool>(**o, "use_regex", true);
    if (!prefix || !use_regex) return fail("malformed ByteLevel pre-tokenizer");
    if (*prefix || !*use_regex) return fail("ByteLevel: only add_prefix_space=false with the split pattern is supported");
    return PreTokenizer::create(PreTokenizer::Kind::ByteLevel);
  }
  if (*type == "BertPreTokenizer") return PreTokenizer::create(PreTokenizer::Kind::Bert);
  return fail("pre-tokenizer \"" + *type + "\" is not supported");
}

// With byte_level set, each key is turned back into the raw bytes it spells. Keys outside the
// alphabet are skipped silently rather than failing. The output keeps the JSON object's order.
// Duplicates are not checked here: WordPieceModel::create refuses them, and what BpeModel::create
// does with them is up to that function.
std::expected<std::vector<std::pair<std::string, std::uint32_t>>, std::string> read_vocab(const object& model,
                                                                                          bool byte_level) {
  object vocab;
  if (model["vocab"].get(vocab) != simdjson::SUCCESS) return fail("model without a \"vocab\" object");
  std::vector<std::pair<std::string, std::uint32_t>> out;
  out.reserve(vocab.size());
  for (auto [key, value] : vocab) {
    std::uint64_t id = 0;
    if (value.get(id) != simdjson::SUCCESS || id > 0xFFFFFFFEu) return fail("vocabulary id is not a number");
    if (!byte_level) {
      out.emplace_back(std::string(key), static_cast<std::uint32_t>(id));
    } else if (auto bytes = decode_byte_level(key)) {
      out.emplace_back(std::move(*bytes), static_cast<std::uint32_t>(id));
    }
  }
  return out;
}

// Both merge forms are accepted: a "left right" string, or a two-element array of strings. Unlike
// vocabulary keys, a merge side outside the byte-level alphabet fails the whole definition instead
// of being skipped.
std::expected<std::vector<std::pair<std::string, std::string>>, std::string> read_merges(const object& model) {
  array merges;
  if (model["merges"].get(merges) != simdjson::SUCCESS) return fail("BPE model without \"merges\"");
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(merges.size());
  for (element m : merges) {
    std::string_view left, right;
    std::string_view line;
    array pair;
    if (m.get(line) == simdjson::SUCCESS) {
      // The older form: "left right", where neither side holds a space.
      const std::size_t sp = line.find(' ');
      // "a b" splits into "a" and "b". "ab" fails because it has no space, and "a b c" fails
      // because it has a second space.
      if (sp == std::string_view::npos || line.find(' ', sp + 1) != std::string_view::npos)
        return fail("malformed merge \"" + std::string(line) + "\"");
      left = line.substr(0, sp);
      right = line.substr(sp + 1);
    } else if (m.get(pair) == simdjson::SUCCESS && pair.size() == 2 && pair.at(0).get(left) == simdjson::SUCCESS &&
               pair.at(1).get(right) == simdjson::SUCCESS) {
    } else {
      return fail("malformed merge");
    }
    auto l = decode_byte_level(left), r = decode_byte_level(right);
    if (!l || !r) return fail("merge outside the byte-level alphabet");
    out.emplace_back(std::move(*l), std::move(*r));
  }
  return out;
}

// The pre-tokenizer kind must already be known, because each model is accepted with only one kind.
// from_definition therefore reads the pre-tokenizer before the model.
std::expected<std::variant<BpeModel, WordPieceModel>, std::string> read_model(const object& root,
                                                                               PreTokenizer::Kind pre) {
  object model;
  if (root["model"].get(model) != simdjson::SUCCESS) return fail("definition without a \"model\"");
  auto type = type_of(model);
  if (!type) return std::unexpected(std::move(type.error()));
  if (*type == "BPE") {
    if (pre != PreTokenizer::Kind::ByteLevel) return fail("BPE is supported only with the ByteLevel pre-tokenizer");
    element e;
    // Any dropout value that is present and not null is refused, including 0.
    if (model.at_key("dropout").get(e) == simdjson::SUCCESS && !e.is_null()) return fail("BPE dropout is not supported");
    for (const char* key : {"continuing_subword_prefix", "end_of_word_suffix"}) {
      // An affix passes only when it is absent, null or the empty string. A non-empty or
      // non-string value is refused.
      auto affix = field_or<std::string_view>(model, key, "");
      if (!affix || !affix->empty()) return fail(std::string("BPE ") + key + " is not supported");
    }
    auto byte_fallback = field_or<bool>(model, "byte_fallback", false);
    if (!byte_fallback || *byte_fallback) return fail("BPE byte_fallback is not supported");
    BpeModel::Options options;
    auto unk = field_or<std::string_view>(model, "unk_token", "");
    auto fuse = field_or<bool>(model, "fuse_unk", false);
    auto ignore = field_or<bool>(model, "ignore_merges", false);
    if (!unk || !fuse || !ignore) return fail("malformed BPE model");
    if (!unk->empty()) {
      // The unknown token is stored as the bytes it spells when it lies inside the alphabet, and
      // as written otherwise. An all-printable-ASCII name such as "<unk>" decodes to itself either
      // way.
      auto bytes = decode_byte_level(*unk);
      options.unk_token = bytes ? *bytes : std::string(*unk);
    }
    options.fuse_unk = *fuse;
    options.ignore_merges = *ignore;
    auto vocab = read_vocab(model, true);
    if (!vocab) return std::unexpected(std::move(vocab.error()));
    auto merges = read_merges(model);
    if (!merges) return std::unexpected(std::move(merges.error()));
    auto bpe = BpeModel::create(*vocab, *merges, std::move(options));
    if (!bpe) return fail("BPE: " + bpe.error());
    return std::move(*bpe);
  }
  if (*type == "WordPiece") {
    if (pre != PreTokenizer::Kind::Bert) return fail("WordPiece is supported only with the BERT pre-tokenizer");
    WordPieceModel::Options options;
    // These fallbacks are the same as the defaults in WordPieceModel::Options.
    auto unk = field_or<std::string_view>(model, "unk_token", "[UNK]");
    auto prefix = field_or<std::string_view>(model, "continuing_subword_prefix", "##");
    auto max_chars = field_or<std::uint64_t>(model, "max_input_chars_per_word", 100);
    if (!unk || !prefix || !max_chars) return fail("malformed WordPiece model");
    options.unk_token = *unk;
    options.continuing_subword_prefix = *prefix;
    options.max_input_chars_per_word = static_cast<std::size_t>(*max_chars);
    auto vocab = read_vocab(model, false);
    if (!vocab) return std::unexpected(std::move(vocab.error()));
    auto wp = WordPieceModel::create(*vocab, std::move(options));
    if (!wp) return fail("WordPiece: " + wp.error());
    return std::move(*wp);
  }
  return fail("model \"" + *type + "\" is not supported");
}

}  // namespace

std::expected<Tokenizer, std::string> Tokenizer::from_definition(std::string_view json) {
  // The counter is bumped before the empty check, so an empty definition still counts as a parse.
  g_parses.fetch_add(1, std::memory_order_relaxed);
  // An empty view may carry a null pointer, which the parser must not see.
  if (json.empty()) return fail("empty definition");
  // The parser is local and the DOM elements borrow from it. Every reader therefore copies what it
  // keeps into std::string before this function returns. The third argument lets simdjson copy the
  // input into a padded buffer, because the caller's view has no padding.
  simdjson::dom::parser parser;
  element doc;
  if (auto err = parser.parse(json.data(), json.size(), true).get(doc); err != simdjson::SUCCESS)
    return fail(std::string("JSON: ") + simdjson::error_message(err));
  object root;
  if (doc.get(root) != simdjson::SUCCESS) return fail("definition is not a JSON object");

  // The readers run in a fixed order and the first error is returned. For example, a bad added
  // token hides a bad model.
  auto added = read_added_tokens(root);
  if (!added) return std::unexpected(std::move(added.error()));
  auto normalizer = read_normalizer(root);
  if (!normalizer) return std::unexpected(std::move(normalizer.error()));
  auto pre = read_pre_tokenizer(root);
  if (!pre) return std::unexpected(std::move(pre.error()));
  auto model = read_model(root, pre->kind());
  if (!model) return std::unexpected(std::move(model.error()));
  // The BERT normaliser and BERT pre-tokenizer must come together or not at all. NFKC with
  // BertPreTokenizer and WordPiece gets past read_model and fails here.
  if ((normalizer->kind() == TextNormalizer::Kind::Bert) != (pre->kind() == PreTokenizer::Kind::Bert))
    return fail("the BERT normaliser and pre-tokenizer are supported only together");

  std::optional<std::size_t> max_length;
  bool truncate_left = false;
  auto truncation = optional_object(root, "truncation");
  if (!truncation) return std::unexpected(std::move(truncation.error()));
  if (*truncation) {
    std::uint64_t n = 0;
    // max_length must be present as an unsigned integer. A null truncation object means no limit.
    if ((**truncation)["max_length"].get(n) != simdjson::SUCCESS) return fail("truncation without max_length");
    auto direction = field_or<std::string_view>(**truncation, "direction", "Right");
    // Only the exact strings "Right" and "Left" are accepted. An absent or null direction means
    // "Right".
    if (!direction || (*direction != "Right" && *direction != "Left")) return fail("malformed truncation direction");
    max_length = static_cast<std::size_t>(n);
    truncate_left = *direction == "Left";
  }

  // Aggregate initialisation follows Impl's field order: added, normalizer, pre_tokenizer, model,
  // max_length, truncate_left. cache_id is left out, so it takes a fresh owner id from its default
  // member initialiser.
  auto impl = std::make_unique<Impl>(Impl{AddedVocabulary(std::move(*added)), *normalizer, std::move(*pre),
                                          std::move(*model), max_length, truncate_left});
  return Impl::make(std::move(impl));
}

// Relaxed load: the result is a snapshot and may trail increments still in flight on other
// threads.
std::uint64_t tokenizer_definition_parses() noexcept { return g_parses.load(std::memory_order_relaxed); }

}  // namespace pellorin
