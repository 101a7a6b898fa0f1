// Helpers of the inspector's tests: waiting for queued continuations and a
// success to answer a run with. The seams' fakes are in support/fake_seams.h.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "shared/models/sanitize_response.h"
#include "support/fake_platform.h"
#include "support/fake_seams.h"

namespace pellorin::testing {

// Lets queued continuations run until `done` holds (or a second passes).
template <typename P>
bool settle(P done) {
  QDeadlineTimer deadline(1000);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

inline SanitizeSuccess successWith(QString markdown, QString sourceText = {}) {
  SanitizeSuccess s;
  s.markdown = std::move(markdown);
  s.sourceText = std::move(sourceText);
  return s;
}

}  // namespace pellorin::testing
