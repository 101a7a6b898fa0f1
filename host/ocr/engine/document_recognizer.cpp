#include "document_recognizer.h"

#include <omp.h>
#include <poppler/cpp/poppler-global.h>

#include <mutex>
#include <optional>

#include "pdf_page_renderer.h"
#include "pellorin/poppler_global_params.h"
#include "tessdata_languages.h"
#include "tesseract_recognizer.h"

namespace pellorin::ocr {
namespace {

// One thread per call: two recognitions may run at once, and Tesseract
// would otherwise start OpenMP teams of up to ten threads inside each page
// (its num_threads clauses ignore omp_set_num_threads). OMP_THREAD_LIMIT
// cannot serve: Qt's own libraries load the OpenMP runtime, which reads the
// environment once, before main(). With no active parallel level allowed,
// every parallel region this thread meets runs on this thread alone.
void limitOpenMpToThisThread() {
  omp_set_max_active_levels(0);
  omp_set_num_threads(1);
}

std::optional<TesseractRecognizer> openRecognizer(const std::vector<std::string>& languages) {
  limitOpenMpToThisThread();
  return TesseractRecognizer::open(tesseractLanguages(languages, installedLanguages()));
}

}  // namespace

void quietLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    setMsgSeverity(L_SEVERITY_NONE);
    poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
  });
}

PixPtr loadImage(const std::string& path) {
  quietLibraries();
  l_int32 format = 0, width = 0, height = 0, bps = 0, spp = 0, colormap = 0;
  // The header first: a small file can claim a huge picture, and decoding
  // it would take the memory before anything could refuse it.
  if (pixReadHeader(path.c_str(), &format, &width, &height, &bps, &spp, &colormap) != 0) return nullptr;
  if (width <= 0 || height <= 0 || std::int64_t(width) * height > kMaxImagePixels) return nullptr;
  // pixRead() takes the first image of a multi-image file.
  return PixPtr(pixRead(path.c_str()));
}

std::string recognizeImageFile(const std::string& path, const std::vector<std::string>& languages,
                               const CancelFlag& cancel) {
  const PixPtr image = loadImage(path);
  if (!image || cancel.raised()) return {};
  std::optional<TesseractRecognizer> recognizer = openRecognizer(languages);
  if (!recognizer) return {};
  return recognizer->recognizePix(image.get(), cancel);
}

std::string recognizePdf(const std::string& path, const std::vector<std::string>& languages,
                         const CancelFlag& cancel) {
  quietLibraries();
  // poppler-cpp makes Poppler's shared settings at its first open document
  // and deletes them at its last close, under the feet of the PDF reader
  // of the engine in this same process; held here, they stay.
  hold_poppler_global_params();
  const PopplerDocumentPtr document(poppler::document::load_from_file(path));
  if (!document || document->is_locked()) return {};
  const int pages = std::min(document->pages(), kMaxPdfPages);
  if (pages <= 0) return {};
  std::optional<TesseractRecognizer> recognizer;  // loaded with the first page that has pixels
  std::string text;
  for (int index = 0; index < pages && !cancel.raised(); ++index) {
    const PopplerPagePtr page(document->create_page(index));
    if (!page) continue;
    std::optional<GreyPage> grey = renderPage(*page);
    if (!grey) continue;
    if (!recognizer && !(recognizer = openRecognizer(languages))) return {};
    const poppler::image& img = grey->image;
    std::string pageText = recognizer->recognizeGrey(reinterpret_cast<const unsigned char*>(img.const_data()),
                                                     img.width(), img.height(), img.bytes_per_row(), grey->dpi, cancel);
    if (pageText.empty()) continue;
    if (!text.empty()) text += "\n\n";
    text += pageText;
  }
  return cancel.raised() ? std::string() : text;
}

std::string recognizeDocument(const RecognitionRequest& request, const CancelFlag& cancel) {
  return request.isPdf ? recognizePdf(request.path, request.languages, cancel)
                       : recognizeImageFile(request.path, request.languages, cancel);
}

}  // namespace pellorin::ocr
