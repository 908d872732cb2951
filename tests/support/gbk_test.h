// Test helpers for GBK text: expectations are written as UTF-8 literals and
// failures print both sides as UTF-8.
#pragma once

#include "charbase/gbk.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace corvanta::test {

struct Gbk {
    std::string bytes;
    bool operator==(const Gbk&) const = default;
};

inline void PrintTo(const Gbk& g, std::ostream* os)
{
    *os << '"' << toUtf8(g.bytes) << '"';
}

// GBK bytes of a UTF-8 literal.
inline std::string G(std::string_view utf8)
{
    auto gbk = toGbk(utf8);
    EXPECT_TRUE(gbk.has_value()) << "not representable in GBK: " << utf8;
    return gbk.value_or(std::string());
}

inline std::string U(std::string_view gbk) { return toUtf8(gbk); }

} // namespace corvanta::test

// EXPECT_GBK_EQ(gbkValue, "utf-8 literal")
#define EXPECT_GBK_EQ(actual, utf8Expected)                                                                 \
    EXPECT_EQ(::corvanta::test::Gbk{std::string(actual)},                                                   \
              ::corvanta::test::Gbk{::corvanta::test::G(utf8Expected)})
#define ASSERT_GBK_EQ(actual, utf8Expected)                                                                 \
    ASSERT_EQ(::corvanta::test::Gbk{std::string(actual)},                                                   \
              ::corvanta::test::Gbk{::corvanta::test::G(utf8Expected)})
