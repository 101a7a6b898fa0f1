#!/usr/bin/env python3
"""Compares our token ids, and the counts of count_tokens, with the reference
implementations' on a generated corpus and prints every document where they
differ.

Usage: compare_with_reference.py NODE NPM_MODULES TOOL WORK_DIR SIZE_BYTES

References: npm tiktoken (cl100k_base, o200k_base, ordinary encoding) and
the reference tokenizer library through @anush008/tokenizers on the same
tokenizer.json (claude, no special tokens).
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ENCODINGS = ["cl100k_base", "o200k_base", "claude"]


def read_corpus(path):
    docs = []
    with open(path, "rb") as f:
        data = f.read()
    pos = 0
    while pos < len(data):
        nl = data.index(b"\n", pos)
        n = int(data[pos:nl])
        docs.append(data[nl + 1:nl + 1 + n].decode("utf-8"))
        pos = nl + 1 + n
    return docs


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        sys.stderr.write(r.stderr.decode("utf-8", "replace"))
        sys.exit(f"command failed ({r.returncode}): {' '.join(cmd)}")
    return r.stdout.decode("ascii").split("\n")


def main():
    node, modules, tool, work, size = sys.argv[1:6]
    os.makedirs(work, exist_ok=True)
    corpus = os.path.join(work, "reference_corpus.bin")
    subprocess.run([sys.executable, os.path.join(HERE, "make_corpus.py"), corpus, size], check=True)
    docs = read_corpus(corpus)
    failed = 0
    for enc in ENCODINGS:
        ref = run([node, os.path.join(HERE, "reference_token_ids.cjs"), modules, corpus, enc])
        ours = run([tool, corpus, enc])
        counts = run([tool, corpus, enc, "counts"])
        tokens = 0
        bad = 0
        for i, doc in enumerate(docs):
            r = ref[i].split() if i < len(ref) else None
            o = ours[i].split() if i < len(ours) else None
            c = int(counts[i]) if i < len(counts) and counts[i] else None
            tokens += len(r or [])
            if r is not None and c != len(r):
                bad += 1
                print(f"{enc}: document {i}: count_tokens gives {c}, reference {len(r)} tokens")
                print(f"    text: {doc[:160]!r}")
                continue
            if r == o:
                continue
            bad += 1
            if r is None or o is None:
                print(f"{enc}: document {i}: missing output")
                continue
            at = next((k for k in range(min(len(r), len(o))) if r[k] != o[k]), min(len(r), len(o)))
            print(f"{enc}: document {i} ({len(doc.encode())} bytes): {len(o)} tokens, reference {len(r)}; "
                  f"first difference at token {at}: ours {o[at:at + 6]} reference {r[at:at + 6]}")
            print(f"    text: {doc[:160]!r}")
        print(f"{enc}: {len(docs)} documents, {tokens} reference tokens, {bad} documents differ")
        failed += bad
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
