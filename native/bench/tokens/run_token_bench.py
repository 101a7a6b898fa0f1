#!/usr/bin/env python3
"""Token counting benchmark: our encoders against the npm peers, same corpus,
same run.

Usage: run_token_bench.py BUILD_DIR [SIZE_BYTES] [REPEATS]

Generates two corpora of SIZE_BYTES (default 10 MB): English prose, and the
mixed corpus of the reference test (code, many scripts, emoji, long white
space runs, digits, special-token texts). Counts each document separately
with our encoders (token_count_bench) and with npm tiktoken, gpt-tokenizer
and the reference tokenizer library (peer_token_count.cjs), then prints
MB/s per encoder and the ratio ours / peer. token_count_bench also times
1 MB texts that defeat naive merge loops.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
MODULES = os.path.join(ROOT, "third_party", "npm", "node_modules")


def parse(lines):
    out = {}
    for line in lines.splitlines():
        parts = line.split()
        if len(parts) >= 5 and parts[-2] == "tokens":
            out[(parts[0], parts[1], parts[2])] = (float(parts[3]), int(parts[5]) if len(parts) > 5 else 0)
    return out


def main():
    build = os.path.abspath(sys.argv[1])
    size = sys.argv[2] if len(sys.argv) > 2 else "10000000"
    repeats = sys.argv[3] if len(sys.argv) > 3 else "3"
    tool = os.path.join(build, "bin", "token_count_bench")
    work = os.path.join(build, "bench-tokens")
    os.makedirs(work, exist_ok=True)
    averages = {}
    for kind in ["english", "mixed"]:
        corpus = os.path.join(work, f"{kind}.bin")
        subprocess.run([sys.executable, os.path.join(ROOT, "native", "tests", "tokens", "make_corpus.py"), corpus, size,
                        "--kind", kind], check=True)
        ours = subprocess.run([tool, corpus, repeats], check=True, capture_output=True, text=True).stdout
        peers = subprocess.run(["node", os.path.join(HERE, "peer_token_count.cjs"), MODULES, corpus, repeats],
                               check=True, capture_output=True, text=True).stdout
        print(f"== {kind} corpus, {int(size) / 1e6:.0f} MB, best of {repeats}")
        rows = {}
        for line in (ours + peers).splitlines():
            p = line.split()
            if p[2] == "corpus":
                rows[(p[0], p[1])] = (float(p[3]), int(p[5]))
        for enc in ["cl100k_base", "o200k_base", "claude"]:
            mine, mine_tokens = rows[("ours", enc)]
            averages[(kind, enc)] = mine
            line = f"  {enc:12s} ours {mine:7.2f} MB/s"
            for peer in ["tiktoken", "gpt-tokenizer", "reference-tokenizers"]:
                if (peer, enc) in rows:
                    theirs, their_tokens = rows[(peer, enc)]
                    same = "" if their_tokens == mine_tokens else f" (token counts differ: {their_tokens})"
                    line += f" | {peer} {theirs:6.2f} MB/s, ours x{mine / theirs:.1f}{same}"
            print(line)
        if kind == "mixed":
            print("== 1 MB texts that defeat naive merge loops (ours): MB/s, and how many times slower than the "
                  "English / mixed corpus")
            for line in ours.splitlines():
                p = line.split()
                if p[2] != "corpus":
                    speed = float(p[3])
                    english, mixed = averages[("english", p[1])], averages[("mixed", p[1])]
                    print(f"  {p[1]:12s} {p[2]:22s} {speed:7.2f} MB/s  x{english / speed:.1f} / x{mixed / speed:.1f}")


if __name__ == "__main__":
    main()
