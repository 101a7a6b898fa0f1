// Real ZIP archives built in memory, for tests of what reads packages.
#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

namespace pellorin::testing {

// A stored (uncompressed) ZIP archive of the given entries, with its
// central directory, as office writers and EPUB tools make them.
inline QByteArray zipOf(const QList<std::pair<QByteArray, QByteArray>>& entries) {
  auto le = [](quint32 v, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  QByteArray archive;
  QByteArray directory;
  for (const auto& [name, data] : entries) {
    const auto offset = static_cast<quint32>(archive.size());
    archive += le(0x04034b50, 4) + QByteArray(14, '\0') + le(data.size(), 4) + le(data.size(), 4) +
               le(name.size(), 2) + le(0, 2) + name + data;
    directory += le(0x02014b50, 4) + QByteArray(16, '\0') + le(data.size(), 4) + le(data.size(), 4) +
                 le(name.size(), 2) + le(0, 2) + le(0, 2) + QByteArray(8, '\0') + le(offset, 4) + name;
  }
  const auto directoryOffset = static_cast<quint32>(archive.size());
  archive += directory;
  archive += le(0x06054b50, 4) + QByteArray(4, '\0') + le(entries.size(), 2) + le(entries.size(), 2) +
             le(directory.size(), 4) + le(directoryOffset, 4) + le(0, 2);
  return archive;
}

}  // namespace pellorin::testing
