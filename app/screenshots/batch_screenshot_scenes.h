// The batch screen and the export sheets for scripts/screenshots.sh
// (screenshot mode only):
//   batch-working       a batch with ready, failed, extracting and queued items
//   audit-report        the audit report sheet at "Full values"
//   notebooklm-export   the NotebookLM sheet over a three-document batch text
// The idle batch screen is the route "/batch". Not for users; nothing in
// the interface leads here.
#pragma once

#include <QString>

class QMainWindow;

namespace pellorin {

class ProviderScope;

// False for a name that is not one of the above.
bool showBatchScene(ProviderScope& scope, QMainWindow& window, const QString& scene);

}  // namespace pellorin
