/*
 * Maps each TokenizerType to three things: the byte written into the engine's request record, the
 * label the model selector shows, and a qualified debug name. Each switch names all four
 * enumerators, so its trailing return runs only for a value outside them, such as one cast from a
 * stray integer.
 */
#include "shared/models/tokenizer_type.h"

namespace pellorin {

std::uint8_t wireCode(TokenizerType type) {
  switch (type) {
    case TokenizerType::cl100kBase: return 0;
    case TokenizerType::o200kBase: return 1;
    case TokenizerType::claude: return 2;
    case TokenizerType::charCount: return 255;
  }
  // A value outside the enumeration goes out as 255, the same code as charCount.
  return 255;
}

QString label(TokenizerType type) {
  switch (type) {
    case TokenizerType::cl100kBase: return QStringLiteral("OpenAI Legacy (GPT-4)");
    case TokenizerType::o200kBase: return QStringLiteral("OpenAI / ChatGPT");
    case TokenizerType::claude: return QStringLiteral("Anthropic Claude");
    case TokenizerType::charCount: return QStringLiteral("Universal / Fast Estimate");
  }
  return {};
}

QString toString(TokenizerType type) {
  switch (type) {
    case TokenizerType::cl100kBase: return QStringLiteral("TokenizerType.cl100kBase");
    case TokenizerType::o200kBase: return QStringLiteral("TokenizerType.o200kBase");
    case TokenizerType::claude: return QStringLiteral("TokenizerType.claude");
    case TokenizerType::charCount: return QStringLiteral("TokenizerType.charCount");
  }
  return {};
}

}  // namespace pellorin
