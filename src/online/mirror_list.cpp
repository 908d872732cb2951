#include "online/mirror_list.h"

#include "app/file_io.h"
#include "online/ini_text.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace corvanta::online {

namespace {

constexpr std::size_t kMaxMirrorListSize = std::size_t{1} << 20;

struct Starter {
    std::mutex mutex;
    LocalMirrorStarter fn;
};

Starter& starter()
{
    static Starter s;
    return s;
}

bool usableBase(const std::string& v)
{
    // A control byte (a NUL would cut the address short) or a space is no
    // part of an address.
    const auto plain = [](char c) { return static_cast<unsigned char>(c) > 0x20 && c != 0x7F; };
    return (v.starts_with("http://") || v.starts_with("https://")) && v.ends_with("/") &&
           std::all_of(v.begin(), v.end(), plain);
}

} // namespace

MirrorList loadMirrorList(const std::vector<std::string>& candidates)
{
    MirrorList list;
    for (const auto& path : candidates) {
        // Users edit this file: a FIFO, a device or a huge file there is
        // passed over like a missing one instead of hanging the start.
        const app::FileRead read = app::readFile(path, kMaxMirrorListSize);
        if (!read.ok()) continue;
        for (int i = 0; i < 3; ++i) {
            const std::string v = iniValue(read.bytes, "mirrors", "mirror" + std::to_string(i + 1));
            if (usableBase(v)) list.entries[static_cast<std::size_t>(i)] = v;
        }
        break;
    }
    return list;
}

std::vector<std::string> defaultMirrorListPaths(const std::string& dataRootUtf8)
{
    std::vector<std::string> paths;
    if (!dataRootUtf8.empty()) paths.push_back(dataRootUtf8 + "mirrors.ini");
    const std::string dir = programDirectory();
    if (!dir.empty()) paths.push_back(dir + "../share/corvanta/mirrors.ini");
    return paths;
}

void setLocalMirrorStarter(LocalMirrorStarter fn)
{
    auto& s = starter();
    std::lock_guard lock(s.mutex);
    s.fn = std::move(fn);
}

std::string resolveMirror(const std::string& entry)
{
    if (entry != kLocalMirror) return entry;
    LocalMirrorStarter fn;
    {
        auto& s = starter();
        std::lock_guard lock(s.mutex);
        fn = s.fn;
    }
    return fn ? fn() : std::string();
}

std::string programDirectory()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string() + "/";
}

} // namespace corvanta::online
