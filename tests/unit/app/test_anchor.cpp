#include "app/anchor.h"

#include <gtest/gtest.h>

using namespace corvanta::app;

namespace {
constexpr int W = 746, H = 480; // a client area
const AnchorRect kControl{100, 50, 200, 100};
} // namespace

TEST(Anchor, GeometryForEachFlagSetUnderGrowAndShrink)
{
    struct Case {
        AnchorFlags flags;
        int newW, newH;
        AnchorRect expected;
    } cases[] = {
        // All four edges: stretches both ways, keeps every distance.
        {{true, true, true, true}, W + 300, H + 200, {100, 50, 500, 300}},
        {{true, true, true, true}, W - 100, H - 40, {100, 50, 100, 60}},
        // Bottom-right button: follows the corner, keeps its size.
        {{false, false, true, true}, W + 300, H + 200, {400, 250, 200, 100}},
        // Left only: keeps left, follows the bottom (no top flag).
        {{true, false, false, false}, W + 300, H + 200, {100, 250, 200, 100}},
        // Top and right: moves right, stays at its top.
        {{false, true, true, false}, W + 300, H + 200, {400, 50, 200, 100}},
        // Left, right, bottom: widens and follows the bottom.
        {{true, false, true, true}, W + 10, H + 20, {100, 70, 210, 100}},
        // Top only: nothing moves.
        {{false, true, false, false}, W + 300, H + 200, kControl},
    };
    for (const auto& c : cases) {
        const AnchorRecord r = measureAnchor(kControl, W, H, c.flags);
        EXPECT_EQ(anchoredRect(r, c.newW, c.newH), c.expected)
            << c.flags.left << c.flags.top << c.flags.right << c.flags.bottom;
        // Back to the attach-time size: the attach-time rectangle.
        EXPECT_EQ(anchoredRect(r, W, H), kControl);
    }
}

TEST(Anchor, PresetsMapToFlagSetsAndOthersAttachNothing)
{
    EXPECT_EQ(anchorPresetFlags(1), (AnchorFlags{true, true, true, true}));
    EXPECT_EQ(anchorPresetFlags(2), (AnchorFlags{true, false, false, true}));
    EXPECT_EQ(anchorPresetFlags(3), (AnchorFlags{false, false, true, true}));
    EXPECT_EQ(anchorPresetFlags(4), (AnchorFlags{true, true, false, true}));
    EXPECT_EQ(anchorPresetFlags(5), (AnchorFlags{true, false, true, true}));
    EXPECT_EQ(anchorPresetFlags(6), (AnchorFlags{false, true, true, true}));
    EXPECT_EQ(anchorPresetFlags(7), (AnchorFlags{false, true, true, false}));
    for (int n : {0, 8, -1, 100})
        EXPECT_FALSE(anchorPresetFlags(n).has_value()) << n;
}

TEST(Anchor, RegistryKeepsOneRecordPerControlAndReleasesParents)
{
    AnchorRegistry reg;
    EXPECT_TRUE(reg.attach(1, 10, kControl, W, H, {true, true, true, true}));
    EXPECT_FALSE(reg.attach(1, 11, {5, 5, 10, 10}, W, H, {false, false, true, true}));
    // Attaching again overwrites the record with the new flags and measures.
    EXPECT_FALSE(reg.attach(1, 10, {0, 0, 50, 50}, W, H, {false, false, true, true}));
    ASSERT_EQ(reg.records().size(), 2u);
    EXPECT_EQ(reg.records()[0].control, 10u);
    EXPECT_EQ(reg.records()[0].flags, (AnchorFlags{false, false, true, true}));
    EXPECT_EQ(reg.records()[0].width, 50);

    EXPECT_TRUE(reg.attach(2, 20, kControl, W, H, {true, true, true, true}));
    const auto moves = reg.layout(1, W + 10, H + 10);
    ASSERT_EQ(moves.size(), 2u); // only parent 1's controls, attach order
    EXPECT_EQ(moves[0].first, 10u);
    EXPECT_EQ(moves[0].second, (AnchorRect{10, 10, 50, 50}));
    EXPECT_EQ(moves[1].first, 11u);

    reg.releaseParent(1);
    EXPECT_TRUE(reg.layout(1, W, H).empty());
    EXPECT_FALSE(reg.hasParent(1));
    EXPECT_EQ(reg.records().size(), 1u);
    reg.releaseControl(20);
    EXPECT_TRUE(reg.layout(2, W, H).empty());
}
