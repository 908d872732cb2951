#!/usr/bin/python3
"""Trains the name rating and writes it to data/rating/ (GBK, tab-separated).

The rating answers: does this body read like a real Chinese trade name? It is
learned from the registered short names of the Company-Names-Corpus (positives)
against what our own generators draw (negatives), plus the word frequencies and
part-of-speech tags of the jieba dictionary.

Why this model (see tools/README-rating.md for the measurements):
  * A per-character or per-pair weight learned straight from positives versus
    negatives would only learn which characters the pools hold. So the
    learned part sees dense figures only, each computed from the real names
    and the dictionary: how often a character heads, ends or sits inside real
    names, how often each adjacent pair occurs in real names (anywhere, as the
    opening pair, as the closing pair), pointwise mutual information of each
    pair, whether the body or its halves are dictionary words and of which
    kind, and how much each character belongs to person names.
  * A training name's own figures would include itself, so every figure of a
    training name leaves that name out (the program does the same for a body
    that is one of the training names).
  * Real against generated is not the question a user asks (which draws
    are good?), and answered freely it rewards rarity: real names use rarer
    characters than the pools. So weights keep the sign their figure can
    only mean (SIGNS), two- and three-character positives are the names
    made of pool characters, and the pairs' mutual information is shrunk
    toward "unknown" (PMI_PRIOR). tests/fixtures/rating/judged.tsv, output
    judged by hand, measures the result.
  * One logistic model per body length (2, 3, 4+): what makes a good
    two-character name differs from what makes a good four-character one,
    and the per-length AUC is what matters for a run of one length.
  * What a reader turns down among the best three-character draws (a body
    that reads as an everyday word plus a character) real names cannot
    teach, since they hold such words too; those figures, and the weight of
    a few others, are fitted on the hand-judged bodies (judged.tsv and
    judged-top.tsv, the best-rated bodies of seeded runs) afterwards.
A tenth of the names (FNV-1a hash of the GBK bytes mod 10 == HELD_OUT) is
never counted nor trained on; the AUC of those against fresh generator output
is printed per length.

Usage: /usr/bin/python3 tools/gen_rating.py [--names FILE] [--dict FILE] [--out DIR]
"""
import argparse
import bz2
import collections
import math
import os
import random
import sys
import unicodedata

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
HELD_OUT = 7
# Training weight of a real name holding a character the pools lack, per
# length. Two and three characters learn only from names the generators
# could have drawn: real names use rarer characters than the pools, and
# against all names the model learned that rarity itself is good (draws like
# 菊谐活 rated 98). Four characters have too few such names to learn from.
OTHER_NAMES_WEIGHT = {2: 0.0, 3: 0.0, 4: 0.25}
# A pair seen in fewer other names than this counts as unseen; it keeps the
# pair table small and the figure the same in training and in the program.
MIN_PAIR = 2
# Dictionary words kept: rarer ones are mostly fragments and cost space.
MIN_WORD_FREQ = 3
MIN_LONG_WORD_FREQ = 10
LEAD_CHARS = "梦邦酷福东圣同利吉凯美瑞星泽千胜科龙兰博正惠嘉联悦奥维中风云德月天通万真欧达元亚信羽飞宝彩尚富高盛百汇华海世迈新冠远泰顺茂润亿启凡康智金银微爱振耀苏贝优蓝雷双玉创清精大白全速水时缘花铁"
# Tag classes of a dictionary word, as the program reads them.
TAG_CLASSES = {"n": 1, "nr": 2, "nrfg": 2, "nrt": 2, "ns": 3, "nt": 4, "nz": 5, "a": 6, "an": 6, "ad": 6,
               "v": 7, "vn": 7, "vd": 7, "i": 8, "l": 8}
