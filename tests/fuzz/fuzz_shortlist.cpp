// The shortlist: its file name never leaves the data directory, an added name
// reads back as the last entry, a removed one is gone.
#include "app/file_io.h"
#include "assess/shortlist.h"
#include "charbase/gbk.h"
#include "fuzz_support.h"

#include <algorithm>

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto f = fuzz::fields(data, size, 4);
    const std::string& suffix = f[0];
    const std::string& prefix = f[1];
    const std::string& name = f[2];
    const std::string& content = f[3];
    const std::filesystem::path dir = fuzz::scratchDir() / "data";

    const std::filesystem::path named = assess::shortlistPath(dir, suffix, prefix);
    FUZZ_CHECK(named.parent_path() == dir);
    FUZZ_CHECK(named.lexically_normal().parent_path() == dir);
    const std::string fileName = named.filename().string();
    FUZZ_CHECK(fileName != "." && fileName != ".." && fileName.find('/') == std::string::npos);

    const std::filesystem::path file = dir / "list.txt";
    std::filesystem::create_directories(dir);
    FUZZ_CHECK(app::writeFileAtomic(file, content) == app::FileError::None);
    const assess::AddOutcome added = assess::addToShortlist(file, name);
    FUZZ_CHECK(added == assess::AddOutcome::Added || added == assess::AddOutcome::AlreadyListed);
    FUZZ_CHECK((added == assess::AddOutcome::AlreadyListed) == assess::containsName(content, name));
    // A name that is one line of text reads back as the last entry.
    const bool oneLine = !name.empty() && name.find_first_of("\r\n") == std::string::npos;
    const auto names = assess::readShortlist(file);
    if (added == assess::AddOutcome::Added && oneLine) {
        FUZZ_CHECK(!names.empty());
        // Whatever bytes it ends in, the name keeps its own line end.
        FUZZ_CHECK(names.back() == name);
    }
    const assess::RemoveOutcome removed = assess::removeFromShortlist(file, name);
    FUZZ_CHECK(removed != assess::RemoveOutcome::Failed);
    // Success is claimed only for a name that was a line and is gone.
    if (added == assess::AddOutcome::Added && oneLine) FUZZ_CHECK(removed == assess::RemoveOutcome::Removed);
    if (oneLine) {
        const auto left = assess::readShortlist(file);
        FUZZ_CHECK(std::find(left.begin(), left.end(), name) == left.end());
    }
    return 0;
}
