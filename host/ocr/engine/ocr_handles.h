// Owners of the C and C++ handles the recognition engine takes from
// Tesseract, Leptonica and Poppler. Every handle is released by exactly
// one of these, whichever way a function returns.
#pragma once

#include <leptonica/allheaders.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>
#include <tesseract/baseapi.h>

#include <memory>

namespace pellorin::ocr {

struct TessBaseApiDeleter {
  // End() first: it frees the language data and the page results.
  void operator()(tesseract::TessBaseAPI* api) const {
    api->End();
    delete api;
  }
};
using TessBaseApiPtr = std::unique_ptr<tesseract::TessBaseAPI, TessBaseApiDeleter>;

// Texts handed out by TessBaseAPI::GetUTF8Text().
struct TessTextDeleter {
  void operator()(char* text) const { delete[] text; }
};
using TessTextPtr = std::unique_ptr<char, TessTextDeleter>;

struct PixDeleter {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// poppler::document::load_from_file() and create_page() hand over plain
// owning pointers.
using PopplerDocumentPtr = std::unique_ptr<poppler::document>;
using PopplerPagePtr = std::unique_ptr<poppler::page>;

}  // namespace pellorin::ocr
