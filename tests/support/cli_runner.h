// Runs corvanta-cli in-process on UTF-8 arguments and captures what it prints.
#pragma once

#include "cli/cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace corvanta::test {

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

inline CliResult runCli(const std::vector<std::string>& args, const std::string& input = "")
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::run(args, in, out, err);
    return {code, out.str(), err.str()};
}

} // namespace corvanta::test
