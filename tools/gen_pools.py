#!/usr/bin/python3
"""Builds the generation pools in data/generate/ (GBK, one entry a line):

  two_char_pool.txt  characters for two-character bodies
  long_pool.txt      characters for three- and four-character bodies and the
                     random pairs of the word-based mode
  word_list.txt      two-character words, most frequent first

The characters are a hand-picked list of characters with good meanings that
Chinese companies use, minus characters with bad meanings or bad homophones,
minus characters too rare to be read at a glance (word frequencies of the
jieba dictionary). The words are the jieba dictionary's two-character words
made only of pool characters, with a part-of-speech tag fit for a name
(nouns, adjectives, nominal verbs; no person, place or time words).

Usage: /usr/bin/python3 tools/gen_pools.py [--dict PATH] [--out DIR]
"""
import argparse
import collections
import os
import sys

# Characters for two-character bodies: short, bright, easy to read.
CORE = (
    "美达易信康思晟华宏昌泰亿旭嘉誉金威科创新智联通远航盛兴隆鑫源恒利丰宝瑞祥和安顺"
    "正中天海云山川龙凤明光星辰博汇优佳卓越润泽德诚立鼎辉耀腾飞跃捷迅锐敏慧睿哲杰俊"
    "英豪雄峰岳林森荣茂春秋晨曦阳朗清澜浩瀚洋江河湖波涛溪泉融聚合众力全诺领先锋骏鹏"
    "鸿雁翔翼羽灵秀雅韵尚品精致彩虹霞锦绣丽欣悦乐怡馨芳兰菲蓝青绿紫铭铂钰琪琦瑜璟珑"
    "珍珠玉晶莹亮灿炜焕烁煜熙然禾谷硕果元初启开拓展建商行舟帆桥港湾岸洲原野田园家居"
    "宜健益生活能动讯息策略谋维纬经典范标志向意心想梦圆方格度衡平均谐协同共赢胜凯冠"
    "首魁高极至尊贵富贤仁义礼忠恩惠福禄寿喜吉庆贺祯祺禧征景图视界观象颖迪蒙学文章书"
    "墨艺术匠坊好良善真朴素简约风韶奥邦酷东圣千欧亚百世迈凡银爱振贝双速时缘铁斯特普"
    "尔格伦宁静乾坤昊宇宙洪涵琳瑶璐瑾骐骥麒麟翰轩宸逸凌霄晓晖晴昕映照烨炫"
)
# Further characters for longer bodies: nature, virtue, growth.
EXTRA = (
    "夏神州九万百象地程五洲八方翠竹松柏梅菊荷莲桂樱枫桐杉楠檀柯岭峻崇巍屹峦岚壮阔大"
    "广深厚沃实本长久常永固坚强毅勇奋进取攀登升起伟旺繁裕盈增稳享选巧守睦齐礼月日曜"
    "煌朝露雨潮汐滋沛汉唐华夏承传承载耕耘织锦绘绎妙巧"
)
# Bad meanings, bad homophones, and words that read badly in a company name.
BAD = set(
    "死病丧亡凶穷贫衰哀悲苦伤痛灾祸败废残破亏损毒恶鬼魔杀暴乱疾哭泣坟墓葬棺尸丑贱奴"
    "弃欠负错罪罚刑狱骗盗贼偷抢劫失落跌倒塌崩溃灭绝终末尽危险难困忧愁烦闷怨恨怒妒忌"
    "懒惰愚蠢笨呆傻疯狂四殇孤寡独零散缺减降退输逃避断裂碎漏滞阻障碍病患症瘟疫霉腐烂"
    "臭脏污垢浊黑暗阴冥幽灵魂煞邪妖怪虚假伪诈贪婪欺压迫害侵犯毁坏枯萎凋谢衰竭竭贬低"
    "下卑劣差次赔偿债讨债逼催罢停闭关倒霉晦沉没淹溺坠堕陷灰暗烂桃李"
)
# Characters that are fine alone but belong to industries, not to bodies, or
# that make ambiguous words; kept out of the pools.
NOT_FOR_BODIES = set("司有限公集团控股进出口医药器械酒店餐饮典当拍卖担保证券租赁军子告教政院")
# Part-of-speech tags of words fit for a name.
GOOD_TAGS = {"n", "nz", "a", "an", "ad", "vn", "b", "l", "z"}
# Last characters that make a word name a person, a post or an assembly
# (学生, 院长, 作家, 协会), which no company wants as its name.
ROLE_ENDINGS = set("生长家会员们者部局所处官士师手夫女男人众")
# Words tagged well that still read badly or oddly as a company word.
BAD_WORDS = set(
    "中共 原告 同居 传教 信教 美色 神气 生气 正好 起码 心服 天子 墨子 桥本 基隆 春义 时会 道特 正桥 发信 "
    "中常 石首 政体 大清 尚书 外长 特务 观音 发作 全然 好象 行李 投机 风流 眼色 大户 全州 多长 湖广 东经 "
    "圣经 新教 神学 明教 道教 天堂 意外 美军 英军 联军 清军 大片 风波 百度 微软 思科 朗讯 同志 神经 高声 "
    "良久 外地 心想 意思 全体 具体 平常 平生 天大 特地 满地 大方 理会 领教 动静 余地 鞋子 帽子 影子 镜子 "
    "莲子 果子 谷子 车子 路子 石子 园子 院子 银子 岭子 原子 中子 电荷 精壮 深表 富户 行礼 中途 行经 道长 "
    "大喜 世道 长航 海大 和文 林家 建文 军地 信石 业大 印子 圣子 百子 加数 天方 学文 海瑞 全邦 中星 大礼 "
    "道光 发源 投向 流经 外表 外界 外电 外力 外文 外科 外商 外资 外汇 外贸 生理 生育 精子 水深 体长 "
    "同大 大印 大字 天字 多余 余力 开远 清远 建平 竹溪 龙泉 风水 神道 神色 眼神 眼珠 天色 全长 汽水 "
    "配方 本原 心神 八品 铁心 理气 管制 管路 字数 神农 新政 包机 服软 野合 发福 外道 外务 建外 顺气 息影 "
    "本片 件数 运八 铁帽 心电 生油 印数 数行 数路 多义 生色 正字 福字 计息 表音 繁体 音标 心爱 波音 学联 "
    "作文 食堂 油桐 桃仁 家务 流体 地表 体表 理科 文科 常数 基数 静电 电极 固体 作物 色素 元素 测验 力学 "
    "声学 方程 邮件 文件 工资 利息 欧元 中学 大学 同学 学业 地道 义气 野心 图谋 心思 生平 大体 平生 天真 "
    "风化 工地 农户 业户 原地 联邦 时辰 首领 领地 东征 远征 长征 大堂 礼堂 学界 月经 大寿 好汉 河神 日元 "
    "腾讯 中银 清华 银川 地铁 汉书 经文 义学 地学 东风 神龙 载荷 特大 合同 和约 合约 生源 平息 天神 日方 "
    "双方 银元 高铁 程度 意义 普通 迅速 地方 活动 高兴 天然 山地 英文 中文 正文 全文 原文 文本 全书 "
    "书本 标本 极大 新华 大明 建华 建安 永和 大唐 汉文 动向 意图 力图 大雨 风雨 生息 极力 金星 圣地 露富".split()
)

