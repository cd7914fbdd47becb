/*
 * Drives buttons with synthetic touches and checks clicks, the image on show, the press zoom, the
 * title and creation from files or sprite frames. Where clicks matter, makeButton builds the
 * button and ties it to a counter; the tests then press, move and release at scene positions and
 * read the counter. The helper shownImage tells which state the button took by naming the image
 * file that is visible.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LabelsFixture.h"
#include "engine/Button.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

using namespace eng;

namespace {

// Returns null if the button cannot be created, so callers assert before use. The listener holds a
// reference to clicks, so the counter has to outlive the last touch the button receives.
Button* makeButton(Scene* scene, int& clicks) {
    Button* b = Button::create("btn_normal.png", "btn_pressed.png", "btn_disabled.png");
    if (!b) return nullptr;
    b->setPosition(200, 300);  // covers (180..220, 290..310)
    b->addClickEventListener([&clicks](Button*) { ++clicks; });
    scene->addChild(b);
    return b;
}

// The path of the one image the button shows.
std::string shownImage(const Button* b) {
    std::string shown;
    for (Node* child : b->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child); s && s->isVisible()) shown += s->getTexture()->getPath();
    // Only the file name is kept, so the checks do not depend on where the fixtures folder lies.
    // With no visible sprite the result is empty and matches none of the expected names.
    return std::filesystem::path(shown).filename().string();
}

}  // namespace

TEST_F(LabelsTest, ButtonClicksOnReleaseInsideOnly) {
    int clicks = 0;
    Button* b = makeButton(scene, clicks);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(40, 20));
    EXPECT_EQ(shownImage(b), "btn_normal.png");

    touchDown({190, 295});
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(shownImage(b), "btn_pressed.png");
    touchUp({190, 295});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shownImage(b), "btn_normal.png");

    // Out and back in before lifting still clicks; lifting outside does not.
    touchDown({200, 300});
    // x = 300 is 80 past the right edge at 220. The button drops its pressed image but goes on
    // following the touch, which is why moving back in can press it again.
    touchMove({300, 300});
    EXPECT_EQ(shownImage(b), "btn_normal.png");
    touchMove({201, 300});
    EXPECT_EQ(shownImage(b), "btn_pressed.png");
    touchUp({201, 300});
    EXPECT_EQ(clicks, 2);
    touchDown({200, 300});
    touchMove({300, 300});
    touchUp({300, 300});
    EXPECT_EQ(clicks, 2);

    tap({100, 100});  // never on it
    EXPECT_EQ(clicks, 2);

    b->setEnabled(false);
    EXPECT_EQ(shownImage(b), "btn_disabled.png");
    // The tap hits the centre, so the unchanged count comes from the disabled state and not from a
    // miss.
    tap({200, 300});
    EXPECT_EQ(clicks, 2);
    // Enabled again first, so that only being hidden can stop the next tap.
    b->setEnabled(true);
    b->setVisible(false);
    tap({200, 300});
    EXPECT_EQ(clicks, 2);
}

TEST_F(LabelsTest, ButtonZoomsOnPressAndCarriesATitle) {
    int clicks = 0;
    Button* b = makeButton(scene, clicks);
    ASSERT_NE(b, nullptr);
    b->setPressedActionEnabled(true);
    touchDown({200, 300});
    for (Node* child : b->getChildren()) EXPECT_FLOAT_EQ(child->getScale(), 1.1f);
    EXPECT_FLOAT_EQ(b->getScale(), 1.f);  // the game's own scale actions stay untouched
    touchUp({200, 300});
    for (Node* child : b->getChildren()) EXPECT_FLOAT_EQ(child->getScale(), 1.f);

    // The title needs a real font file; without it the test ends here, with the zoom already
    // checked.
    if (!std::filesystem::exists(kDejaVu)) return;
    b->setTitleFontName(kDejaVu);
    b->setTitleFontSize(18);
    b->setTitleText("ok");
    b->setTitleColor(Color3B(26, 130, 65));
    ASSERT_NE(b->getTitleLabel(), nullptr);
    EXPECT_EQ(b->getTitleText(), "ok");
    EXPECT_EQ(b->getTitleLabel()->getTTFFontFile(), kDejaVu);
    // The title is centred in the 40 x 20 button: (40 / 2, 20 / 2) = (20, 10).
    EXPECT_EQ(b->getTitleLabel()->getPosition(), Vec2(20, 10));
    EXPECT_EQ(b->getTitleLabel()->getColor(), Color3B(26, 130, 65));
}

TEST_F(LabelsTest, ButtonFromMissingImageAnswersNothing) {
    EXPECT_EQ(Button::create("no_such_button.png"), nullptr);
    ASSERT_FALSE(logLines().empty());
    EXPECT_NE(logLines().back().find("no_such_button.png"), std::string::npos);
    Button* b = Button::create("btn_normal.png");
    ASSERT_NE(b, nullptr);
    scene->addChild(b);
    b->setPosition(50, 50);
    touchDown({50, 50});
    EXPECT_EQ(shownImage(b), "btn_normal.png");  // no pressed image: the normal one stays
    touchUp({50, 50});
}

TEST_F(LabelsTest, ButtonsAndImageItemsFromSpriteFrameNames) {
    auto& frames = SpriteFrameCache::getInstance();
    Texture2D* normal = TextureCache::getInstance().addImage("btn_normal.png");
    Texture2D* pressed = TextureCache::getInstance().addImage("btn_pressed.png");
    ASSERT_NE(normal, nullptr);
    // The frame names differ from the image file names, so a button can only find them through the
    // frame cache.
    frames.addSpriteFrame(SpriteFrame::createWithTexture(normal), "frame_up.png");
    frames.addSpriteFrame(SpriteFrame::createWithTexture(pressed), "frame_down.png");

    Button* b = Button::create("frame_up.png", "frame_down.png", "", Button::TextureResType::PLIST);
    ASSERT_NE(b, nullptr);
    b->setPosition(100, 100);
    scene->addChild(b);
    touchDown({100, 100});
    // The frame named frame_down.png wraps the texture of btn_pressed.png, and shownImage reports
    // the file of the texture, not the frame name.
    EXPECT_EQ(shownImage(b), "btn_pressed.png");
    touchUp({100, 100});

    MenuItemImage* item = MenuItemImage::createWithSpriteFrameNames("frame_up.png", "frame_down.png");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    EXPECT_EQ(MenuItemImage::createWithSpriteFrameNames("no_such_frame.png", ""), nullptr);
    EXPECT_EQ(Button::create("no_such_frame.png", "", "", Button::TextureResType::PLIST), nullptr);
}
