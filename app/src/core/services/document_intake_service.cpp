#include "core/services/document_intake_service.h"

#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QStringDecoder>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/services/input_limits.h"
#include "pellorin/app/platform_services.h"
#include "shared/models/source_document_content.h"

namespace pellorin {
namespace {

QThreadPool& intakePool() {
  // Reading is I/O-bound and a dialog hands over a handful of files: a few
  // threads keep a slow network folder from holding up the others.
  static QThreadPool* const pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(4);
    p->setObjectName(QStringLiteral("pellorin.intake"));
    return p;
  }();
  return *pool;
}

QString readFailure(const QString& path, const QString& reason) {
  return QStringLiteral("Could not read %1: %2").arg(DocumentIntakeService::displayName(path), reason);
}


}  // namespace

const QStringList& DocumentIntakeService::acceptedExtensions() {
  static const QStringList extensions{
      QStringLiteral("pdf"),  QStringLiteral("docx"), QStringLiteral("html"),     QStringLiteral("htm"),
      QStringLiteral("epub"), QStringLiteral("txt"),  QStringLiteral("md"),       QStringLiteral("markdown"),
      QStringLiteral("csv"),  QStringLiteral("tsv"),  QStringLiteral("xlsx"),     QStringLiteral("xls"),
      QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),     QStringLiteral("webp"),
  };
  return extensions;
}

QString DocumentIntakeService::displayName(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? p : p.mid(slash + 1);
}

std::expected<QByteArray, QString> DocumentIntakeService::readFile(const QString& path) {
  return readFileWithin(path, availableMemoryBytes());
}

std::expected<QByteArray, QString> DocumentIntakeService::readFileWithin(const QString& path, qint64 availableMemory) {
  const QFileInfo info(path);
  if (!info.exists()) return std::unexpected(readFailure(path, QStringLiteral("the file no longer exists.")));
  if (info.isDir()) return std::unexpected(readFailure(path, QStringLiteral("it is a folder, not a file.")));
  // Opened without blocking and judged by what was opened, not by the name:
  // a FIFO would hold the reading thread until someone writes to it, and a
  // device such as /dev/zero never ends.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::unexpected(readFailure(path, qt_error_string(errno) + QLatin1Char('.')));
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return std::unexpected(readFailure(path, file.errorString() + QLatin1Char('.')));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::unexpected(readFailure(path, qt_error_string(errno) + QLatin1Char('.')));
  if (!S_ISREG(st.st_mode)) return std::unexpected(readFailure(path, QStringLiteral("it is not a regular file.")));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const QString name = displayName(path);
  // How much memory a document needs depends on its kind, which its first
  // bytes tell: they are read first, and a file this machine cannot hold is
  // refused before the rest of it is.
  QByteArray bytes;
  auto readMore = [&](qint64 upTo) -> std::optional<QString> {
    while (bytes.size() < upTo) {
      const qint64 chunk = qMin(upTo - bytes.size(), qMax<qint64>(bytes.capacity() - bytes.size(), qint64{1} << 16));
      const qsizetype before = bytes.size();
      bytes.resize(before + static_cast<qsizetype>(chunk));
      const qint64 got = file.read(bytes.data() + before, chunk);
      if (got < 0) return readFailure(path, file.errorString() + QLatin1Char('.'));
      bytes.resize(before + static_cast<qsizetype>(got));
      if (got == 0) break;
    }
    return std::nullopt;
  };
  if (auto failed = readMore(4096)) return std::unexpected(*failed);
  const SourceDocumentKind kind = sniffDocumentKind(bytes, name);
  const qint64 limit = inputLimitBytes(kind, availableMemory);
  if (auto refused = tooLargeForMemory(name, std::max<qint64>(st.st_size, bytes.size()), kind, availableMemory)) {
    return std::unexpected(*refused);
  }
  // The size is checked again while reading: the file may grow meanwhile,
  // and some files (in /proc) report no size at all.
  bytes.reserve(static_cast<qsizetype>(std::min<qint64>(st.st_size, limit)));
  if (auto failed = readMore(limit + 1)) return std::unexpected(*failed);
  if (auto refused = tooLargeForMemory(name, bytes.size(), kind, availableMemory)) return std::unexpected(*refused);
  return bytes;
}

std::optional<QString> DocumentIntakeService::decodeUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

