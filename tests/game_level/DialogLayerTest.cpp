// The dialog scaffold: opening and closing animations, the swallowed touch,
// the close button and the keyboard; and the two level dialogs built on it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "ScreenTest.h"
#include "board/GameArt.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "level/BuyStepPanel.h"
#include "level/DialogLayer.h"
#include "level/OverScene.h"
#include "level/TopGame.h"
#include "map/LevelsScene.h"

namespace {

// Two buttons side by side on the panel; counts what happens to it.
class TwoButtonDialog : public DialogLayer {
public:
    static TwoButtonDialog* create() { return eng::initOrDelete(new TwoButtonDialog()); }
    // One letter is added for each press, so the string shows the order and the number of presses:
    // "RR" is the right button twice.
    std::string pressed;
    int closed = 0;
    eng::MenuItem* left = nullptr;
    eng::MenuItem* right = nullptr;

protected:
    const char* panelPicture() const override { return "Tip_lives_target.png"; }
    // Both buttons stand at height 100 and 300 apart, so the left and right arrows lead from one
    // to the other and there is nothing below them. The keyboard cases depend on this layout.
    bool buildContent() override {
        left = gameButton("blue_btn1.png", "blue_btn2.png", [this](eng::Ref*) { pressed += 'L'; });
        right = gameButton("blue_btn1.png", "blue_btn2.png", [this](eng::Ref*) { pressed += 'R'; });
        left->setPosition(eng::Vec2(100, 100));
        right->setPosition(eng::Vec2(400, 100));
        panel()->addChild(eng::Menu::create(left, right), 5);
        return true;
    }
    // Counts instead of setting a flag, so that closing twice would show as 2.
    void onClosed() override { ++closed; }
};

// Puts the dialog over a scene that counts the touches and keys it receives, so that input getting
// past the dialog shows up as a number other than 0. openOverScreen() returns before any time has
// passed, with the panel still at its opening scale; tests step through kOpenTime before they send
// input.
class Dialogs : public ScreenTest {
protected:
    // A scene with a button under the whole screen and a key counter, then the dialog over it.
    TwoButtonDialog* openOverScreen() {
        eng::Scene* scene = eng::Scene::create();
        auto* under = eng::MenuItemSprite::create(eng::Sprite::create(), nullptr, [this](eng::Ref*) { ++m_under; });
        under->setContentSize(eng::Size(2000, 2000));
        under->setPosition(eng::Vec2(400, 640));
        scene->addChild(eng::Menu::create(under), 0);
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](eng::KeyCode, eng::Event*) { ++m_keysBeneath; };
        // Registered on the scene beneath the dialog, so it counts what the dialog lets through.
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        runScene(scene);
        TwoButtonDialog* dialog = TwoButtonDialog::create();
        scene->addChild(dialog, 100);
        return dialog;
    }
    int m_under = 0;
    int m_keysBeneath = 0;
};

TEST_F(Dialogs, OpensScaledUpSwallowsTouchesAndTheCloseButtonRemovesItAfterItsAnimation) {
    TwoButtonDialog* dialog = openOverScreen();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->swallowLayer(), nullptr);
    // No frame has run since the dialog was added, so this is the scale the animation starts from.
    EXPECT_FLOAT_EQ(dialog->panel()->getScale(), DialogLayer::kOpenFromScale);
    step(DialogLayer::kOpenTime);
    EXPECT_FLOAT_EQ(dialog->panel()->getScale(), 1.f);

    // The panel itself is no button: the touch must neither press anything on it nor fall through
    // to the button beneath.
    tap(dialog->panel());
    EXPECT_EQ(m_under, 0);
    tap(dialog->left);
    EXPECT_EQ(dialog->pressed, "L");

    // Closing takes the dialog out of its parent, which would free it. The extra reference keeps
    // it readable for the checks after the animation and is given back by the release() below.
    dialog->retain();
    tap(dialog->closeButton());
    tap(dialog->closeButton());  // a second press while closing does nothing more
    EXPECT_TRUE(dialog->isClosing());
    // Two frames into the closing the dialog is still attached: it is removed at the end of the
    // animation, not at the press.
    frames(2);
    EXPECT_NE(dialog->getParent(), nullptr);
    step(DialogLayer::kCloseTime);
    EXPECT_FLOAT_EQ(dialog->panel()->getScale(), DialogLayer::kClosedScale);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(dialog->closed, 1);
    dialog->release();
    // The same kind of tap now reaches the button beneath. This shows that the touch block went
    // with the dialog, and also that the 0 above was not due to a button that never reacts.
    tap(eng::Director::getInstance()->getRunningScene());
    EXPECT_EQ(m_under, 1);
}

