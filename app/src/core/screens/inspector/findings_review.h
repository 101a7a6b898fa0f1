// The logic of the findings review and restore sheets.
//
// groupFindingsByKind: the review sheet's groups, one per kind, in the order
// each kind first occurs; findings keep their list order inside a group.
// A group names its findings by their position in the list (no copies: a
// long document has tens of thousands).
//
// keepValue: the review sheet's "Keep": appends the value to the user's
// allowlist and sanitizes the current document again (no spinner); a value
// already on the list changes nothing and starts no run.
//
// RestoreOutcome: what the restore sheet shows for a pasted answer.
//
// GUI thread for keepValue (it writes a provider); the rest is pure.
#pragma once

#include <QList>
#include <QString>

#include "core/providers/state.h"
#include "shared/models/sanitize_config.h"
#include "shared/models/sanitize_response.h"

namespace pellorin {

class InspectorNotifier;

struct FindingGroup {
  QString kind;
  QList<qsizetype> rows;  // positions in the findings list

  bool operator==(const FindingGroup&) const = default;
};

[[nodiscard]] QList<FindingGroup> groupFindingsByKind(const QList<RedactionFinding>& findings);

// Returns whether a run was started.
bool keepValue(State<SanitizeConfig>& config, InspectorNotifier& inspector, const QString& value);

struct RestoreOutcome {
  QString restored;  // empty for an answer of blanks only
  bool changed = false;  // something was put back: the box and the copy button are active
};

[[nodiscard]] RestoreOutcome restoreAnswer(const QList<RedactionFinding>& findings, const QString& answer);

// "3 values redacted" (the review sheet's title).
[[nodiscard]] QString findingsReviewTitle(qsizetype count);
// "Review 3 redacted values" (the review action).
[[nodiscard]] QString findingsReviewEntry(qsizetype count);
// "1 Entity", "0 Entities" (the findings card's badge).
[[nodiscard]] QString entityCountLabel(qsizetype count);

}  // namespace pellorin
