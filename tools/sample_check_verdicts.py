#!/usr/bin/python3
"""Runs the name check over the real short names and draws a fixed random
sample of the names that fail and of those that warn, for classifying by hand.

Each short name is the body of "苏州 … 科技有限公司", as in bench/bench_check.cpp.
The draw depends only on the seed and the check's verdicts, so a reviewer can
redo it after a change and compare.

Usage: /usr/bin/python3 tools/sample_check_verdicts.py CLI [--seed N] [--count N]
  CLI   the corvanta-cli binary of a build
"""
import argparse
import os
import random
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES = os.path.join(HERE, "..", "data", "mirror", "company-names.txt")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("cli")
    ap.add_argument("--seed", type=int, default=21)
    ap.add_argument("--count", type=int, default=100)
    args = ap.parse_args()
    with open(NAMES, "rb") as f:
        out = subprocess.run([args.cli, "check", "--stdin", "--prefix", "苏州", "--suffix", "科技有限公司"],
                             stdin=f, capture_output=True, check=True).stdout.decode("utf-8")
    rows = [line.split("\t") for line in out.splitlines()[1:]]
    by = {"fail": [], "warn": []}
    for r in rows:
        if len(r) >= 2 and r[1] in by:
            by[r[1]].append(r)
    n = len(rows)
    print(f"# names {n}; fail {len(by['fail'])} ({100 * len(by['fail']) / n:.4f} %); "
          f"warn {len(by['warn'])} ({100 * len(by['warn']) / n:.3f} %); seed {args.seed}")
    rnd = random.Random(args.seed)
    for verdict in ("fail", "warn"):
        pool = by[verdict]
        for r in sorted(rnd.sample(pool, min(args.count, len(pool)))):
            print("\t".join(r[:3]))


if __name__ == "__main__":
    main()
