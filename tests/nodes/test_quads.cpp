// makeQuad against pixel truth: an image stored rotated (and drawn flipped)
// must show the same pixel in each drawn corner as the upright image would.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/Renderer.h"
#include "engine/Texture2D.h"

using namespace eng;

namespace {

// A 3 x 2 image whose six pixels are all different (red channel = id).
constexpr int W = 3, H = 2;
uint8_t imagePixel(int x, int y) { return uint8_t(10 + y * W + x); }

// The image placed at (1, 1) in a 6 x 5 texture, upright or turned clockwise.
RefPtr<Texture2D> makeTexture(bool rotated) {
    const int tw = 6, th = 5;
    std::vector<uint8_t> px(tw * th * 4, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Clockwise: the image's left column becomes the stored top row.
            const int sx = rotated ? (H - 1 - y) : x;
            const int sy = rotated ? x : y;
            px[((1 + sy) * tw + (1 + sx)) * 4] = imagePixel(x, y);
        }
    Texture2D* t = Texture2D::createWithPixels(tw, th, std::move(px), rotated ? "rotated" : "upright");
    return RefPtr<Texture2D>(t);
}

// The texel under a corner's uv, nudged towards the quad's middle.
uint8_t sample(const Texture2D& t, const Quad& q, int corner) {
    Vec2 mid;
    for (const QuadVertex& v : q.v) mid += v.uv * 0.25f;
    const Vec2 uv = q.v[corner].uv + (mid - q.v[corner].uv) * 0.1f;
    const int x = int(std::floor(uv.x * t.getPixelsWide())), y = int(std::floor(uv.y * t.getPixelsHigh()));
    return t.getPixels()[(y * t.getPixelsWide() + x) * 4];
}

}  // namespace

TEST(MakeQuad, CornersShowTheRightPixelsForEveryRotationAndFlip) {
    // Image corners in quad order (bottom-left, bottom-right, top-left, top-right); image y runs down.
    const std::array<uint8_t, 4> upright = {imagePixel(0, H - 1), imagePixel(W - 1, H - 1), imagePixel(0, 0),
                                            imagePixel(W - 1, 0)};
    struct Case {
        bool rotated, flipX, flipY;
        std::array<int, 4> shows;  // which upright corner each drawn corner shows
    };
    const Case cases[] = {
        {false, false, false, {0, 1, 2, 3}}, {false, true, false, {1, 0, 3, 2}},
        {false, false, true, {2, 3, 0, 1}},  {false, true, true, {3, 2, 1, 0}},
        {true, false, false, {0, 1, 2, 3}},  {true, true, false, {1, 0, 3, 2}},
        {true, false, true, {2, 3, 0, 1}},   {true, true, true, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotated " << c.rotated << " flipX " << c.flipX << " flipY " << c.flipY);
        RefPtr<Texture2D> tex = makeTexture(c.rotated);
        const Quad q = makeQuad(AffineTransform::IDENTITY, Rect(0, 0, W, H), tex.get(), Rect(1, 1, W, H), c.rotated,
                                c.flipX, c.flipY);
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(sample(*tex, q, corner), upright[c.shows[corner]]) << "corner " << corner;
    }
}

TEST(MakeQuad, CornersGoThroughTheTransformAndColourQuadsHaveNoUv) {
    AffineTransform t;  // scale 2, then move by (100, 50)
    t.a = 2;
    t.d = 2;
    t.tx = 100;
    t.ty = 50;
    const Quad q = makeQuad(t, Rect(1, 2, 10, 5), nullptr, Rect::ZERO, false, false, false);
    const Vec2 expected[4] = {{102, 54}, {122, 54}, {102, 64}, {122, 64}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q.v[i].pos, expected[i]) << i;
        EXPECT_EQ(q.v[i].uv, Vec2::ZERO) << i;
    }
}