FEATURES = [
    "bias", "head", "tail", "mid", "charMin", "charMean", "pairMin", "pairMean", "pairMax",
    "pmiMin", "pmiMean", "startPair", "endPair", "unseenPairs", "word", "wordNoun", "wordPerson",
    "wordPlace", "wordVerb", "wordIdiom", "wordOther", "halfWordMin", "halfWordMax", "innerWord",
    "personMax", "personMean", "headShare", "tailShare", "shortHead", "shortTail",
    "headRate", "tailRate", "shortHeadRate", "shortTailRate", "classPmi", "classPmiShort",
    "levelOblique", "sameTone", "obliqueLevel", "phraseHead", "phraseTail", "classEdge",
    "openPlain", "closePlain",
]
# What a reader hears and the names cannot teach: a three-character body
# whose first or last two characters are an everyday word far more than a
# name's opening or ending reads as that word plus a stray character
# (欧美+好, 时尚+龙, 富+世界). Real names open with everyday words as well,
# so against generated bodies these learned nothing; their weights are
# fitted afterwards on the hand-judged three-character bodies. The same fit
# also corrects the learned weights of a few figures readers weigh
# differently from how real names differ from draws: the ending character
# above all. Picked by leaving each judged batch out in turn (README-rating.md).
READER = ("openPlain", "closePlain")
READER_ADJUST = ("tail", "classEdge", "phraseHead")
READER_L2 = 10.0
# Batches of judged.tsv and judged-top.tsv that are the best-rated bodies of
# runs rather than random draws.
RUN_TOPS = "EFGH"
# Figures where more never makes a worse name (+1) or never a better one
# (-1): training keeps their weights on that side of zero. Without it the
# model learned from real names' rarer characters that rarity is good
# (charMin, shortHead and personMean had the wrong sign on three characters)
# and that a dictionary word inside a body is bad (every auto-mode-2 draw
# holds one).
SIGNS = {k: 1 for k in (
    "head", "tail", "mid", "charMin", "charMean", "pairMin", "pairMean", "pairMax", "pmiMin", "pmiMean",
    "startPair", "endPair", "halfWordMin", "halfWordMax", "innerWord", "headShare", "tailShare",
    "shortHead", "shortTail", "headRate", "tailRate", "shortHeadRate", "shortTailRate", "classPmi",
    "classPmiShort", "phraseHead", "phraseTail", "classEdge")}
SIGNS.update({k: -1 for k in ("unseenPairs", "personMax", "personMean", "openPlain", "closePlain")})
# Pseudo-count of the pairs' pointwise mutual information: a pair never seen
# in a name reads as "unknown" (near 0) when its characters are too rare for
# that to mean anything, and as poor only when they are common enough that
# it would have been seen.
PMI_PRIOR = 10.0
# Character classes: characters that stand beside the same neighbours in
# real names fall into one class, so a pair never seen in a name still gets
# a judgement from how its two kinds of character combine.
CLASSES = 64
CLASS_MIN_COUNT = 5
CLASS_CONTEXT = 600
CLASS_DIMS = 60


def fnv1a(data):
    h = 0x811C9DC5
    for b in data:
        h = ((h ^ b) * 0x01000193) & 0xFFFFFFFF
    return h


def gbk_ok(text):
    try:
        b = text.encode("gbk")
    except UnicodeEncodeError:
        return False
    return len(b) == 2 * len(text) and all(x >= 0x81 for x in b[::2])


def read_names(path):
    out = []
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            n = line.strip()
            if n and gbk_ok(n) and len(n) >= 2:
                out.append(n)
    return out


def held_out(name):
    return fnv1a(name.encode("gbk")) % 10 == HELD_OUT


def read_dict(path):
    words = {}
    char_all = collections.Counter()
    char_person = collections.Counter()
    with open(path, encoding="utf-8") as f:
        for line in f:
            p = line.split()
            if len(p) != 3:
                continue
            w, freq, tag = p[0], int(p[1]), p[2]
            if not gbk_ok(w):
                continue
            for ch in set(w):
                char_all[ch] += freq
                if tag.startswith("nr"):
                    char_person[ch] += freq
            if 2 <= len(w) <= 4 and freq >= (MIN_WORD_FREQ if len(w) == 2 else MIN_LONG_WORD_FREQ):
                if w not in words or words[w][0] < freq:
                    words[w] = (freq, TAG_CLASSES.get(tag, 9))
    return words, char_all, char_person


def read_tones(path):
    """Tone (1..4, 5 neutral) of each character's first Mandarin reading."""
    marks = {"\u0304": 1, "\u0301": 2, "\u030c": 3, "\u0300": 4}
    tones = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if "\tkMandarin\t" not in line:
                continue
            code, _, reading = line.rstrip("\n").split("\t")
            t = 5
            for c in unicodedata.normalize("NFD", reading.split()[0]):
                t = marks.get(c, t)
            tones[chr(int(code[2:], 16))] = t
    return tones


