// Prints the token ids our encoders give for every document of a corpus
// written by make_corpus.py, one line per document, in the same form as
// reference_token_ids.cjs.
//
// Usage: token_ids_tool CORPUS cl100k_base|o200k_base|claude [counts]
// With "counts" it prints, per document, the count of count_tokens (the
// engine's entry) instead of the ids.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tokens/count_tokens.h"
#include "tokens/openai_encodings.h"
#include "tokens/tokenizer_slots.h"

namespace {

std::vector<std::string> read_corpus(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> docs;
  std::string len;
  while (std::getline(in, len)) {
    std::string doc(std::stoul(len), '\0');
    in.read(doc.data(), static_cast<std::streamsize>(doc.size()));
    docs.push_back(std::move(doc));
  }
  return docs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: token_ids_tool CORPUS cl100k_base|o200k_base|claude [counts]\n";
    return 2;
  }
  const std::string encoding = argv[2];
  const bool counts = argc == 4 && std::string(argv[3]) == "counts";
  const auto docs = read_corpus(argv[1]);
  std::string out;
  std::vector<std::uint32_t> ids;
  for (const std::string& doc : docs) {
    if (counts) {
      const std::uint8_t code = encoding == "cl100k_base" ? 0 : encoding == "o200k_base" ? 1 : 2;
      auto n = pellorin::count_tokens(doc, code);
      if (!n) {
        std::cerr << "count failed: " << n.error().message << "\n";
        return 1;
      }
      out += std::to_string(*n) + '\n';
      continue;
    }
    ids.clear();
    if (encoding == "claude") {
      const pellorin::Tokenizer* tok = pellorin::tokenizer_bpe_tls_init();
      if (tok == nullptr) {
        std::cerr << "claude vocabulary absent\n";
        return 1;
      }
      auto enc = tok->encode(doc);
      if (!enc) {
        std::cerr << "encode failed: " << enc.error() << "\n";
        return 1;
      }
      ids = std::move(enc->ids);
    } else {
      auto enc = encoding == "cl100k_base" ? pellorin::cl100k_encoding() : pellorin::o200k_encoding();
      if (!enc) {
        std::cerr << enc.error().message << "\n";
        return 1;
      }
      if (auto r = (*enc)->encode(doc, ids); !r) {
        std::cerr << "encode failed: " << r.error() << "\n";
        return 1;
      }
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (i > 0) out += ' ';
      out += std::to_string(ids[i]);
    }
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