std::optional<qsizetype> DocumentIntakeService::utf8TextStart(const QByteArray& bytes) {
  // The decoder decodeUtf8 uses, a slice at a time into one small buffer:
  // the same verdict without a UTF-16 copy of the whole text. A slice ends
  // where a character starts, so a valid sequence is never cut and each
  // slice is judged as a whole.
  constexpr qsizetype kSlice = 64 * 1024;
  std::vector<QChar> buffer(kSlice + 4);
  const QByteArrayView all(bytes);
  auto continuation = [&](qsizetype i) { return (static_cast<unsigned char>(all.at(i)) & 0xC0) == 0x80; };
  for (qsizetype at = 0; at < all.size();) {
    qsizetype end = std::min(at + kSlice, all.size());
    for (int back = 0; back < 3 && end < all.size() && end > at + 1 && continuation(end); ++back) --end;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.appendToBuffer(buffer.data(), all.sliced(at, end - at));
    if (decoder.hasError()) return std::nullopt;
    at = end;
  }
  return all.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

SourceDocument DocumentIntakeService::fromFile(std::optional<QByteArray> bytes, const QString& name,
                                               std::optional<QString> path, TextDecoding decoding) {
  if ((!bytes || bytes->isEmpty()) && path && !path->isEmpty()) {
    if (auto read = readFile(*path)) bytes = std::move(*read);
  }
  SourceDocument doc;
  doc.name = name;
  const std::expected<SourceDocumentKind, QString> checked =
      bytes ? checkDocumentContent(*bytes, name) : std::expected<SourceDocumentKind, QString>(std::unexpected(QString()));
  doc.kind = checked ? *checked : sniffDocumentKind(bytes, name);
  // Everything after intake reads text as UTF-8: a UTF-16 or Windows-1252
  // file becomes the UTF-8 it stands for, once, here (the engine would
  // otherwise read every accented letter of it as a replacement character,
  // and would not see a table in a legacy CSV).
  if (bytes && checked) {
    if (auto utf8 = textBytesAsUtf8(doc.kind, *bytes)) bytes = std::move(*utf8);
  }
  doc.path = std::move(path);
  if (doc.kind == SourceDocumentKind::text && !(decoding == TextDecoding::keepBytes && bytes)) {
    if (bytes) {
      doc.text = decodeUtf8(*bytes);
    } else if (doc.path && !doc.path->isEmpty()) {
      if (auto read = readFile(*doc.path)) {
        if (auto utf8 = textBytesAsUtf8(doc.kind, *read)) *read = std::move(*utf8);
        doc.text = decodeUtf8(*read);
      }
    }
  }
  doc.bytes = std::move(bytes);
  return doc;
}

ServiceResult<SourceDocument> DocumentIntakeService::readDocument(const QString& path, TextDecoding decoding) {
  auto bytes = readFile(path);
  if (!bytes) return ServiceResult<SourceDocument>::failed(bytes.error());
  // A file whose content is not what its name says is refused here, for
  // every way in (open, drop, share, batch), instead of being read as text.
  if (const auto checked = checkDocumentContent(*bytes, displayName(path)); !checked) {
    return ServiceResult<SourceDocument>::failed(readFailure(path, checked.error()));
  }
  return ServiceResult<SourceDocument>::done(fromFile(std::move(*bytes), displayName(path), path, decoding));
}

QFuture<ServiceResult<SourceDocument>> DocumentIntakeService::fromSharedPath(const QString& path,
                                                                            TextDecoding decoding) const {
  if (path.isEmpty()) return QtFuture::makeReadyFuture(ServiceResult<SourceDocument>::cancelled());
  return QtConcurrent::run(&intakePool(), [path, decoding] { return readDocument(path, decoding); });
}

QFuture<ServiceResult<QString>> DocumentIntakeService::pickPath() const {
  FileDialogService* dialogs = PlatformServices::instance().fileDialogs();
  if (dialogs == nullptr) return QtFuture::makeReadyFuture(ServiceResult<QString>::cancelled());
  return dialogs->openFiles({QStringLiteral("Open File"), acceptedExtensions(), false})
      .then([](const QStringList& files) {
        return files.size() == 1 ? ServiceResult<QString>::done(files.first()) : ServiceResult<QString>::cancelled();
      });
}

QFuture<ServiceResult<SourceDocument>> DocumentIntakeService::pickFile() const {
  return pickPath().then(&intakePool(), [](const ServiceResult<QString>& path) {
    if (!path.isDone()) return ServiceResult<SourceDocument>::cancelled();
    return readDocument(path.value());
  });
}

QFuture<ServiceResult<QList<PickedFile>>> DocumentIntakeService::pickFiles(int limit) const {
  FileDialogService* dialogs = PlatformServices::instance().fileDialogs();
  if (dialogs == nullptr || limit <= 0) return QtFuture::makeReadyFuture(ServiceResult<QList<PickedFile>>::cancelled());
  return dialogs->openFiles({QString(), acceptedExtensions(), true})
      .then(&intakePool(), [limit](const QStringList& files) {
        if (files.isEmpty()) return ServiceResult<QList<PickedFile>>::cancelled();
        QList<PickedFile> out;
        for (const QString& f : files.mid(0, limit)) out.append({f, readDocument(f)});
        return ServiceResult<QList<PickedFile>>::done(std::move(out));
      });
}

const Provider<DocumentIntakeService> documentIntakeProvider{
    "documentIntakeProvider", [](ProviderScope&) { return std::make_shared<DocumentIntakeService>(); }};

}  // namespace pellorin