def char_classes(names, stats):
    """Clusters characters by their left and right neighbours in names.

    Positive PMI of a character against its most common neighbours (and the
    name's edges), reduced by SVD and cut into CLASSES groups by spherical
    k-means with a fixed seed, so the tables come out the same every run."""
    chars = sorted(c for c, v in stats.any.items() if v >= CLASS_MIN_COUNT)
    idx = {c: i for i, c in enumerate(chars)}
    ctx = [c for c, _ in sorted(stats.any.items(), key=lambda kv: (-kv[1], kv[0]))[:CLASS_CONTEXT]]
    cidx = {c: i for i, c in enumerate(ctx)}
    m = np.zeros((len(chars), 2 * len(ctx) + 2))
    for n in names:
        for i, c in enumerate(n):
            r = idx.get(c)
            if r is None:
                continue
            if i > 0 and n[i - 1] in cidx:
                m[r, cidx[n[i - 1]]] += 1
            if i + 1 < len(n) and n[i + 1] in cidx:
                m[r, len(ctx) + cidx[n[i + 1]]] += 1
            if i == 0:
                m[r, -2] += 1
            if i == len(n) - 1:
                m[r, -1] += 1
    total = m.sum()
    with np.errstate(divide="ignore", invalid="ignore"):
        ppmi = np.log(m * total / (m.sum(1, keepdims=True) * m.sum(0, keepdims=True) + 1e-9))
    ppmi[~np.isfinite(ppmi)] = 0
    ppmi = np.maximum(ppmi, 0)
    u, sv, _ = np.linalg.svd(ppmi, full_matrices=False)
    e = u[:, :CLASS_DIMS] * sv[:CLASS_DIMS]
    e /= np.linalg.norm(e, axis=1, keepdims=True) + 1e-9
    rng = np.random.default_rng(1)
    centres = e[rng.choice(len(e), CLASSES, replace=False)]
    for _ in range(40):
        a = (e @ centres.T).argmax(1)
        for k in range(CLASSES):
            members = e[a == k]
            if len(members):
                mean = members.mean(0)
                centres[k] = mean / (np.linalg.norm(mean) + 1e-9)
    return {c: int(a[i]) for i, c in enumerate(chars)}


class ClassPairs:
    """Adjacent class pairs in names, and first/last classes of two- and of
    three-character names."""

    def __init__(self, names, classes):
        self.pair = np.zeros((CLASSES, CLASSES))
        self.short = np.zeros((CLASSES, CLASSES))
        self.edge = np.zeros((CLASSES, CLASSES))
        for n in names:
            cl = [classes.get(c, -1) for c in n]
            for i in range(len(n) - 1):
                if cl[i] >= 0 and cl[i + 1] >= 0:
                    self.pair[cl[i], cl[i + 1]] += 1
                    if len(n) == 2:
                        self.short[cl[i], cl[i + 1]] += 1
            if len(n) == 3 and cl[0] >= 0 and cl[2] >= 0:
                self.edge[cl[0], cl[2]] += 1
        self.pmi = self._pmi(self.pair)
        self.pmi_short = self._pmi(self.short)
        self.pmi_edge = self._pmi(self.edge)

    @staticmethod
    def _pmi(t):
        # Stored to six places in classes.tsv, and so used here too.
        v = np.log((t + 1) * t.sum() / ((t.sum(1)[:, None] + 1) * (t.sum(0)[None, :] + 1)))
        return np.round(v, 6)


class Stats:
    """Counts over the training names; each query can leave one name out."""

    def __init__(self, names):
        self.head = collections.Counter()
        self.tail = collections.Counter()
        self.mid = collections.Counter()
        self.any = collections.Counter()
        self.pair = collections.Counter()
        self.start = collections.Counter()
        self.end = collections.Counter()
        self.short_head = collections.Counter()
        self.short_tail = collections.Counter()
        for n in names:
            self.add(n)
        self.total = len(names)

    def add(self, n):
        self.head[n[0]] += 1
        self.tail[n[-1]] += 1
        for c in n[1:-1]:
            self.mid[c] += 1
        for c in n:
            self.any[c] += 1
        for i in range(len(n) - 1):
            self.pair[n[i:i + 2]] += 1
        self.start[n[:2]] += 1
        self.end[n[-2:]] += 1
        if len(n) == 2:
            self.short_head[n[0]] += 1
            self.short_tail[n[1]] += 1


def lg(x):
    return math.log1p(max(x, 0))


