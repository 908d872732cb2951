// The Markdown dialect of the written pages and the root-relative links.
#include "content/markdown.h"
#include "content/site_writer.h"
#include "content/source.h"

#include <gtest/gtest.h>

using namespace corvanta::content;

TEST(Markdown, BlocksAndInlineMarkup)
{
    const MarkdownPage page = renderMarkdown("# 标题\n\n第一段**重点**，见[章程](@/P20111229/doc/list.html)。\n"
                                             "续行\n\n## 小节\n- 甲\n- 乙\n\n| 字 | 音 |\n|---|---|\n| 行 | xíng |\n");
    EXPECT_EQ(page.title, "标题");
    EXPECT_EQ(page.html, "<p>第一段<b>重点</b>，见<a href=\"@/P20111229/doc/list.html\">章程</a>。\n续行</p>\n"
                         "<h2>小节</h2>\n<ul><li>甲</li>\n<li>乙</li>\n</ul>\n"
                         "<table class=\"grid\"><tr><th>字</th><th>音</th></tr>\n<tr><td>行</td><td>xíng</td></tr>\n"
                         "</table>\n");
    EXPECT_EQ(hanziCount(page.plain), 17u); // title excluded
}

TEST(Markdown, TextIsEscapedEverywhere)
{
    const MarkdownPage page = renderMarkdown("# a<b>\n\n<script>x</script> & [\"q\"](a\"b) 1. x\n");
    EXPECT_EQ(page.title, "a<b>"); // escaped by the page template, not here
    EXPECT_EQ(page.html, "<p>&lt;script&gt;x&lt;/script&gt; &amp; <a href=\"a&quot;b\">&quot;q&quot;</a> 1. x</p>\n");
}

TEST(SiteLinks, RootLinksBecomeRelativeToThePage)
{
    const std::string html = "<a href=\"@/index.html\">x</a><a href=\"@/wnl2/2026-01.html\">y</a><a href=\"b.htm\">z</a>";
    EXPECT_EQ(resolveRootLinks(html, "index.html"), "<a href=\"index.html\">x</a><a href=\"wnl2/2026-01.html\">y</a><a href=\"b.htm\">z</a>");
    EXPECT_EQ(resolveRootLinks(html, "P20111229/page_gs/a.htm"),
              "<a href=\"../../index.html\">x</a><a href=\"../../wnl2/2026-01.html\">y</a><a href=\"b.htm\">z</a>");
}
