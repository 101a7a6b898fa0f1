/*
 * Supplies the built-in sample text as one static string, created on first use and returned by
 * reference, so every caller shares the same instance without copying.
 */
#include "core/screens/inspector/sample_document.h"

namespace pellorin {

const QString& sampleDocumentText() {
  // Three pages, each opened by the same banner line and closed by a "Page N of 3" line, with
  // three empty lines between pages. The word split by a hyphen across two lines and the trailing
  // spaces after one line give the layout repair something to join and trim.
  static const QString text = QStringLiteral(
      "CONFIDENTIAL - Vellumbrook Tilecraft Ltd. Internal Audit\n"
      "# Q3 Finance Controls Review\n"
      "Prepared by Marisol Fenwick-Otero (marisol.fenwick@vellumbrook.example),\n"
      "Audit Lead. Direct line (312) 555-0148, mobile 312-555-0162.\n"
      "## Scope\n"
      "The review covered vendor payments, expense approvals and the recon-\n"
      "ciliation of the operating account for July to September.   \n"
      "Page 1 of 3\n"
      "\n"
      "\n"
      "\n"
      "CONFIDENTIAL - Vellumbrook Tilecraft Ltd. Internal Audit\n"
      "## Findings\n"
      "1. A corporate card 4111 1111 1111 1111 was used for a personal purchase\n"
      "   approved by Osric Vandermeer (osric.vandermeer@vellumbrook.example).\n"
      "2. The payroll export on server 10.40.12.7 was readable from the guest\n"
      "   network; the backup host 192.168.88.23 kept copies for 400 days.\n"
      "3. A contractor file listed the SSN 900-47-2261 in plain text.\n"
      "Page 2 of 3\n"
      "\n"
      "\n"
      "\n"
      "CONFIDENTIAL - Vellumbrook Tilecraft Ltd. Internal Audit\n"
      "## Actions\n"
      "Remediation is owned by Priya Castellane-Moore\n"
      "(priya.castellane@vellumbrook.example, 312-555-0119). Questions go to the\n"
      "audit team at audit-team@vellumbrook.example or the compliance hotline\n"
      "(800) 555-0136. The jump host 172.16.30.4 is to be retired by the end\n"
      "of the quarter.\n"
      "Page 3 of 3\n");
  return text;
}

}  // namespace pellorin
