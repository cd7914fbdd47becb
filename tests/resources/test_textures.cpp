/*
 * Tests how TextureCache and SpriteFrameCache load, share and release pictures, and how
 * SdlRenderer takes their pixels. The fixture sets search paths so that bare names resolve into
 * the fixture folders; generated pictures go into a temporary folder. Loads put textures in the
 * one cache and sheets add frames that hold on to those textures, so many tests clear the cache
 * before loading the same path again, as a cached texture would otherwise be the answer. Later
 * tests draw a picture into a surface renderer and compare the bytes with those of a plain load.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/SdlRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "EngineTest.h"
#include "ImageBytes.h"

using namespace eng;

namespace {

// Fixture whose bare names are looked up in the images folder and then in the sheets folder of the
// fixture resources, so "gradient4x2.png" and "sheet.plist" both resolve without a path.
class TextureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::getInstance().setSearchPaths({std::string(OSR_FIXTURES_DIR) + "/resources"});
        FileUtils::getInstance().setSearchResolutionsOrder({"images", "sheets"});
    }
    // Asks for the instance on every call, so a test that resets the cache does not go on using a
    // reference taken before the reset.
    TextureCache& textures() { return TextureCache::getInstance(); }
    // Hides the frames(n) of EngineTest that runs engine frames; tests of this fixture that need
    // those write EngineTest::frames(1).
    SpriteFrameCache& frames() { return SpriteFrameCache::getInstance(); }
};

TEST_F(TextureTest, DecodesToStraightRgbaTopRowFirst) {
    Texture2D* texture = textures().addImage("gradient4x2.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getPath(), std::string(OSR_FIXTURES_DIR) + "/resources/images/gradient4x2.png");
    // The generator wrote (x*40, y*40, 200, 255-x-y) at (x, y), y down.
    const auto& px = texture->getPixels();
    ASSERT_EQ(px.size(), 4u * 2u * 4u);
    // Byte offset of the pixel at x = 3, y = 1 in a picture 4 wide with 4 bytes per pixel: (1 * 4
    // + 3) * 4 = 28. The generator's rule gives 3 * 40 = 120, 1 * 40 = 40, 200 and 255 - 3 - 1 =
    // 251 there.
    const size_t at31 = (1 * 4 + 3) * 4;
    EXPECT_EQ(px[at31 + 0], 120);
    EXPECT_EQ(px[at31 + 1], 40);
    EXPECT_EQ(px[at31 + 2], 200);
    EXPECT_EQ(px[at31 + 3], 251);
}

TEST_F(TextureTest, DroppedPixelsKeepTheSizeAndTheFrames) {
    frames().addSpriteFramesWithFile("sheet.plist");
    Texture2D* texture = textures().addImage("gradient4x2.png");
    ASSERT_NE(texture, nullptr);
    // Only the pixel bytes go. The size is kept in the texture, which is what later lookups and
    // frame rectangles depend on.
    textures().dropPixels();
    EXPECT_TRUE(texture->getPixels().empty());
    EXPECT_EQ(texture->getContentSize(), Size(4, 2));
    // The cache still answers the same texture, and frames still resolve.
    EXPECT_EQ(textures().addImage("gradient4x2.png"), texture);
    EXPECT_NE(frames().getSpriteFrameByName("plain.png"), nullptr);
}

TEST_F(TextureTest, CacheKeysByFullPathAndRemoves) {
    // Textures are counted against this starting value, so the checks hold even if others are
    // already alive when the test starts.
    const long before = Texture2D::liveTextures();
    Texture2D* byName = textures().addImage("gradient4x2.png");
    Texture2D* byPath = textures().addImage(byName->getPath());
    EXPECT_EQ(byName, byPath);
    EXPECT_EQ(textures().getTextureForKey("gradient4x2.png"), byName);
    EXPECT_EQ(textures().getTextureCount(), 1u);

    Texture2D* sheet = textures().addImage("sheet.png");
    ASSERT_NE(sheet, nullptr);
    // Drains the references left in the autorelease pool. Without this a texture removed from the
    // cache could stay alive until the pool is next cleared, and the counts below would be off.
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Texture2D::liveTextures(), before + 2);

    textures().removeTextureForKey("gradient4x2.png");
    // The removal used the bare name although the entry is keyed by full path, so the name is
    // resolved on removal too. byName and byPath point to a destroyed texture from here on.
    EXPECT_EQ(textures().getTextureForKey("gradient4x2.png"), nullptr);
    EXPECT_EQ(Texture2D::liveTextures(), before + 1);

    // Still in use elsewhere: removeUnusedTextures keeps it until it is let go.
    sheet->retain();
    textures().removeUnusedTextures();
    EXPECT_EQ(textures().getTextureForKey("sheet.png"), sheet);
    sheet->release();
    textures().removeUnusedTextures();
    EXPECT_EQ(textures().getTextureForKey("sheet.png"), nullptr);
    EXPECT_EQ(Texture2D::liveTextures(), before);

    textures().addImage("sheet.png");
    // Removal by pointer must find the entry without being given its key.
    textures().removeTexture(textures().getTextureForKey("sheet.png"));
    EXPECT_EQ(textures().getTextureCount(), 0u);
}

TEST_F(TextureTest, MissingOrBrokenImageLogsOneLineAndAnswersNothing) {
    clearLog();
    EXPECT_EQ(textures().addImage("nothing.png"), nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("nothing.png"), std::string::npos);
    EXPECT_EQ(textures().addImage("broken.png"), nullptr);
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_NE(logLines()[1].find("broken.png"), std::string::npos);
    // A lookup by key neither loads nor logs: the line count stays at 2 after this miss.
    EXPECT_EQ(textures().getTextureForKey("nothing.png"), nullptr);
    EXPECT_EQ(logLines().size(), 2u);
}

// A broken file is refused before it is decoded: no half picture, no library
// chatter on the terminal, one log line with the reason; so too in a load
// that keeps only sizes.
TEST_F(TextureTest, BrokenPngsAreRefusedQuietlyWithTheirReason) {
    const std::string dir = tempDir();
    FileUtils::getInstance().addSearchPath(dir, true);
    // Both modes run the same cases, since a load that keeps only sizes must still check the whole
    // file and not just its header.
    for (const bool sizesOnly : {false, true}) {
        SCOPED_TRACE(sizesOnly ? "sizes only" : "decoded");
        textures().setSizesOnly(sizesOnly);
        for (const bool interlaced : {false, true}) {
            // A sound picture in both row orders shows that the check does not refuse good files.
            // Neither 13 nor 7 is a multiple of 8, so the interlace passes, which work on 8 x 8
            // blocks, come out uneven.
            testimages::write(dir + "/whole.png", testimages::png(13, 7, interlaced));
            Texture2D* whole = textures().addImage("whole.png");
            ASSERT_NE(whole, nullptr) << interlaced;
            EXPECT_EQ(whole->getPixelsWide(), 13);
            // The same path is written again in the next round, and a texture left in the cache
            // would hide the new file.
            textures().removeTextureForKey("whole.png");
        }
        const std::vector<testimages::Broken> cases = testimages::brokenVariants(testimages::png(16, 16));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            textures().removeAllTextures();
            testimages::write(dir + "/bad.png", c.bytes);
            clearLog();
            // Catches what the image library itself might print to stderr; the engine's log line
            // is checked separately.
            testing::internal::CaptureStderr();
            std::string reason;
            EXPECT_EQ(textures().addImage("bad.png", &reason), nullptr);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            ASSERT_EQ(logLines().size(), 1u);
            EXPECT_NE(logLines()[0].find("bad.png"), std::string::npos);
            // rfind with position 0 matches only at the start of the string, so this asks that the
            // reason begins with the full path of the file.
            EXPECT_EQ(reason.rfind(dir + "/bad.png: ", 0), 0u) << reason;
        }
        // The file claims a huge picture in its header. It must be turned down on the claimed
        // size, and the reason must quote that size.
        testimages::write(dir + "/bad.png", testimages::withHeaderSize(testimages::png(16, 16), 100000, 100000));
        std::string reason;
        textures().addImage("bad.png", &reason);
        EXPECT_NE(reason.find("100000 x 100000"), std::string::npos) << reason;
    }
}

// Many at once on several threads, as one addImage each: a name and its
// path are one texture, missing and broken files log their line in order.
TEST_F(TextureTest, AddImagesLoadsOnThreadsAsAddImageWould) {
    const std::string dir = tempDir();
    FileUtils::getInstance().addSearchPath(dir, true);
    testimages::write(dir + "/a.png", testimages::png(3, 5));
    testimages::write(dir + "/b.png", testimages::png(7, 2));
    // The first broken variant is the cut-off file, as the "PNG cut off" reason in a later test
    // shows.
    testimages::write(dir + "/bad.png", testimages::brokenVariants(testimages::png(8, 8))[0].bytes);
    for (const bool sizesOnly : {false, true}) {
        SCOPED_TRACE(sizesOnly ? "sizes only" : "decoded");
        textures().removeAllTextures();
        textures().setSizesOnly(sizesOnly);
        clearLog();
        // The result counts names that got a texture, not textures: "a.png", its full path and
        // "b.png" make 3, while the first two share one texture, so the cache holds 2.
        EXPECT_EQ(textures().addImages({"a.png", "bad.png", dir + "/a.png", "gone.png", "b.png"}, 3), 3u);
        EXPECT_EQ(textures().getTextureCount(), 2u);
        ASSERT_NE(textures().getTextureForKey("b.png"), nullptr);
        EXPECT_EQ(textures().getTextureForKey("b.png")->getContentSize(), Size(7, 2));
        // Pixels are absent exactly when only sizes are kept, so the one comparison covers both
        // modes.
        EXPECT_EQ(textures().getTextureForKey("a.png")->getPixels().empty(), sizesOnly);
        ASSERT_EQ(logLines().size(), 2u);
        // The log follows the order of the names given, whichever thread finishes first.
        EXPECT_NE(logLines()[0].find("bad.png"), std::string::npos);
        EXPECT_NE(logLines()[1].find("gone.png"), std::string::npos);
    }
}

// Every shipped picture: the size its checked header gives is the size its
// decode gives, and the size-only texture holds no pixels.
TEST_F(TextureTest, SizesFromHeadersAgreeWithDecodedSizesForEveryShippedPicture) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(OSR_RESOURCES_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".png" && ext != ".jpg") continue;
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        // The size-only load comes first and its texture is removed before the decoding load;
        // otherwise addImage would answer the cached one and the two sizes would be compared with
        // themselves.
        textures().setSizesOnly(true);
        Texture2D* sized = textures().addImage(path);
        ASSERT_NE(sized, nullptr);
        EXPECT_TRUE(sized->getPixels().empty());
        // Copied by value because the texture is destroyed before the comparison.
        const Size size = sized->getContentSize();
        textures().removeAllTextures();
        textures().setSizesOnly(false);
        Texture2D* decoded = textures().addImage(path);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->getContentSize(), size);
        EXPECT_FALSE(decoded->getPixels().empty());
        textures().removeAllTextures();
        ++pictures;
    }
    // Guards against a wrong or empty resource folder, in which case the loop would pass without
    // checking a picture.
    EXPECT_GT(pictures, 600);
    // Turned on so that the reset has something to undo.
    textures().setSizesOnly(true);
    TextureCache::reset();
    EXPECT_FALSE(textures().sizesOnly()) << "a reset decodes again";
}

// The sheet remembers why it did not load, naming the file at fault.
TEST_F(TextureTest, ASheetThatFailsToLoadSaysWhichFile) {
    const std::string dir = tempDir();
    FileUtils::getInstance().addSearchPath(dir, true);
    const testimages::Bytes plist = testimages::read(std::string(OSR_FIXTURES_DIR) + "/resources/sheets/sheet.plist");
    ASSERT_FALSE(plist.empty());
    // Half of the plist is enough to break its syntax. The fault has to start with the full path
    // of the plist, followed by a colon.
    testimages::write(dir + "/cut.plist", testimages::Bytes(plist.begin(), plist.begin() + long(plist.size() / 2)));
    EXPECT_FALSE(frames().addSpriteFramesWithFile("cut.plist"));
    EXPECT_EQ(frames().sheetFault("cut.plist").rfind(dir + "/cut.plist:", 0), 0u) << frames().sheetFault("cut.plist");

    testimages::write(dir + "/art.plist", plist);
    // Here the plist is sound and its picture is broken. The fault is asked for under the sheet's
    // name but must name the picture, as that is the file to repair.
    testimages::write(dir + "/art.png", testimages::brokenVariants(testimages::png(64, 64))[0].bytes);
    EXPECT_FALSE(frames().addSpriteFramesWithFile("art.plist", "art.png"));
    EXPECT_EQ(frames().sheetFault("art.plist").rfind(dir + "/art.png: PNG cut off", 0), 0u)
        << frames().sheetFault("art.plist");

    EXPECT_FALSE(frames().addSpriteFramesWithFile("nothing.plist"));
    // No path was found for this name, so the fault carries the name as it was given.
    EXPECT_EQ(frames().sheetFault("nothing.plist"), "nothing.plist: file not found");
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    // An empty string means that the sheet loaded.
    EXPECT_EQ(frames().sheetFault("sheet.plist"), "");
}

TEST_F(TextureTest, SheetFramesIncludingRotated) {
    clearLog();
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    Texture2D* texture = textures().getTextureForKey("sheet.png");
    ASSERT_NE(texture, nullptr);

    SpriteFrame* plain = frames().getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture(), texture);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 4, 4));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_EQ(plain->getOriginalSize(), Size(4, 4));

    // Rotated: drawn 6 x 2, stored as 2 x 6 at the right edge of the 16 x 8 texture.
    SpriteFrame* turned = frames().getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The rectangle keeps the drawn size, 6 x 2, at the stored corner (14, 0). In the texture the
    // region covers 2 x 6, so it ends at x = 16 and y = 6 and fits. Checked without swapping the
    // sides it would end at x = 20, past the width of 16.
    EXPECT_EQ(turned->getRect(), Rect(14, 0, 6, 2));
    EXPECT_EQ(turned->getOffset(), Vec2(1, -1));
    EXPECT_EQ(turned->getOriginalSize(), Size(8, 4));

    // No source size: the frame's own size; spaces in the rectangle text are fine.
    SpriteFrame* bare = frames().getSpriteFrameByName("nosource.png");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getRect(), Rect(10, 2, 3, 5));
    EXPECT_EQ(bare->getOriginalSize(), Size(3, 5));
    EXPECT_EQ(bare->getOffset(), Vec2::ZERO);

    // Regions outside the texture are skipped with a line each (rotation counted).
    EXPECT_EQ(frames().findSpriteFrame("outside.png"), nullptr);
    EXPECT_EQ(frames().findSpriteFrame("turned_outside.png"), nullptr);
    EXPECT_EQ(logLines().size(), 2u) << ::testing::PrintToString(logLines());
    EXPECT_EQ(frames().getSpriteFrameCount(), 3u);

    // Loading again changes nothing.
    EXPECT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    // The same pointer comes back, so frames already handed out stay valid when a sheet is loaded
    // twice.
    EXPECT_EQ(frames().getSpriteFrameByName("plain.png"), plain);
}

TEST_F(TextureTest, SheetWithAGivenTextureAndOtherData) {
    // The second argument names the texture to cut the frames from. This sheet needs it, as
    // loading it alone fails in the lookup test.
    ASSERT_TRUE(frames().addSpriteFramesWithFile("economy.plist", "sheet.png"));
    SpriteFrame* coin = frames().getSpriteFrameByName("coin.png");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getTexture(), textures().getTextureForKey("sheet.png"));
    EXPECT_EQ(coin->getRect(), Rect(8, 4, 8, 4));
}

TEST_F(TextureTest, FrameLookupAndRemoval) {
    clearLog();
    // Unlike findSpriteFrame, this lookup logs a line naming the frame when it is not there.
    EXPECT_EQ(frames().getSpriteFrameByName("Candy11.png"), nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("Candy11.png"), std::string::npos);
    EXPECT_FALSE(frames().addSpriteFramesWithFile("absent.plist"));
    EXPECT_EQ(logLines().size(), 2u);
    // A sheet whose texture is missing fails without adding frames.
    EXPECT_FALSE(frames().addSpriteFramesWithFile("economy.plist"));
    EXPECT_EQ(frames().getSpriteFrameCount(), 0u);

    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("economy.plist", "sheet.png"));
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("sheet.plist"));
    // Removal goes by sheet, not by texture: both sheets use sheet.png, yet the frames of
    // economy.plist have to stay.
    frames().removeSpriteFramesFromFile("sheet.plist");
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("sheet.plist"));
    EXPECT_EQ(frames().findSpriteFrame("plain.png"), nullptr);
    EXPECT_NE(frames().findSpriteFrame("coin.png"), nullptr);

    // A frame made straight from a texture covers all of it, here 4 x 2, and can be added under a
    // name that belongs to no file.
    SpriteFrame* whole = SpriteFrame::createWithTexture(textures().addImage("gradient4x2.png"));
    frames().addSpriteFrame(whole, "whole");
    EXPECT_EQ(frames().findSpriteFrame("whole"), whole);
    EXPECT_EQ(whole->getRect(), Rect(0, 0, 4, 2));
    frames().removeSpriteFrameByName("whole");
    EXPECT_EQ(frames().findSpriteFrame("whole"), nullptr);
}

TEST_F(TextureTest, FramesKeepTheirTextureAlive) {
    const long before = Texture2D::liveTextures();
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    // Takes away the cache's reference and then the pool's. The one texture still alive is held by
    // the sheet's frames alone, so it goes once the frame cache is reset.
    textures().removeAllTextures();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Texture2D::liveTextures(), before + 1);
    ASSERT_NE(frames().findSpriteFrame("plain.png"), nullptr);
    EXPECT_EQ(frames().findSpriteFrame("plain.png")->getTexture()->getPixelsWide(), 16);
    SpriteFrameCache::reset();
    EXPECT_EQ(Texture2D::liveTextures(), before);
}

}  // namespace

namespace {

// Writes a w x h picture through SDL_image: opaque RGB, or RGBA whose alpha is `alpha`.
std::string writePicture(const std::string& path, bool withAlpha, uint8_t alpha, bool jpeg = false) {
    // Both formats use 32 bits per pixel, the second with an unused byte, so the same loop can
    // write either as uint32_t. Rows are found through the pitch, which is in bytes and may be
    // larger than the width.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, withAlpha ? SDL_PIXELFORMAT_RGBA32
                                                                        : SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, uint8_t(x * 32), uint8_t(y * 64), 200, alpha);
    // Converted to 24-bit so that the saved file has no alpha channel at all. With alpha the same
    // surface is saved directly, which is why the release below compares the two pointers and
    // avoids freeing one surface twice.
    SDL_Surface* saved = withAlpha ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    if (jpeg) IMG_SaveJPG(saved, path.c_str(), 100);
    else IMG_SavePNG(saved, path.c_str());
    if (saved != s) SDL_FreeSurface(saved);
    SDL_FreeSurface(s);
    return path;
}

// Draws the whole picture over a w x h window in one frame.
void drawOverTheWindow(SdlRenderer& renderer, Texture2D* texture, int w, int h) {
    const float fw = float(w), fh = float(h);
    // The corners go left to right along y = 0 and then along y = h, not around the edge. Texture
    // coordinate v is 1 at y = 0 and 0 at y = h, so the picture's first row lies at y = h.
    Quad quad;
    quad.v[0] = {{0, 0}, {0, 1}};
    quad.v[1] = {{fw, 0}, {1, 1}};
    quad.v[2] = {{0, fh}, {0, 0}};
    quad.v[3] = {{fw, fh}, {1, 0}};
    renderer.beginFrame(Rect(0, 0, fw, fh));
    renderer.drawQuad(texture, quad, Color4B::WHITE, BlendMode::Alpha);
    renderer.endFrame();
}

}  // namespace

TEST_F(TextureTest, OpaquePicturesAskedForIn16BitAreMadeSoOthersKeep32) {
    // One picture with the format asked for and the format it should end up in. A request for
    // RGB565 is followed for opaque pictures; AUTO gives RGBA8888.
    struct Case {
        const char* file;
        bool withAlpha;
        uint8_t alpha;
        PixelFormat asked;
        PixelFormat made;
    } cases[] = {
        {"opaque.png", false, 255, PixelFormat::RGB565, PixelFormat::RGB565},
        {"opaque.jpg", false, 255, PixelFormat::RGB565, PixelFormat::RGB565},
        {"opaque-auto.png", false, 255, PixelFormat::AUTO, PixelFormat::RGBA8888},
        // Transparency would be lost in 5-6-5.
        {"see-through.png", true, 100, PixelFormat::RGB565, PixelFormat::RGBA8888},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = tempDir() + "/" + c.file;
        writePicture(path, c.withAlpha, c.alpha, std::string(c.file).find(".jpg") != std::string::npos);
        Texture2D* texture = nullptr;
        {
            // The default format applies while this guard lives. The check after the block shows
            // that it goes back to AUTO.
            const DefaultPixelFormat format(c.asked);
            texture = textures().addImage(path);
        }
        EXPECT_EQ(Texture2D::getDefaultPixelFormat(), PixelFormat::AUTO);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelFormat(), c.made);
        // For 8 x 4 pixels this is 64 bytes at two bytes per pixel and 128 at four.
        EXPECT_EQ(texture->getPixels().size(), size_t(8 * 4 * bytesPerPixel(c.made)));
        // JPEG compression changes colours slightly, so exact texel values are checked only for
        // the PNG made in RGB565.
        if (c.made != PixelFormat::RGB565 || std::string(c.file).find(".png") == std::string::npos) continue;
        // Texel (5, 2) was (160, 128, 200): red and blue keep five bits, green six.
        uint16_t texel;
        // Copies the two bytes at offset (2 * 8 + 5) * 2 = 42, which avoids reading a uint16_t
        // through a byte pointer. The expected parts are 160 >> 3 = 20, 128 >> 2 = 32 and 200 >> 3
        // = 25.
        std::memcpy(&texel, texture->getPixels().data() + (2 * 8 + 5) * 2, 2);
        EXPECT_EQ(texel >> 11, 160 >> 3);
        EXPECT_EQ((texel >> 5) & 0x3f, 128 >> 2);
        EXPECT_EQ(texel & 0x1f, 200 >> 3);
    }
}

TEST_F(TextureTest, PicturesOfManyBandsDecodeEveryRowInPlace) {
    // 640 x 1100 is 2.8 MB in RGBA: the decoder converts it in several bands.
    constexpr int kW = 640, kH = 1100;
    // Red and green wrap at 256, so rows 256 apart share both. The third value tells them apart,
    // as it grows by at least 36 over that distance; its largest value, (639 + 1099) / 7 = 248,
    // still fits a byte. A band written to the wrong rows therefore shows.
    auto colour = [](int x, int y) { return std::array<uint8_t, 3>{uint8_t(x), uint8_t(y), uint8_t((x + y) / 7)}; };
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const auto c = colour(x, y);
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, c[0], c[1], c[2], 255);
        }
    const std::string path = tempDir() + "/bands.png";
    // Opaque, so it may be made 16-bit.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    ASSERT_EQ(IMG_SavePNG(rgb, path.c_str()), 0);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
    for (const PixelFormat asked : {PixelFormat::AUTO, PixelFormat::RGB565}) {
        SCOPED_TRACE(int(asked));
        // Without this the second round would get the RGBA texture of the first.
        textures().removeAllTextures();
        Texture2D* image = nullptr;
        {
            const DefaultPixelFormat format(asked);
            image = textures().addImage(path);
        }
        ASSERT_NE(image, nullptr);
        const PixelFormat made = image->getPixelFormat();
        EXPECT_EQ(made, asked == PixelFormat::AUTO ? PixelFormat::RGBA8888 : PixelFormat::RGB565);
        const std::vector<uint8_t>& pixels = image->getPixels();
        ASSERT_EQ(pixels.size(), size_t(kW) * kH * size_t(bytesPerPixel(made)));
        // Mismatches are summed and checked once, so a shifted band gives one failure instead of
        // one for each of up to 704000 pixels.
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const auto c = colour(x, y);
                const uint8_t* p = pixels.data() + (size_t(y) * kW + x) * size_t(bytesPerPixel(made));
                if (made == PixelFormat::RGBA8888) {
                    wrong += p[0] != c[0] || p[1] != c[1] || p[2] != c[2] || p[3] != 255;
                } else {
                    uint16_t texel;
                    std::memcpy(&texel, p, 2);
                    // Each channel is cut down by dropping its low bits, with no rounding or
                    // dithering, and red sits in the highest bits.
                    wrong += texel != uint16_t(((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3));
                }
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(TextureTest, AWindowThatKeepsOnlyUploadsTakesEachPictureAsItIsDecoded) {
    // Larger than a band, with and without transparency: both upload paths.
    constexpr int kW = 700, kH = 500;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, uint8_t(x), uint8_t(y), 90, 255);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    // The two PNGs hold the same colours and differ in having an alpha channel, which decides the
    // format of the upload.
    const std::string opaque = tempDir() + "/opaque-large.png", rgba = tempDir() + "/rgba-large.png";
    // A JPEG's picture is made in the window's format before it is decoded.
    const std::string jpeg = tempDir() + "/opaque-large.jpg";
    ASSERT_EQ(IMG_SavePNG(rgb, opaque.c_str()), 0);
    ASSERT_EQ(IMG_SavePNG(s, rgba.c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(rgb, jpeg.c_str(), 90), 0);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);

    // Loads one picture into an empty cache, draws it over the whole surface and returns the bytes
    // of the frame. The renderer is made and told whether to drop pixels before the load, because
    // in that mode the upload happens during addImage and not at the draw.
    auto drawn = [&](const std::string& path, bool keepOnlyUploads) {
        auto renderer = SdlRenderer::createForSurface(kW, kH);
        renderer->setDropPixelsAfterUpload(keepOnlyUploads);
        textures().removeAllTextures();
        Texture2D* texture = textures().addImage(path);
        EXPECT_NE(texture, nullptr);
        // When only uploads are kept, the pixels are gone and the upload is counted before
        // anything is drawn. Otherwise the pixels stay and the count is 0 until the draw.
        EXPECT_EQ(texture->getPixels().empty(), keepOnlyUploads);
        EXPECT_EQ(renderer->getUploadedTextureCount(), keepOnlyUploads ? 1u : 0u);
        drawOverTheWindow(*renderer, texture, kW, kH);
        SDL_Surface* frame = renderer->getSurface();
        const auto* bytes = static_cast<const uint8_t*>(frame->pixels);
        // The surface belongs to the renderer, which is destroyed on return, so the frame is
        // copied. The cache is then emptied while the renderer still exists.
        std::vector<uint8_t> shot(bytes, bytes + size_t(frame->pitch) * size_t(frame->h));
        textures().removeAllTextures();
        return shot;
    };
    for (const std::string& path : {opaque, rgba, jpeg}) {
        SCOPED_TRACE(path);
        // The frame drawn from kept pixels is the reference; uploading during the decode must give
        // the same bytes.
        const std::vector<uint8_t> lazily = drawn(path, false);
        ASSERT_FALSE(lazily.empty());
        EXPECT_TRUE(drawn(path, true) == lazily);
    }
}

TEST_F(TextureTest, ADeferredPictureDrawsWhatTheFileHoldsWhenEverItsPixelsCome) {
    // Larger than a band, with transparency: a sheet's case.
    constexpr int kW = 600, kH = 400;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, uint8_t(x * 3), uint8_t(y), uint8_t(x ^ y), uint8_t(40 + (x + y) % 200));
    const std::string path = tempDir() + "/deferred-sheet.png";
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);

    // When the pixels are there: at the load, at the draw itself, at a draw made while a queued
    // decode may still be running, or before the draw after a finished decode.
    enum class When { Eager, AtTheDraw, QueuedThenDrawn, DecodedThenDrawn };
    auto drawn = [&](When when, bool keepOnlyUploads) {
        auto renderer = SdlRenderer::createForSurface(kW, kH);
        renderer->setDropPixelsAfterUpload(keepOnlyUploads);
        textures().removeAllTextures();
        Texture2D* texture = when == When::Eager ? textures().addImage(path) : textures().addImageDeferred(path);
        EXPECT_NE(texture, nullptr);
        // ASSERT macros return without a value and can't be used in a lambda that returns one. The
        // empty vector makes the caller's checks fail instead.
        if (!texture) return std::vector<uint8_t>();
        if (when != When::Eager) {
            // Known by its header alone.
            EXPECT_TRUE(texture->pixelsPending());
            EXPECT_TRUE(texture->getPixels().empty());
            EXPECT_EQ(texture->getPixelsWide(), kW);
            EXPECT_EQ(texture->getPixelsHigh(), kH);
        }
        // Neither the loader nor a frame is waited for, so the draw has to obtain the pixels
        // itself if the queued decode has not delivered them.
        if (when == When::QueuedThenDrawn) textures().decodeDeferredAsync();
        if (when == When::DecodedThenDrawn) {
            textures().decodeDeferredAsync();
            // Waiting finishes the decode, but the result is handed to the texture in a frame, so
            // both steps are needed before the texture stops being pending.
            textures().waitForQueuedLoads();
            EngineTest::frames(1);
            EXPECT_FALSE(texture->pixelsPending());
            EXPECT_EQ(textures().deferredCount(), 0u);
            // The window took it on arrival, as any decoded picture.
            EXPECT_EQ(renderer->getUploadedTextureCount(), keepOnlyUploads ? 1u : 0u);
        }
        drawOverTheWindow(*renderer, texture, kW, kH);
        EXPECT_FALSE(texture->pixelsPending());
        SDL_Surface* frame = renderer->getSurface();
        const auto* bytes = static_cast<const uint8_t*>(frame->pixels);
        std::vector<uint8_t> shot(bytes, bytes + size_t(frame->pitch) * size_t(frame->h));
        // A decode still in flight lands on a texture that has its pixels: ignored.
        textures().waitForQueuedLoads();
        EngineTest::frames(1);
        textures().removeAllTextures();
        return shot;
    };
    for (bool keepOnlyUploads : {false, true}) {
        SCOPED_TRACE(keepOnlyUploads);
        // The eager load is made anew for each upload mode and serves as the reference for the
        // three deferred ways.
        const std::vector<uint8_t> eager = drawn(When::Eager, keepOnlyUploads);
        ASSERT_FALSE(eager.empty());
        for (When when : {When::AtTheDraw, When::QueuedThenDrawn, When::DecodedThenDrawn}) {
            SCOPED_TRACE(int(when));
            EXPECT_TRUE(drawn(when, keepOnlyUploads) == eager);
        }
    }
}

TEST_F(TextureTest, ADeferredPictureThatCannotBeReadFailsAtOnceAndOneThatBreaksLaterDrawsNothing) {
    std::string reason;
    // Deferring puts off the decode but not the search for the file, so an unknown name gives null
    // and a reason at once.
    EXPECT_EQ(textures().addImageDeferred("no-such-picture.png", &reason), nullptr);
    EXPECT_NE(reason.find("no-such-picture.png"), std::string::npos);

    // Sound header, broken body: found out when the pixels are asked for.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    const std::string path = tempDir() + "/breaks-later.png";
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    Texture2D* texture = textures().addImageDeferred(path);
    ASSERT_NE(texture, nullptr);
    // The PNG signature takes 8 bytes and the header chunk 25, so 60 bytes keep the whole header
    // and cut off the picture data. This comes after the deferred load, which has already read the
    // size.
    std::filesystem::resize_file(path, 60);
    clearLog();
    EXPECT_FALSE(textures().ensurePixels(texture));
    // A failed decode also ends the pending state and takes the texture off the deferred list, so
    // it is not tried again and again.
    EXPECT_FALSE(texture->pixelsPending());
    EXPECT_TRUE(logContains("breaks-later.png"));
    EXPECT_EQ(textures().deferredCount(), 0u);
}
