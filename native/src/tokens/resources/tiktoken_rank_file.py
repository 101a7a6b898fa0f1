#!/usr/bin/env python3
"""Converts an encoding file of the npm package `tiktoken` into the published
rank-file form: one line per token, its bytes in Base64, a space, its rank.

Usage: tiktoken_rank_file.py ENCODING.json OUTPUT EXPECTED_RANKS

The package keeps the ranks in a compact form (`bpe_ranks`): runs written as
"! <first rank> <b64> <b64> ...", each token one rank above the one before.
The expected number of ranks guards against a changed or truncated package.
"""
import base64
import json
import sys


def main():
    src, out, expected = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(src, encoding="utf-8") as f:
        compact = json.load(f)["bpe_ranks"]
    lines = []
    seen = set()
    words = compact.split()
    i = 0
    rank = None
    while i < len(words):
        if words[i] == "!":
            rank = int(words[i + 1])
            i += 2
            continue
        if rank is None:
            sys.exit(f"{src}: token before the first run marker")
        token = words[i]
        base64.b64decode(token, validate=True)  # fails loudly on a damaged file
        if token in seen:
            sys.exit(f"{src}: token {token} appears twice")
        seen.add(token)
        lines.append(f"{token} {rank}\n")
        rank += 1
        i += 1
    if len(lines) != expected:
        sys.exit(f"{src}: {len(lines)} ranks, expected {expected}")
    with open(out, "w", encoding="ascii", newline="\n") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