# Least jieba frequency of a character (summed over the words holding it) for
# it to count as common enough; together with GB2312 membership this drops
# characters few readers know while keeping name favourites such as 晟 and 鑫.
MIN_CHAR_FREQ = 200
WORD_LIMIT = 3000
# Words rarer than this in jieba are mostly fragments of longer words (亚书,
# 汇东, 龙银); the floor keeps the list to words a reader knows.
MIN_WORD_FREQ = 5
# Screens taken from the rating model's counts of registered names
# (data/rating/, tools/gen_rating.py): a pool character found in fewer
# registered names than MIN_NAME_CHARS is one founders do not pick; one whose
# dictionary use is nearly all inside person names (PERSON_ONLY thousandths)
# and that is rare in registered names reads as somebody's given name; a word
# found in fewer registered names than MIN_NAME_WORDS is a plain word, not a
# name (平均, 利益, 文章).
MIN_NAME_CHARS = 20
PERSON_ONLY = 950
PERSON_ONLY_MAX_NAMES = 100
# Three characters drawn at random from the whole list almost never read as
# a name (美林虹, 珍珠略), so the best a rating could do was sort noise; drawn
# from characters that many registered names use (达, 通, 源, 泰, 华) they
# read as one more often, and most of the best-rated fifty of a run are
# names founders would register (金世达, 宏达顺). The longer bodies and the
# word-based mode's random pairs therefore draw only from those.
LONG_POOL_MIN_NAMES = 1000
# The word-based mode glues a lead character to a word; words that registered
# names use often (通讯, 家园, 顺利) read as a name with it, words seldom found
# there (森林, 山谷, 哲学) as a noun with a stray character.
MIN_NAME_WORDS = 10
MIN_DRAW_WORDS = 2
RATING_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "rating")
BLOCKLIST_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "blocklists")
# Lists that only warn about how a name sounds; they screen nothing here.
NOT_SCREENING = {"homophones.txt"}


