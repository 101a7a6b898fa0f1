// DocumentIntakeService: turns a file the user picks or drops into a
// SourceDocument: reads its bytes, tells its kind from the content
// (sniffDocumentKind), decodes text files as strict UTF-8 and takes the
// display name from the path.
//
// Usage (GUI thread):
//   intake.pickFile().then(this, [this](const ServiceResult<SourceDocument>& r) {
//     if (r.isDone()) process(r.value());
//     else if (r.isFailed()) showError(r.error());
//   });
//
// Reading and classifying run on a worker thread; the futures finish
// there, so continue with .then(context, ...) to get back to the GUI.
// A file that cannot be read (vanished, no permission, a folder, a FIFO or
// device) is a failed result naming the file and the reason ("Could not
// read <name>: <reason>"), one too large for the memory free says so
// ("<name> is too large for this computer's memory (...)"), never an empty
// document; the size is checked before the content is read. A file whose
// content is not what its name claims, or that should be text and is not
// (checkDocumentContent), is refused the same way: "Could not read
// broken.pdf: the name says PDF, but the content is not a PDF document."
// The kind follows the content. Text in UTF-16 (with or without a
// byte-order mark) or in a legacy 8-bit encoding (Windows-1252, Latin-1) is
// turned into UTF-8 bytes at once (text_encoding.h) and decoded as any
// text, so nothing after intake meets anything but UTF-8.
//
// Thread safety: the service is a constant; pickFile/pickFiles on the GUI
// thread (they open a dialog), the rest from any thread.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

#include "core/providers/provider_scope.h"
#include "pellorin/app/service_result.h"
#include "shared/models/source_document.h"

namespace pellorin {

// One file of a multi-file pick and what reading it gave. The path stays
// with a file that could not be read, so that the caller can name it.
struct PickedFile {
  QString path;
  ServiceResult<SourceDocument> document;  // failed: "Could not read report.pdf: the file no longer exists."
};

// How a text file reaches its reader: decoded into the document's text, or
// as the file's bytes alone (kind `text`, no text) for a reader that hands
// them to the engine as they are: a long text file is then not held as
// UTF-16 next to its bytes before the engine has read it.
enum class TextDecoding { decode, keepBytes };

class DocumentIntakeService {
 public:
  // What the open dialog offers, in this order.
  [[nodiscard]] static const QStringList& acceptedExtensions();

  // One file; cancelled when the dialog is cancelled or returns other than one file.
  [[nodiscard]] QFuture<ServiceResult<SourceDocument>> pickFile() const;
  // The open dialog alone, for a caller that reads the file itself (as part
  // of its own run): the one chosen path; cancelled when the dialog is
  // cancelled or returns other than one file. Finishes on the GUI thread.
  [[nodiscard]] QFuture<ServiceResult<QString>> pickPath() const;
  // Up to `limit` files in the dialog's order, each read or failed;
  // cancelled when the dialog is cancelled, returns no file or there is no
  // dialog.
  [[nodiscard]] QFuture<ServiceResult<QList<PickedFile>>> pickFiles(int limit) const;
  // A dropped or shared path; cancelled for an empty path.
  [[nodiscard]] QFuture<ServiceResult<SourceDocument>> fromSharedPath(
      const QString& path, TextDecoding decoding = TextDecoding::decode) const;

  // The name shown for a path: the text after the last slash or backslash.
  [[nodiscard]] static QString displayName(const QString& path);
  // Reads and classifies one file on the calling thread.
  [[nodiscard]] static ServiceResult<SourceDocument> readDocument(const QString& path,
                                                                  TextDecoding decoding = TextDecoding::decode);
  // A document from bytes already in hand (or read from the path when
  // there are none), classified by content (checkDocumentContent's kind
  // when it accepts the bytes, else the sniffer's); text in another
  // encoding comes out as UTF-8 bytes.
  [[nodiscard]] static SourceDocument fromFile(std::optional<QByteArray> bytes, const QString& name,
                                               std::optional<QString> path,
                                               TextDecoding decoding = TextDecoding::decode);
  // The whole file, or the reason it could not be read: only regular files
  // that this machine's free memory can hold as a document of their kind
  // (input_limits.h) are read; a larger one is refused before its content
  // is. Never cancelled, hence no ServiceResult.
  [[nodiscard]] static std::expected<QByteArray, QString> readFile(const QString& path);
  // The same against `availableMemory` bytes of free memory.
  [[nodiscard]] static std::expected<QByteArray, QString> readFileWithin(const QString& path, qint64 availableMemory);
  // Strict UTF-8; none when the bytes are not valid UTF-8.
  [[nodiscard]] static std::optional<QString> decodeUtf8(const QByteArray& bytes);
  // Where the text of `bytes` starts when decodeUtf8 would decode them
  // (after a byte-order mark, which decoding drops); none when it would
  // not. Reads them in small steps: nothing of their size is allocated.
  [[nodiscard]] static std::optional<qsizetype> utf8TextStart(const QByteArray& bytes);
};

extern const Provider<DocumentIntakeService> documentIntakeProvider;

}  // namespace pellorin
