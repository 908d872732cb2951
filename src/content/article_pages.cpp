#include "content/pages.h"

#include "content/markdown.h"
#include "content/source.h"

#include <algorithm>
#include <sstream>

namespace corvanta::content {

namespace {

std::vector<std::filesystem::path> markdownFiles(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".md") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

MarkdownPage readPage(const std::filesystem::path& file)
{
    MarkdownPage page = renderMarkdown(readSource(file));
    if (page.title.empty()) throw ContentError(file.string() + ":1: the page needs a \"# title\" line");
    return page;
}

// The running number of a knowledge file name: C20107 + two letters + n.
int knowledgeNumber(const std::string& stem)
{
    return stem.size() > 8 ? std::atoi(stem.c_str() + 8) : 0;
}

std::vector<std::filesystem::path> knowledgeFiles(const SiteWriter& site)
{
    auto files = markdownFiles(site.sourceDir() / "knowledge");
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        const std::string sa = a.stem().string(), sb = b.stem().string();
        if ((sa == "xuzhi") != (sb == "xuzhi")) return sa == "xuzhi";
        return knowledgeNumber(sa) < knowledgeNumber(sb);
    });
    return files;
}

const char* kBackToMenu = "<p class=\"nav\"><a href=\"@/index.html\">全部资料</a></p>\n";

} // namespace

void writeArticles(SiteWriter& site)
{
    for (const char* folder : {"page_gs", "qtzs"}) {
        for (const auto& file : markdownFiles(site.sourceDir() / "articles" / folder)) {
            const MarkdownPage page = readPage(file);
            site.write(std::string(kSite) + folder + "/" + file.stem().string() + ".htm",
                       site.page(page.title, page.html + kBackToMenu));
        }
    }
    const MarkdownPage law = readPage(site.sourceDir() / "laws" / "company-law-2023.md");
    site.write(std::string(kSite) + "page_gs/Gong_Si_Fa.htm",
               site.page(law.title, law.html +
                                        "<p class=\"note\">法律文本不受著作权保护（《著作权法》第五条）。"
                                        "本页为2023年12月29日修订、2024年7月1日起施行的文本。</p>\n"));
}

void writeClassics(SiteWriter& site)
{
    // content/classics/<name>.md: P20111229/gxjd/<name>.htm, index.md the catalogue.
    for (const auto& file : markdownFiles(site.sourceDir() / "classics")) {
        const MarkdownPage page = readPage(file);
        site.write(std::string(kSite) + "gxjd/" + file.stem().string() + ".htm",
                   site.page(page.title, page.html));
    }
}

void writeKnowledge(SiteWriter& site)
{
    std::ostringstream list;
    list << "<ol>\n";
    for (const auto& file : knowledgeFiles(site)) {
        const MarkdownPage page = readPage(file);
        const std::string name = file.stem().string() + ".htm";
        site.write(std::string(kSite) + "page_Gs/" + name,
                   site.page(page.title,
                             page.html + "<p class=\"nav\"><a href=\"index.html\">取名知识目录</a></p>\n"));
        list << "<li><a href=\"" << name << "\">" << escapeHtml(page.title) << "</a></li>\n";
    }
    list << "</ol>\n";
    site.write(std::string(kSite) + "page_Gs/index.html", site.page("公司取名知识", list.str()));
}

std::string knowledgeIndexText(const SiteWriter& site)
{
    std::string text;
    for (const auto& file : knowledgeFiles(site)) {
        const std::string title = readPage(file).title;
        if (title.find('|') != std::string::npos)
            throw ContentError(file.string() + ":1: a title may not hold \"|\"");
        if (!text.empty()) text += "\r\n";
        text += utf8ToGbk(title, file.string()) + "|" + file.stem().string() + ".htm";
    }
    return text;
}

void writeDocuments(SiteWriter& site)
{
    std::ostringstream list;
    list << "<p>以下文书模板为本软件原创，可自由下载、修改使用。各地登记机关的要求不尽相同，"
            "提交前请对照当地市场监督管理部门公布的最新要求，重要事项建议咨询律师。</p>\n"
            "<table class=\"grid\"><tr><th>文档</th><th>在线查看</th><th>下载（文本文件）</th></tr>\n";
    for (const auto& file : markdownFiles(site.sourceDir() / "doc")) {
        const MarkdownPage page = readPage(file);
        const std::string stem = file.stem().string();
        site.write(std::string(kSite) + "doc/" + stem + ".htm", site.page(page.title, page.html));
        std::string text = page.title + "\n\n" + page.plain;
        std::string crlf;
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        site.writeBytes(std::string(kSite) + "doc/" + stem + ".txt", utf8ToGbk(crlf, file.string()));
        list << "<tr><td>" << escapeHtml(page.title) << "</td><td><a href=\"" << stem
             << ".htm\">查看</a></td><td><a href=\"" << stem << ".txt\">" << stem << ".txt</a></td></tr>\n";
    }
    list << "</table>\n";
    site.write(std::string(kSite) + "doc/list.html", site.page("公司常用文档下载", list.str()));
}

} // namespace corvanta::content
