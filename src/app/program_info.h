// What every program of the package prints for --version and at the end of
// --help, in the shape help2man turns into a manual page.
#pragma once

#include "app/paths.h"
#include "online/project_links.h"

#include <string>
#include <string_view>

namespace corvanta::app {

// "corvanta-cli (Corvanta) 8.0" and the licence lines.
inline std::string versionText(std::string_view program)
{
    return std::string(program) + " (" + std::string(kProductName) + ") " + appVersion() +
           "\nCopyright (C) The Corvanta developers.\n"
           "The bundled data and their licences are listed in /usr/share/doc/corvanta/copyright.\n";
}

// The closing lines of --help.
inline std::string helpFooter()
{
    return "\nReport bugs to <" + std::string(online::links::kIssueTracker) + ">.\nHome page: <" +
           std::string(online::links::kHomePage) + ">.\n";
}

// True when the arguments ask for --help/-h or --version/-V (the first one
// found wins); `help` tells which.
inline bool wantsInfo(int argc, char** argv, bool& help)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") return help = true, true;
        if (a == "--version" || a == "-V") return help = false, true;
    }
    return false;
}

} // namespace corvanta::app
