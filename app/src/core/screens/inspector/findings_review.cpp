/*
 * Holds the findings review sheet's logic: grouping findings by kind, keeping a value by adding it
 * to the allowlist and rerunning the inspector, restoring redacted values in a pasted answer, and
 * labels that switch between singular and plural.
 */
#include "core/screens/inspector/findings_review.h"

#include <QHash>

#include "core/screens/inspector/inspector_notifier.h"
#include "shared/models/redaction_findings_restore.h"

namespace pellorin {

QList<FindingGroup> groupFindingsByKind(const QList<RedactionFinding>& findings) {
  QList<FindingGroup> groups;
  QHash<QString, qsizetype> groupOf;
  for (qsizetype i = 0; i < findings.size(); ++i) {
    const QString& kind = findings.at(i).kind;
    // -1 marks a kind not seen yet. For kinds [email, phone, email] the groups are email:[0, 2]
    // and phone:[1].
    qsizetype group = groupOf.value(kind, -1);
    if (group < 0) {
      group = groups.size();
      groupOf.insert(kind, group);
      groups.append({kind, {}});
    }
    groups[group].rows.append(i);
  }
  return groups;
}

bool keepValue(State<SanitizeConfig>& config, InspectorNotifier& inspector, const QString& value) {
  const SanitizeConfig current = config.value();
  // A duplicate returns before the configuration is written, so no reprocess starts.
  if (current.allowlist.contains(value)) return false;
  QStringList allowlist = current.allowlist;
  allowlist.append(value);
  // The configuration is set before the reprocess because the new run reads it when it starts.
  config.set(current.copyWith({.allowlist = allowlist}));
  inspector.reprocessCurrentDocument();
  return true;
}

RestoreOutcome restoreAnswer(const QList<RedactionFinding>& findings, const QString& answer) {
  if (answer.trimmed().isEmpty()) return {};
  RestoreOutcome out;
  out.restored = restoreIn(findings, answer);
  // An answer with nothing to restore comes back unchanged, so changed stays false.
  out.changed = !out.restored.isEmpty() && out.restored != answer;
  return out;
}

QString findingsReviewTitle(qsizetype count) {
  return QStringLiteral("%1 %2 redacted").arg(count).arg(count == 1 ? QStringLiteral("value") : QStringLiteral("values"));
}

QString findingsReviewEntry(qsizetype count) {
  return QStringLiteral("Review %1 redacted %2")
      .arg(count)
      .arg(count == 1 ? QStringLiteral("value") : QStringLiteral("values"));
}

QString entityCountLabel(qsizetype count) {
  // Only exactly 1 takes the singular; 0 reads "0 Entities".
  return count == 1 ? QStringLiteral("1 Entity") : QStringLiteral("%1 Entities").arg(count);
}

}  // namespace pellorin
