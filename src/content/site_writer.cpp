#include "content/site_writer.h"

#include "content/source.h"

#include <fstream>

namespace corvanta::content {

namespace {

std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

SiteWriter::SiteWriter(std::filesystem::path sourceDir, std::filesystem::path outDir)
    : source_(std::move(sourceDir)), out_(std::move(outDir))
{
    // The copy inside a content root is named .tmpl: it is no page of the site.
    const auto page = source_ / "templates" / "page.html";
    template_ = readSource(std::filesystem::exists(page) ? page : source_ / "templates" / "page.tmpl");
}

std::string SiteWriter::page(std::string_view title, std::string_view body, std::string_view head) const
{
    std::string html = template_;
    // Body last: its text is never searched for the other placeholders.
    html = replaceAll(std::move(html), "{{head}}", head);
    html = replaceAll(std::move(html), "{{title}}", escapeHtml(title));
    return replaceAll(std::move(html), "{{body}}", body);
}

void SiteWriter::write(const std::string& relPath, std::string_view utf8Html)
{
    writeBytes(relPath, render(relPath, utf8Html));
}

std::string SiteWriter::render(const std::string& relPath, std::string_view utf8Html) const
{
    return utf8ToGbk(resolveRootLinks(utf8Html, relPath), relPath);
}

void SiteWriter::writeBytes(const std::string& relPath, std::string_view bytes)
{
    const std::filesystem::path file = out_ / relPath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw ContentError(file.string() + ": cannot be written");
    written_.insert(relPath);
}

std::string resolveRootLinks(std::string_view html, std::string_view relPath)
{
    std::string up;
    for (char c : relPath)
        if (c == '/') up += "../";
    std::string text(html);
    text = replaceAll(std::move(text), "\"@/", "\"" + up);
    return text;
}

} // namespace corvanta::content
