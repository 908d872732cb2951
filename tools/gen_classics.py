#!/usr/bin/python3
"""Writes the classical texts that come from a packaged public-domain source,
npm chinese-poetry 2.0.1 (MIT, Copyright (c) 2016 JackeyGao), kept in the
source's characters (traditional for most books, simplified for 论语 and 诗经):

- content/articles/qtzs/20099252224620.md: 朱子治家格言 (a menu page);
- content/classics/*.md: the 四书, the 蒙学 readers, 诗经, 唐诗三百首 and
  古文观止 (one page per 卷), served under P20111229/gxjd/.

文字蒙求 is left out: it is a book about rare characters, hundreds of which
GBK pages cannot hold. The introductions are written and reviewed by the team.

    (cd tools && npm ci)
    /usr/bin/python3 tools/gen_classics.py
"""

import json
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKAGE = os.path.join(ROOT, "tools", "node_modules", "chinese-poetry")
DIST = os.path.join(PACKAGE, "dist")
QTZS = os.path.join(ROOT, "content", "articles", "qtzs")
OUT = os.path.join(ROOT, "content", "classics")

SOURCE_LINE = ("原文录自开源古籍文本集 chinese-poetry 2.0.1（MIT 许可，Copyright (c) 2016 JackeyGao），"
               "保留其字形（多为繁体），未经改动；古籍原文属公有领域。")

ZHUZI_INTRO = (
    "《朱子治家格言》又称《朱子家训》，作者是明末清初的学者朱用纯（字致一，号柏庐），"
    "与宋代理学家朱熹不是同一人。全文五百余字，讲勤俭持家、待人处世、教育子弟的道理，"
    "语句对仗，便于诵读，旧时常被抄写悬挂在家中。其中“一粥一饭，当思来处不易；半丝半缕，恒念物力维艰”"
    "等句至今广为流传。对创业者来说，文中关于节俭、守信、不贪便宜的告诫同样适用于经营。"
)

