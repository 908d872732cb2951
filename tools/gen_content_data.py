#!/usr/bin/python3
"""Writes the dictionary sources of content/dictionary/ from dev-time data.

Sources: Unihan 15.0 (Debian unicode-data: readings, English definitions,
radical and residual strokes, total strokes, CJKRadicals.txt), pinyin-pro
3.29.5 (npm, MIT: which readings are current and their order by frequency,
through tools/dump_pinyin_readings.js) and the jieba dictionary (Debian
python3-jieba: common words, person names left out). The output is UTF-8
TSV, sorted, and a pure function of those inputs. Run from anywhere:

    (cd tools && npm ci)
    /usr/bin/python3 tools/gen_content_data.py
"""

import os
import re
import subprocess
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


def current_readings(chars):
    """pinyin-pro's readings of each character, most frequent first."""
    out = subprocess.run(["node", os.path.join(TOOLS, "dump_pinyin_readings.js")], input="\n".join(chars),
                         capture_output=True, text=True, check=True, cwd=TOOLS).stdout
    table = {}
    for line in out.splitlines():
        ch, _, readings = line.partition("\t")
        table[ch] = [x for x in readings.split(",") if x]
    return table


def readings(ch, r, current):
    """(current readings, other readings with a note).

    Current: pinyin-pro's readings in its order of frequency, then any further
    reading of the 2013 standard dictionary (kTGHZ2013). Other: a second
    kMandarin value that the standard lacks is the Taiwan reading; a reading
    only the 1983 modern dictionary has is an older one. Characters neither
    source knows keep the Unihan readings as before (kMandarin, then Hanyu Da
    Zidian)."""
    def parts(field):
        value = r[field].get(ch, "")
        return [p.split(":", 1)[1] for p in value.split()] if value else []

    found = []

    def add(values, into):
        for v in values:
            for x in v.split(","):
                if x and x not in found and x not in into:
                    into.append(x)

    standard = []
    add(parts("kTGHZ2013"), standard)
    mandarin = r["kMandarin"].get(ch, "").split()
    current_list = []
    add(current.get(ch, []), current_list)
    if current_list or standard:
        add(standard, current_list)
    else:
        add(mandarin, current_list)
        if not current_list:
            add(parts("kXHC1983"), current_list)
        if not current_list:
            add(parts("kHanyuPinyin"), current_list)
    found.extend(current_list)
    other = []
    for i, m in enumerate(mandarin):
        if m not in found:
            other.append((m, "台湾读音" if i > 0 and standard else "旧读"))
            found.append(m)
    for x in parts("kXHC1983"):
        for y in x.split(","):
            if y not in found:
                other.append((y, "旧读"))
                found.append(y)
    return current_list, other


def common_words():
    best = {}
    with open(JIEBA_DICT, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2:
                continue
            word, freq = parts[0], int(parts[1])
            # Person names (nr, nrfg, nrt) are no common words.
            if len(parts) > 2 and parts[2].startswith("nr"):
                continue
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
            rows.append((num, chr(int(ideograph, 16))))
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
    irg = unihan("Unihan_IRGSources.txt.bz2", ["kRSUnicode", "kTotalStrokes"])
    rs, strokes = irg["kRSUnicode"], irg["kTotalStrokes"]
    words = common_words()
    chars = gbk_ideographs()
    current = current_readings(chars)
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "chars.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("# char\treadings (current, most frequent first)\tradical.residual (' marks a simplified radical form)"
                "\tdefinition\tcommon words\ttotal strokes\tother readings (reading:note)\n")
        for ch in chars:
            # The first kRSUnicode value is the form the character is indexed
            # under; the apostrophe keeps simplified radicals (门 169') apart.
            m = re.match(r"(\d+'?)'*\.(-?\d+)", rs.get(ch, ""))
            rad = f"{m.group(1)}.{m.group(2)}" if m else ""
            definition = r["kDefinition"].get(ch, "").replace("\t", " ")
            now, other = readings(ch, r, current)
            now = [x for x in now if gbk_safe(x) == x]
            other = [f"{x}:{note}" for x, note in other if gbk_safe(x) == x]
            total = strokes.get(ch, "").split()
            fields = [ch, ",".join(now), rad, gbk_safe(definition), " ".join(words.get(ch, [])),
                      total[0] if total else "", ",".join(other)]
            f.write("\t".join(fields) + "\n")
    with open(os.path.join(OUT, "radicals.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("# Kangxi radical number (' marks its simplified form)\tradical\n")
        for num, ch in radicals():
            f.write(f"{num}\t{ch}\n")


if __name__ == "__main__":
    main()
