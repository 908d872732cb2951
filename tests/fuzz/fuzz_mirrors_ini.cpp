// mirrors.ini: whatever the file holds, each of the three mirrors is either
// "local" or the file's own value for it, and then a base URL that can be
// used as one (http or https, ending in "/", no white space).
#include "fuzz_support.h"
#include "online/ini_text.h"
#include "online/mirror_list.h"

#include <fstream>

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = fuzz::scratchDir() / "mirrors.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string text = fuzz::text(data, size);
    const online::MirrorList list = online::loadMirrorList({path.string()});
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const std::string& e = list.entries[i];
        if (e == online::kLocalMirror) continue;
        FUZZ_CHECK(e == online::iniValue(text, "mirrors", "mirror" + std::to_string(i + 1)));
        FUZZ_CHECK(e.starts_with("http://") || e.starts_with("https://"));
        FUZZ_CHECK(e.ends_with("/"));
        FUZZ_CHECK(e.find_first_of(" \t\r\n") == std::string::npos);
        for (const char c : e)
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
    return 0;
}
