// OcrService: reads the text of a scanned PDF or an image through the
// host's text recognition (OcrChannelClient), in the languages given.
//
// Usage:
//   OcrService& ocr = scope.read(ocrServiceProvider);
//   ocr.recognizeTextFromPath(doc.path, scope.read(ocrLanguagesProvider).value())
//       .then(this, [this](const QString& text) { text.isEmpty() ? ...report... : ... });
//
// Every failure ends in the empty text, which the caller reports: empty
// input, a document that cannot be written to the temporary folder, a host
// without text recognition, a recognition that fails. Nothing throws.
//
// recognizeTextFromBytes() writes the bytes to a new file in the private
// OCR folder (see OcrTempFolder) on a worker thread, recognises it and
// removes it again when the answer is in, whatever the answer. The PDF flag
// only picks the extension: the host is told "PDF" when the file starts
// with "%PDF-" (looksLikePdf), whatever the flag said.
//
// Thread safety: call on the GUI thread of the window whose channel the
// service uses; futures finish on that thread. sweepStaleOcrTempFiles() may
// be called from anywhere.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QStringList>

#include "core/providers/provider_scope.h"
#include "core/services/ocr_temp_folder.h"
#include "core/services/ocr_channel_client.h"

namespace pellorin {

class OcrService {
 public:
  explicit OcrService(OcrChannelClient channel, OcrTempFolder folder = OcrTempFolder(OcrTempFolder::defaultPath()))
      : channel_(std::move(channel)), folder_(std::move(folder)) {}

  [[nodiscard]] QFuture<QString> recognizeTextFromBytes(const QByteArray& bytes, bool isPdf,
                                                        const QStringList& langs) const;
  [[nodiscard]] QFuture<QString> recognizeTextFromPath(const QString& path, const QStringList& langs) const;

  // Removes the OCR temporary files an earlier run left behind, in the
  // default folder. Runs once per process on a worker thread, however many
  // windows start; later calls return the first sweep's future.
  static QFuture<void> sweepStaleOcrTempFiles();

  // Whether the file starts with "%PDF-"; for a file that cannot be read or
  // holds fewer than 5 bytes, whether its name ends in ".pdf" (any case).
  [[nodiscard]] static bool looksLikePdf(const QString& path);

 private:
  OcrChannelClient channel_;
  OcrTempFolder folder_;
};

// This window's OCR service, over this window's channels.
extern const Provider<OcrService> ocrServiceProvider;

}  // namespace pellorin
