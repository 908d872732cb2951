#include "mirror/content_index.h"

#include <cerrno>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>

namespace corvanta::mirror {

namespace fs = std::filesystem;

std::string foldAsciiCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return out;
}

namespace {

std::int64_t mtimeOf(const struct stat& st)
{
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::string join(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

} // namespace

ContentIndex::ContentIndex(fs::path root) : root_(std::move(root))
{
    if (root_.empty()) return;
    // Every visible folder up front, so the first requests find them listed.
    std::vector<std::string> pending{std::string()};
    while (!pending.empty()) {
        const std::string relative = std::move(pending.back());
        pending.pop_back();
        Folder* folder = nullptr;
        if (refresh(relative, folder) != 0 || folder == nullptr) continue;
        std::vector<std::string> children;
        {
            std::shared_lock lock(mutex_);
            for (const auto& [folded, names] : folder->names)
                for (const auto& name : names)
                    children.push_back(join(relative, name));
        }
        for (auto& child : children) {
            struct stat st {};
            // Linked folders are listed on first use, not followed here.
            if (::lstat((root_ / child).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                pending.push_back(std::move(child));
        }
    }
}

std::size_t ContentIndex::folders() const
{
    std::shared_lock lock(mutex_);
    return folders_.size();
}

int ContentIndex::refresh(const std::string& relative, Folder*& out)
{
    out = nullptr;
    const fs::path dir = relative.empty() ? root_ : root_ / relative;
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    {
        std::shared_lock lock(mutex_);
        const auto it = folders_.find(relative);
        if (it != folders_.end() && it->second.mtimeNs == mtimeOf(st)) {
            out = &it->second;
            return 0;
        }
    }
    Folder fresh;
    fresh.mtimeNs = mtimeOf(st);
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return errno;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name.empty() || name.front() == '.') continue;
        fresh.names[foldAsciiCase(name)].emplace_back(name);
    }
    ::closedir(d);
    std::unique_lock lock(mutex_);
    // Node-based map: the folder's address stays valid as others are added.
    // A folder is only ever replaced in place, under this lock, and readers
    // copy what they need before letting go of theirs.
    Folder& slot = folders_[relative];
    slot = std::move(fresh);
    out = &slot;
    return 0;
}

ContentIndex::Found ContentIndex::find(const std::vector<std::string>& segments)
{
    Found f;
    if (root_.empty()) return f;
    std::string relative;
    for (const auto& segment : segments) {
        if (segment.empty() || segment.front() == '.') return f;
        Folder* folder = nullptr;
        if (const int err = refresh(relative, folder); err != 0) {
            if (err == ENOENT || err == ENOTDIR) return f;
            f.status = Status::unavailable;
            f.error = err;
            return f;
        }
        std::string onDisk;
        {
            std::shared_lock lock(mutex_);
            const auto it = folder->names.find(foldAsciiCase(segment));
            if (it == folder->names.end()) return f;
            // The exact spelling wins over a case variant.
            onDisk = it->second.front();
            for (const auto& name : it->second)
                if (name == segment) onDisk = name;
        }
        relative = join(relative, onDisk);
    }
    f.status = Status::found;
    f.path = relative.empty() ? root_ : root_ / relative;
    return f;
}

} // namespace corvanta::mirror
