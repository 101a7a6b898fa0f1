#!/usr/bin/python3
"""Identifier pieces left in clear: the PDF of a letter against its DOCX.

Writes letters with tables (varied column widths, wrapped cells, e-mails
beside phone numbers, right-aligned amounts), makes a DOCX of each through
LibreOffice and through pandoc, a PDF of each DOCX through LibreOffice,
runs every DOCX and PDF through the engine's C interface with the
application's default options, and lists each identifier piece (a group
of an identifier's characters between spaces, or a word of an e-mail
address) that the output still shows. The figure that matters is the
pieces the PDF shows and the DOCX of the same source hides.

    python3 native/bench/pdf/table_letters_leak.py build/release [--letters N]
        [--seed S] [--keep DIR] [--extra FILE.html ...] [-v]

Needs soffice (libreoffice-writer-nogui) and pandoc. Not part of the build.
"""
import argparse
import ctypes
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

FIRST = ["Eleanor", "George", "Amelia", "Thomas", "Priya", "Mateo", "Ingrid", "Kwame", "Sofia", "Declan"]
LAST = ["Whitfield", "Okafor", "Bridgewater", "Lindqvist", "Haddad", "Moreau", "Castellanos", "Nakamura"]
DOMAINS = ["example.co.uk", "mailhost.org", "school.example.com", "verylongdomainname-example.com", "example.net"]
PHONES = ["+44 20 7946 0958", "(212) 555-0143", "07700 900123", "+33 1 42 68 53 00", "020 7946 0018",
          "+1 415 555 0132", "+49 30 901820"]
CARDS = ["4111 1111 1111 1111", "5500 0000 0000 0004", "3782 822463 10005", "4012 8888 8888 1881",
         "5105 1051 0510 5100"]
IBANS = ["GB82 WEST 1234 5698 7654 32", "DE89 3704 0044 0532 0130 00", "FR14 2004 1010 0505 0001 3M02 606",
         "GB29 NWBK 6016 1331 9268 19", "NL91 ABNA 0417 1643 00"]
NINOS = ["QQ 12 34 56 C", "AB 12 34 56 D", "JG 10 37 59 A", "CE 12 34 56 B"]
SSNS = ["078-05-1120", "219-09-9999", "457-55-5462"]

COLUMNS = {
    "Name": lambda r, p: p["name"],
    "E-mail": lambda r, p: p["email"],
    "Phone": lambda r, p: r.choice(PHONES),
    "Card": lambda r, p: r.choice(CARDS),
    "IBAN": lambda r, p: r.choice(IBANS),
    "NINO": lambda r, p: r.choice(NINOS),
    "SSN": lambda r, p: r.choice(SSNS),
    "Amount": lambda r, p: r.choice(["1234.5", "98765.25", "7", "6120.82", "10000"]),
    "Note": lambda r, p: r.choice(["paid in full", "awaiting the signed form from the branch", "", "see letter"]),
}
IDENTIFIERS = {"E-mail", "Phone", "Card", "IBAN", "NINO", "SSN"}


def person(r):
    first, last = r.choice(FIRST), r.choice(LAST)
    local = r.choice([f"{first}.{last}", f"{first[0]}.{last}", f"{first}{r.randint(1, 99)}"]).lower()
    return {"name": f"{first} {last}", "email": f"{local}@{r.choice(DOMAINS)}"}


