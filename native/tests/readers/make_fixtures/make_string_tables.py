#!/usr/bin/python3
"""Writes two workbooks whose shared-string tables the readers' tests read,
and beside each what openpyxl reads from that table, into ../fixtures:

  strings_resaved.xlsx       python3-openpyxl, then LibreOffice Calc: white
                             space, line breaks, a carriage return, markup
                             characters, non-Latin scripts, an emoji, a
                             written "_x000D_" (openpyxl writes its strings
                             inline; LibreOffice resaves them as a table)
  strings_libreoffice.xlsx   LibreOffice Calc  from an HTML table: entities,
                             and rich-text runs where a cell mixes fonts

  <name>.strings.txt         openpyxl's reading of the table
                             (openpyxl.reader.strings.read_string_table),
                             one entry a line, with \\ \\n \\r \\t escaped

Needs python3-openpyxl and LibreOffice (only to remake the fixtures; the
outputs are committed).
"""
import io
import os
import shutil
import subprocess
import tempfile
import zipfile

import openpyxl
from openpyxl.reader.strings import read_string_table

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "fixtures"))

OPENPYXL_STRINGS = [
    "plain",
    "  leading and trailing  ",
    "Line\nbreak",
    "tab\there",
    "carriage\r\nreturn",
    "a & b < c > d \"q\" 'a'",
    "]]> after brackets",
    "Caf\u00e9 \u00f1",
    "\u05e9\u05dc\u05d5\u05dd",
    "\u65e5\u672c\u8a9e",
    "\U0001F600 emoji",
    "_x000D_ written",
    "00123",
]

LIBREOFFICE_HTML = """<html><body><table>
<tr><td>plain <b>bold</b> tail</td><td>Caf&eacute; &amp; &lt;bar&gt; &quot;q&quot;</td></tr>
<tr><td>  two  spaces  </td><td>&#x05E9;&#x05DC;&#x05D5;&#x05DD; <i>world</i></td></tr>
<tr><td><font face="Courier New">mono</font> and <font face="DejaVu Serif">serif</font></td><td>&#x65E5;&#x672C;</td></tr>
</table></body></html>
"""


def calc_convert(src, path, *infilter):
    """`src` converted to XLSX by LibreOffice Calc, saved as `path`."""
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["soffice", "--headless", *infilter, "--convert-to", "xlsx", "--outdir", tmp, src],
                       check=True, capture_output=True)
        made = os.path.splitext(os.path.basename(src))[0] + ".xlsx"
        shutil.copy(os.path.join(tmp, made), path)


def strings_resaved(path):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "strings_openpyxl.xlsx")
        wb = openpyxl.Workbook()
        ws = wb.active
        for r, text in enumerate(OPENPYXL_STRINGS):
            ws.cell(row=r + 1, column=1, value=text)
        wb.save(src)
        calc_convert(src, path)


def strings_libreoffice(path):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "strings_libreoffice.html")
        with open(src, "w", encoding="utf-8") as f:
            f.write(LIBREOFFICE_HTML)
        calc_convert(src, path, "--infilter=HTML (StarCalc)")


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t")


def main():
    for name, make in [("strings_resaved.xlsx", strings_resaved),
                       ("strings_libreoffice.xlsx", strings_libreoffice)]:
        path = os.path.join(OUT, name)
        make(path)
        with zipfile.ZipFile(path) as z:
            entries = read_string_table(io.BytesIO(z.read("xl/sharedStrings.xml")))
        with open(path[:-len(".xlsx")] + ".strings.txt", "w", encoding="utf-8", newline="\n") as f:
            f.writelines(escape(e) + "\n" for e in entries)
        print(f"{path}: {os.path.getsize(path)} bytes, {len(entries)} strings")


if __name__ == "__main__":
    main()
