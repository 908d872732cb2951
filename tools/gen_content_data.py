#!/usr/bin/python3
"""Writes the dictionary sources of content/dictionary/ from dev-time data.

Sources: Unihan 15.0 (Debian unicode-data: readings, English definitions,
radical and residual strokes, CJKRadicals.txt) and the jieba dictionary
(Debian python3-jieba: common words). The output is UTF-8 TSV, sorted, and a
pure function of those inputs. Run from anywhere:

    /usr/bin/python3 tools/gen_content_data.py
"""

import os
import re
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_charbase import read_unihan as unihan  # noqa: E402

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
OUT = os.path.join(ROOT, "content", "dictionary")
UNIHAN = "/usr/share/unicode"
JIEBA_DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"
WORDS_PER_CHAR = 8


def gbk_ideographs():
    chars = []
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            try:
                ch = bytes([lead, trail]).decode("gbk")
            except UnicodeDecodeError:
                continue
            if len(ch) == 1 and unicodedata.name(ch, "").startswith("CJK UNIFIED"):
                chars.append(ch)
    return sorted(set(chars), key=lambda c: c.encode("gbk"))


def readings(ch, r):
    """Modern readings first: kMandarin, then the 2013 standard dictionary,
    then the 1983 modern dictionary, then Hanyu Da Zidian as a last resort."""
    found = []

    def add(values):
        for v in values:
            if v and v not in found:
                found.append(v)

    add(r["kMandarin"].get(ch, "").split())
    modern = r["kTGHZ2013"].get(ch) or r["kXHC1983"].get(ch)
    if modern:
        add(part.split(":", 1)[1] for part in modern.split())
    elif not found and ch in r["kHanyuPinyin"]:
        for part in r["kHanyuPinyin"][ch].split():
            add(part.split(":", 1)[1].split(","))
    return found


def common_words():
    best = {}
    with open(JIEBA_DICT, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2:
                continue
            word, freq = parts[0], int(parts[1])
            if not 2 <= len(word) <= 4 or not all("\u4e00" <= c <= "\u9fff" for c in word):
                continue
            for c in set(word):
                best.setdefault(c, []).append((-freq, word))
    return {c: [w for _, w in sorted(ws)[:WORDS_PER_CHAR]] for c, ws in best.items()}


def radicals():
    rows = []
    with open(os.path.join(UNIHAN, "CJKRadicals.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            num, _radical, ideograph = [p.strip() for p in line.split(";")]
            if not num.endswith("'"):
                rows.append((int(num), chr(int(ideograph, 16))))
    return rows


LAWS = os.path.join(ROOT, "..", "shared", "data", "laws")


def copy_laws():
    """The laws the pages quote, without the source's zero-width spaces and
    comment markers (laws carry no copyright)."""
    out = os.path.join(ROOT, "content", "laws")
    os.makedirs(out, exist_ok=True)
    for name in ("company-law-2023.md", "enterprise-name-registration-rules-2020.md"):
        src = os.path.join(os.environ.get("CORVANTA_LAWS", LAWS), name)
        if not os.path.exists(src):
            continue
        with open(src, encoding="utf-8") as f:
            text = f.read()
        text = text.replace("\u200b", "").replace("<!-- INFO END -->", "")
        text = re.sub(r"\n{3,}", "\n\n", text)
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


def gbk_safe(text):
    """Only what the GBK pages can hold: ICU's GBK lacks a few letters that
    Python's codec has (the toned m), so those go too."""
    return "".join(c for c in text if c != "\u1e3f" and c.encode("gbk", "ignore"))


def main():
    copy_laws()
    r = unihan("Unihan_Readings.txt.bz2", ["kMandarin", "kTGHZ2013", "kXHC1983", "kHanyuPinyin", "kDefinition"])
    rs = unihan("Unihan_IRGSources.txt.bz2", ["kRSUnicode"])["kRSUnicode"]
    words = common_words()
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "chars.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("# char\treadings\tradical.residual\tdefinition\tcommon words\n")
        for ch in gbk_ideographs():
            m = re.match(r"(\d+)'*\.(-?\d+)", rs.get(ch, ""))
            rad = f"{m.group(1)}.{m.group(2)}" if m else ""
            definition = r["kDefinition"].get(ch, "").replace("\t", " ")
            reads = [x for x in readings(ch, r) if gbk_safe(x) == x]
            fields = [ch, ",".join(reads), rad, gbk_safe(definition), " ".join(words.get(ch, []))]
            f.write("\t".join(fields) + "\n")
    with open(os.path.join(OUT, "radicals.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("# Kangxi radical number\tradical\n")
        for num, ch in radicals():
            f.write(f"{num}\t{ch}\n")


if __name__ == "__main__":
    main()
