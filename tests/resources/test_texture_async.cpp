/*
 * Checks that images requested through TextureCache::addImageAsync are answered by a callback in a
 * later engine frame. The callbacks append to arrivals, so that vector records both what was
 * delivered and in which order. The tests go through the same stages: request, settle the loader,
 * run a frame, then look at arrivals. Settling has to come before the frame, because loading runs
 * in real time and the single frame after it must find the results ready. One test resets the
 * cache while requests are pending, and another changes the default pixel format around a request.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/TextureCache.h"
#include "EngineTest.h"

using namespace eng;

namespace {

class TextureAsyncTest : public EngineTest {
protected:
    struct Arrival {
        std::string name;
        Texture2D* texture;
    };

    void request(const std::string& name) {
        // The callback holds a pointer to the fixture, so it has to run, or be dropped by a reset,
        // before the fixture is destroyed.
        TextureCache::getInstance().addImageAsync(name, [this, name](Texture2D* texture) {
            arrivals.push_back({name, texture});
        });
    }
    // The loader works in real time; waiting for it keeps the frame count exact.
    void settleLoader() { TextureCache::getInstance().waitForQueuedLoads(); }

    std::vector<Arrival> arrivals;
};

TEST_F(TextureAsyncTest, ArrivesInALaterFrameOncePerRequestInOrder) {
    clearLog();
    request("resources/images/gradient4x2.png");
    request("resources/sheets/sheet.png");
    request("resources/images/gradient4x2.png");  // a repeat is its own request
    request("resources/images/missing.png");      // still answered, with nothing
    request("resources/images/broken.png");
    EXPECT_TRUE(arrivals.empty());
    // A name that can't be found is logged by the request itself; the broken file exists, so its
    // line comes only with the load and the count reaches 2 further down.
    ASSERT_EQ(logLines().size(), 1u);  // the missing name, at request time
    settleLoader();
    EXPECT_TRUE(arrivals.empty());  // nothing arrives outside a frame

    frames(1);
    ASSERT_EQ(arrivals.size(), 5u);
    const char* order[] = {"resources/images/gradient4x2.png", "resources/sheets/sheet.png",
                           "resources/images/gradient4x2.png", "resources/images/missing.png",
                           "resources/images/broken.png"};
    for (size_t i = 0; i < arrivals.size(); ++i) EXPECT_EQ(arrivals[i].name, order[i]);
    ASSERT_NE(arrivals[0].texture, nullptr);
    EXPECT_EQ(arrivals[0].texture, arrivals[2].texture);
    EXPECT_EQ(arrivals[0].texture, TextureCache::getInstance().getTextureForKey("resources/images/gradient4x2.png"));
    EXPECT_EQ(arrivals[1].texture->getPixelsWide(), 16);
    EXPECT_EQ(arrivals[3].texture, nullptr);
    EXPECT_EQ(arrivals[4].texture, nullptr);
    EXPECT_EQ(logLines().size(), 2u) << ::testing::PrintToString(logLines());  // plus the broken image

    // Nothing arrives twice.
    frames(3);
    EXPECT_EQ(arrivals.size(), 5u);
}

TEST_F(TextureAsyncTest, CachedImageStillArrivesLater) {
    Texture2D* cached = TextureCache::getInstance().addImage("resources/images/gradient4x2.png");
    ASSERT_NE(cached, nullptr);
    request("resources/images/gradient4x2.png");
    EXPECT_TRUE(arrivals.empty());
    settleLoader();
    frames(1);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].texture, cached);
}

TEST_F(TextureAsyncTest, ResetDropsPendingArrivals) {
    // The loader is not settled before the reset, so these loads may be queued, running or
    // finished at that moment, and none of them may reach the callback.
    for (int i = 0; i < 20; ++i) request("resources/sheets/sheet.png");
    TextureCache::reset();
    frames(2);
    EXPECT_TRUE(arrivals.empty());
    // The cache works again after a reset.
    request("resources/sheets/sheet.png");
    settleLoader();
    frames(1);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_NE(arrivals[0].texture, nullptr);
}

}  // namespace

TEST_F(TextureAsyncTest, APictureIsMadeInTheFormatOfItsRequestNotOfItsArrival) {
    const std::string path = tempDir() + "/opaque.png";
    SDL_Surface* opaque = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(opaque, nullptr);
    SDL_FillRect(opaque, nullptr, SDL_MapRGB(opaque->format, 10, 200, 30));
    ASSERT_EQ(IMG_SavePNG(opaque, path.c_str()), 0);
    SDL_FreeSurface(opaque);
    {
        // The guard ends before the loader is settled and the frame runs, so RGB565 can only come
        // from a format noted at request time.
        const DefaultPixelFormat format(PixelFormat::RGB565);
        request(path);
    }
    settleLoader();
    frames(1);
    ASSERT_EQ(arrivals.size(), 1u);
    ASSERT_NE(arrivals[0].texture, nullptr);
    EXPECT_EQ(arrivals[0].texture->getPixelFormat(), PixelFormat::RGB565);
}
