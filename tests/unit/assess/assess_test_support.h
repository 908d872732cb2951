// A scratch data directory per test and a way to pin Kangxi counts of a few
// characters, so sums and folds can be driven to exact values.
#pragma once

#include "app/file_io.h"
#include "charbase/lookup.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace corvanta::test {

class ScratchDir {
public:
    ScratchDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "corvanta-assess-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data()) ? std::filesystem::path(tmpl) : std::filesystem::path();
        // The data directory itself is created by whoever writes first.
        path_ /= "数据";
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_.parent_path(), ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string read(std::string_view gbkName) const
    {
        return app::readFileBytes(app::diskPath(path_, gbkName));
    }

private:
    std::filesystem::path path_;
};

// Replaces the Kangxi correction text for the scope of a test.
class KangxiPins {
public:
    explicit KangxiPins(std::string_view utf8Entries) { setKangxiOverride(G(utf8Entries)); }
    ~KangxiPins() { setKangxiOverride({}); }
};

} // namespace corvanta::test
