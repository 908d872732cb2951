#!/usr/bin/python3
"""Generates the character tables in data/charbase/ from dev-time sources.

Sources (see tools/README.md): Unihan 15.0 (Debian unicode-data; kRSKangXi,
checked against kTotalStrokes, kRSUnicode and kRSAdobe_Japan1_6), OpenCC
STCharacters (Debian libopencc-data, dumped with opencc_dict), the jieba
dictionary (Debian python3-jieba), the npm packages pinyin-pro and
cnchar-info (tools/node_modules), and tools/overrides.txt.

The output is a pure function of those inputs: every choice below is made
over sorted sequences, never over hash order.
"""

import bz2
import os
import struct
import subprocess
import sys
import tempfile
import unicodedata

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
OUT = os.path.join(ROOT, "data", "charbase")

UNIHAN_DIR = "/usr/share/unicode"
OPENCC_ST = "/usr/share/opencc/STCharacters.ocd2"
JIEBA_DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"

ELEMENTS = ["金", "木", "水", "火", "土"]

# Exact figures the program and its users rely on.
LIST_TOTAL, LIST_OUTSIDE = 1812, ["喆", "堃"]
LIST_HEAD, LIST_TAIL = ["健", "柏", "金", "傲"], ["罐"]
LIST_MUST = ["州", "限"]
TRAD_TOTAL, TRAD_OUTSIDE = 915, ["祎"]
TRAD_HEAD, TRAD_TAIL = ["轩", "泽", "荣"], ["鹦"]
TRAD_MUST = ["澜", "钟"]
GRID_RECORDS, GRID_DISTINCT, GRID_ONLY = 3549, 3539, 1229
GRID_DOUBLED = ["哎", "冲", "储", "传", "从", "达", "奋", "侯", "受", "岳"]
GRID_TAIL_END = ["颃", "炜"]
GRID_MUST = ["苏", "鹭"]
NO_KANGXI, NO_ELEMENT = 83, 89
SECTION_PLACES, SECTION_DISTINCT, SECTION_REPEATED = 7190, 7159, 30
SECTION_ASCII_SPACES = 25
GROUP_PLACES = {"金": 1534, "木": 1852, "水": 1608, "火": 1394, "土": 802}
SHARED_LINE_FROM = 25  # sections from this count on put all groups on one line
IDEO_RUN = "\u3000\u3000"

# Characters whose values are quoted to users; never chosen as rare.
TELLING = set(
    "苏州限澜钟鹭垚厄褫啊阿埃挨哎唉哀一乙鑫淼齄龘未金木水火土中行长略绿健柏傲罐"
    "轩泽荣鹦冲储传从达奋侯受岳颃炜踸匕刀人入厶勹卜乜喆堃祎"
)
# Fixed places in the sectioned text.
SECTION_ONE = ["一", "乙"]
SECTION_TWO_METAL = ["匕", "刀", "人", "入", "厶"]
SECTION_TWO_WATER_HEAD = ["勹", "卜", "乜"]
REPEAT_FIXED = [("厄", 11, "火")]
NEIGHBOURS = ("踸", "褫")  # first stands immediately before the second

# Full-form stroke count of each Kangxi radical, by radical number.
RADICAL_BANDS = [(6, 1), (29, 2), (60, 3), (94, 4), (117, 5), (146, 6), (166, 7), (175, 8),
                 (186, 9), (194, 10), (200, 11), (204, 12), (208, 13), (210, 14), (211, 15),
                 (213, 16), (214, 17)]

# Fallback class by radical (the meaning side of the character).
RADICAL_ELEMENT = {
    "金": [167, 18, 69, 62],        # 金 刀 斤 戈
    "木": [75, 140, 118, 115, 119],  # 木 艸 竹 禾 米
    "水": [85, 173, 15, 195, 203],   # 水 雨 冫 魚 黑
    "火": [86, 72, 61, 196],         # 火 日 心 鳥
    "土": [32, 46, 112, 102, 170, 163],  # 土 山 石 田 阜 邑
}
# Then by the initial of the reading (five tones of the initials).
INITIAL_ELEMENT = [
    (("zh", "ch", "sh", "z", "c", "s", "r", "j", "q", "x"), "金"),
    (("g", "k", "h"), "木"),
    (("b", "p", "m", "f"), "水"),
    (("d", "t", "n", "l"), "火"),
]


def fail(msg):
    sys.exit("gen_charbase: " + msg)


def check(cond, msg):
    if not cond:
        fail("check failed: " + msg)


def gbk(ch):
    try:
        return ch.encode("gbk")
    except UnicodeEncodeError:
        return None


def in_gb2312(ch):
    b = gbk(ch)
    return b is not None and len(b) == 2 and 0xB0 <= b[0] <= 0xF7 and 0xA1 <= b[1] <= 0xFE


def ordinal(ch):
    b = gbk(ch)
    return (b[0] - 0xB0) * 94 + (b[1] - 0xA1)