def read_blocklists(folder):
    """Every screening list: file name -> set of entries."""
    lists = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt") or name in NOT_SCREENING:
            continue
        entries = set()
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if line and not line.startswith("#"):
                    entries.add(line.split("\t")[0])
        lists[name] = entries
    return lists


def blocked_by(text, lists):
    """The first list holding a word inside text, or None."""
    for name, entries in lists.items():
        if any(w in text for w in entries):
            return name
    return None


def gb2312_hanzi(ch):
    """A character of the GB2312 Chinese block (common characters only)."""
    try:
        b = ch.encode("gbk")
    except UnicodeEncodeError:
        return False
    return len(b) == 2 and 0xB0 <= b[0] <= 0xF7 and 0xA1 <= b[1] <= 0xFE


def read_dict(path):
    words = []
    char_freq = collections.Counter()
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) != 3:
                continue
            w, freq, tag = parts[0], int(parts[1]), parts[2]
            words.append((w, freq, tag))
            for ch in set(w):
                char_freq[ch] += freq
    return words, char_freq


def pool(text, char_freq, exclude=()):
    seen = set(exclude)
    out = []
    for ch in text:
        if ch in seen or ch in BAD or ch in NOT_FOR_BODIES:
            continue
        seen.add(ch)
        if gb2312_hanzi(ch) and char_freq[ch] >= MIN_CHAR_FREQ:
            out.append(ch)
    return out


def read_rating_counts(folder):
    """Characters -> (names holding it, person share in thousandths); pairs -> names holding it."""
    chars, pairs = {}, {}
    with open(os.path.join(folder, "chars.tsv"), encoding="gbk") as f:
        for line in f:
            c = line.rstrip("\n").split("\t")
            chars[c[0]] = (int(c[4]), int(c[5]))
    with open(os.path.join(folder, "pairs.tsv"), encoding="gbk") as f:
        for line in f:
            c = line.rstrip("\n").split("\t")
            pairs[c[0]] = int(c[1])
    return chars, pairs


def pool_lines(chars):
    """A pool as lines of 40 characters."""
    return ["".join(chars[i:i + 40]) for i in range(0, len(chars), 40)]


