#pragma once
// The mirror inside the desktop application: the same server on 127.0.0.1
// and a free port, serving from a thread of its own, its database opened at
// the first duplicate query. The online code calls the starter when the
// mirror list says "local".
#include <filesystem>
#include <string>

namespace corvanta::mirror {

struct EmbeddedOptions {
    std::filesystem::path root; // the content root
    std::string db;             // the shipped names database (opened read-only)
    std::string appVersion;     // served as the latest version: no update is offered
};

// <dir of the executable>/../share/corvanta/{content,names.db}.
EmbeddedOptions defaultEmbeddedOptions(const std::filesystem::path& executableDir, std::string appVersion);

// Starts the server once and returns its base "http://127.0.0.1:PORT/";
// later calls return the same base. Empty when it could not be started.
std::string startEmbeddedMirror(const EmbeddedOptions& options);

// Stops it (for a clean exit before static objects go away); harmless when
// it never started.
void stopEmbeddedMirror();

} // namespace corvanta::mirror
