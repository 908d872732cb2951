// The version file reader: any text parses; a value written into a version
// file reads back; no version is newer than itself.
#include "charbase/gbk.h"
#include "fuzz_support.h"
#include "online/version.h"

#include <cmath>

using namespace corvanta;
using namespace corvanta::literals;

namespace {

bool plainValue(std::string_view s)
{
    if (s.find_first_of("\r\n\0[]=;#", 0, 9) != std::string_view::npos) return false;
    return s.empty() || (s.front() != ' ' && s.front() != '\t' && s.back() != ' ' && s.back() != '\t');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto f = fuzz::fields(data, size, 3);
    const std::string& section = f[0];
    const std::string& value = f[1];
    const std::string& text = f[2];

    online::isValidVersionFile(text);
    const online::VersionInfo any = online::parseVersionInfo(text, section);
    FUZZ_CHECK(std::isfinite(online::versionNumber(any.latestVersion)));
    FUZZ_CHECK(!online::isNewerVersion(any.latestVersion, any.latestVersion));

    static const std::string kSection = "Corvanta";
    const std::string file =
        "[" + kSection + "]\r\n" + "最新版本号"_gbk + "=" + value + "\r\nkang=" + value + "\r\n";
    if (plainValue(value)) {
        const online::VersionInfo back = online::parseVersionInfo(file, kSection);
        FUZZ_CHECK(back.latestVersion == value);
        FUZZ_CHECK(back.kangxiOverride == value);
    }
    return 0;
}