# Stroke counts of the shorter written forms of radicals in printed
# traditional characters, mainland and Taiwan (亻 刂 忄 扌 氵 氺 犭 王 礻 罒 耂
# 月 艹 衤 辶 阝 阝 飠 ⻊); every radical is also written in full.
WRITTEN_FORMS = {61: {3}, 64: {3}, 85: {3, 5}, 94: {3}, 96: {4}, 113: {4, 5}, 122: {5},
                 125: {4}, 130: {4}, 140: {3, 4}, 145: {5}, 162: {3, 4}, 163: {2, 3},
                 170: {2, 3}, 184: {8}, 157: {7}}


def written_forms(r):
    return WRITTEN_FORMS.get(r, set()) | {radical_strokes(r)}


def parse_rs(value):
    """kRSKangXi / kRSUnicode: "radical.residual" items; a simplified
    radical's apostrophe does not change the residual."""
    out = []
    for item in value.split():
        r, s = item.replace("'", "").replace("\"", "").split(".")
        out.append((int(r), int(s)))
    return out


def parse_adobe(value):
    """kRSAdobe_Japan1_6: "C+cid+radical.written.residual" items; V+ items
    name variant glyphs and are skipped."""
    out = []
    for item in value.split():
        if item.startswith("C+"):
            r, w, s = item.split("+")[2].split(".")
            out.append((int(r), int(w), int(s)))
    return out


def radical_strokes(r):
    for last, strokes in RADICAL_BANDS:
        if r <= last:
            return strokes
    fail("radical out of range: %d" % r)


# ---------------------------------------------------------------- sources

