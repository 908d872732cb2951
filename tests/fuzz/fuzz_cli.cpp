// corvanta-cli in-process: arguments are the input's NUL-separated fields,
// the last field is standard input. Every run ends with a known exit code,
// a usage error says something, and UTF-8 output is valid UTF-8.
#include "cli/cli.h"
#include "fuzz_support.h"

#include <sstream>

using namespace corvanta;

namespace {

bool validUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto args = fuzz::fields(data, size, 8);
    const std::string input = args.back();
    args.pop_back();
    while (!args.empty() && args.back().empty())
        args.pop_back();
    bool gbk = false;
    for (const auto& a : args)
        gbk = gbk || a.find("gbk") != std::string::npos || a.find("GBK") != std::string::npos;

    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = cli::run(args, in, out, err);
    FUZZ_CHECK(code == cli::kExitOk || code == cli::kExitFailure || code == cli::kExitUsage);
    if (code == cli::kExitUsage) FUZZ_CHECK(!err.str().empty());
    if (!gbk) FUZZ_CHECK(validUtf8(out.str()));
    return 0;
}