def write_lines(path, lines):
    with open(path, "wb") as f:
        for line in lines:
            f.write(line.encode("gbk") + b"\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--dict", default="/usr/lib/python3/dist-packages/jieba/dict.txt")
    ap.add_argument("--out", default=os.path.join(here, "..", "data", "generate"))
    ap.add_argument("--draws", default=os.path.join(here, "rating-draws"),
                    help="where the lists the rating's negatives are drawn from go")
    args = ap.parse_args()

    words, char_freq = read_dict(args.dict)
    lists = read_blocklists(BLOCKLIST_DIR)
    screened = collections.Counter()

    def clean(chars):
        kept = []
        for ch in chars:
            name = blocked_by(ch, lists)
            if name:
                screened[name] += 1
            else:
                kept.append(ch)
        return kept

    name_chars, name_pairs = read_rating_counts(RATING_DIR)
    unlike = {"rare in registered names": [], "mostly in person names": [], "words rare in registered names": []}

    def like_names(chars):
        kept = []
        for ch in chars:
            names, person = name_chars.get(ch, (0, 0))
            if names < MIN_NAME_CHARS:
                unlike["rare in registered names"].append(ch)
            elif person >= PERSON_ONLY and names < PERSON_ONLY_MAX_NAMES:
                unlike["mostly in person names"].append(ch)
            else:
                kept.append(ch)
        return kept

    core = like_names(clean(pool(CORE, char_freq)))
    extra = like_names(clean(pool(EXTRA, char_freq, exclude=core)))
    long_pool = [ch for ch in core + extra if name_chars[ch][0] >= LONG_POOL_MIN_NAMES]
    unlike["left out of the long pool, fewer registered names"] = [ch for ch in core + extra if ch not in long_pool]
    allowed = set(core) | set(long_pool)

    def word_list_of(allowed, min_names):
        """The words of allowed characters, most frequent first, with the
        lists that screened words out and the words rare in names."""
        best, blocked, rare = {}, [], []
        for w, freq, tag in words:
            if len(w) != 2 or w[0] == w[1] or tag not in GOOD_TAGS or freq < MIN_WORD_FREQ:
                continue
            if w in BAD_WORDS or w[1] in ROLE_ENDINGS or not all(ch in allowed for ch in w):
                continue
            name = blocked_by(w, lists)
            if name:
                blocked.append(name)
            elif name_pairs.get(w, 0) < min_names:
                rare.append(w)
            else:
                best[w] = max(best.get(w, 0), freq)
        return sorted(best, key=lambda w: (-best[w], w))[:WORD_LIMIT], blocked, rare

    word_list, blocked, rare = word_list_of(allowed, MIN_NAME_WORDS)
    screened.update(blocked)
    unlike["words rare in registered names"] += rare

    # The rating learns to tell real names from what a generator drawing from
    # the whole hand-picked list would make, not from the screened pools: it
    # has to judge any body, and the judgement should not move when a screen
    # does.
    broad = core + extra
    os.makedirs(args.draws, exist_ok=True)
    write_lines(os.path.join(args.draws, "two_char_pool.txt"), pool_lines(core))
    write_lines(os.path.join(args.draws, "long_pool.txt"), pool_lines(broad))
    write_lines(os.path.join(args.draws, "word_list.txt"), word_list_of(set(broad), MIN_DRAW_WORDS)[0])

    os.makedirs(args.out, exist_ok=True)
    write_lines(os.path.join(args.out, "two_char_pool.txt"), pool_lines(core))
    write_lines(os.path.join(args.out, "long_pool.txt"), pool_lines(long_pool))
    write_lines(os.path.join(args.out, "word_list.txt"), word_list)
    print(f"two_char_pool {len(core)}, long_pool {len(long_pool)}, word_list {len(word_list)}", file=sys.stderr)
    print("screened out by blocklist: " + ", ".join(f"{n} {c}" for n, c in sorted(screened.items())), file=sys.stderr)
    for why, items in unlike.items():
        print(f"dropped as {why}: {len(set(items))} " + " ".join(sorted(set(items))[:40]), file=sys.stderr)
    unliked = set(unlike["rare in registered names"]) | set(unlike["mostly in person names"])
    dropped = [ch for ch in dict.fromkeys(CORE + EXTRA)
               if ch not in core + extra and ch not in BAD and ch not in NOT_FOR_BODIES and ch not in unliked]
    if dropped:
        print("too rare or outside GB2312: " + "".join(dropped), file=sys.stderr)


if __name__ == "__main__":
    main()
