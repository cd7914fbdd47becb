/*
 * Checks text labels drawn from bitmap and TrueType fonts: size, line count, wrapping, glyph
 * placement, colour, fallback fonts and the sharing of open faces. The bitmap tests use a small
 * font with known metrics, so their expected sizes and corners are exact numbers. The TrueType
 * tests depend on installed fonts and take expected widths from SDL_ttf or compare texture names
 * and pixels. Size and line count can be read right after a setter, but the renderer's quads show
 * a change only after step has drawn a frame.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "LabelsFixture.h"
#include "engine/Texture2D.h"
#include "engine/TrueTypeFaces.h"

using namespace eng;

namespace {

// Test font metrics: A advances 12, B 11, '1' 9, space 6; kerning A,B = -2;
// line height 20.
Label* bmLabel(Scene* scene, const std::string& text, TextHAlignment h = TextHAlignment::LEFT, int maxWidth = 0) {
    Label* label = Label::createWithBMFont("test_font.fnt", text, h, maxWidth);
    if (label) {
        // With the anchor at the bottom left and no position set, the drawn quad corners equal
        // coordinates inside the label, which the placement tests rely on.
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        scene->addChild(label);
    }
    return label;
}

// Lower-left corners of the glyph quads drawn in the last frame.
std::vector<Vec2> glyphCorners(const HeadlessRenderer& r) {
    // The calls are in drawing order, which for the text AB, newline, 1 is the order of the
    // glyphs, so index 2 is the '1'.
    std::vector<Vec2> out;
    for (const auto& c : r.calls()) out.push_back(c.quad.v[0].pos);
    return out;
}

bool haveFont(const char* path) { return std::filesystem::exists(path); }

// Measures the text as one unwrapped run, giving an expected width that does not come from the
// label code. It opens and closes a font of its own. The file must exist, so callers check
// haveFont first, and SDL_ttf must already be initialised because nothing here does that.
int ttfWidth(const char* fontPath, int size, const char* utf8) {
    TTF_Font* f = TTF_OpenFont(fontPath, size);
    int w = 0, h = 0;
    TTF_SizeUTF8(f, utf8, &w, &h);
    TTF_CloseFont(f);
    return w;
}

// Whether any pixel of the texture has exactly this colour (alpha ignored).
bool hasColour(const Texture2D* t, Color3B c) {
    // Pixels are four bytes each, with alpha last. Only fully opaque ones are compared, so
    // half-transparent glyph edges never match. The bound i + 3 keeps the loop from reading past
    // an incomplete last pixel.
    const auto& px = t->getPixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i + 3] == 255 && px[i] == c.r && px[i + 1] == c.g && px[i + 2] == c.b) return true;
    return false;
}

}  // namespace

TEST_F(LabelsTest, BMFontContentSizeFollowsAdvancesKerningAndLines) {
    struct Case {
        const char* text;
        Size size;
        int lines;
    } cases[] = {
        {"AB", {21, 20}, 1},     // 12 - 2 + 11
        {"A B", {29, 20}, 1},    // no kerning across the space
        {"AZB", {21, 20}, 1},    // unknown Z skipped, A-B kerning still applies
        {"AB\n1", {21, 40}, 2},
        {"1\n\n1", {9, 60}, 3},
        {"", {0, 0}, 0},
    };
    // One label is reused for all cases, so each one also shows that the layout of the previous
    // text is gone. Spaces count with their advance: "A B" is 12 + 6 + 11 = 29. An empty middle
    // line counts too: three lines of 20 make 60.
    Label* label = bmLabel(scene, "");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLineHeight(), 20.f);
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_LEFT);
    for (const Case& c : cases) {
        label->setString(c.text);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
        EXPECT_EQ(label->getStringNumLines(), c.lines) << c.text;
    }
    // Created without bmLabel, which moves the anchor, so that the default anchor is visible.
    EXPECT_EQ(Label::createWithBMFont("test_font.fnt", "1")->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
}

TEST_F(LabelsTest, BMFontGlyphsArePlacedByOffsetsAndAlignment) {
    Label* label = bmLabel(scene, "AB\n1");
    ASSERT_NE(label, nullptr);
    step();
    // A: x 0 + xoffset 1, bottom = 40 - yoffset 2 - height 14; B after 12 - 2;
    // '1' on the second line: top 20, yoffset 3.
    EXPECT_EQ(glyphCorners(renderer()), (std::vector<Vec2>{{1, 24}, {10, 24}, {0, 3}}));
    EXPECT_EQ(renderer().call(0).texture, FileUtils::getInstance().fullPathForFilename("test_font.png"));
    // Vertex 3 is the upper right corner, opposite vertex 0: x 1 + width 10 = 11, y 24 + height 14
    // = 38.
    EXPECT_EQ(renderer().call(0).quad.v[3].pos, Vec2(11, 38));

    label->setAlignment(TextHAlignment::CENTER);
    step();
    EXPECT_EQ(glyphCorners(renderer())[2], Vec2(6, 3));  // (21 - 9) / 2
    label->setAlignment(TextHAlignment::RIGHT);
    step();
    // The first line is 21 wide and '1' advances 9, so the short line starts at 21 - 9 = 12.
    EXPECT_EQ(glyphCorners(renderer())[2], Vec2(12, 3));
    EXPECT_EQ(label->getContentSize(), Size(21, 40));

    // A fixed box: the text block sits at its top, centred across.
    label->setDimensions(41, 100);
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::TOP);
    step();
    EXPECT_EQ(label->getContentSize(), Size(41, 100));
    // Across: (41 - 21) / 2 = 10, plus xoffset 1, gives 11. Upwards: the 40 high block is lifted
    // by 100 - 40 = 60, so the former 24 becomes 84.
    EXPECT_EQ(glyphCorners(renderer())[0], Vec2(11, 84));
    label->setVerticalAlignment(TextVAlignment::BOTTOM);
    step();
    // At the bottom of the box the lift of 60 is gone and y is 24 again; x stays centred.
    EXPECT_EQ(glyphCorners(renderer())[0], Vec2(11, 24));
}

TEST_F(LabelsTest, BMFontWrapsAtWordsThenCharacters) {
    Label* label = bmLabel(scene, "AB AB", TextHAlignment::LEFT, 25);
    ASSERT_NE(label, nullptr);
    // On one line the text would take 21 + 6 + 21 = 48, more than 25, so it breaks at the space.
    // The space at the break adds nothing to the width, which stays 21.
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(label->getContentSize(), Size(21, 40));
    // A word wider than the line breaks between characters.
    label->setString("ABABAB");
    // "AB" takes 21 and a third glyph would make 21 + 12 = 33, over the limit of 25, so each line
    // holds two characters.
    EXPECT_EQ(label->getStringNumLines(), 3);
    // setWidth fixes the box and wraps at it too.
    label->setMaxLineWidth(0);
    // A limit of 0 turns wrapping off, so the 48 wide text stays on one line.
    label->setString("AB AB");
    EXPECT_EQ(label->getStringNumLines(), 1);
    label->setWidth(30);
    EXPECT_EQ(label->getStringNumLines(), 2);
    // The width is that of the box, 30, and not the 21 of the text, while the height still follows
    // the two lines.
    EXPECT_EQ(label->getContentSize(), Size(30, 40));
}

TEST_F(LabelsTest, NodeColourAndOpacityMultiplyTheText) {
    Label* label = bmLabel(scene, "A");
    ASSERT_NE(label, nullptr);
    label->setColor(Color3B(255, 0, 128));
    label->setOpacity(128);
    label->setTextColor(Color4B(255, 255, 255, 255));
    step();
    ASSERT_EQ(renderer().quadCount(), 1u);
    // Channels are multiplied on a scale of 255: white text leaves the node colour as it is, and
    // alpha becomes 255 x 128 / 255 = 128.
    EXPECT_EQ(renderer().call(0).color, Color4B(255, 0, 128, 128));
    label->setTextColor(Color4B(0, 255, 255, 255));
    step();
    // Red is 255 x 0, green is 0 x 255, and only blue is non-zero in both colours: 128 x 255 / 255
    // = 128.
    EXPECT_EQ(renderer().call(0).color, Color4B(0, 0, 128, 128));
}

TEST_F(LabelsTest, SwitchingBMFontKeepsLabelWhenNewFontIsMissing) {
    Label* label = bmLabel(scene, "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->setBMFontFilePath("no_such_font.fnt"));
    EXPECT_EQ(label->getBMFontFilePath(), "test_font.fnt");
    EXPECT_EQ(label->getContentSize(), Size(21, 20));
    EXPECT_TRUE(label->setBMFontFilePath("test_font.fnt"));
}

TEST_F(LabelsTest, TrueTypeSizeComesFromGlyphMetrics) {
    if (!haveFont(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    Label* label = Label::createWithTTF("Hello", kDejaVu, 24);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTexture(), nullptr);
    // The expected width is measured separately, since glyph metrics depend on the installed font
    // and cannot be fixed numbers here.
    const float width = float(ttfWidth(kDejaVu, 24, "Hello"));
    const float lh = label->getLineHeight();
    EXPECT_GT(lh, 20.f);
    EXPECT_EQ(label->getContentSize(), Size(width, lh));
    EXPECT_EQ(label->getTexture()->getContentSize(), label->getContentSize());

    label->setString("Hello\nHello");
    EXPECT_EQ(label->getContentSize(), Size(width, 2 * lh));

    label->enableOutline(Color4B(26, 130, 65, 255), 2);
    // An outline of 2 adds 2 on each side of the whole block, so 4 to the width and 4 to the
    // height, however many lines there are.
    EXPECT_EQ(label->getContentSize(), Size(width + 4, 2 * lh + 4));
    EXPECT_TRUE(hasColour(label->getTexture(), Color3B(26, 130, 65)));
    EXPECT_TRUE(hasColour(label->getTexture(), Color3B::WHITE));

    label->setDimensions(300, 200);
    // Fixed dimensions replace the size taken from the text and its outline.
    EXPECT_EQ(label->getContentSize(), Size(300, 200));
}

TEST_F(LabelsTest, TrueTypeRendersAgainOnlyWhenTextOrStyleChange) {
    if (!haveFont(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    Label* label = Label::createWithTTF("Score", kDejaVu, 20);
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    // Each rendering gets a texture of its own name.
    const std::string first = label->getTexture()->getPath();
    // None of these three calls may render the text again: the string is the same, and node colour
    // and opacity are applied to the quad, as the recorded colour (255, 0, 0, 100) shows.
    label->setString("Score");
    label->setColor(Color3B::RED);
    label->setOpacity(100);
    EXPECT_EQ(label->getTexture()->getPath(), first);
    step();
    ASSERT_EQ(renderer().quadCount(), 1u);
    EXPECT_EQ(renderer().call(0).texture, first);
    EXPECT_EQ(renderer().call(0).color, Color4B(255, 0, 0, 100));

    label->setTextColor(Color4B(0, 0, 255, 255));
    // The text colour is part of the rendered pixels, unlike the node colour, so changing it needs
    // a new texture.
    EXPECT_NE(label->getTexture()->getPath(), first);
    EXPECT_TRUE(hasColour(label->getTexture(), Color3B::BLUE));

    label->setString("");
    // Empty text has no texture, so callers must expect null here, and the next frame draws no
    // quad for it.
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    step();
    EXPECT_EQ(renderer().quadCount(), 0u);
}

TEST_F(LabelsTest, ChineseFallsBackToAnotherFont) {
    if (!haveFont(kDejaVu) || !haveFont(kMicroHei)) GTEST_SKIP() << "DejaVu Sans or WenQuanYi is not installed";
    // The list belongs to the class and not to one label; it is set before the labels are created
    // so that their layout can use it.
    Label::setFallbackFonts({kMicroHei});
    const char* text = "Hi \xE4\xBD\xA0\xE5\xA5\xBD";  // "Hi 你好"
    Label* latin = Label::createWithTTF("Hi ", kDejaVu, 24);
    Label* mixed = Label::createWithTTF(text, kDejaVu, 24);
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(mixed, nullptr);
    ASSERT_NE(mixed->getTexture(), nullptr);
    // Latin through DejaVu, the Chinese pair through the fallback.
    const float expected = float(ttfWidth(kDejaVu, 24, "Hi ") + ttfWidth(kMicroHei, 24, "\xE4\xBD\xA0\xE5\xA5\xBD"));
    EXPECT_EQ(mixed->getContentSize().width, expected);
    EXPECT_GT(mixed->getContentSize().width, latin->getContentSize().width);
    // Ink where the Chinese characters are.
    const Texture2D* t = mixed->getTexture();
    int inked = 0;
    // The scan starts at the width of "Hi ", so only the part after the Latin text is counted.
    // Byte 3 of a pixel is its alpha, and values above 128 count as ink; requiring more than 50
    // such pixels rules out an empty gap.
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = int(latin->getContentSize().width); x < t->getPixelsWide(); ++x)
            inked += t->getPixels()[(size_t(y) * size_t(t->getPixelsWide()) + size_t(x)) * 4 + 3] > 128;
    EXPECT_GT(inked, 50);
}

TEST_F(LabelsTest, TrueTypeWrapsToTheBoxWidth) {
    if (!haveFont(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    // The height of 0 leaves the box open downwards, so the label grows with its lines, as the
    // last check confirms.
    Label* label = Label::createWithTTF("one two three four five", kDejaVu, 20, Size(100, 0),
                                        TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getStringNumLines(), 1);
    EXPECT_EQ(label->getContentSize().width, 100.f);
    // The texture may be narrower than the box, but wrapped text must never make it wider.
    EXPECT_LE(label->getTexture()->getPixelsWide(), 100);
    EXPECT_EQ(label->getContentSize().height, label->getLineHeight() * float(label->getStringNumLines()));
}

TEST_F(LabelsTest, MissingTrueTypeFontAnswersNothingWithOneLine) {
    EXPECT_EQ(Label::createWithTTF("x", "no_such_font.ttf", 20), nullptr);
    // Checked before another label is made, so the single line can only come from the missing
    // font.
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("no_such_font.ttf"), std::string::npos);
    if (!haveFont(kDejaVu)) return;
    // The name is not a file path, yet a label with some width must come out. That takes a usable
    // font, hence the check just above.
    Label* sys = Label::createWithSystemFont("abc", "Arial", 20);
    ASSERT_NE(sys, nullptr);
    EXPECT_GT(sys->getContentSize().width, 0.f);
}

// Labels share one open face per file and size, and a font shipped as a copy
// of a fallback is one file with it: the copy never adds a glyph.
TEST_F(LabelsTest, OneFacePerFileAndSizeWhateverTheFileIsCalled) {
    if (!haveFont(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    const std::string copy = tempDir() + "/shipped.ttf";
    std::filesystem::copy_file(kDejaVu, copy);
    Label::setFallbackFonts({kDejaVu});
    Label* first = Label::createWithTTF("Hello", copy, 20);
    Label* again = Label::createWithTTF("other words", copy, 20);
    Label* byOtherName = Label::createWithTTF("Hello", kDejaVu, 20);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(byOtherName, nullptr);
    // Equal sizes show that the text is laid out the same under either file name.
    EXPECT_EQ(first->getContentSize(), byOtherName->getContentSize());
    // Three labels and two paths lead to one open face, because a copy counts as the same file.
    // The face keeps the path it was first opened with, here that of the copy.
    ASSERT_EQ(ttf::openFaces().size(), 1u);
    EXPECT_EQ(ttf::openFaces()[0].file, copy);
    EXPECT_EQ(ttf::openFaces()[0].pixelSize, 20);
    // Another size is another face of the same file; a reset closes them all.
    ASSERT_NE(Label::createWithTTF("Hello", copy, 30), nullptr);
    EXPECT_EQ(ttf::openFaces().size(), 2u);
    Label::purgeCachedFonts();
    EXPECT_TRUE(ttf::openFaces().empty());
}
