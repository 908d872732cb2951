#include "content/pages.h"

#include "content/source.h"

#include <sstream>

namespace corvanta::content {

void writeSiteMap(SiteWriter& site)
{
    std::ostringstream body;
    std::string menu, sub;
    body << "<p>本资料库的全部内容，由 Corvanta 随程序提供，离线可用。</p>\n";
    for (const TsvRow& row : readTsv(site.sourceDir() / "menu.tsv")) {
        if (row.at(0) != menu || row.at(1) != sub) {
            body << (menu.empty() ? "" : "</ul>\n") << "<h2>" << escapeHtml(row.at(0).substr(4))
                 << (row.at(1).empty() ? "" : " · " + row.at(1)) << "</h2>\n<ul>\n";
            menu = row.at(0);
            sub = row.at(1);
        }
        body << "<li><a href=\"@/" << kSite << row.at(4) << "/" << row.at(5) << "\">" << escapeHtml(row.at(2))
             << "</a></li>\n";
    }
    body << "</ul>\n<h2>工具与日历</h2>\n<ul>\n"
            "<li><a href=\"@/"
         << kSite
         << "page_Gs/index.html\">公司取名知识</a></li>\n"
            "<li><a href=\"@/"
         << kSite
         << "html2/index.html\">新华字典：按拼音查字</a></li>\n"
            "<li><a href=\"@/"
         << kSite
         << "html/index.html\">新华字典：按部首查字</a></li>\n"
            "<li><a href=\"@/wnl2/index.html\">万年历</a></li>\n"
            "<li><a href=\"@/"
         << kSite
         << "j2011.htm\">开张吉日</a></li>\n"
            "<li><a href=\"@/today/index.html\">历史上的今天</a></li>\n"
            "<li><a href=\"@/"
         << kSite
         << "doc/list.html\">公司常用文档下载</a></li>\n"
            "<li><a href=\"@/"
         << kSite << "gxjd/index.htm\">国学经典（四书、蒙学读物等全文）</a></li>\n</ul>\n";
    site.write("index.html", site.page("Corvanta 资料库", body.str()));
}

void writeRootSources(SiteWriter& site)
{
    const std::string dir(kRootSources);
    site.writeBytes(dir + "/templates/page.tmpl", readSource(site.sourceDir() / "templates" / "page.html"));
    site.writeBytes(dir + "/tables/festivals.tsv", readSource(site.sourceDir() / "tables" / "festivals.tsv"));
    site.writeBytes(dir + "/today/events.tsv", readSource(site.sourceDir() / "today" / "events.tsv"));
}

std::size_t buildSite(SiteWriter& site, const BuildContext& ctx)
{
    writeRootSources(site);
    writeSiteMap(site);
    writeArticles(site);
    writeClassics(site);
    writeKnowledge(site);
    writeDocuments(site);
    writeTablePages(site, ctx);
    writeSolarTermTable(site, ctx);
    writeOpeningDays(site, ctx);
    writeTodayPages(site, ctx);
    writeCalendarPages(site, ctx);
    writeDictionary(site);
    return site.written().size();
}

} // namespace corvanta::content