class Model:
    """The figures the program computes; mirrored in src/rating/rating.cpp."""

    def __init__(self, stats, words, char_all, char_person, tones, classes, class_pairs):
        self.s = stats
        self.words = words
        self.tones = tones
        self.classes = classes
        self.cp = class_pairs
        self.person = {}
        for ch, f in char_all.items():
            # Stored in thousandths, and used so here too.
            self.person[ch] = round(char_person[ch] * 1000 / f) / 1000 if f >= 50 else 0.0

    def pair_other(self, table, p, own):
        c = table.get(p, 0) - own
        return c if c >= MIN_PAIR else 0

    def features(self, b, own=False):
        """own: b is one of the training names, counted in the tables."""
        s = self.s
        o = 1 if own else 0
        n = len(b)
        f = dict.fromkeys(FEATURES, 0.0)
        f["bias"] = 1.0
        f["head"] = lg(s.head.get(b[0], 0) - o)
        f["tail"] = lg(s.tail.get(b[-1], 0) - o)
        if n > 2:
            f["mid"] = min(lg(s.mid.get(c, 0) - o * b[1:-1].count(c)) for c in b[1:-1])
        chars = [lg(s.any.get(c, 0) - o * b.count(c)) for c in b]
        f["charMin"] = min(chars)
        f["charMean"] = sum(chars) / n
        f["headShare"] = f["head"] - lg(s.any.get(b[0], 0) - o * b.count(b[0]))
        f["tailShare"] = f["tail"] - lg(s.any.get(b[-1], 0) - o * b.count(b[-1]))
        pairs, pmis = [], []
        unseen = 0
        for i in range(n - 1):
            p = b[i:i + 2]
            own_pairs = o * sum(1 for j in range(n - 1) if b[j:j + 2] == p)
            c = self.pair_other(s.pair, p, own_pairs)
            pairs.append(lg(c))
            if c == 0:
                unseen += 1
            a1 = s.any.get(p[0], 0) - o * b.count(p[0])
            a2 = s.any.get(p[1], 0) - o * b.count(p[1])
            pmis.append(math.log((c + PMI_PRIOR) * s.total / ((a1 + 1.0) * (a2 + 1.0) + PMI_PRIOR * s.total)))
        f["pairMin"] = min(pairs)
        f["pairMean"] = sum(pairs) / len(pairs)
        f["pairMax"] = max(pairs)
        f["pmiMin"] = min(pmis)
        f["pmiMean"] = sum(pmis) / len(pmis)
        f["unseenPairs"] = unseen / len(pairs)
        f["startPair"] = lg(self.pair_other(s.start, b[:2], o))
        f["endPair"] = lg(self.pair_other(s.end, b[-2:], o))
        w = self.words.get(b)
        if w:
            v = lg(w[0])
            f["word"] = v
            cls = w[1]
            key = {1: "wordNoun", 2: "wordPerson", 3: "wordPlace", 7: "wordVerb", 8: "wordIdiom"}.get(cls, "wordOther")
            f[key] = v
        if n >= 3:
            halves = [b[:2], b[-2:]] if n == 4 else [b[:2], b[1:]]
            hv = [lg(self.words[h][0]) if h in self.words else 0.0 for h in halves]
            f["halfWordMin"] = min(hv)
            f["halfWordMax"] = max(hv)
            inner = [lg(self.words[b[i:i + 2]][0]) if b[i:i + 2] in self.words else 0.0 for i in range(n - 1)]
            f["innerWord"] = max(inner)
        if n == 3:
            # A word with a character that often heads (or ends) real names
            # reads as a phrase, as many registered names do (金+顺利, 博汇+通).
            if b[1:] in self.words:
                f["phraseHead"] = lg(s.head.get(b[0], 0) - o)
            if b[:2] in self.words:
                f["phraseTail"] = lg(s.tail.get(b[-1], 0) - o)
                f["openPlain"] = max(0.0, lg(self.words[b[:2]][0]) - f["startPair"])
            if b[1:] in self.words:
                f["closePlain"] = max(0.0, lg(self.words[b[1:]][0]) - f["endPair"])
            # A first and last character whose kinds never frame a real name.
            k0, k2 = self.classes.get(b[0], -1), self.classes.get(b[2], -1)
            if k0 >= 0 and k2 >= 0:
                f["classEdge"] = self.cp.pmi_edge[k0, k2]
        if n <= 3:
            # How the kinds of character combine (a transliteration pair with
            # a native ending, 奥斯阳). Class tables are left as they are for
            # a name's own pairs: their counts are in the thousands.
            cl = [self.classes.get(c, -1) for c in b]
            f["classPmi"] = sum(self.cp.pmi[cl[i], cl[i + 1]] for i in range(n - 1)
                                if cl[i] >= 0 and cl[i + 1] >= 0) / (n - 1)
        per = [self.person.get(c, 0.0) for c in b]
        f["personMax"] = max(per)
        f["personMean"] = sum(per) / n
        o2 = o if n == 2 else 0
        f["shortHead"] = lg(s.short_head.get(b[0], 0) - o2)
        f["shortTail"] = lg(s.short_tail.get(b[-1], 0) - o2)
        if n == 2:
            self.short_figures(b, o, f)
        return [f[k] for k in FEATURES]

    def short_figures(self, b, o, f):
        """Figures of two-character bodies only. On longer bodies the edge
        shares learned to reward rare characters (which real names use and
        the pools do not) and put pool draws like 菊谐活 at the top of a run."""
        s = self.s
        n = len(b)
        o2 = o
        # Smoothed shares of a character's uses at the edges of names (and
        # of two-character names): a character common in names but never
        # at the head reads oddly there.
        any0 = s.any.get(b[0], 0) - o * b.count(b[0])
        any1 = s.any.get(b[-1], 0) - o * b.count(b[-1])
        f["headRate"] = math.log((s.head.get(b[0], 0) - o + 1) / (any0 + 5))
        f["tailRate"] = math.log((s.tail.get(b[-1], 0) - o + 1) / (any1 + 5))
        f["shortHeadRate"] = math.log((s.short_head.get(b[0], 0) - o2 + 1) / (any0 + 20))
        f["shortTailRate"] = math.log((s.short_tail.get(b[-1], 0) - o2 + 1) / (any1 + 20))
        k0, k1 = self.classes.get(b[0], -1), self.classes.get(b[-1], -1)
        if k0 >= 0 and k1 >= 0:
            f["classPmiShort"] = self.cp.pmi_short[k0, k1]
        # Level (tones 1, 2) then oblique (3, 4) is the classic cadence; the
        # same tone twice reads flat. Judged on the last two characters.
        t1, t2 = self.tones.get(b[-2], 5), self.tones.get(b[-1], 5)
        if t1 < 5 and t2 < 5:
            f["levelOblique"] = float(t1 <= 2 < t2)
            f["sameTone"] = float(t1 == t2)
            f["obliqueLevel"] = float(t2 <= 2 < t1)