def letter(r):
    """One letter's HTML and the identifier values in it."""
    values = []
    p0 = person(r)
    phone = r.choice(PHONES)
    values += [p0["email"], phone]
    parts = [f"<p>Dear {p0['name']},</p>",
             f"<p>Please find below the details we hold. If anything is wrong write to {p0['email']} "
             f"or call {phone}.</p>"]
    for _ in range(r.randint(1, 2)):
        names = ["Name"] + r.sample([c for c in COLUMNS if c != "Name"], r.randint(2, 5))
        if r.random() < 0.5 and "E-mail" in names and "Phone" not in names:
            names.insert(names.index("E-mail") + 1, "Phone")  # an e-mail beside a phone number
        width = r.choice([100, 100, 90, 70, 50])
        border = r.choice(["1", "0"])
        widths = [r.randint(8, 30) for _ in names]
        rows = []
        for _ in range(r.randint(2, 4)):
            p = person(r)
            cells = []
            for c in names:
                v = COLUMNS[c](r, p)
                if c in IDENTIFIERS:
                    values.append(v)
                align = ' align="right"' if c == "Amount" else ""
                cells.append(f"<td{align}>{v}</td>")
            rows.append("<tr>" + "".join(cells) + "</tr>")
        head = "".join(f'<th style="width:{w}%">{c}</th>' for c, w in zip(names, widths))
        parts.append(f'<table border="{border}" style="width:{width}%"><tr>{head}</tr>{"".join(rows)}</table>')
        parts.append("<p>" + r.choice(["A further table follows.", "We thank you for your patience.",
                                       "Please check each line and tell us of any change."]) + "</p>")
    parts.append("<p>Yours sincerely,<br/>Robert Ashdown<br/>Customer Services</p>")
    html = '<html><head><meta charset="utf-8"><title>Letter</title></head><body>' + "\n".join(parts) + "</body></html>"
    return html, values


def values_of_html(html):
    """The identifier values of a letter written elsewhere: its table cells
    with a digit or an "@", and the e-mail addresses and phone-like runs of
    its paragraphs."""
    text = re.sub(r"<[^>]+>", "\n", html)
    values = [c.strip() for c in re.findall(r"<td[^>]*>(.*?)</td>", html, re.S)
              if re.search(r"[\d@]", c)]
    values += re.findall(r"[\w.+-]+@[\w.-]+\.\w+", text)
    return [re.sub(r"\s+", " ", v) for v in values if v]


def pieces(value):
    if "@" in value:
        return [w for w in re.split(r"[.@_+-]", value) if len(w) >= 4 and w not in ("example", "mailhost")]
    return [w for w in value.split() if sum(ch.isalnum() for ch in w) >= 2 and re.search(r"\d", w)]


def shown(piece, text):
    return re.search(r"(?<![0-9A-Za-z])" + re.escape(piece) + r"(?![0-9A-Za-z])", text) is not None


class Engine:
    class Request(ctypes.Structure):
        _fields_ = [("abiVersion", ctypes.c_uint32), ("filePath", ctypes.c_char_p), ("text", ctypes.c_char_p),
                    ("textLength", ctypes.c_uint32), ("bytes", ctypes.c_void_p), ("bytesLength", ctypes.c_uint32),
                    ("stripHeadersFooters", ctypes.c_uint8), ("scrubPii", ctypes.c_uint8),
                    ("normalizeLayout", ctypes.c_uint8), ("wrapXml", ctypes.c_uint8), ("tokenizer", ctypes.c_uint8),
                    ("reserved", ctypes.c_uint8), ("customPiiRegex", ctypes.c_char_p),
                    ("customPiiRegexLength", ctypes.c_uint32), ("autoChunk", ctypes.c_uint8),
                    ("chunkBudget", ctypes.c_uint32), ("allowlist", ctypes.c_char_p),
                    ("allowlistLength", ctypes.c_uint32), ("pseudonymize", ctypes.c_uint32),
                    ("deepScan", ctypes.c_uint8), ("piiMask", ctypes.c_uint32)]

    class Response(ctypes.Structure):
        _fields_ = [("abiVersion", ctypes.c_uint32), ("status", ctypes.c_int32), ("markdown", ctypes.c_void_p),
                    ("sourceText", ctypes.c_void_p), ("originalTokens", ctypes.c_uint32),
                    ("sanitizedTokens", ctypes.c_uint32), ("redactions", ctypes.c_uint32),
                    ("chunkCount", ctypes.c_uint32), ("executionMs", ctypes.c_uint32), ("pageCount", ctypes.c_uint32),
                    ("findingsJson", ctypes.c_void_p), ("countsJson", ctypes.c_void_p)]

    def __init__(self, build):
        self.lib = ctypes.CDLL(os.path.join(build, "lib", "libpellorin_native.so"))
        self.lib.sanitize_document.restype = Engine.Response
        self.lib.sanitize_document.argtypes = [ctypes.POINTER(Engine.Request)]
        self.lib.free_string.argtypes = [ctypes.c_void_p]
        header = open(os.path.join(os.path.dirname(__file__), "../../include/pellorin/pellorin_native.h")).read()
        self.abi = int(re.search(r"#define PELLORIN_ABI_VERSION\s+(\w+)", header).group(1).rstrip("uU"), 0)

    def sanitize(self, path):
        r = Engine.Request(abiVersion=self.abi, filePath=path.encode(), stripHeadersFooters=1, scrubPii=1,
                           normalizeLayout=1, tokenizer=255, chunkBudget=32000, piiMask=0x1FFEFEFF)
        out = self.lib.sanitize_document(ctypes.byref(r))
        text = ctypes.string_at(out.markdown).decode() if out.markdown else ""
        for p in (out.markdown, out.sourceText, out.findingsJson, out.countsJson):
            if p:
                self.lib.free_string(p)
        return out.status, text