# slug, title, file, group, introduction (team-written)
BOOKS = [
    ("lunyu", "论语", "lunyu/lunyu.json", "四书",
     "《论语》是孔子的弟子和再传弟子记录孔子及其弟子言行的书，成书于战国初期，共二十篇。"
     "它集中体现了孔子关于仁、礼、学习和为政的思想，宋代以后列为“四书”之一，是历代读书人的必读书。"),
    ("daxue", "大学", "sishuwujing/daxue.json", "四书",
     "《大学》原是《礼记》中的一篇，相传为曾子所作。宋代朱熹把它从《礼记》中抽出，与《中庸》《论语》《孟子》合称“四书”。"
     "全篇讲“明明德、亲民、止于至善”三纲领和“格物、致知、诚意、正心、修身、齐家、治国、平天下”八条目。"),
    ("zhongyong", "中庸", "sishuwujing/zhongyong.json", "四书",
     "《中庸》原是《礼记》中的一篇，相传为孔子之孙子思所作，宋代列为“四书”之一。"
     "它讲不偏不倚、恰到好处的“中庸”之道，以及“诚”的修养功夫，是儒家论述心性修养的重要篇章。"),
    ("mengzi", "孟子", "sishuwujing/mengzi.json", "四书",
     "《孟子》记录战国时期思想家孟轲（孟子）的言论和活动，由孟子及其弟子编成，共七篇十四卷。"
     "书中提出性善论和“民为贵，社稷次之，君为轻”的民本思想，文辞雄辩，宋代列为“四书”之一。"),
    ("sanzijing", "三字经", "mengxue/sanzijing-traditional.json", "蒙学",
     "《三字经》相传为南宋学者王应麟所编，三字一句，隔句押韵，内容涵盖伦理、历史、天文地理和读书方法，"
     "是旧时流传最广的儿童启蒙读物。这里收录的是传统版本。"),
    ("baijiaxing", "百家姓", "mengxue/baijiaxing.json", "蒙学",
     "《百家姓》成书于北宋初年，把常见姓氏编成四字一句的韵文，便于儿童识字记诵。"
     "因成书于宋朝，以国姓“赵”开头。它收录的单姓和复姓共五百余个，对了解姓氏文化很有帮助。"),
    ("qianziwen", "千字文", "mengxue/qianziwen.json", "蒙学",
     "《千字文》是南朝梁代周兴嗣奉梁武帝之命编成的韵文，用一千个不重复的汉字写成，四字一句，"
     "从天地开辟讲到修身治国，历代书法家多有书写，也是旧时的识字课本。"),
    ("dizigui", "弟子规", "mengxue/dizigui.json", "蒙学",
     "《弟子规》原名《训蒙文》，清代康熙年间秀才李毓秀所作，后经贾存仁修订改名。"
     "它依据《论语·学而》中“弟子入则孝，出则弟，谨而信，泛爱众，而亲仁，行有余力，则以学文”一段，"
     "分七个部分讲日常的行为规范。"),
    ("zengguangxianwen", "增广贤文", "mengxue/zengguangxianwen.json", "蒙学",
     "《增广贤文》又名《昔时贤文》，是明代以来流传的格言集，作者不详，经明清两代文人不断增补。"
     "它汇集了大量谚语和警句，讲人情世故和处世之道，其中许多句子至今仍是常用的俗语。"),
    ("shenglvqimeng", "声律启蒙", "mengxue/shenglvqimeng.json", "蒙学",
     "《声律启蒙》是清代车万育所编的对仗和声韵训练读物，按韵部编排，从单字对到多字对，"
     "读来琅琅上口，旧时学童借它学习作诗对对子。"),
    ("youxueqionglin", "幼学琼林", "mengxue/youxueqionglin.json", "蒙学",
     "《幼学琼林》初为明代程登吉所编，本名《幼学须知》，清代邹圣脉增补后改为今名。"
     "全书用对偶句写成，分天文、地舆、岁时、人事等类，介绍典故、成语和文化常识，旧时有“读了幼学走天下”的说法。"),
    ("qianjiashi", "千家诗", "mengxue/qianjiashi.json", "蒙学",
     "《千家诗》是旧时流行的诗歌启蒙选本，由南宋谢枋得选编的七言部分和明代王相选编的五言部分合成，"
     "收唐宋诗人的律诗和绝句二百余首，题材多是山水田园、节令风物，浅显易诵。"),
    ("shijing", "诗经", "shijing/shijing.json", "经典",
     "《诗经》是我国最早的诗歌总集，收录西周初年至春秋中叶的诗歌三百零五篇，分“风”“雅”“颂”三部分。"
     "先秦时称《诗》或《诗三百》，汉代起尊为儒家经典。"),
    ("tangshisanbaishou", "唐诗三百首", "mengxue/tangshisanbaishou.json", "经典",
     "《唐诗三百首》是清代蘅塘退士（孙洙）编选的唐诗选本，按体裁编排，收诗三百余首，"
     "选诗以脍炙人口的名篇为主，是流传最广的唐诗读本。"),
]

GUWEN_INTRO = (
    "《古文观止》是清代康熙年间吴楚材、吴调侯叔侄编选的古文读本，收东周至明代的文章二百二十二篇，分为十二卷，"
    "以散文为主，兼收骈文，篇篇是名作，是旧时学塾的教材，也是今天学习文言文的常用选本。")


def clean(text):
    # The source writes the katakana middle dot in some titles.
    return text.replace("\u30fb", "·").strip()


MISSING = [0]


def safe_line(text):
    """A paragraph the Markdown dialect shows as written: no line may begin
    like a heading, list, quote or table."""
    text = clean(text)
    if re.match(r"^(#|- |> |\||\d+\. )", text):
        text = "\u3000" + text
    # A character GBK cannot hold (or the source's private-use stand-in for a
    # rare one) is shown as 〓, the printers' mark for a missing character.
    out = "".join(c if c.encode("gbk", "ignore") and not "\ue000" <= c <= "\uf8ff" else "\u3013" for c in text)
    MISSING[0] += out.count("\u3013") - text.count("\u3013")
    return out