def read_pool(path):
    with open(path, "rb") as f:
        return "".join(f.read().decode("gbk").split())


def generated(rng, two_pool, long_pool, words, kind, length, count):
    """Bodies the way the automatic generators draw them."""
    out = []
    for i in range(count):
        if kind == "auto1":
            pool = two_pool if length == 2 else long_pool
            out.append("".join(rng.sample(pool, length)))
        elif length == 2:
            if i % 15 == 0:
                out.append(rng.choice(words))
            else:
                out.append(rng.choice(long_pool) + rng.choice(long_pool))
        elif length == 3:
            out.append(rng.choice(LEAD_CHARS) + rng.choice(words))
        else:
            a, b = rng.sample(range(len(words)), 2)
            out.append(words[a] + words[b])
    return out


def negatives(rng, pools, per_kind):
    two_pool, long_pool, words = pools
    out = []
    for kind in ("auto1", "auto2"):
        for length in (2, 3, 4):
            out += [(kind, b) for b in generated(rng, two_pool, long_pool, words, kind, length, per_kind)]
    return out


def length_class(n):
    return min(max(n, 2), 4)


def train_logistic(x, y, w, l2=10.0, iters=300, signs=None):
    """Weighted logistic regression by Newton steps (few features, many rows).

    signs: per column +1 / -1 to keep that weight at or above / at or below
    zero (projected Newton: a weight held at zero stays out of the step)."""
    mu = x[:, 1:].mean(axis=0)
    sd = x[:, 1:].std(axis=0)
    sd[sd == 0] = 1.0
    z = x.copy()
    z[:, 1:] = (x[:, 1:] - mu) / sd
    beta = np.zeros(z.shape[1])
    sg = np.zeros(len(beta)) if signs is None else np.asarray(signs, dtype=float)

    def loss(b):
        m = z @ b
        return float((w * (np.logaddexp(0.0, m) - y * m)).sum() + 0.5 * l2 * (b[1:] ** 2).sum())

    current = loss(beta)
    for _ in range(iters):
        p = 0.5 * (1.0 + np.tanh(0.5 * (z @ beta)))
        g = z.T @ (w * (p - y)) + l2 * np.r_[0.0, beta[1:]]
        h = (z * (w * p * (1 - p))[:, None]).T @ z + l2 * np.eye(len(beta))
        held = (sg != 0) & (sg * beta <= 0) & (sg * g > 0)
        free = ~held
        step = np.zeros(len(beta))
        step[free] = np.linalg.solve(h[np.ix_(free, free)], g[free])
        # A full projected step can overshoot once a bound cuts it; halve it
        # until the penalised loss falls, so training always converges.
        t = 1.0
        while True:
            trial = beta - t * step
            trial[(sg * trial) < 0] = 0.0
            value = loss(trial)
            if value <= current or t < 1e-6:
                break
            t *= 0.5
        moved = np.abs(trial - beta).max()
        beta, current = trial, value
        if moved < 1e-8:
            break
    # Back to raw feature scale so the program needs no standardisation.
    raw = beta.copy()
    raw[1:] = beta[1:] / sd
    raw[0] = beta[0] - (beta[1:] * mu / sd).sum()
    return raw


