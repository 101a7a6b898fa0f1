#!/usr/bin/python3
"""Peak memory per input byte of one sanitize call, for each kind of document
the application reads, through the engine's C interface as the app calls it.

  python3 app/bench/intake/peak_per_byte.py build/release [MiB] [kind,...]   (default 24, every kind)

The engine's PDF reader needs the tree's libpdfium.so (target pdfium_standin)
beside libpellorin_native.so.

For each kind a document of about MiB megabytes is generated (text, CSV,
HTML, Markdown, DOCX, XLSX, EPUB, PDF), then sanitized in a fresh process
of its own: one small call first so the engine's once-per-process caches
are not counted, then the peak resident size is reset and the document's
bytes are sanitized with the app's default options. The figure is the peak
above the resident size before the call (the input bytes already held),
divided by the file's size: the engine's own peak per input byte. The app's
size limit (app/src/core/services/input_limits.h) adds what the application
holds itself beside it.

Inputs are generated from a seeded word list; nothing is downloaded and no
file is kept.
"""
import ctypes
import io
import os
import random
import subprocess
import sys
import tempfile
import zipfile
import zlib

WORDS = ("the quarterly report shows revenue growth across regions while costs remained stable under review by "
         "finance and audit teams before approval meeting minutes record customer orders shipped on schedule with "
         "notable delays in March contract renewal terms include payment within thirty days of invoice").split()


def sentence(rng, n=14):
    s = " ".join(rng.choice(WORDS) for _ in range(n)).capitalize()
    if rng.random() < 0.2:
        s += f" Contact jane.doe{rng.randint(1, 999)}@example.com or +1 555 {rng.randint(100, 999)} {rng.randint(1000, 9999)}"
    return s + "."


def paragraphs(rng, size):
    out, total = [], 0
    while total < size:
        p = " ".join(sentence(rng) for _ in range(rng.randint(2, 5)))
        out.append(p)
        total += len(p) + 2
    return out


def make_text(rng, size):
    return "\n\n".join(paragraphs(rng, size)).encode()


def make_markdown(rng, size):
    parts = []
    for i, p in enumerate(paragraphs(rng, size)):
        if i % 20 == 0:
            parts.append(f"## Section {i // 20 + 1}")
        parts.append(p)
    return "\n\n".join(parts).encode()


def make_csv(rng, size):
    rows, total = ["id,name,email,amount,note"], 0
    while total < size:
        r = f"{len(rows)},{rng.choice(WORDS)} {rng.choice(WORDS)},user{len(rows)}@example.com,{rng.randint(1, 99999)},{sentence(rng, 6)}"
        rows.append(r)
        total += len(r) + 1
    return "\n".join(rows).encode()


def make_html(rng, size):
    body = "".join(f"<p>{p}</p>\n" for p in paragraphs(rng, size))
    return f"<!DOCTYPE html><html><head><title>Report</title></head><body>{body}</body></html>".encode()


def zipped(entries, stored_first=None):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        if stored_first:
            z.writestr(zipfile.ZipInfo(stored_first[0]), stored_first[1], compress_type=zipfile.ZIP_STORED)
        for name, data in entries:
            z.writestr(name, data)
    return buf.getvalue()


def grow(make, size):
    """Calls make(n) with a content size that gives a file of about `size` bytes."""
    n = size
    data = make(n)
    for _ in range(3):
        n = int(n * size / max(1, len(data)))
        data = make(n)
    return data