def walk(node, depth, lines):
    """Headings for titled parts, paragraphs for text, whatever the nesting."""
    if isinstance(node, list):
        for item in node:
            walk(item, depth, lines)
        return
    if isinstance(node, str):
        lines += [safe_line(node), ""]
        return
    heading = node.get("chapter") or node.get("title") or node.get("type")
    if heading and depth > 0:
        head = clean(heading)
        if node.get("section"):
            head = clean(node["section"]) + " · " + head
        lines += ["#" * min(depth + 1, 3) + " " + head, ""]
        meta = [clean(x) for x in (node.get("source"), node.get("author")) if x]
        if meta:
            lines += [safe_line("　".join(meta)), ""]
    for key in ("paragraphs", "content"):
        if key in node and node[key]:
            walk(node[key], depth + 1, lines)


def write_page(path, title, intro, body_lines, back_link):
    note = ["文中“〓”处是网页编码（GBK）无法显示的生僻字。", ""] if MISSING[0] else []
    MISSING[0] = 0
    lines = ["# " + title, "", intro, ""] + body_lines + note + [SOURCE_LINE, "", back_link, ""]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        if name.endswith(".md"):
            os.remove(os.path.join(OUT, name))
    back = "[国学经典目录](index.htm)"

    # 朱子治家格言, the menu page.
    with open(os.path.join(DIST, "mengxue", "zhuzijiaxun.json"), encoding="utf-8") as f:
        text = json.load(f)
    lines = ["# 朱子治家格言", "", ZHUZI_INTRO, "", "## 原文", ""]
    lines += ["> " + p for p in text["paragraphs"]]
    lines += ["", SOURCE_LINE + "作者署名“%s”。" % text["author"], "",
              "更多古籍原文见[国学经典](@/P20111229/gxjd/index.htm)。", ""]
    with open(os.path.join(QTZS, "20099252224620.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))

    catalogue = []
    for slug, title, file, group, intro in BOOKS:
        with open(os.path.join(DIST, file), encoding="utf-8") as f:
            data = json.load(f)
        body = []
        if isinstance(data, dict) and "paragraphs" in data and "content" not in data:
            walk(data["paragraphs"], 1, body)
        else:
            walk(data if isinstance(data, list) else data.get("content", []), 1, body)
        author = data.get("author") if isinstance(data, dict) else None
        lead = intro + ("（原书署名：%s）" % clean(author) if author else "")
        write_page(os.path.join(OUT, slug + ".md"), title, lead, ["## 原文", ""] + body, back)
        catalogue.append((group, slug, title))

    with open(os.path.join(DIST, "mengxue", "guwenguanzhi.json"), encoding="utf-8") as f:
        guwen = json.load(f)
    for n, volume in enumerate(guwen["content"], 1):
        body = []
        walk(volume["content"], 1, body)
        title = "古文观止 " + clean(volume["title"])
        write_page(os.path.join(OUT, "guwenguanzhi%02d.md" % n), title, GUWEN_INTRO, body, back)
        catalogue.append(("古文观止", "guwenguanzhi%02d" % n, clean(volume["title"])))

    index = ["# 国学经典", "",
             "这里收录四书、蒙学读物和几部常读的古代诗文选本的全文，均属公有领域，"
             "原文录自开源古籍文本集 chinese-poetry 2.0.1（MIT 许可），保留其字形。"
             "取名时常从这些典籍中选字，例如出自《论语》《诗经》的词语。", ""]
    group = None
    for g, slug, title in catalogue + [("蒙学", "@zhuzi", "朱子治家格言")]:
        if g != group:
            index += ["", "## " + g, ""]
            group = g
        link = "@/P20111229/qtzs/20099252224620.htm" if slug == "@zhuzi" else slug + ".htm"
        index.append("- [%s](%s)" % (title, link))
    index.append("")
    with open(os.path.join(OUT, "index.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(index))


if __name__ == "__main__":
    main()