def run(cmd, cwd):
    subprocess.run(cmd, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_documents(html_path, work, profile):
    """(route, docx, pdf) for LibreOffice's and pandoc's DOCX of the letter."""
    base = os.path.splitext(os.path.basename(html_path))[0]
    soffice = ["soffice", f"-env:UserInstallation=file://{profile}", "--headless", "--convert-to"]
    lo, pd = os.path.join(work, "libreoffice"), os.path.join(work, "pandoc")
    os.makedirs(lo, exist_ok=True)
    os.makedirs(pd, exist_ok=True)
    out = []
    for route, folder in (("libreoffice", lo), ("pandoc", pd)):
        docx, pdf = os.path.join(folder, base + ".docx"), os.path.join(folder, base + ".pdf")
        if not os.path.exists(pdf):  # a kept folder's documents are reused
            if route == "libreoffice":
                run(soffice + ["docx:MS Word 2007 XML", html_path, "--outdir", lo], work)
            else:
                run(["pandoc", html_path, "-o", docx], work)
            run(soffice + ["pdf", docx, "--outdir", folder], work)
        out.append((route, docx, pdf))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--letters", type=int, default=12)
    ap.add_argument("--seed", type=int, default=36)
    ap.add_argument("--keep")
    ap.add_argument("--extra", nargs="*", default=[])
    ap.add_argument("-v", action="store_true")
    a = ap.parse_args()
    engine = Engine(os.path.abspath(a.build))
    work = os.path.abspath(a.keep) if a.keep else tempfile.mkdtemp(prefix="table-letters-")
    os.makedirs(work, exist_ok=True)
    profile = os.path.join(work, "lo-profile")
    letters = []
    r = random.Random(a.seed)
    for i in range(a.letters):
        html, values = letter(r)
        path = os.path.join(work, f"letter_{i:02d}.html")
        with open(path, "w") as f:
            f.write(html)
        letters.append((path, values))
    for path in a.extra:
        html = open(path).read()
        dst = os.path.join(work, os.path.basename(path))
        shutil.copy(path, dst)
        letters.append((dst, values_of_html(html)))

    totals = {}
    for path, values in letters:
        for route, docx, pdf in make_documents(path, work, profile):
            (s_docx, t_docx), (s_pdf, t_pdf) = engine.sanitize(docx), engine.sanitize(pdf)
            all_pieces = [(v, p) for v in values for p in pieces(v)]
            in_docx = [(v, p) for v, p in all_pieces if shown(p, t_docx)]
            in_pdf = [(v, p) for v, p in all_pieces if shown(p, t_pdf)]
            only_pdf = [x for x in in_pdf if x not in in_docx]
            t = totals.setdefault(route, [0, 0, 0, 0])
            t[0] += len(all_pieces)
            t[1] += len(in_docx)
            t[2] += len(in_pdf)
            t[3] += len(only_pdf)
            name = os.path.basename(path)
            print(f"{route:11} {name:28} status docx {s_docx} pdf {s_pdf}: pieces {len(all_pieces)}, "
                  f"in clear docx {len(in_docx)}, pdf {len(in_pdf)}, pdf only {len(only_pdf)}")
            for v, p in only_pdf:
                print(f"    in clear in the PDF only: {p!r} of {v!r}")
            if a.v:
                print("---- pdf output\n" + t_pdf + "\n----")
    for route, (n, d, p, o) in totals.items():
        print(f"TOTAL {route}: {n} pieces; in clear: DOCX {d}, PDF {p}; in the PDF only: {o}")
    if not a.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
