#!/usr/bin/env python3
"""Writes the inspector benchmark's documents into a folder: text PDFs of
20 and 200 pages and a DOCX of about 1 MB, all invented business prose with
contact details of the kinds the sanitizer replaces. Standard library only
(the PDF writer is the one the engine's PDF fixtures use).

Usage: make_bench_documents.py OUT_DIR"""

import os
import random
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "native", "tests", "pdf", "fixtures"))
import minimal_pdf  # noqa: E402

WORDS = ("quarterly review vendor ledger approval invoice account balance audit control policy schedule "
         "shipment warehouse contract renewal budget forecast variance payroll expense travel meeting agenda "
         "minutes action owner deadline compliance report summary customer order region team project").split()
FIRST = ["Orla", "Bastian", "Mirela", "Tobiah", "Sunniva", "Caspian", "Ilka", "Desmond", "Yuna", "Ferran"]
LAST = ["Quenby", "Vasterling", "Okonjo-Reyes", "Hallorann", "Pelletreau", "Drummet", "Ashcombe", "Lindqvist"]


def sentence(rng, i):
    words = [rng.choice(WORDS) for _ in range(rng.randint(8, 16))]
    if i % 5 == 0:
        first, last = rng.choice(FIRST), rng.choice(LAST)
        words += ["contact", "%s.%s@bench-corp.example" % (first.lower(), last.lower().replace("-", ""))]
    if i % 7 == 0:
        words += ["call", "(555) 010-%04d" % rng.randint(0, 9999)]
    if i % 11 == 0:
        words += ["host", "10.%d.%d.%d" % (rng.randint(0, 255), rng.randint(0, 255), rng.randint(1, 254))]
    return " ".join(words).capitalize() + "."


def write_pdf(path, pages, rng):
    font = minimal_pdf.Font({c: c for c in range(32, 127)}, width=500)
    out = []
    n = 0
    for p in range(pages):
        runs = [(72, 760, 14, "Bench Corp operations report - section %d" % (p + 1))]
        y = 730
        while y > 80:
            line = sentence(rng, n)[:95]
            n += 1
            runs.append((72, y, 10, line))
            y -= 14
        runs.append((280, 40, 9, "Page %d of %d" % (p + 1, pages)))
        out.append((612, 792, runs))
    minimal_pdf.write(path, out, font=font)


def write_docx_package_parts(z):
    """The two package parts every DOCX needs besides word/document.xml."""
    z.writestr("[Content_Types].xml",
               '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
               'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
               'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/'
               'word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.'
               'document.main+xml"/></Types>')
    z.writestr("_rels/.rels",
               '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
               'package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
               'officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')


def write_docx(path, target_bytes, rng):
    def escape(s):
        return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")

    paragraphs = []
    n = 0
    size = 0
    # Deflate shrinks this prose about six and a half times; write until the
    # archive would be near the target.
    while size < target_bytes * 6.5:
        text = " ".join(sentence(rng, n + k) for k in range(4))
        n += 4
        para = '<w:p><w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>' % escape(text)
        paragraphs.append(para)
        size += len(para)
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
                + "".join(paragraphs) + "</w:body></w:document>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        write_docx_package_parts(z)
        z.writestr("word/document.xml", document)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(20261216)
    write_pdf(os.path.join(out, "report_20_pages.pdf"), 20, rng)
    write_pdf(os.path.join(out, "report_200_pages.pdf"), 200, rng)
    write_docx(os.path.join(out, "handbook_1mb.docx"), 1_000_000, rng)
    for name in sorted(os.listdir(out)):
        print("%-24s %9d bytes" % (name, os.path.getsize(os.path.join(out, name))))


if __name__ == "__main__":
    main()
