// Shared helpers of the generation tests.
#pragma once

#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "generate/headless_views.h"
#include "support/gbk_test.h"

#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

namespace corvanta::test {

// The first GB2312 character whose class is `element` (GBK), or empty.
inline std::string charOfElement(const std::string& element, int skip = 0)
{
    for (int i = 0; i < kGb2312Size; ++i) {
        const std::string ch = gb2312Char(i);
        if (fiveElementOf(ch) == element && skip-- == 0) return ch;
    }
    return {};
}

inline std::vector<std::string> bodiesOf(const generate::HeadlessMainView& view)
{
    std::vector<std::string> bodies;
    for (const auto& row : view.rows)
        bodies.push_back(row.body);
    return bodies;
}

// A new, private directory under the temporary directory, so parallel runs
// never share one and nobody else can have prepared it.
inline std::filesystem::path freshTempDir(const std::string& label)
{
    std::string tmpl = (std::filesystem::temp_directory_path() / (label + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) return {};
    return tmpl;
}

inline std::string crlfJoined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

} // namespace corvanta::test