def auc(pos, neg):
    scores = np.r_[pos, neg]
    order = scores.argsort(kind="mergesort")
    ranks = np.empty(len(scores))
    ranks[order] = np.arange(1, len(scores) + 1)
    # Average ranks of ties.
    s_sorted = scores[order]
    i = 0
    while i < len(s_sorted):
        j = i
        while j + 1 < len(s_sorted) and s_sorted[j + 1] == s_sorted[i]:
            j += 1
        if j > i:
            ranks[order[i:j + 1]] = (i + j + 2) / 2.0
        i = j + 1
    rp = ranks[: len(pos)].sum()
    return (rp - len(pos) * (len(pos) + 1) / 2.0) / (len(pos) * len(neg))


def read_judged(path):
    """(body, usable, batch) from the team's hand-judged generator output."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                body, _, usable, batch = line.rstrip("\n").split("\t")[:4]
                out.append((body, int(usable), batch))
    return out


def fit_reader(z, x, y, l2=READER_L2):
    """Logistic fit of usable ~ a * z + c + w . x: z the model's logit, x the
    reader's figures. Returns the change of the figures' weights that gives
    the fit's order with the logit's scale kept: w / a."""
    sd = x.std(axis=0)
    sd[sd == 0] = 1.0
    m = np.c_[z, np.ones(len(z)), x / sd]
    beta = np.zeros(m.shape[1])
    pen = np.r_[0.0, 0.0, np.full(x.shape[1], l2)]
    for _ in range(100):
        p = 0.5 * (1.0 + np.tanh(0.5 * (m @ beta)))
        g = m.T @ (p - y) + pen * beta
        h = (m * (p * (1 - p))[:, None]).T @ m + np.diag(pen) + 1e-9 * np.eye(len(beta))
        step = np.linalg.solve(h, g)
        beta -= step
        if np.abs(step).max() < 1e-10:
            break
    return beta[2:] / sd / beta[0]


def write_tsv(path, rows):
    with open(path, "wb") as f:
        for r in rows:
            f.write(("\t".join(str(x) for x in r) + "\n").encode("gbk"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--names", default="/work/shared/data/company-names/company-short-names.txt")
    ap.add_argument("--nt", default=os.path.join(ROOT, "data", "mirror", "jieba-nt.txt"))
    ap.add_argument("--dict", default="/usr/lib/python3/dist-packages/jieba/dict.txt")
    ap.add_argument("--unihan", default="/usr/share/unicode/Unihan_Readings.txt.bz2")
    ap.add_argument("--pools", default=os.path.join(ROOT, "tools", "rating-draws"),
                    help="the lists the negatives are drawn from (tools/gen_pools.py writes them)")
    ap.add_argument("--out", default=os.path.join(ROOT, "data", "rating"))
    ap.add_argument("--parity", default=os.path.join(ROOT, "tests", "fixtures", "rating", "parity.tsv"))
    ap.add_argument("--judged", nargs="*", default=[os.path.join(ROOT, "tests", "fixtures", "rating", name)
                                                   for name in ("judged.tsv", "judged-top.tsv")])
    ap.add_argument("--report", default=None, help="also write the evaluation here")
    args = ap.parse_args()
    log = []

    def say(text):
        print(text, file=sys.stderr)
        log.append(text)

    names = read_names(args.names)
    if not os.path.exists(args.names):
        sys.exit("names list missing")
    train = [n for n in names if not held_out(n)]
    test = [n for n in names if held_out(n)]
    train_set = set(train)
    say(f"names {len(names)}: training {len(train)}, held out {len(test)}")
    words, char_all, char_person = read_dict(args.dict)
    stats = Stats(train)
    tones = read_tones(args.unihan)
    classes = char_classes(train, stats)
    class_pairs = ClassPairs(train, classes)
    model = Model(stats, words, char_all, char_person, tones, classes, class_pairs)
    # Only the characters chars.tsv holds carry a tone in the program.
    model.tones = {c: t for c, t in tones.items() if c in stats.any or model.person.get(c, 0) > 0}
    pools = (read_pool(os.path.join(args.pools, "two_char_pool.txt")),
             read_pool(os.path.join(args.pools, "long_pool.txt")),
             [w for w in (lambda t: [t[i:i + 2] for i in range(0, len(t) - 1, 2)])(
                 read_pool(os.path.join(args.pools, "word_list.txt")))])
    pool_chars = set(pools[0]) | set(pools[1]) | set("".join(pools[2])) | set(LEAD_CHARS)
    rng = random.Random(20261214)
    neg_train = negatives(rng, pools, 20000)
    neg_test = negatives(random.Random(99), pools, 5000)

    reader = [FEATURES.index(k) for k in READER]
    weights = {}
    for length in (2, 3, 4):
        pos = [n for n in train if length_class(len(n)) == length]
        share = np.array([1.0 if set(n) <= pool_chars else OTHER_NAMES_WEIGHT[length] for n in pos])
        neg = [b for _, b in neg_train if len(b) == length]
        x = np.array([model.features(n, own=True) for n in pos] + [model.features(b, b in train_set) for b in neg])
        x[:, reader] = 0.0
        y = np.r_[np.ones(len(pos)), np.zeros(len(neg))]
        w = np.r_[share * 0.5 / share.sum(), np.full(len(neg), 0.5 / len(neg))] * len(y)
        weights[length] = train_logistic(x, y, w, signs=[SIGNS.get(k, 0) for k in FEATURES])

    def score(b):
        return float(np.dot(weights[length_class(len(b))], model.features(b, b in train_set)))

    # The reader's figures, fitted on every hand-judged three-character body
    # with the learned logit as one more input. Each batch is also left out
    # once to see how well that holds.
    judged = []
    for path in args.judged:
        if os.path.exists(path):
            judged += read_judged(path)
    three = [(b, u, batch) for b, u, batch in judged if len(b) == 3]
    if three:
        fx = np.array([model.features(b, b in train_set) for b, _, _ in three])
        z = fx @ weights[3]
        adjusted = reader + [FEATURES.index(k) for k in READER_ADJUST]
        xr = fx[:, adjusted]
        y = np.array([u for _, u, _ in three], dtype=float)
        batches = np.array([batch for _, _, batch in three])
        say("reader's figures, each batch of three-character bodies left out of the fit, ROC AUC before -> after:")
        for batch in sorted(set(batches)):
            out = batches == batch
            after = z[out] + xr[out] @ fit_reader(z[~out], xr[~out], y[~out])
            say(f"  {batch}: {auc(z[out][y[out] == 1], z[out][y[out] == 0]):.3f} -> "
                f"{auc(after[y[out] == 1], after[y[out] == 0]):.3f} ({int(y[out].sum())} of {out.sum()} usable)")
        before = weights[3][adjusted].copy()
        weights[3][adjusted] += fit_reader(z, xr, y)
        # Signs hold here too: a figure that turned the other way would mean the fit is noise.
        for i in adjusted:
            if SIGNS.get(FEATURES[i], 0) * weights[3][i] < 0:
                weights[3][i] = 0.0
        # Random draws keep the mean and spread of their logits, so
        # three-character ratings stay on the scale of the other lengths'
        # (a list of mixed lengths sorts by them too) and the best of a run
        # do not all crowd at 100.
        drawn = np.array([batch[0] not in RUN_TOPS for _, _, batch in three])
        after = z[drawn] + xr[drawn] @ (weights[3][adjusted] - before)
        k = z[drawn].std() / after.std()
        weights[3] *= k
        weights[3][0] += z[drawn].mean() - k * after.mean()
        say("  fitted on all: " + ", ".join(f"{FEATURES[i]}={weights[3][i]:.3f}" for i in adjusted))

    say("held-out ROC AUC, real names never trained on vs generator output:")
    all_pos, all_neg = [], []
    for length in (2, 3, 4):
        pos = np.array([score(n) for n in test if length_class(len(n)) == length])
        for kind in ("auto1", "auto2"):
            neg = np.array([score(b) for k, b in neg_test if k == kind and len(b) == length])
            say(f"  length {length} vs {kind}: {auc(pos, neg):.3f} ({len(pos)} real, {len(neg)} generated)")
        neg = np.array([score(b) for _, b in neg_test if len(b) == length])
        say(f"  length {length} all: {auc(pos, neg):.3f}")
        pp = np.array([score(n) for n in test if length_class(len(n)) == length and set(n) <= pool_chars])
        say(f"  length {length}, real names of pool characters only ({len(pp)}): {auc(pp, neg):.3f}")
        all_pos.append(pos)
        all_neg.append(neg)
    say(f"  all lengths: {auc(np.concatenate(all_pos), np.concatenate(all_neg)):.3f}")
    if judged:
        say("random generated bodies judged by hand (usable or not), ROC AUC and usable share of the top fifth:")
        drawn = [(b, u) for b, u, batch in judged if batch[0] not in RUN_TOPS]
        for length in sorted({len(b) for b, _ in drawn}):
            rows = sorted(((score(b), u) for b, u in drawn if len(b) == length), reverse=True)
            pos = np.array([s for s, u in rows if u])
            neg = np.array([s for s, u in rows if not u])
            top = rows[: max(1, len(rows) // 5)]
            say(f"  length {length}: {auc(pos, neg):.3f}, top fifth {sum(u for _, u in top) / len(top):.0%} usable"
                f" ({len(pos)} of {len(rows)} usable)")
    for length in (2, 3, 4):
        say(f"  weights {length}: " + " ".join(f"{k}={v:.3f}" for k, v in zip(FEATURES, weights[length])))

    os.makedirs(args.out, exist_ok=True)
    write_tsv(os.path.join(args.out, "weights.tsv"),
              [["feature", "length2", "length3", "length4"]] +
              [[k] + [f"{weights[l][i]:.6f}" for l in (2, 3, 4)] for i, k in enumerate(FEATURES)] +
              [["namesCounted", stats.total, stats.total, stats.total]])
    # Every name of the shipped name database, for the mark of a taken name
    # and to leave a training name out of its own figures; a dictionary
    # organisation word that is no company name carries a 1.
    nt = read_names(args.nt)
    known = set(names)
    write_tsv(os.path.join(args.out, "names.tsv"),
              [[n] for n in names] + [[n, 1] for n in dict.fromkeys(nt) if n not in known])
    chars = sorted(set(stats.any) | {c for c, v in model.person.items() if v > 0} | set(classes))
    write_tsv(os.path.join(args.out, "chars.tsv"),
              [[c, stats.head.get(c, 0), stats.tail.get(c, 0), stats.mid.get(c, 0), stats.any.get(c, 0),
                int(round(model.person.get(c, 0.0) * 1000)), stats.short_head.get(c, 0), stats.short_tail.get(c, 0),
                tones.get(c, 5), classes.get(c, -1)]
               for c in chars if gbk_ok(c)])
    write_tsv(os.path.join(args.out, "classes.tsv"),
              [[a, b, f"{class_pairs.pmi[a, b]:.6f}", f"{class_pairs.pmi_short[a, b]:.6f}",
                f"{class_pairs.pmi_edge[a, b]:.6f}"]
               for a in range(CLASSES) for b in range(CLASSES)])
    keys = {p for p, c in stats.pair.items() if c >= MIN_PAIR}
    keys |= {p for p, c in stats.start.items() if c >= MIN_PAIR}
    keys |= {p for p, c in stats.end.items() if c >= MIN_PAIR}
    write_tsv(os.path.join(args.out, "pairs.tsv"),
              [[k, stats.pair.get(k, 0), stats.start.get(k, 0), stats.end.get(k, 0)] for k in sorted(keys)])
    write_tsv(os.path.join(args.out, "words.tsv"), [[k, f, t] for k, (f, t) in sorted(words.items())])
    rows = keys
    say(f"written: {len(chars)} characters, {len(keys)} pairs, {len(words)} words, {stats.total} names counted")
    # Bodies with the trainer's scores: the program's unit test computes them
    # again and must agree, so the two feature codes cannot drift apart.
    sample = random.Random(5)
    bodies = sample.sample(test, 60) + sample.sample(train, 60) + [b for _, b in sample.sample(neg_test, 120)]
    bodies += ["美达", "华为", "阿里巴巴", "美美", "中华人民", "天天向上", "科技", "张伟",
               "菊谐活", "蓝曜息", "金顺利", "博汇通", "新颖达", "世界"]
    write_tsv(args.parity, [[b, f"{score(b):.6f}"] for b in dict.fromkeys(bodies)])
    if args.report:
        with open(args.report, "w", encoding="utf-8") as f:
            f.write("\n".join(log) + "\n")


if __name__ == "__main__":
    main()
