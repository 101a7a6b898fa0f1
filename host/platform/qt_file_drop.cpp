#include "platform/qt_file_drop.h"

#include <QMimeData>
#include <QUrl>

namespace pellorin::host {

QStringList QtFileDrop::localPaths(const QMimeData& data) const {
  QStringList paths;
  if (!data.hasUrls()) return paths;
  for (const QUrl& url : data.urls()) {
    // File managers send file: URLs; anything else (a web link) is no file.
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (!path.isEmpty()) paths.append(path);
  }
  return paths;
}

}  // namespace pellorin::host
