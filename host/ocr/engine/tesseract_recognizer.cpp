#include "tesseract_recognizer.h"

#include <tesseract/ocrclass.h>

#include "tessdata_languages.h"

namespace pellorin::ocr {
namespace {

bool cancelled(void* flag, int /*words*/) { return static_cast<const CancelFlag*>(flag)->raised(); }

// Tesseract ends a block with a line feed and separates paragraphs with
// blank lines; the page's text without the white space around it.
std::string trimmed(const char* text) {
  std::string_view s(text ? text : "");
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n\f\v");
  return std::string(s.substr(first, last - first + 1));
}

}  // namespace

std::optional<TesseractRecognizer> TesseractRecognizer::open(const std::string& languages) {
  TessBaseApiPtr api(new tesseract::TessBaseAPI());
  const std::string folder = tessdataFolder();
  // Tesseract's own default is English, but asked for no language at all it
  // loads none and then crashes while recognising; name it.
  const std::string chosen = languages.empty() ? std::string("eng") : languages;
  if (api->Init(folder.c_str(), chosen.c_str(), tesseract::OEM_DEFAULT) != 0) return std::nullopt;
  // Tesseract's notes ("Estimating resolution as ...") would go to stderr.
  api->SetVariable("debug_file", "/dev/null");
  api->SetPageSegMode(tesseract::PSM_AUTO);
  return TesseractRecognizer(std::move(api));
}

std::string TesseractRecognizer::recognizeGrey(const unsigned char* pixels, int width, int height, int stride,
                                               int dpi, const CancelFlag& cancel) {
  api_->SetImage(pixels, width, height, 1, stride);
  api_->SetSourceResolution(dpi);
  return recognizeCurrentImage(cancel);
}

std::string TesseractRecognizer::recognizePix(Pix* image, const CancelFlag& cancel) {
  api_->SetImage(image);
  return recognizeCurrentImage(cancel);
}

std::string TesseractRecognizer::recognizeCurrentImage(const CancelFlag& cancel) {
  tesseract::ETEXT_DESC monitor;
  monitor.cancel = &cancelled;
  monitor.cancel_this = const_cast<CancelFlag*>(&cancel);
  std::string text;
  if (api_->Recognize(&monitor) == 0 && !cancel.raised()) {
    const TessTextPtr utf8(api_->GetUTF8Text());
    text = trimmed(utf8.get());
  }
  api_->Clear();  // the page's results and its copy of the image
  return text;
}

}  // namespace pellorin::ocr
