#!/usr/bin/env python3
"""Writes the batch benchmark's 60 mixed documents into a folder: 20 text
PDFs of 5 pages, 20 DOCX of about 60 KB and 20 CSV files of 400 rows, all
invented business prose (the inspector benchmark's writers). Standard
library only.

Usage: make_batch_documents.py OUT_DIR"""

import csv
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "inspector"))
import make_bench_documents as docs  # noqa: E402


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(60)
    for i in range(20):
        docs.write_pdf(os.path.join(out, "report-%02d.pdf" % i), 5, rng)
        docs.write_docx(os.path.join(out, "memo-%02d.docx" % i), 60_000, rng)
        with open(os.path.join(out, "ledger-%02d.csv" % i), "w", newline="") as f:
            w = csv.writer(f)
            for r in range(400):
                w.writerow([r, docs.sentence(rng, r), rng.randint(1, 99999), "%s@bench-corp.example" % rng.choice(docs.FIRST).lower()])


if __name__ == "__main__":
    main()
