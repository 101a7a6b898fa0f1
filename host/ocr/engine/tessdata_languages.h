// Which recognition languages this machine can read: those whose language
// data ("<code>.traineddata") is installed in the Tesseract data folder.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace pellorin::ocr {

// The Tesseract data folder: $TESSDATA_PREFIX when set, else the one the
// distribution installs the tesseract-ocr-<lang> packages into.
[[nodiscard]] std::string tessdataFolder();

// The codes with installed language data, read once per process.
// Thread-safe.
[[nodiscard]] const std::set<std::string>& installedLanguages();

// The Tesseract language string for `codes`: the installed ones, in the
// given order, without repeats, joined with '+'. Empty when none is
// installed, which leaves Tesseract on its own default.
[[nodiscard]] std::string tesseractLanguages(const std::vector<std::string>& codes,
                                             const std::set<std::string>& installed);

}  // namespace pellorin::ocr
