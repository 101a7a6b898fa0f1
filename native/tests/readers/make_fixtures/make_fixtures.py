#!/usr/bin/python3
"""Writes the readers' real-tool fixtures into ../fixtures.

Each document is made by the tool people actually produce such files with,
so the tests see the markup those tools write rather than our idea of it:

  report.docx   python3-docx   paragraphs, tab, line and page breaks, table
  ledger.xlsx   python3-openpyxl  an empty sheet, then data off the A1 corner:
                shared strings, numbers, dates, a boolean, an error value
  ledger.xls    python3-xlwt   the same kinds of cells in the legacy format,
                with booleans, two error cells and two formulas
  book.epub     pandoc         three chapters from Markdown

Needs the Debian packages python3-docx, python3-openpyxl, python3-xlwt and
pandoc (not needed to build or test; only to remake the fixtures). The
outputs are committed; the tests state the texts they expect.
"""
import datetime
import os
import subprocess
import tempfile

import docx
import openpyxl
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "fixtures"))
# A fixed time stamp keeps remade fixtures byte-identical where the tool
# allows it.
STAMP = datetime.datetime(2024, 1, 15, 9, 30, 0)


def report_docx(path):
    d = docx.Document()
    d.core_properties.created = STAMP
    d.core_properties.modified = STAMP
    d.add_paragraph("Quarterly report")
    p = d.add_paragraph()
    p.add_run("Name:")
    p.add_run().add_tab()
    p.add_run("Ada Lovelace")
    p = d.add_paragraph()
    p.add_run("Line one")
    p.add_run().add_break()
    p.add_run("Line two")
    d.add_paragraph()
    t = d.add_table(rows=2, cols=2)
    for r, row in enumerate([["Name", "Email"], ["Ada", "ada@example.com"]]):
        for c, text in enumerate(row):
            t.cell(r, c).text = text
    d.add_page_break()
    d.add_paragraph("Last page")
    d.save(path)


def ledger_xlsx(path):
    wb = openpyxl.Workbook()
    wb.properties.created = STAMP
    wb.properties.modified = STAMP
    wb.active.title = "Empty"
    ws = wb.create_sheet("  Data  ")
    rows = [
        ["Item", "Amount", "When", "Paid", "Check"],
        ["Pen | blue", 3.0, datetime.datetime(2024, 1, 15), True, "#DIV/0!"],
        ["Ink", 2.5, datetime.datetime(2024, 1, 15, 12, 0), False, None],
        ["Paper", 1e20, None, None, None],
    ]
    # Data from B2: the sheet's range starts there, not at A1.
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is not None:
                ws.cell(row=r + 2, column=c + 2, value=value)
    ws.cell(row=7, column=2, value="Line\nbreak")
    wb.save(path)


def ledger_xls(path):
    wb = xlwt.Workbook()
    wb.add_sheet("Empty")
    ws = wb.add_sheet("  Data  ")
    date = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    stamp = xlwt.easyxf(num_format_str="YYYY-MM-DD hh:mm:ss")
    ws.write(1, 1, "Item")
    ws.write(1, 2, "Amount")
    ws.write(1, 3, "When")
    ws.write(1, 4, "Paid")
    ws.write(1, 5, "Check")
    ws.write(2, 1, "Pen | blue")
    ws.write(2, 2, 3)
    ws.write(2, 3, datetime.date(2024, 1, 15), date)
    ws.write(3, 1, "Ink")
    ws.write(3, 2, 2.5)
    ws.write(3, 3, datetime.datetime(2024, 1, 15, 12, 0), stamp)
    ws.write(4, 1, "Paper")
    ws.write(4, 2, 1e20)
    # Boolean and error cells (BOOLERR records).
    ws.write(2, 4, True)
    ws.write(3, 4, False)
    ws.row(2).set_cell_error(5, "#DIV/0!")
    ws.row(4).set_cell_error(5, 0x2A)  # #N/A (xlwt spells its name "#N/A!")
    # Formulas: xlwt stores an empty text as their cached results, so they
    # show nothing; the tests patch other results into these records.
    ws.write(5, 2, xlwt.Formula("2+3"))
    ws.write(5, 3, xlwt.Formula("2*3"))
    wb.save(path)


BOOK = """---
title: A Small Book
lang: en
date: 2024-01-15
---

# First chapter

The *first* chapter names **Ada**.

# Second chapter

1. one
2. two

# Third chapter

Last words.
"""


def book_epub(path):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "book.md")
        with open(src, "w", encoding="utf-8") as f:
            f.write(BOOK)
        env = dict(os.environ, SOURCE_DATE_EPOCH=str(int(STAMP.timestamp())))
        subprocess.run(["pandoc", src, "-o", path, "--epub-chapter-level=1"], check=True, env=env)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in [
        ("report.docx", report_docx),
        ("ledger.xlsx", ledger_xlsx),
        ("ledger.xls", ledger_xls),
        ("book.epub", book_epub),
    ]:
        path = os.path.join(OUT, name)
        make(path)
        print(f"{path}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
