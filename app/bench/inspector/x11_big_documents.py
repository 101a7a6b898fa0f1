#!/usr/bin/env python3
"""Large documents in the real window: for each document, starts the
program (bin/pellorin) with PELLORIN_BENCH_OPEN, which runs the file through
the inspector's drop path as a drop on the window would, and reads the
milestones it writes (pellorin/app/bench_open.h).

Per document it reports the time from the drop to the first paint of
the result's sanitized text (the page is painted first, its text panes
filled after that frame), the time to paint the findings review of it (20 MB), the longest
stall of the GUI thread from the drop to after Back (the longest gap in a
5 ms timer's pulse on that thread), the program's peak resident memory
(VmHWM) against the size of the document's text, that peak less what the
program held before the drop (its libraries, tables and windows) against
the text, and the resident memory after Back.

Targets: longest stall <= 100 ms at every size; first result of 20 MB
<= 1.5 s; peak memory <= 4 x the text.

Run under an X server of its own:
  scripts/x11_session.sh python3 app/bench/inspector/x11_big_documents.py build/release
Options: --sizes 1,20,100 (text documents, MB), --docx-mb 160 (text the
DOCX expands to, 0 for none; 160 MB of this prose makes a document part
just under the engine's 256 MiB cap on it, a larger one is refused),
--keep DIR (documents stay there)."""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_bench_documents import sentence, write_docx_package_parts  # noqa: E402

MB = 1024 * 1024


def paragraphs(rng, count):
    """Lines of invented prose with contact details, one paragraph per line
    and a blank line between paragraphs of a few lines."""
    out = []
    for i in range(count):
        out.append(sentence(rng, i))
        if i % 6 == 5:
            out.append("")
    return out


def write_text(path, size, rng):
    block = "\n".join(paragraphs(rng, 3000)) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        written = 0
        while written < size:
            part = block[: size - written]
            f.write(part)
            written += len(part)
    return size


def write_docx(path, text_size, rng):
    """A DOCX whose one part expands to about `text_size` bytes of text in
    paragraphs (repeated prose: the archive stays small, like a real
    report built from templates)."""
    def escape(s):
        return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")

    block_paras = [escape(s) for s in paragraphs(rng, 2000) if s]
    block = "".join('<w:p><w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>' % s for s in block_paras)
    block_text = sum(len(s) + 1 for s in block_paras)
    repeats = max(1, text_size // block_text)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        write_docx_package_parts(z)
        with z.open("word/document.xml", "w", force_zip64=True) as part:
            part.write(b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="http://'
                       b'schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>')
            data = block.encode("utf-8")
            for _ in range(repeats):
                part.write(data)
            part.write(b"</w:body></w:document>")
    return repeats * block_text


def run_one(tree, path, review, home, timeout):
    env = dict(os.environ, PELLORIN_BENCH_OPEN=path, PELLORIN_BENCH_REVIEW="1" if review else "0", HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"))
    program = subprocess.Popen([os.path.join(tree, "bin", "pellorin")], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    marks = {}
    start = time.monotonic()
    try:
        for line in program.stdout:
            m = re.match(r"bench: (\S+) (-?\d+)", line)
            if m:
                marks[m.group(1)] = int(m.group(2))
            if line.startswith("bench: error"):
                marks["error"] = line.strip()
            if "stalls-over-100ms" in marks or time.monotonic() - start > timeout:
                break
    finally:
        try:
            program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    return marks


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tree", help="build tree with bin/pellorin")
    parser.add_argument("--sizes", default="1,20,100")
    parser.add_argument("--docx-mb", type=int, default=160)
    parser.add_argument("--keep")
    parser.add_argument("--timeout", type=int, default=900)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("x11_big_documents: needs an X display (run it under scripts/x11_session.sh)")

    work = tempfile.mkdtemp(prefix="pellorin-big-")
    docs = args.keep or os.path.join(work, "docs")
    os.makedirs(docs, exist_ok=True)
    rng = random.Random(20261216)
    plan = []
    for size in [int(s) for s in args.sizes.split(",") if s]:
        path = os.path.join(docs, "prose_%dmb.txt" % size)
        text = os.path.getsize(path) if os.path.exists(path) else write_text(path, size * MB, rng)
        plan.append((path, text, size == 20))
    if args.docx_mb > 0:
        path = os.path.join(docs, "expanding_%dmb.docx" % args.docx_mb)
        plan.append((path, write_docx(path, args.docx_mb * MB, rng), False))

    print("%-22s %9s %9s %10s %10s %8s %9s %6s %8s %9s" % ("document", "text MB", "file MB", "result ms", "review ms",
                                                             "stall ms", "peak MB", "x text", "+x text", "after MB"))
    try:
        for path, text, review in plan:
            home = os.path.join(work, "home")
            shutil.rmtree(home, ignore_errors=True)
            os.makedirs(home)
            marks = run_one(args.tree, path, review, home, args.timeout)
            peak = marks.get("vmhwm-kb", -1) / 1024
            growth = peak - marks.get("rss-at-open-kb", 0) / 1024
            print("%-22s %9.1f %9.2f %10s %10s %8s %9.0f %6.1f %8.1f %9.0f%s" % (
                os.path.basename(path), text / MB, os.path.getsize(path) / MB,
                marks.get("result-painted", "-"), marks.get("review-painted", "-") if review else "",
                marks.get("longest-stall-ms", "-"), peak, peak * MB / text if peak > 0 else 0,
                growth * MB / text if peak > 0 else 0, marks.get("rss-after-back-kb", -1) / 1024,
                ("  " + marks["error"]) if "error" in marks else ""))
            sys.stdout.flush()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
