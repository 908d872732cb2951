#pragma once
// The version check and the hand-over to corvanta-updater, and the action
// that completes the mirror selection.
#include "online/mirror_selector.h"
#include "online/online_view.h"
#include "online/version.h"

#include <string>

namespace corvanta::online {

// Where the hand-over goes and what is started.
struct UpdateEnvironment {
    std::string handOverFile; // GBK path of the hand-over INI file
    std::string programDir;   // UTF-8, ends with "/": where the program is installed
    std::string updaterPath;  // UTF-8 path of corvanta-updater
};
// The data root's "Quillon.txt", the running program's directory and the
// updater beside it.
UpdateEnvironment defaultUpdateEnvironment();

// Section "软件升级" of the hand-over file and its three keys (GBK).
const std::string& handOverSection();

// True when the program is handing over to the updater. Texts of the
// current version come from app::appVersion().
bool checkForUpdate(OnlineView& view, const VersionInfo& info, bool manual, bool forced,
                    const UpdateEnvironment& env);

// Which route is checked for the mirror in use.
Route routeFor(const std::string& baseUrl, const std::array<std::string, 3>& bases);

// The completion action of the mirror selection: check marks, version
// information (with the stroke corrections handed to the lookups), and the
// automatic version check.
void completeMirrorSelection(OnlineView& view, const MirrorSelector::Result& result,
                             const UpdateEnvironment& env);

} // namespace corvanta::online
