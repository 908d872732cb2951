// Writes the pages of the content root: UTF-8 pages wrapped in the shared
// template, links written "@/..." made relative to the page, stored as GBK.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace corvanta::content {

// Path of the pages served under the site folder, e.g. "P20111229/html3/".
inline constexpr std::string_view kSite = "P20111229/";

class SiteWriter {
public:
    SiteWriter(std::filesystem::path sourceDir, std::filesystem::path outDir);

    const std::filesystem::path& sourceDir() const { return source_; }
    const std::filesystem::path& outDir() const { return out_; }

    // The full page: title, optional extra <head> text, body, site footer.
    std::string page(std::string_view title, std::string_view body, std::string_view head = {}) const;
    // Writes a page (UTF-8 in) as GBK under `relPath`; throws ContentError.
    void write(const std::string& relPath, std::string_view utf8Html);
    // The bytes write() would store for a page at `relPath`.
    std::string render(const std::string& relPath, std::string_view utf8Html) const;
    // Writes raw bytes (downloads) under `relPath`.
    void writeBytes(const std::string& relPath, std::string_view bytes);

    const std::set<std::string>& written() const { return written_; }

private:
    std::filesystem::path source_;
    std::filesystem::path out_;
    std::string template_;
    std::set<std::string> written_;
};

// "@/" links of a page at `relPath` made relative ("../../" and so on).
std::string resolveRootLinks(std::string_view html, std::string_view relPath);

} // namespace corvanta::content
