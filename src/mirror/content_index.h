#pragma once
// The names of the content root, folded for ASCII case, so that a page
// address written for a case-blind server ("page_Gs") finds its file without
// scanning a folder per request: a miss costs a hash lookup, like a hit.
// Built at start; a folder whose modification time moved is listed again on
// its next lookup, which keeps the index current without a watcher.
#include <cstdint>
#include <filesystem>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvanta::mirror {

class ContentIndex {
public:
    explicit ContentIndex(std::filesystem::path root);

    enum class Status { found, missing, unavailable };
    struct Found {
        Status status = Status::missing;
        std::filesystem::path path; // root / the names as they are on disk
        int error = 0;              // errno when unavailable
    };
    // Hidden names (a leading ".") are never found.
    Found find(const std::vector<std::string>& segments);

    // How many folders are indexed (for tests and the benchmark).
    std::size_t folders() const;

private:
    struct Folder {
        std::int64_t mtimeNs = -1;
        std::unordered_map<std::string, std::vector<std::string>> names; // folded -> as on disk
    };
    // Lists `relative` again when its time stamp moved; errno or 0.
    int refresh(const std::string& relative, Folder*& out);

    std::filesystem::path root_;
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, Folder> folders_; // by relative path, names as on disk
};

std::string foldAsciiCase(std::string_view s);

} // namespace corvanta::mirror
