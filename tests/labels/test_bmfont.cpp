/*
 * Checks the bitmap font parser on strings held in memory, then the loader that reads a font file
 * together with its page images. The parser tests call parseBMFont directly, without the scene
 * fixture, and compare the filled structure or the error text. The loader tests run inside the
 * LabelsTest scene and look at the returned pointer, its pages and the log lines that a failure
 * leaves behind.
 */
#include <gtest/gtest.h>

#include "LabelsFixture.h"
#include "engine/Texture2D.h"

using namespace eng;

namespace {

// Begins with a UTF-8 byte order mark, ends its lines with CRLF, lists page 1 before page 0 and
// closes with an unknown tag, so a single parse covers all of these.
const char* kGood =
    "\xEF\xBB\xBFinfo face=\"Test Font\" size=16 padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=2 packed=0\r\n"
    "page id=1 file=\"second page.png\"\r\n"
    "page id=0 file=\"first.png\"\r\n"
    "chars count=2\r\n"
    "char id=65 x=1 y=2 width=10 height=14 xoffset=-1 yoffset=2 xadvance=12 page=0 chnl=15\r\n"
    "char id=20320 x=20 y=0 width=16 height=16 xoffset=0 yoffset=0 xadvance=17 page=1 chnl=15\r\n"
    "\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=20320 amount=-3\r\n"
    "futuretag whatever=1\r\n";

}  // namespace

TEST(BMFontParse, ReadsEveryFieldAndSkipsWhatItDoesNotKnow) {
    BMFontData font;
    std::string error;
    ASSERT_TRUE(parseBMFont(kGood, "good.fnt", font, error)) << error;
    EXPECT_EQ(font.face, "Test Font");
    EXPECT_EQ(font.size, 16);
    EXPECT_EQ(font.lineHeight, 20);
    EXPECT_EQ(font.base, 16);
    EXPECT_EQ(font.scaleW, 64);
    EXPECT_EQ(font.scaleH, 32);
    ASSERT_EQ(font.pages, 2);
    // Files are stored by page id and not by order of appearance: id 1 comes first in the text yet
    // lands in second place.
    EXPECT_EQ(font.pageFiles, (std::vector<std::string>{"first.png", "second page.png"}));
    ASSERT_EQ(font.chars.size(), 2u);
    const BMFontChar* a = font.findChar('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 1);
    EXPECT_EQ(a->y, 2);
    EXPECT_EQ(a->width, 10);
    EXPECT_EQ(a->height, 14);
    EXPECT_EQ(a->xoffset, -1);
    EXPECT_EQ(a->yoffset, 2);
    EXPECT_EQ(a->xadvance, 12);
    EXPECT_EQ(font.findChar(20320)->page, 1);
    EXPECT_EQ(font.findChar('B'), nullptr);
    // Kerning depends on the order of the pair: 65 then 20320 gives -3, while the reverse has no
    // entry and gives 0.
    EXPECT_EQ(font.kerningAmount('A', 20320), -3);
    EXPECT_EQ(font.kerningAmount(20320, 'A'), 0);
}

TEST(BMFontParse, MalformedInputNamesFileAndLine) {
    const std::string common = "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    // The expected error is a fragment searched for in the message, so a case may leave out the
    // file prefix or the offending value. The number after the file name is the line that parsing
    // had reached, counted from 1, and 0 for empty text.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "x.fnt:0: no common line"},
        {"info face=\"A\"\n", "x.fnt:1: no common line"},
        {"common lineHeight=abc\n", "x.fnt:1: lineHeight is not a number: 'abc'"},
        {"common lineHeight=12x\n", "x.fnt:1: lineHeight is not a number"},
        {"common lineHeight=0 pages=0\n", "x.fnt:1: common needs a positive lineHeight"},
        {"common lineHeight=99999999999999999999\n", "x.fnt:1: lineHeight is not a number"},
        {"common lineHeight=20 pages=100000\n", "x.fnt:1: pages out of range: 100000"},
        {"page id=0 file=\"p.png\"\n" + common, "x.fnt:1: page before common"},
        {common + "page id=1 file=\"p.png\"\n", "x.fnt:2: page id 1 but common says pages=1"},
        {common + "page id=0\n", "x.fnt:2: page 0 without file"},
        {common + page + page, "x.fnt:3: page 0 given twice"},
        {common, "x.fnt:1: page 0 has no file"},
        {common + "page id=0 file=\"p.png\n", "x.fnt:2: unterminated quote after file="},
        {common + page + "char id=65 x=0 y=0 width 10\n", "x.fnt:3: expected key=value, got 'width'"},
        {common + page + "char id=65 x=0\n", "x.fnt:3: char 65 without x/y"},
        {common + page + "char x=0 y=0\n", "x.fnt:3: char without id"},
        {common + page + "char id=65 x=0 y=0 width=-4\n", "x.fnt:3: width out of range: -4"},
        {common + page + "char id=1114112 x=0 y=0\n", "x.fnt:3: id out of range"},
        {common + page + "char id=65 x=0 y=0 page=1\n", "char 65 uses page 1 of 1"},
        {common + page + "kerning first=65 amount=2\n", "x.fnt:3: kerning without first/second"},
    };
    for (const Case& c : cases) {
        // A new font and error for each case keep an earlier message from satisfying a later
        // check.
        BMFontData font;
        std::string error;
        EXPECT_FALSE(parseBMFont(c.text, "x.fnt", font, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << "text: " << c.text << "\nerror: " << error;
    }
}

TEST_F(LabelsTest, FontFileLoadsItsPagesNextToItAndIsCached) {
    // The search root is now one folder above the font, so the page image has to be found relative
    // to the font file.
    FileUtils::getInstance().setSearchPaths({OSR_FIXTURES_DIR "/"});
    BMFont* font = BMFont::get("labels/test_font.fnt");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->getPage(0), nullptr);
    EXPECT_EQ(font->getPage(0)->getPixelsWide(), 64);
    EXPECT_EQ(font->getPage(1), nullptr);
    EXPECT_EQ(font->data().kerningAmount('A', 'B'), -2);
    // Getting the same pointer back shows that the second request came from the cache.
    EXPECT_EQ(BMFont::get("labels/test_font.fnt"), font);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(LabelsTest, BadFontFilesAnswerNothingWithOneLogLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"no_such_font.fnt", "no_such_font.fnt"},
        {"broken.fnt", "broken.fnt:4: y is not a number"},
        {"missing_page.fnt", "no_such_page.png"},
    };
    for (const auto& [file, expected] : cases) {
        // Without this, a line left by the previous file could be the one compared below.
        clearLog();
        EXPECT_EQ(BMFont::get(file), nullptr) << file;
        EXPECT_EQ(Label::createWithBMFont(file, "A"), nullptr) << file;
        ASSERT_FALSE(logLines().empty()) << file;
        EXPECT_NE(logLines().back().find(expected), std::string::npos) << logLines().back();
    }
}
