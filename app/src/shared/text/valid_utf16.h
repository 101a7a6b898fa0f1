// Repairing UTF-16 that is not valid: a QString may hold unpaired
// surrogates (text pasted from other programs, broken file names, cut
// strings), which have no UTF-8 form. Both ways to the sanitizer read them
// the same way, as U+FFFD: the engine through the request (QString::toUtf8
// would write "?"), the fallback before matching (a lone surrogate would
// make every match fail, which for a sanitizer means "found nothing").
//
// Pure function; safe on any thread.
#pragma once

#include <QString>

namespace pellorin {

// `text` with every unpaired surrogate replaced by U+FFFD. Valid text comes
// back as a shared copy, without a new buffer.
[[nodiscard]] QString withValidSurrogates(const QString& text);

}  // namespace pellorin
