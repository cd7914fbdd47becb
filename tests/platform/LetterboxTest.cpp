#include <gtest/gtest.h>

#include "engine/Letterbox.h"

using eng::Letterbox;
using eng::Size;
using eng::Vec2;

TEST(Letterbox, FrameFitsCentredWithBarsOnTheLongSides) {
    struct Case {
        int outW, outH;
        Letterbox expected;
    };
    const Size frame(720, 1280);
    const Case cases[] = {
        {504, 896, {0, 0, 504, 896, 0.7f}},        // the window as it opens (zoom 0.7)
        {1008, 1792, {0, 0, 1008, 1792, 1.4f}},    // the same window on a 2x HiDPI screen
        {1000, 896, {248, 0, 504, 896, 0.7f}},     // widened: bars left and right
        {504, 1200, {0, 152, 504, 896, 0.7f}},     // stretched tall: bars above and below
        {720, 1280, {0, 0, 720, 1280, 1.f}},
    };
    for (const auto& c : cases) {
        const Letterbox box = Letterbox::fit(frame, c.outW, c.outH);
        EXPECT_EQ(box.x, c.expected.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(box.y, c.expected.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(box.width, c.expected.width) << c.outW << "x" << c.outH;
        EXPECT_EQ(box.height, c.expected.height) << c.outW << "x" << c.outH;
        EXPECT_NEAR(box.scale, c.expected.scale, 1e-5f);
    }
}

TEST(Letterbox, OutputPointsMapBackToFramePixels) {
    const Letterbox box = Letterbox::fit(Size(720, 1280), 1000, 896);
    const Vec2 topLeft = box.outputToFrame(Vec2(248, 0));
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 0, 1e-3);
    const Vec2 bottomRight = box.outputToFrame(Vec2(248 + 504, 896));
    EXPECT_NEAR(bottomRight.x, 720, 1e-2);
    EXPECT_NEAR(bottomRight.y, 1280, 1e-2);
    // A click in the left bar lies left of the frame, so nothing in the game is hit.
    EXPECT_LT(box.outputToFrame(Vec2(100, 400)).x, 0);
}

TEST(Letterbox, DegenerateSizesGiveAnEmptyBox) {
    EXPECT_EQ(Letterbox::fit(Size(720, 1280), 0, 896).width, 0);
    EXPECT_EQ(Letterbox::fit(Size(0, 0), 504, 896).width, 0);
}
