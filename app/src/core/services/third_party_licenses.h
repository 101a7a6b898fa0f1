// The licence notices of the engine's own outside parts, shown on the
// licence page the settings open before the notices of the libraries the
// build links (which the build embeds itself).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace pellorin {

struct LicenseEntry {
  QStringList packages;
  QString text;  // with line breaks
};

// The name-recognition model's notice when the engine carries a model
// (`nameModelBuiltIn`, as the engine reports it), else nothing: a build
// configured without a model ships none. ONNX Runtime and the tokenizer
// libraries are among the embedded notices. Any thread.
[[nodiscard]] QList<LicenseEntry> engineLicenseNotices(bool nameModelBuiltIn);

}  // namespace pellorin