def make_docx(rng, size):
    W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"

    def build(n):
        r = random.Random(1)
        body = "".join(f'<w:p><w:r><w:t xml:space="preserve">{p}</w:t></w:r></w:p>' for p in paragraphs(r, n))
        doc = f'<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="{W}"><w:body>{body}</w:body></w:document>'
        return zipped([("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>'),
                       ("_rels/.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>'),
                       ("word/document.xml", doc)])
    return grow(build, size)


def make_xlsx(rng, size):
    def build(n):
        r = random.Random(2)
        rows, total, i = [], 0, 0
        while total < n:
            i += 1
            cells = "".join(f'<c r="{c}{i}" t="inlineStr"><is><t>{sentence(r, 3)}</t></is></c>' for c in "ABCDE")
            row = f'<row r="{i}">{cells}<c r="F{i}"><v>{r.randint(1, 99999)}</v></c></row>'
            rows.append(row)
            total += len(row)
        sheet = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                 f'<sheetData>{"".join(rows)}</sheetData></worksheet>')
        wb = ('<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
              'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
              '<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
        rels = ('<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
        return zipped([("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'),
                       ("xl/workbook.xml", wb), ("xl/_rels/workbook.xml.rels", rels),
                       ("xl/worksheets/sheet1.xml", sheet)])
    return grow(build, size)


def make_epub(rng, size):
    def build(n):
        r = random.Random(3)
        ps = paragraphs(r, n)
        chapters = [ps[i:i + 400] for i in range(0, len(ps), 400)]
        entries = [("META-INF/container.xml", '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>')]
        manifest, spine = [], []
        for i, ch in enumerate(chapters):
            body = "".join(f"<p>{p}</p>" for p in ch)
            entries.append((f"OEBPS/ch{i}.xhtml", f'<?xml version="1.0"?><html xmlns="http://www.w3.org/1999/xhtml"><head><title>c</title></head><body>{body}</body></html>'))
            manifest.append(f'<item id="c{i}" href="ch{i}.xhtml" media-type="application/xhtml+xml"/>')
            spine.append(f'<itemref idref="c{i}"/>')
        entries.append(("OEBPS/content.opf", '<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0">'
                        f'<manifest>{"".join(manifest)}</manifest><spine>{"".join(spine)}</spine></package>'))
        return zipped(entries, stored_first=("mimetype", "application/epub+zip"))
    return grow(build, size)


def make_pdf(rng, size):
    """Pages of text in Helvetica, their content streams compressed, with a cross-reference table."""
    def build(n):
        r = random.Random(4)
        lines, total = [], 0
        while total < n:
            s = sentence(r, 9)
            lines.append(s)
            total += len(s) + 20
        pages = [lines[i:i + 50] for i in range(0, len(lines), 50)]
        objects = ["<< /Type /Catalog /Pages 2 0 R >>", None, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
        kids = []
        for page in pages:
            text = "BT /F1 10 Tf 40 800 Td 12 TL " + " ".join(f"({l}) '" for l in page) + " ET"
            objects.append(zlib.compress(text.encode()))
            content = len(objects)
            objects.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents {content} 0 R >>")
            kids.append(f"{len(objects)} 0 R")
        objects[1] = f"<< /Type /Pages /Kids [{' '.join(kids)}] /Count {len(kids)} >>"
        out = bytearray(b"%PDF-1.4\n")
        offsets = []
        for i, o in enumerate(objects, 1):
            offsets.append(len(out))
            if isinstance(o, bytes):  # a page's content, compressed as writers do
                out += f"{i} 0 obj\n<< /Length {len(o)} /Filter /FlateDecode >>\nstream\n".encode() + o
                out += b"\nendstream\nendobj\n"
            else:
                out += f"{i} 0 obj\n{o}\nendobj\n".encode()
        xref = len(out)
        out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
        out += "".join(f"{o:010d} 00000 n \n" for o in offsets).encode()
        out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
        return bytes(out)
    return grow(build, size)


KINDS = [("text", make_text), ("markdown", make_markdown), ("csv", make_csv), ("html", make_html),
         ("docx", make_docx), ("xlsx", make_xlsx), ("epub", make_epub), ("pdf", make_pdf)]


class Request(ctypes.Structure):
    _fields_ = [("abiVersion", ctypes.c_uint32), ("filePath", ctypes.c_char_p), ("text", ctypes.c_char_p),
                ("textLength", ctypes.c_uint32), ("bytes", ctypes.c_void_p), ("bytesLength", ctypes.c_uint32),
                ("stripHeadersFooters", ctypes.c_uint8), ("scrubPii", ctypes.c_uint8),
                ("normalizeLayout", ctypes.c_uint8), ("wrapXml", ctypes.c_uint8), ("tokenizer", ctypes.c_uint8),
                ("omitTextEcho", ctypes.c_uint8), ("customPiiRegex", ctypes.c_char_p),
                ("customPiiRegexLength", ctypes.c_uint32), ("autoChunk", ctypes.c_uint8),
                ("chunkBudget", ctypes.c_uint32), ("allowlist", ctypes.c_char_p), ("allowlistLength", ctypes.c_uint32),
                ("pseudonymize", ctypes.c_uint32), ("deepScan", ctypes.c_uint8), ("piiMask", ctypes.c_uint32)]


class Response(ctypes.Structure):
    _fields_ = [("abiVersion", ctypes.c_uint32), ("status", ctypes.c_int32), ("markdown", ctypes.c_void_p),
                ("sourceText", ctypes.c_void_p), ("originalTokens", ctypes.c_uint32),
                ("sanitizedTokens", ctypes.c_uint32), ("redactions", ctypes.c_uint32), ("chunkCount", ctypes.c_uint32),
                ("executionMs", ctypes.c_uint32), ("pageCount", ctypes.c_uint32), ("findingsJson", ctypes.c_void_p),
                ("countsJson", ctypes.c_void_p)]


def status_kib(field):
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1


def abi_version(header):
    with open(header) as f:
        for line in f:
            if line.startswith("#define PELLORIN_ABI_VERSION"):
                return int(line.split()[2].rstrip("u"))
    raise SystemExit("no ABI version in " + header)


def child(lib_path, abi, path):
    lib = ctypes.CDLL(lib_path)
    lib.sanitize_document.restype = Response
    lib.sanitize_document.argtypes = [ctypes.POINTER(Request)]
    lib.free_string.argtypes = [ctypes.c_void_p]

    def call(buf, length):
        req = Request(abiVersion=abi, bytes=ctypes.cast(buf, ctypes.c_void_p), bytesLength=length,
                      stripHeadersFooters=1, scrubPii=1, normalizeLayout=1, tokenizer=255, omitTextEcho=0,
                      chunkBudget=32000, piiMask=0x1FFEFEFF)
        res = lib.sanitize_document(ctypes.byref(req))
        for p in (res.markdown, res.sourceText, res.findingsJson, res.countsJson):
            lib.free_string(p)
        return res.status

    warm = b"Warm-up text with jane@example.com and 10.0.0.1.\n"
    call(ctypes.create_string_buffer(warm, len(warm)), len(warm))
    with open(path, "rb") as f:
        data = f.read()
    buf = ctypes.create_string_buffer(data, len(data))  # the file's bytes, as the app holds them
    del data
    before = status_kib("VmRSS")
    with open("/proc/self/clear_refs", "w") as f:
        f.write("5")
    status = call(buf, len(buf))
    peak = status_kib("VmHWM")
    print(f"{status} {max(0, peak - before) * 1024}")


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "--child":
        child(sys.argv[2], int(sys.argv[3]), sys.argv[4])
        return
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    mib = float(sys.argv[2]) if len(sys.argv) > 2 else 24
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    lib = os.path.join(build, "lib", "libpellorin_native.so")
    abi = abi_version(os.path.join(root, "native", "include", "pellorin", "pellorin_native.h"))
    size = int(mib * 1024 * 1024)
    wanted = sys.argv[3].split(",") if len(sys.argv) > 3 else [k for k, _ in KINDS]
    print(f"{'kind':10} {'file MB':>8} {'peak MB':>8} {'peak/byte':>10} status")
    with tempfile.TemporaryDirectory() as tmp:
        for kind, make in KINDS:
            if kind not in wanted:
                continue
            data = make(random.Random(0), size)
            path = os.path.join(tmp, "input." + kind)
            with open(path, "wb") as f:
                f.write(data)
            del data
            out = subprocess.run([sys.executable, os.path.abspath(__file__), "--child", lib, str(abi), path],
                                 capture_output=True, text=True, check=True).stdout.split()
            status, peak = int(out[0]), int(out[1])
            n = os.path.getsize(path)
            print(f"{kind:10} {n / 1e6:8.1f} {peak / 1e6:8.1f} {peak / n:10.2f} {status}", flush=True)
            os.remove(path)


if __name__ == "__main__":
    main()
