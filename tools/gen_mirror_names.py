#!/usr/bin/python3
"""Writes the name lists that the shipped duplicate-name database is built from.

  data/mirror/company-names.txt  the company short-name corpus without its two
                                 header lines (UTF-8, LF)
  data/mirror/jieba-nt.txt       the organisation names (tag nt) of jieba's
                                 dictionary (UTF-8, LF, dictionary order)

Run from the repository root with the Debian interpreter (python3-jieba):
  /usr/bin/python3 tools/gen_mirror_names.py [CORPUS]
CORPUS defaults to ../shared/data/company-names/company-short-names.txt.
"""
import os
import sys

import jieba  # noqa: F401  (only its dictionary file is read)

HEADER_LINES = 2  # "By@..." and the corpus date


def corpus_names(path):
    with open(path, encoding="utf-8-sig") as f:
        lines = [line.strip() for line in f.read().splitlines()]
    return [line for line in lines[HEADER_LINES:] if line]


def jieba_nt_names():
    path = os.path.join(os.path.dirname(jieba.__file__), "dict.txt")
    names = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[2] == "nt":
                names.append(parts[0])
    return names


def write(path, names):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for n in names:
            f.write(n + "\n")
    print(f"{path}: {len(names)} names")


def main():
    corpus = sys.argv[1] if len(sys.argv) > 1 else "../shared/data/company-names/company-short-names.txt"
    write("data/mirror/company-names.txt", corpus_names(corpus))
    write("data/mirror/jieba-nt.txt", jieba_nt_names())


if __name__ == "__main__":
    main()
