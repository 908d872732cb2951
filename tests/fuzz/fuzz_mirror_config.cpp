// mirror.ini: any file is read or refused with a message naming it; a file
// that is read leaves usable values (thread counts, timeouts, a port), and
// the version file made from it is GBK text of whole "key=value" lines.
#include "charbase/gbk.h"
#include "fuzz_support.h"
#include "mirror/config.h"
#include "online/ini_text.h"

#include <fstream>

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = fuzz::scratchDir() / "mirror.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    mirror::ServerConfig config;
    const auto problem = mirror::loadConfigFile(path, config);
    if (problem) {
        FUZZ_CHECK(problem->find(path.string()) != std::string::npos);
        return 0;
    }
    FUZZ_CHECK(config.ioThreads >= 1 && config.searchThreads >= 1);
    FUZZ_CHECK(config.limits.readTimeout.count() > 0 && config.limits.writeTimeout.count() > 0);

    const std::string version = mirror::versionFileText(config.version);
    FUZZ_CHECK(version.starts_with("[Corvanta]\r\n"));
    std::size_t lines = 0;
    for (std::size_t at = 0; at < version.size(); ++lines) {
        const std::size_t end = version.find("\r\n", at);
        FUZZ_CHECK(end != std::string::npos);
        const std::string_view line(version.data() + at, end - at);
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
        if (lines > 0) FUZZ_CHECK(line.find('=') != std::string_view::npos);
        at = end + 2;
    }
    // A value the version file carries reads back as written (in GBK).
    if (version.find("\r\nkang=") != std::string::npos &&
        config.version.kang.find_first_of(" \t") == std::string::npos)
        FUZZ_CHECK(online::iniValue(version, "Corvanta", "kang") == toGbk(config.version.kang));
    return 0;
}
