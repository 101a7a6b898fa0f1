#!/usr/bin/env python3
"""Runs every file of a folder of hostile inputs (fuzz finds, hand-made
bombs) through the engine's C interface, one process per file, and prints
per file the status, wall time, peak resident size and output size; for PDFs
pdftotext (poppler-utils, the same Poppler the PDFium stand-in reads with)
runs on the same file beside it, as the peer.

    python3 native/bench/hostile/run_hostile_bench.py [FOLDER] [--build build/release]
        [--timeout SECONDS] [--rss-cap MB]

FOLDER defaults to ../shared/fuzz-finds next to the repository (or next to
the nearest folder above it that has one, for a git worktree). Each run is
stopped after --timeout seconds (default 60) or once its resident size
passes --rss-cap MB (default 4096), so a regression cannot take the machine
down; such a run is reported as "killed". The goal for an input under 1 MB
is to end within 5 s and 600 MB with its text or a clear error status; the
script exits 1 when an input misses it.
"""
import argparse
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

STATUS_NAMES = {
    0: "ok",
    1: "abi mismatch",
    2: "invalid request",
    3: "unsupported",
    4: "file unreadable",
    5: "parse failed",
    6: "encrypted",
    7: "needs OCR",
    8: "vocab missing",
    10: "bad regex",
    11: "too complex",
    99: "internal",
}
GOAL_SECONDS = 5.0
GOAL_MB = 600.0
GOAL_INPUT_BYTES = 1 << 20


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return 0.0


def run(argv, timeout, rss_cap_mb, stdout):
    """Runs argv; returns (exit code or None when killed, why killed, wall s, peak MB)."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=stdout, stderr=subprocess.DEVNULL)
    killed = None
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid != 0:
            break
        elapsed = time.monotonic() - start
        if killed is None:
            if elapsed > timeout:
                killed = f"killed after {timeout:.0f} s"
            elif rss_mb(proc.pid) > rss_cap_mb:
                killed = f"killed above {rss_cap_mb:.0f} MB"
            if killed is not None:
                os.kill(proc.pid, signal.SIGKILL)
        time.sleep(0.02)
    wall = time.monotonic() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    return (None if killed else proc.returncode), killed, wall, usage.ru_maxrss / 1024.0


def engine(driver, path, timeout, rss_cap_mb):
    with tempfile.TemporaryFile() as out:
        code, killed, wall, peak = run([driver, path], timeout, rss_cap_mb, out)
        out.seek(0)
        fields = dict(kv.split("=", 1) for kv in out.read().decode().split() if "=" in kv)
    if killed:
        return {"status": killed, "wall": wall, "peak": peak, "out": None, "code": None}
    if code != 0 or "status" not in fields:
        return {"status": f"crashed ({code})", "wall": wall, "peak": peak, "out": None, "code": None}
    status = int(fields["status"])
    return {
        "status": f"{status} {STATUS_NAMES.get(status, '?')}",
        "wall": wall,
        "peak": peak,
        "out": int(fields["source_bytes"]),
        "pages": int(fields["pages"]),
        "code": status,
    }


def pdftotext(path, timeout, rss_cap_mb):
    with tempfile.TemporaryDirectory() as tmp:
        target = os.path.join(tmp, "out.txt")
        code, killed, wall, peak = run(["pdftotext", path, target], timeout, rss_cap_mb, subprocess.DEVNULL)
        size = os.path.getsize(target) if os.path.exists(target) else None
    status = killed if killed else ("ok" if code == 0 else f"exit {code}")
    return {"status": status, "wall": wall, "peak": peak, "out": size}


def default_folder(root):
    here = os.path.abspath(root)
    while True:
        candidate = os.path.join(os.path.dirname(here), "shared", "fuzz-finds")
        if os.path.isdir(candidate) or os.path.dirname(here) == here:
            return candidate if os.path.isdir(candidate) else os.path.join(root, "..", "shared", "fuzz-finds")
        here = os.path.dirname(here)


def load():
    return open("/proc/loadavg").read().split()[:3]


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", nargs="?", default=default_folder(root))
    parser.add_argument("--build", default=os.path.join(root, "build", "release"))
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--rss-cap", type=float, default=4096.0)
    args = parser.parse_args()

    driver = os.path.join(args.build, "bin", "sanitize_file")
    if not os.access(driver, os.X_OK):
        sys.exit(f"{driver} is missing: build it with scripts/build.sh {args.build} -- sanitize_file")
    have_pdftotext = subprocess.run(["sh", "-c", "command -v pdftotext"], capture_output=True).returncode == 0
    files = sorted(
        f for f in os.listdir(args.folder)
        if os.path.isfile(os.path.join(args.folder, f)) and not f.lower().endswith(".md")
    )
    print(f"# {len(files)} inputs from {os.path.abspath(args.folder)}; load average {' '.join(load())} "
          f"(1, 5, 15 min); timeout {args.timeout:.0f} s, cap {args.rss_cap:.0f} MB")
    head = f"{'file':44} {'size':>9} | {'engine status':22} {'wall s':>7} {'peak MB':>8} {'text B':>10} |" \
           f" {'pdftotext':16} {'wall s':>7} {'peak MB':>8} {'text B':>10} | goal"
    print(head)
    print("-" * len(head))
    missed = 0
    for name in files:
        path = os.path.join(args.folder, name)
        size = os.path.getsize(path)
        e = engine(driver, path, args.timeout, args.rss_cap)
        is_pdf = open(path, "rb").read(4) == b"%PDF"
        peer = pdftotext(path, args.timeout, args.rss_cap) if is_pdf and have_pdftotext else None
        goal = "-"
        if size < GOAL_INPUT_BYTES:
            ok = e["code"] is not None and e["wall"] <= GOAL_SECONDS and e["peak"] <= GOAL_MB
            goal = "met" if ok else "MISSED"
            missed += not ok
        text = "-" if e["out"] is None else str(e["out"])
        line = f"{name[:44]:44} {size:>9} | {e['status'][:22]:22} {e['wall']:>7.2f} {e['peak']:>8.1f} {text:>10} |"
        if peer:
            ptext = "-" if peer["out"] is None else str(peer["out"])
            line += f" {peer['status'][:16]:16} {peer['wall']:>7.2f} {peer['peak']:>8.1f} {ptext:>10} |"
        else:
            line += f" {'':16} {'':>7} {'':>8} {'':>10} |"
        print(line + f" {goal}", flush=True)
    print(f"# load average afterwards {' '.join(load())}; goal (under 1 MB: within {GOAL_SECONDS:.0f} s and "
          f"{GOAL_MB:.0f} MB, text or an error status) missed by {missed}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