def read_unihan(name, fields):
    out = {f: {} for f in fields}
    with bz2.open(os.path.join(UNIHAN_DIR, name), "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field in out:
                out[field][chr(int(code[2:], 16))] = value
    return out


def read_opencc():
    with tempfile.TemporaryDirectory() as tmp:
        dump = os.path.join(tmp, "st.txt")
        subprocess.run(["opencc_dict", "-i", OPENCC_ST, "-o", dump, "-f", "ocd2", "-t", "text"],
                       check=True, stdout=subprocess.DEVNULL)
        table = {}
        with open(dump, encoding="utf-8") as f:
            for line in f:
                key, values = line.rstrip("\n").split("\t")
                table[key] = values.split(" ")
    return table


NAME_TAGS = {"nr", "nrt", "nrfg", "nt"}  # person names, transliterated names, organisations


def read_jieba():
    """Per character: summed frequency of all words, and of name words only."""
    freq, name = {}, {}
    with open(JIEBA_DICT, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2:
                continue
            n = int(parts[1])
            for ch in parts[0]:
                freq[ch] = freq.get(ch, 0) + n
                if len(parts) > 2 and parts[2] in NAME_TAGS:
                    name[ch] = name.get(ch, 0) + n
    return freq, name


def read_js(chars):
    out = subprocess.run(["node", os.path.join(TOOLS, "dump_js_sources.js")],
                         input="\n".join(chars) + "\n", capture_output=True, text=True,
                         check=True, cwd=TOOLS).stdout
    letters = {"a": "金", "b": "木", "c": "水", "d": "火", "e": "土"}
    pinyin, element = {}, {}
    for line in out.splitlines():
        ch, py, code = line.split("\t")
        pinyin[ch] = py
        if len(code) == 2 and code[1] in letters:
            element[ch] = letters[code[1]]
    return pinyin, element


def read_overrides():
    ov = {}
    with open(os.path.join(TOOLS, "overrides.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            kind, ch, value = line.split("\t")[:3]
            ov.setdefault(kind, {})[ch] = value
    return ov


# ---------------------------------------------------------------- model

class Chars:
    def __init__(self):
        uh = read_unihan("Unihan_IRGSources.txt.bz2", ["kTotalStrokes"])
        self.total = {c: int(v.split()[0]) for c, v in uh["kTotalStrokes"].items()}
        self.printed = {c: [int(x) for x in v.split()] for c, v in uh["kTotalStrokes"].items()}
        rsc = read_unihan("Unihan_RadicalStrokeCounts.txt.bz2", ["kRSKangXi", "kRSAdobe_Japan1_6"])
        self.rs = {c: parse_rs(v)[0] for c, v in rsc["kRSKangXi"].items()}
        # Second sources for the residual: Unicode's own radical-stroke index
        # and Adobe-Japan1's, which also gives the radical's strokes as written.
        unicode_rs = read_unihan("Unihan_IRGSources.txt.bz2", ["kRSUnicode"])["kRSUnicode"]
        self.rs_unicode = {c: parse_rs(v) for c, v in unicode_rs.items()}
        self.rs_adobe = {c: parse_adobe(v) for c, v in rsc["kRSAdobe_Japan1_6"].items()}
        self.mandarin = read_unihan("Unihan_Readings.txt.bz2", ["kMandarin"])["kMandarin"]
        self.opencc = read_opencc()
        self.freq, self.name_freq = read_jieba()
        self.ov = read_overrides()

        # Every two-byte GBK ideograph.
        self.gbk_chars = []
        for lead in range(0x81, 0xFF):
            for trail in range(0x40, 0xFF):
                if trail == 0x7F:
                    continue
                try:
                    ch = bytes([lead, trail]).decode("gbk")
                except UnicodeDecodeError:
                    continue
                if len(ch) == 1 and 0x4E00 <= ord(ch) <= 0x9FFF:
                    self.gbk_chars.append(ch)
        self.gb2312 = [c for c in self.gbk_chars if in_gb2312(c)]
        self.gb2312.sort(key=ordinal)
        check(len(self.gb2312) == 6763, "GB2312 holds 6763 characters")

        self.pinyin_raw, self.js_element = read_js(self.gbk_chars)

        # A traditional form outside GB2312 takes the class of its simplified
        # character (the most used one when several map to it).
        self.simplified_of = {}
        for c in sorted(self.gb2312, key=self.name_rank):
            for t in self.trad_candidates(c):
                if not in_gb2312(t):
                    self.simplified_of.setdefault(t, c)

    def freq_of(self, ch):
        return self.freq.get(ch, 0)

    def name_rank(self, ch):
        """Sort key: most used in person and organisation names first."""
        return (-self.name_freq.get(ch, 0), -self.freq_of(ch), gbk(ch))

    def trad_candidates(self, ch):
        return [v for v in self.opencc.get(ch, []) if len(v) == 1 and gbk(v) is not None]

    def map_form(self, ch):
        if ch in self.ov.get("map", {}):
            return self.ov["map"][ch]
        vals = self.trad_candidates(ch)
        return vals[0] if vals else ch

    def trad(self, ch):
        if ch in self.ov.get("trad", {}):
            return self.ov["trad"][ch]
        vals = self.trad_candidates(ch)
        return vals[0] if vals else ch

    def unicode_residual(self, form, r):
        found = [s for rr, s in self.rs_unicode.get(form, []) if rr == r]
        return found[0] if found else None

    def reviewed_residual(self, form, r, s):
        """`residual` lines of overrides.txt: the index's known slips, given a
        count or "second" for the one residual of the second sources that
        differs from the index's."""
        value = self.ov.get("residual", {}).get(form)
        if value is None:
            return s
        if value != "second":
            return int(value)
        second = {x for rr, x in self.rs_unicode.get(form, []) if rr == r}
        second |= {x for rr, _, x in self.rs_adobe.get(form, []) if rr == r}
        second.discard(s)
        check(len(second) == 1, "one second-source residual for " + form)
        return second.pop()

    def printed_full(self, form, r):
        """Each printed count of the form with its radical counted in full
        form; the radical as written is the printed count less Unicode's
        residual where that is one of its written forms, else the full form."""
        full, forms = radical_strokes(r), written_forms(r)
        printed_residual = self.unicode_residual(form, r)
        out = []
        for p in self.printed.get(form, []):
            written = full
            if printed_residual is not None and p - printed_residual in forms:
                written = p - printed_residual
            out.append(p - written + full)
        return out

    def rule_kangxi(self, form):
        if form in self.rs:
            r, s = self.rs[form]
            s = self.reviewed_residual(form, r, s)
        elif self.rs_unicode.get(form):
            r, s = self.rs_unicode[form][0]  # 叄: the dictionary index has no entry
        else:
            return None
        if s == 0:
            return self.total.get(form)
        full = radical_strokes(r)
        k = full + s
        printed = self.printed_full(form, r)
        if not printed:
            return k
        # A count below both printed counts (radical in full form) is a slip
        # of the index (斌 紫 露 政 整 雌 興 樨): the printed count is the floor.
        if min(printed) > k:
            return min(printed)
        return k

    def kangxi(self, ch):
        for key in (ch, self.trad(ch)):
            if key in self.ov.get("kangxi", {}):
                return int(self.ov["kangxi"][key])
        k = self.rule_kangxi(self.trad(ch))
        return k if k is not None else self.rule_kangxi(ch)

    def pinyin_numbered(self, ch):
        """First reading with its tone digit; pinyin-pro first, Unihan kMandarin
        for what pinyin-pro leaves unread (it then echoes the character)."""
        py = self.pinyin_raw.get(ch, "")
        if py and all(x in "abcdefghijklmnopqrstuvwxyzü012345" for x in py):
            return py
        m = self.mandarin.get(ch)
        if not m:
            return ""
        tone, plain = 5, ""
        for x in unicodedata.normalize("NFD", m.split()[0]):
            if x in "\u0304\u0301\u030c\u0300":
                tone = "\u0304\u0301\u030c\u0300".index(x) + 1
            elif x == "\u0308":
                plain = plain[:-1] + "ü"
            else:
                plain += x
        return plain.lower() + str(tone)

    def pinyin(self, ch):
        py = self.pinyin_numbered(ch).rstrip("012345")
        if py in ("lü", "nü"):
            return py.replace("ü", "v")
        return py.replace("ü", "u")

    def element(self, ch):
        if ch in self.ov.get("element", {}):
            return self.ov["element"][ch], "override"
        if ch in self.js_element:
            return self.js_element[ch], "cnchar"
        t = self.trad(ch)
        if t in self.js_element:
            return self.js_element[t], "cnchar-trad"
        if self.simplified_of.get(ch) in self.js_element:
            return self.js_element[self.simplified_of[ch]], "cnchar-simp"
        for form in (t, ch):
            if form in self.rs:
                r = self.rs[form][0]
                for el in ELEMENTS:
                    if r in RADICAL_ELEMENT[el]:
                        return el, "radical"
        py = self.pinyin(ch)
        for initials, el in INITIAL_ELEMENT:
            if py.startswith(initials):
                return el, "initial"
        return "土", "initial"

    def sort_key(self, ch):
        return (self.pinyin_numbered(ch), gbk(ch))


# ---------------------------------------------------------------- tables

def simplified_strokes(cs):
    out = bytearray()
    by_ord = {ordinal(c): c for c in cs.gb2312}
    for o in range(6768):
        c = by_ord.get(o)
        n = 0 if c is None else cs.total.get(c, 0)
        if c is not None:
            check(1 <= n <= 30, "simplified strokes of %s in 1..30" % c)
        out += struct.pack("<i", n)
    check([c for c in cs.gb2312 if cs.total[c] == 30] == ["爨"], "爨 alone has 30 strokes")
    for ch, n in {"啊": 10, "阿": 7, "一": 1, "鑫": 24, "淼": 12, "齄": 23}.items():
        check(cs.total[ch] == n, "simplified strokes of " + ch)
    return bytes(out)


def pinyin_table(cs):
    by_ord = {ordinal(c): c for c in cs.gb2312}
    lines = []
    for o in range(6768):
        c = by_ord.get(o)
        lines.append("" if c is None else cs.pinyin(c))
    for ch, py in {"中": "zhong", "行": "xing", "长": "chang", "略": "lue", "绿": "lv", "苏": "su",
                   "州": "zhou", "澜": "lan", "鹭": "lu"}.items():
        check(lines[ordinal(ch)] == py, "pinyin of " + ch)
    missing = [by_ord[o] for o in range(6768) if o in by_ord and not lines[o]]
    check(not missing, "every GB2312 character has a reading: " + "".join(missing))
    return "\n".join(lines).encode("ascii")


def traditional_map(cs):
    pairs = []
    for c in sorted(cs.gbk_chars, key=gbk):
        t = cs.map_form(c)
        if t != c:
            pairs.append(gbk(c) + gbk(t))
    data = b"".join(pairs)
    check(dict((p[:2], p[2:]) for p in pairs)[gbk("钟")] == gbk("鐘"), "钟 maps to 鐘")
    return data


# ---------------------------------------------------------------- lookups
# A mirror of the program's lookups over the stored bytes, used to prove the
# figures on the generated output rather than on the intermediate lists.

def aligned_find(text, key, start=0, last=False):
    i, n, found = start, len(text), -1
    while i < n:
        if text.startswith(key, i):
            if not last:
                return i
            found = i
        i += 2 if text[i] >= 0x80 else 1
    return found


def read_number(piece):
    piece = piece.lstrip(b" \t\r\n")
    digits = b""
    for x in piece:
        if not 0x30 <= x <= 0x39:
            break
        digits += bytes([x])
    return int(digits) if digits else 0


def lookup_kangxi(t, ch):
    key = gbk("√") + ch + b"|"
    at = aligned_find(t["kangxi_list.txt"], key)
    if at >= 0:
        rest = t["kangxi_list.txt"][at + len(key):]
        return read_number(rest[:aligned_find(rest, b"|")]), "list"
    at = aligned_find(t["kangxi_traditional.txt"], key)
    if at >= 0:
        rest = t["kangxi_traditional.txt"][at + len(key):]
        rest = rest[aligned_find(rest, b"|") + 1:]
        return read_number(rest[:aligned_find(rest, b"|")]), "traditional"
    at = aligned_find(t["kangxi_grid.txt"], ch)
    if at >= 0:
        return read_number(t["kangxi_grid.txt"][at + 2:at + 4]), "grid"
    at = aligned_find(t["stroke_sections.txt"], ch)
    if at >= 0:
        before = t["stroke_sections.txt"][:at]
        o, c = aligned_find(before, b"{", last=True), aligned_find(before, b"}", last=True)
        return read_number(before[o + 1:c]), "sections"
    return 0, "none"


def lookup_element(t, ch):
    if ch.decode("gbk") in ELEMENTS:
        return ch.decode("gbk")
    text = t["element_sections.txt"]
    at = aligned_find(text, ch)
    if at < 0:
        return "未"
    before = text[:at]
    best, answer = -1, "未"
    for el in ELEMENTS:
        pos = aligned_find(before, gbk(el), last=True)
        if pos > best:
            best, answer = pos, el
    return answer


# ---------------------------------------------------------------- name tables

def grid_field(ch, n):
    if n >= 10:
        return str(n)
    # Both one-digit paddings occur in the grid; which one is fixed per character.
    return " %d" % n if ordinal(ch) % 3 == 1 else "%d " % n


def name_tables(cs):
    G = cs.gb2312
    kx = {c: cs.kangxi(c) for c in G}
    el = {c: cs.element(c)[0] for c in G}
    freq = cs.freq_of
    by_use = sorted(G, key=lambda c: (-freq(c), ordinal(c)))
    by_name = sorted(G, key=cs.name_rank)
    rarest = sorted(G, key=lambda c: (freq(c), ordinal(c)))
    sk = cs.sort_key

    # --- characters left without a class (and mostly without a count)
    def forced_out(c):
        k = kx[c]
        if k is None or not 1 <= k <= 30:
            return True
        if k == 1 and c not in SECTION_ONE:
            return True
        if k == 2 and el[c] == "金" and c not in SECTION_TWO_METAL:
            return True
        if k == 2 and el[c] == "木":
            return True
        return (k == 2 and el[c] == "水" and c not in SECTION_TWO_WATER_HEAD
                and sk(c) < sk(SECTION_TWO_WATER_HEAD[-1]))

    no_element = [c for c in rarest if forced_out(c)]
    check(not TELLING & set(no_element), "no telling character is left out")
    check(len(no_element) <= NO_ELEMENT, "forced exclusions fit: %d" % len(no_element))
    for c in rarest:
        if len(no_element) == NO_ELEMENT:
            break
        if c not in no_element and c not in TELLING:
            no_element.append(c)
    graded = [c for c in sorted(no_element, key=lambda c: (-freq(c), ordinal(c)))
              if kx[c] is not None and 1 <= kx[c] <= 27]
    grid_no_element = graded[:NO_ELEMENT - NO_KANGXI]
    no_element_set = set(no_element)
    no_kangxi = no_element_set - set(grid_no_element)

    # --- the list of self-traditional characters
    not_listed = set("苏鹭哎厄褫垚") | set(GRID_TAIL_END) | set(grid_no_element)

    # The program shows the mapping's traditional form (and 鍾 for a lone 钟);
    # list entries must agree with what it shows.
    def shown_trad(c):
        return "鍾" if c == "钟" else cs.map_form(c)

    def list_ok(c):
        return (c not in no_element_set and c not in not_listed and cs.trad(c) == c
                and shown_trad(c) == c and 1 <= kx[c] <= 24)

    fixed = LIST_HEAD + LIST_TAIL
    check(all(list_ok(c) for c in fixed), "fixed list entries qualify")
    room = LIST_TOTAL - len(LIST_OUTSIDE) - len(fixed)
    check(all(list_ok(c) for c in LIST_MUST), "required list entries qualify")
    middle = LIST_MUST + [c for c in by_name if list_ok(c) and c not in fixed + LIST_MUST][:room - len(LIST_MUST)]
    middle.sort(key=cs.name_rank)
    klist = LIST_HEAD + middle + LIST_OUTSIDE + LIST_TAIL
    for c in LIST_OUTSIDE:
        check(not in_gb2312(c) and cs.trad(c) == c and cs.kangxi(c), "outside list entry " + c)

    # --- the list of characters counted through their traditional form
    in_list = set(klist)

    def trad_ok(c):
        return (c not in no_element_set and c not in not_listed and c not in in_list
                and cs.trad(c) != c and shown_trad(c) == cs.trad(c) and 4 <= kx[c] <= 28)

    fixed = TRAD_HEAD + TRAD_TAIL
    check(all(trad_ok(c) for c in fixed), "fixed traditional entries qualify")
    room = TRAD_TOTAL - len(TRAD_OUTSIDE) - len(fixed)
    check(all(trad_ok(c) for c in TRAD_MUST), "required traditional entries qualify")
    middle = TRAD_MUST + [c for c in by_name if trad_ok(c) and c not in fixed + TRAD_MUST][:room - len(TRAD_MUST)]
    middle.sort(key=cs.name_rank)
    ktrad = TRAD_HEAD + middle + TRAD_OUTSIDE + TRAD_TAIL
    for c in TRAD_OUTSIDE:
        check(not in_gb2312(c) and cs.trad(c) != c and 4 <= cs.kangxi(c) <= 28, "outside traditional " + c)

    # --- the grid: the first level of GB2312 in code order, then additions
    listed = set(klist) | set(ktrad)
    section_only = {"厄", "褫"}
    grid_head = ["啊", "阿", "埃", "挨", "哎", "唉", "哀"]
    keep = set(grid_head) | set(GRID_DOUBLED)

    def grid_ok(c):
        return c not in no_kangxi and c not in section_only and 1 <= kx[c] <= 27

    level1 = [c for c in G if ordinal(c) < 3760]
    main_only = [c for c in level1 if grid_ok(c) and c not in listed]
    main_listed = [c for c in level1 if grid_ok(c) and c in listed]
    overlap = GRID_DISTINCT - GRID_ONLY
    # The most used listed characters are answered by the lists anyway; when the
    # first level holds too few listed ones, listed second-level ones join the tail.
    drop = [c for c in sorted(main_listed, key=cs.name_rank) if c not in keep]
    drop = set(drop[:max(0, len(main_listed) - overlap)])
    tail_listed = [c for c in by_name if ordinal(c) >= 3760 and grid_ok(c) and c in listed
                   and c not in GRID_MUST][:max(0, overlap - len(main_listed))]
    check(len(main_listed) - len(drop) + len(tail_listed) == overlap, "grid overlap with the lists")
    extra = [c for c in GRID_MUST if ordinal(c) >= 3760] + [c for c in grid_no_element if ordinal(c) >= 3760]
    # Past the next tier, the least used first-level characters are left to the sections.
    room = GRID_ONLY - len(extra) - len(GRID_TAIL_END)
    if len(main_only) > room:
        spare = [c for c in sorted(main_only, key=cs.name_rank, reverse=True)
                 if c not in keep and c not in GRID_MUST and c not in grid_no_element]
        left = set(spare[:len(main_only) - room])
        main_only = [c for c in main_only if c not in left]
    tail_room = GRID_ONLY - len(main_only)
    check(tail_room >= len(GRID_TAIL_END) + len(extra), "room for grid additions: %d" % tail_room)
    level2_pool = [c for c in by_name if ordinal(c) >= 3760 and grid_ok(c) and c not in listed
                   and c not in GRID_TAIL_END and c not in no_element_set and c not in extra]
    main_no_element = [c for c in grid_no_element if ordinal(c) < 3760]
    check(all(c in main_only for c in main_no_element), "unclassed level-one grid characters")
    additions = extra + level2_pool[:tail_room - len(extra) - len(GRID_TAIL_END)]
    # Listed and unlisted additions interleave by use, as they were added.
    tail = sorted(additions + tail_listed, key=lambda c: (c not in extra, cs.name_rank(c))) + GRID_TAIL_END
    check(all(c not in listed for c in GRID_TAIL_END), "grid tail end not listed")

    second = {}
    for c in GRID_DOUBLED:
        if c in cs.ov.get("grid2", {}):
            second[c] = int(cs.ov["grid2"][c])
            continue
        alts = [cs.rule_kangxi(v) for v in cs.trad_candidates(c) if v != cs.trad(c)]
        alts += [cs.rule_kangxi(c), cs.total.get(c)]
        alts = [a for a in alts if a and a != kx[c] and 1 <= a <= 27]
        check(alts, "second grid count for " + c)
        second[c] = alts[0]

    records = []
    for c in [c for c in level1 if (c in main_listed and c not in drop) or c in main_only] + tail:
        records.append(c.encode("gbk") + grid_field(c, kx[c]).encode("ascii"))
        if c in second:
            records.append(c.encode("gbk") + grid_field(c, second[c]).encode("ascii"))
    grid = b" ".join(records)

    # --- the sectioned text
    places = [(kx[c], el[c], c) for c in G if c not in no_element_set]
    counts = {e: 0 for e in ELEMENTS}
    for _, e, _ in places:
        counts[e] += 1

    repeats = list(REPEAT_FIXED)
    need = SECTION_PLACES - SECTION_DISTINCT - len(repeats)
    repeated_chars = {c for c, _, _ in repeats}
    tripled = False
    for c in by_use:
        if need == 0:
            break
        if c in no_element_set or c in TELLING or c in ELEMENTS or kx[c] < 3:
            continue
        variants = [v for v in cs.trad_candidates(c) if v != cs.trad(c)]
        alts = []
        for v in variants:
            a = cs.rule_kangxi(v)
            if a and kx[c] < a <= 30 and a not in [x for x, _ in alts]:
                alts.append((a, cs.js_element.get(v, el[c])))
        if not alts:
            continue
        take = alts[:2] if (not tripled and len(alts) >= 2 and need >= 2
                            and len(repeated_chars) < SECTION_REPEATED) else alts[:1]
        if len(repeated_chars) == SECTION_REPEATED and len(take) == 1:
            continue
        if len(take) == 2:
            tripled = True
        for a, e in take:
            repeats.append((c, a, e))
            need -= 1
        repeated_chars.add(c)
    check(need == 0 and len(repeated_chars) == SECTION_REPEATED, "repeated places found")
    for c, n, e in repeats:
        places.append((n, e, c))
        counts[e] += 1

    required = ["垚", "踸"] + LIST_OUTSIDE + TRAD_OUTSIDE
    pool = list(required)
    seen = set(pool)
    for c in by_name:
        for t in cs.trad_candidates(c):
            if t not in seen and not in_gb2312(t):
                pool.append(t)
                seen.add(t)
    rest = [c for c in cs.gbk_chars if not in_gb2312(c) and c not in seen]
    pool += sorted(rest, key=lambda c: (-freq(c), gbk(c)))

    def pool_ok(c):
        k = cs.kangxi(c)
        return (c not in TELLING or c in required) and k is not None and 3 <= k <= 30 \
            and cs.element(c)[1] in ("cnchar", "cnchar-trad", "cnchar-simp", "override")

    quota = {e: GROUP_PLACES[e] - counts[e] for e in ELEMENTS}
    outside = []
    for c in pool:
        if not pool_ok(c):
            check(c not in required, "required outside character " + c)
            continue
        e = cs.element(c)[0]
        if c in required or quota[e] > 0:
            quota[e] -= 1
            outside.append(c)
            places.append((cs.kangxi(c), e, c))
    check(all(q == 0 for q in quota.values()), "group sizes met: %r" % quota)
    check(len(outside) == SECTION_DISTINCT - (6763 - NO_ELEMENT), "outside section characters")

    groups = {}
    for n, e, c in places:
        groups.setdefault((n, e), []).append(c)
    for key in groups:
        groups[key].sort(key=sk)
    a, b = NEIGHBOURS
    key_b = (cs.kangxi(b), cs.element(b)[0])
    check((cs.kangxi(a), cs.element(a)[0]) == key_b, "neighbours share a group")
    run = groups[key_b]
    run.remove(a)
    run.insert(run.index(b), a)

    spaced = [k for k in sorted(groups, key=lambda k: (-len(groups[k]), k[0], ELEMENTS.index(k[1])))
              if k[0] > 2 and k != key_b][:SECTION_ASCII_SPACES]
    runs = {}
    for key, chars in groups.items():
        text = "".join(chars)
        if key in spaced:
            text = text[:len(chars) // 2] + " " + text[len(chars) // 2:]
        runs[key] = text

    def section_text(label):
        lines = []
        for n in range(1, 31):
            present = [(e, runs[(n, e)]) for e in ELEMENTS if (n, e) in runs]
            check(present, "section %d has characters" % n)
            lines.append("{%d}" % n)
            parts = [label(e) + r for e, r in present]
            if n >= SHARED_LINE_FROM:
                lines.append(IDEO_RUN.join(parts))
            else:
                lines.extend(parts)
        return "\r\n".join(lines).encode("gbk")

    element_text = section_text(lambda e: "“" + e + "”：")
    stroke_text = section_text(lambda e: "：")

    files = {
        "kangxi_list.txt": "".join("√%s|%d|" % (c, cs.kangxi(c)) for c in klist).encode("gbk"),
        "kangxi_traditional.txt": "".join(
            "√%s|%s|%d|" % (c, cs.trad(c), cs.kangxi(c)) for c in ktrad).encode("gbk"),
        "kangxi_grid.txt": grid,
        "element_sections.txt": element_text,
        "stroke_sections.txt": stroke_text,
    }
    if os.environ.get("GEN_CHARBASE_DEBUG"):
        # Keep the drafts for inspection when a check below fails.
        os.makedirs(os.path.join(TOOLS, ".cache"), exist_ok=True)
        for n, b in files.items():
            with open(os.path.join(TOOLS, ".cache", n), "wb") as f:
                f.write(b)
    verify_name_tables(cs, files)
    for c in klist:
        check(shown_trad(c) == c, "list entry %s shows as its own traditional form" % c)
    for c in ktrad:
        check(shown_trad(c) == cs.trad(c), "traditional entry %s shows its listed form" % c)
    return files


def verify_name_tables(cs, t):
    klist, ktrad, grid = t["kangxi_list.txt"], t["kangxi_traditional.txt"], t["kangxi_grid.txt"]
    el_text, st_text = t["element_sections.txt"], t["stroke_sections.txt"]

    entries = klist.decode("gbk").split("√")[1:]
    check(len(entries) == LIST_TOTAL, "list size")
    keys = [e.split("|")[0] for e in entries]
    check(len(set(keys)) == LIST_TOTAL, "list keys unique")
    check(sum(not in_gb2312(k) for k in keys) == len(LIST_OUTSIDE), "list keys outside GB2312")
    nums = [int(e.split("|")[1]) for e in entries]
    check(min(nums) == 1 and max(nums) == 24, "list counts 1..24")
    check(klist.startswith("√健|11|√柏|9|√金|8|√傲|13|".encode("gbk")) and klist.endswith("√罐|24|".encode("gbk")),
          "list ends")

    tentries = ktrad.decode("gbk").split("√")[1:]
    check(len(tentries) == TRAD_TOTAL, "traditional list size")
    tkeys = [e.split("|")[0] for e in tentries]
    check(len(set(tkeys)) == TRAD_TOTAL and not set(tkeys) & set(keys), "traditional keys")
    check(all(e.split("|")[0] != e.split("|")[1] for e in tentries), "traditional differs")
    tnums = [int(e.split("|")[2]) for e in tentries]
    check(min(tnums) == 4 and max(tnums) == 28, "traditional counts 4..28")
    check(sum(not in_gb2312(k) for k in tkeys) == len(TRAD_OUTSIDE), "traditional keys outside GB2312")
    check(ktrad.startswith("√轩|軒|10|√泽|澤|17|√荣|榮|14|".encode("gbk"))
          and ktrad.endswith("√鹦|鸚|28|".encode("gbk")), "traditional ends")

    check(len(grid) == GRID_RECORDS * 5 - 1, "grid length")
    recs = [grid[i:i + 4] for i in range(0, len(grid), 5)]
    check(all(grid[i + 4:i + 5] == b" " for i in range(0, len(grid) - 5, 5)), "grid separators")
    gchars = [r[:2] for r in recs]
    check(len(set(gchars)) == GRID_DISTINCT, "grid distinct")
    doubled = sorted(c for c in set(gchars) if gchars.count(c) == 2)
    check(doubled == sorted(gbk(c) for c in GRID_DOUBLED), "grid doubles")
    gnums = [read_number(r[2:]) for r in recs]
    check(min(gnums) == 1 and max(gnums) == 27, "grid counts 1..27")
    check(grid.startswith("啊16 阿13 埃10 挨11 哎 8 哎11 唉10 哀9  ".encode("gbk"))
          and grid.endswith("颃13 炜13".encode("gbk")), "grid ends")

    check(el_text.startswith("{1}\r\n“土”：一乙\r\n{2}\r\n“金”：匕刀人入厶\r\n“水”：勹卜乜".encode("gbk")),
          "element sections begin")
    check(st_text.startswith("{1}\r\n：一乙\r\n{2}\r\n：匕刀人入厶\r\n".encode("gbk")), "stroke sections begin")
    check(st_text.count(b" ") == SECTION_ASCII_SPACES and el_text.count(b" ") == SECTION_ASCII_SPACES,
          "ascii spaces")

    # Places and group sizes, read back from the element text.
    sizes = {e: 0 for e in ELEMENTS}
    places = []
    for line in el_text.decode("gbk").split("\r\n"):
        if line.startswith("{"):
            continue
        for part in line.split(IDEO_RUN):
            label, run = part.split("：", 1)
            e = label.strip("“”")
            chars = run.replace(" ", "")
            sizes[e] += len(chars)
            places += list(chars)
    check(sizes == GROUP_PLACES, "group sizes %r" % sizes)
    check(len(places) == SECTION_PLACES and len(set(places)) == SECTION_DISTINCT, "section places")
    check(sum(1 for c in set(places) if places.count(c) > 1) == SECTION_REPEATED, "repeated characters")
    check(sum(not in_gb2312(c) for c in set(places)) == SECTION_DISTINCT - (6763 - NO_ELEMENT),
          "outside section characters")

    sources = {}
    classed = 0
    for c in cs.gb2312:
        k, src = lookup_kangxi(t, gbk(c))
        sources[src] = sources.get(src, 0) + 1
        if lookup_element(t, gbk(c)) != "未":
            classed += 1
        if src != "none":
            check(k == cs.kangxi(c), "consistent count for %s: %d vs %d" % (c, k, cs.kangxi(c)))
    check(sources == {"list": 1810, "traditional": 914, "grid": 1229, "sections": 2727, "none": NO_KANGXI},
          "coverage %r" % sources)
    check(classed == 6763 - NO_ELEMENT, "classed %d" % classed)

    rows = {"苏": (22, "grid", "木"), "州": (6, "list", "金"), "限": (14, "list", "金"),
            "澜": (21, "traditional", "水"), "钟": (17, "traditional", "金"), "鹭": (23, "grid", "火"),
            "垚": (9, "sections", "土"), "厄": (4, "sections", "土"), "褫": (16, "sections", None),
            "啊": (16, None, None), "哎": (8, "grid", None), "龘": (0, "none", "未"), "未": (None, None, "木"),
            "金": (None, None, "金")}
    for c, (k, src, e) in rows.items():
        got_k, got_src = lookup_kangxi(t, gbk(c))
        check(k is None or got_k == k, "Kangxi of %s: %d" % (c, got_k))
        check(src is None or got_src == src, "source of %s: %s" % (c, got_src))
        check(e is None or lookup_element(t, gbk(c)) == e, "class of " + c)
    check(aligned_find(ktrad, gbk("√澤|")) < 0, "澤 is no key")
    at = aligned_find(el_text, gbk("踸褫"))
    check(at >= 0, "踸 stands before 褫")
    for c in ELEMENTS:
        check(places.count(c) == 1, "element character %s listed once" % c)


def main():
    cs = Chars()
    files = {}
    files["simplified_strokes.bin"] = simplified_strokes(cs)
    files["pinyin.txt"] = pinyin_table(cs)
    files["traditional_map.txt"] = traditional_map(cs)
    files.update(name_tables(cs))
    for name in sorted(files):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(files[name])
        print("%-24s %7d bytes" % (name, len(files[name])))


if __name__ == "__main__":
    main()
