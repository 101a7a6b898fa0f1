#!/usr/bin/python3
"""Writes the readers' benchmark documents into a folder (not committed).

  bench.docx   about 5 MB: python3-docx's package with a generated body of
               prose paragraphs, tabs, hyperlinks and a table every 200
               paragraphs
  bench.csv    20,000 rows of 8 columns, some fields quoted (with commas
               after the first lines)
  bench.epub   20 chapters, made by pandoc from generated Markdown
  bench.xlsx   5,000 rows of 10 columns (text, numbers, dates), by
               python3-openpyxl

Usage: make_bench_inputs.py FOLDER. Text comes from a fixed word list and
a seeded generator, so every run writes the same documents.
"""
import datetime
import os
import random
import subprocess
import sys
import tempfile
import zipfile

import docx
import openpyxl

WORDS = (
    "the quarterly report shows revenue growth across regions while costs remained stable under review by "
    "finance and audit teams before approval meeting minutes record customer orders shipped on schedule with "
    "notable delays in March contract renewal terms include payment within thirty days of invoice date and "
    "penalties for late delivery of goods services support maintenance warranty claims were resolved after "
    "inspection the board approved budget increase for research development hiring plan office relocation"
).split()

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def sentence(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n)).capitalize() + "."


def run(text):
    return f'<w:r><w:rPr><w:lang w:val="en-GB"/></w:rPr><w:t xml:space="preserve">{text}</w:t></w:r>'


def paragraph(rng, i):
    parts = [run(sentence(rng, rng.randint(8, 20))) for _ in range(rng.randint(1, 3))]
    if i % 10 == 0:
        parts.append('<w:r><w:tab/></w:r>')
        parts.append(f'<w:hyperlink r:id="rId1">{run("see appendix " + str(i))}</w:hyperlink>')
    return '<w:p><w:pPr><w:pStyle w:val="Normal"/></w:pPr>' + "".join(parts) + "</w:p>"


def table(rng):
    rows = []
    for _ in range(10):
        cells = "".join(f'<w:tc><w:tcPr><w:tcW w:w="1800" w:type="dxa"/></w:tcPr><w:p>{run(sentence(rng, 3))}</w:p></w:tc>'
                        for _ in range(5))
        rows.append(f"<w:tr>{cells}</w:tr>")
    return "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>" + "".join(rows) + "</w:tbl>"


def bench_docx(path, target=5_000_000):
    rng = random.Random(1)
    with tempfile.TemporaryDirectory() as tmp:
        base = os.path.join(tmp, "base.docx")
        docx.Document().save(base)
        body, i = [], 0
        # Grow the body until the package reaches the target size.
        while True:
            for _ in range(2000):
                body.append(paragraph(rng, i))
                if i % 200 == 199:
                    body.append(table(rng))
                i += 1
            xml = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="{W}" xmlns:r="{R}">'
                   f'<w:body>{"".join(body)}<w:sectPr/></w:body></w:document>')
            with zipfile.ZipFile(base) as src, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as dst:
                for item in src.infolist():
                    data = xml.encode() if item.filename == "word/document.xml" else src.read(item.filename)
                    dst.writestr(item, data, compress_type=zipfile.ZIP_DEFLATED)
            if os.path.getsize(path) >= target:
                return


def bench_csv(path, rows=20_000):
    rng = random.Random(2)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("id,name,email,city,amount,date,note,flag\n")
        for i in range(rows):
            note = sentence(rng, 6)
            # Quoted fields with commas in them, but not among the first
            # lines: the delimited-text test counts every comma there.
            if i % 3 == 0:
                note = '"' + (note.replace(".", ", noted.") if i >= 10 else note) + '"'
            f.write(f"{i},{rng.choice(WORDS).title()} {rng.choice(WORDS).title()},user{i}@example.com,"
                    f"{rng.choice(WORDS).title()},{rng.randint(0, 10**6) / 100},2024-{1 + i % 12:02d}-{1 + i % 28:02d},"
                    f"{note},{'yes' if i % 2 else 'no'}\n")


def bench_epub(path, chapters=20):
    rng = random.Random(3)
    md = ["---\ntitle: Benchmark Book\nlang: en\n---\n"]
    for c in range(chapters):
        md.append(f"# Chapter {c + 1}\n")
        for p in range(120):
            md.append(" ".join(sentence(rng, rng.randint(8, 20)) for _ in range(4)) + "\n")
            if p % 30 == 0:
                md.append("* " + sentence(rng, 5) + "\n* *" + sentence(rng, 4) + "*\n")
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "book.md")
        with open(src, "w", encoding="utf-8") as f:
            f.write("\n".join(md))
        subprocess.run(["pandoc", src, "-o", path, "--epub-chapter-level=1"], check=True)


def bench_xlsx(path, rows=5_000):
    rng = random.Random(4)
    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet("Ledger")
    ws.append(["id", "name", "city", "amount", "rate", "date", "note", "count", "code", "status"])
    start = datetime.datetime(2024, 1, 1)
    for i in range(rows):
        ws.append([i, rng.choice(WORDS).title(), rng.choice(WORDS).title(), rng.randint(0, 10**6) / 100,
                   rng.random(), start + datetime.timedelta(hours=i), sentence(rng, 6), rng.randint(0, 1000),
                   f"C-{rng.randint(1000, 9999)}", rng.choice(["open", "closed", "pending"])])
    wb.save(path)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in [("bench.docx", bench_docx), ("bench.csv", bench_csv), ("bench.epub", bench_epub),
                       ("bench.xlsx", bench_xlsx)]:
        path = os.path.join(out, name)
        if not os.path.exists(path):
            make(path)
        print(f"{path}: {os.path.getsize(path):,} bytes")


if __name__ == "__main__":
    main()
