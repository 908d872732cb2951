#!/usr/bin/python3
"""Writes the classical texts that come from a packaged public-domain source:
朱子治家格言 from npm chinese-poetry 2.0.1 (MIT), file
dist/mengxue/zhuzijiaxun.json, kept in the source's traditional characters.

    mkdir -p tools/.cache && (cd tools/.cache && npm pack chinese-poetry@2.0.1 &&
        tar xzf chinese-poetry-2.0.1.tgz package/dist/mengxue package/LICENSE)
    /usr/bin/python3 tools/gen_classics.py
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKAGE = os.path.join(ROOT, "tools", ".cache", "package")
OUT = os.path.join(ROOT, "content", "articles", "qtzs")

INTRO = (
    "《朱子治家格言》又称《朱子家训》，作者是明末清初的学者朱用纯（字致一，号柏庐），"
    "与宋代理学家朱熹不是同一人。全文五百余字，讲勤俭持家、待人处世、教育子弟的道理，"
    "语句对仗，便于诵读，旧时常被抄写悬挂在家中。其中“一粥一饭，当思来处不易；半丝半缕，恒念物力维艰”"
    "等句至今广为流传。对创业者来说，文中关于节俭、守信、不贪便宜的告诫同样适用于经营。"
)


def main():
    with open(os.path.join(PACKAGE, "dist", "mengxue", "zhuzijiaxun.json"), encoding="utf-8") as f:
        text = json.load(f)
    lines = ["# 朱子治家格言", "", INTRO, "", "## 原文", ""]
    lines += ["> " + p for p in text["paragraphs"]]
    lines += ["", "原文录自开源古籍文本集 chinese-poetry 2.0.1（MIT 许可，Copyright (c) 2016 JackeyGao），"
              "保留其繁体字形；作者署名“%s”。" % text["author"], ""]
    with open(os.path.join(OUT, "20099252224620.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
