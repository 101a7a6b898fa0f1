// Whether a file's first bytes are a format's signature ("magic number").
// Shared by the kind sniffer and the content check, which must agree on what
// a ZIP package or a compound file looks like.
#pragma once

#include <QByteArray>

#include <initializer_list>

namespace pellorin {

[[nodiscard]] inline bool startsWithSignature(const QByteArray& bytes, std::initializer_list<unsigned char> signature) {
  if (bytes.size() < static_cast<qsizetype>(signature.size())) return false;
  qsizetype i = 0;
  for (unsigned char s : signature)
    if (static_cast<unsigned char>(bytes[i++]) != s) return false;
  return true;
}

}  // namespace pellorin