TEST_F(Dialogs, ArrowsMoveTheFocusEnterPressesAndNoKeyReachesTheScreenBeneath) {
    using K = eng::KeyCode;
    struct Case {
        std::vector<K> keys;
        std::string pressed;
        bool closing;
    };
    // Any arrow gives the first button the focus when nothing has it. In the third case the down
    // arrow therefore focuses the left button, the right arrow moves on, and Enter and Space both
    // press, which gives "RR". An arrow with nothing in its direction leaves the focus where it
    // is.
    const Case cases[] = {
        {{K::KEY_ENTER}, "", false},                       // nothing focused yet
        {{K::KEY_RIGHT_ARROW, K::KEY_ENTER}, "L", false},  // the first arrow focuses the first button
        {{K::KEY_DOWN_ARROW, K::KEY_RIGHT_ARROW, K::KEY_ENTER, K::KEY_SPACE}, "RR", false},
        {{K::KEY_DOWN_ARROW, K::KEY_RIGHT_ARROW, K::KEY_LEFT_ARROW, K::KEY_ENTER}, "L", false},
        {{K::KEY_DOWN_ARROW, K::KEY_LEFT_ARROW, K::KEY_DOWN_ARROW, K::KEY_ENTER}, "L", false},  // nothing further
        // The close button lies up and to the right of both.
        {{K::KEY_DOWN_ARROW, K::KEY_UP_ARROW, K::KEY_ENTER}, "", true},
        {{K::KEY_DOWN_ARROW, K::KEY_RIGHT_ARROW, K::KEY_UP_ARROW, K::KEY_ENTER, K::KEY_ENTER}, "", true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        m_keysBeneath = 0;
        TwoButtonDialog* dialog = openOverScreen();
        step(DialogLayer::kOpenTime);
        // No time is stepped after the keys, so a dialog that has begun to close is still attached
        // and can be read without retaining it.
        for (K key : c.keys) pressKey(key);
        EXPECT_EQ(dialog->pressed, c.pressed);
        EXPECT_EQ(dialog->isClosing(), c.closing);
        EXPECT_EQ(m_keysBeneath, 0);
    }
}

TEST_F(Dialogs, EscapeAndBackspaceClose) {
    for (eng::KeyCode key : {eng::KeyCode::KEY_BACK, eng::KeyCode::KEY_BACKSPACE}) {
        TwoButtonDialog* dialog = openOverScreen();
        dialog->retain();
        step(DialogLayer::kOpenTime);
        pressKey(key);
        // One frame more than the animation takes, so that the removal at its end has happened
        // too.
        step(DialogLayer::kCloseTime + kFrame);
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_EQ(dialog->closed, 1);
        dialog->release();
        EXPECT_EQ(m_keysBeneath, 0);
    }
}

// Checks the scaffold through two real screens, where a key has consequences in the game: moves
// bought, a level lost, a change of scene.
class LevelDialogs : public ScreenTest {};

TEST_F(LevelDialogs, TheOutOfMovesOfferBuysFromTheKeyboardAndTheBackKeyDeclines) {
    for (bool buy : {true, false}) {
        SCOPED_TRACE(buy);
        // Enough for one purchase in both rounds, so declining is a choice and not a lack of
        // coins.
        startEconomy(5, 50);
        ASSERT_TRUE(selectLevelForPlay(8));
        eng::Scene* scene = eng::Scene::create();
        TopGame* hud = TopGame::create();
        scene->addChild(hud, 200);
        runScene(scene);
        step(3.f);  // the goal banner
        TopGame::m_scores = {3, 4};
        TopGame::m_moves = 0;
        hud->showBuyStep();
        step(0.6f);
        BuyStepPanel* offer = find<BuyStepPanel>();
        ASSERT_NE(offer, nullptr);
        if (buy) {
            // The buy button lies at the panel's lower left, the close button up to the right.
            pressKey(eng::KeyCode::KEY_DOWN_ARROW);
            pressKey(eng::KeyCode::KEY_DOWN_ARROW);
            // Stops here if the focus is elsewhere: Enter on the close button would decline the
            // offer and fail the later checks in a misleading way.
            ASSERT_EQ(offer->focus().current(), offer->buyButton());
            pressKey(eng::KeyCode::KEY_ENTER);
        } else {
            pressKey(eng::KeyCode::KEY_BACK);
        }
        step(0.5f + 0.6f);
        EXPECT_EQ(TopGame::m_moves, buy ? 5 : 0);
        EXPECT_EQ(hostCalled("host: gameLevelEnd(8, false)"), !buy);
        // The rounds share the list of calls, so it is emptied before the next one.
        m_hostCalls.clear();
    }
}

TEST_F(LevelDialogs, TheBackKeyOnTheResultScreenGoesToTheWorldMap) {
    ASSERT_TRUE(selectLevelForPlay(5));
    eng::Scene* scene = eng::Scene::create();
    TopGame* hud = TopGame::create();
    scene->addChild(hud);
    runScene(scene);
    TopGame::m_scores = {3, 2};
    TopGame::win = false;
    hud->toOverScene(-1);
    // The result screen has to be up and past its entrance before the key is sent.
    step(0.6f + 1.f);
    ASSERT_NE(OverScene::OverScene_delegete, nullptr);
    clearLog();
    pressKey(eng::KeyCode::KEY_BACKSPACE);
    step(0.3f + 0.2f + 0.2f);
    EXPECT_NE(LevelsScene::LevelsScene_delegate, nullptr);
}

}  // namespace
