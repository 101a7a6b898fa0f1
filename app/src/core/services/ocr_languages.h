// The text-recognition languages Pellorin offers, in the order the OCR
// languages dialog lists them. The codes are also the names of the
// recognizer's language data ("chi_sim.traineddata"), so the host uses them
// as they are.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <string_view>

namespace pellorin {

struct OcrLanguage {
  std::string_view code;
  std::string_view name;
};

inline constexpr std::array<OcrLanguage, 15> kOcrLanguages{{
    {"eng", "English"},
    {"heb", "Hebrew"},
    {"ara", "Arabic"},
    {"rus", "Russian"},
    {"deu", "German"},
    {"fra", "French"},
    {"spa", "Spanish"},
    {"por", "Portuguese"},
    {"ita", "Italian"},
    {"chi_sim", "Chinese (Simplified)"},
    {"jpn", "Japanese"},
    {"kor", "Korean"},
    {"hin", "Hindi"},
    {"tha", "Thai"},
    {"tur", "Turkish"},
}};

// ["eng", "heb"]: the choice before the user makes one.
[[nodiscard]] QStringList defaultOcrLanguages();

[[nodiscard]] bool isSupportedOcrLanguage(QStringView code);

// The codes of `codes` that are in the table, in their given order.
[[nodiscard]] QStringList supportedOcrLanguages(const QStringList& codes);

}  // namespace pellorin
