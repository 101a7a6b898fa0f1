// Large-document benchmark mode, for app/bench/inspector/x11_big_documents.py:
// when PELLORIN_BENCH_OPEN names a file, the main window skips onboarding,
// runs that file through the inspector's drop path as if it had been dropped
// on the window, and writes one line per milestone to standard output:
//
//   bench: rss-at-open-kb <resident memory before the drop, kB>
//   bench: opened 0
//   bench: result-painted <ms since opened>
//   bench: review-painted <ms>         (PELLORIN_BENCH_REVIEW=1: the findings
//                                       review of the result is opened)
//   bench: error <ms> <message>        (the run failed)
//   bench: vmhwm-kb <peak resident memory, kB>
//   bench: rss-after-back-kb <resident memory after Back, kB>
//   bench: longest-stall-ms <ms>       (the GUI thread's longest busy spell
//                                       from the drop on, Back included,
//                                       by the gaps in a timer's pulse)
//   bench: stalls-over-100ms <count>
//
// then exits (0). Not for users; nothing in the interface leads here.
#pragma once

class QMainWindow;

namespace pellorin {

class AppEngine;

// True when benchmark mode is on and the run has been scheduled.
bool scheduleBenchOpenFromEnvironment(AppEngine& engine, QMainWindow& window);

}  // namespace pellorin
