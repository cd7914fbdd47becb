/*
 * Shows a text in a dark band over the running scene, or keeps it until there is one. install
 * hooks show up to the store's problem reports, which may come before the first scene runs. Such
 * texts collect in g_pending while a scheduled check looks for a running scene, then hands them to
 * showNow and ends itself.
 */
#include "level/StoreNotice.h"

#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Resets.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/VisibleRect.h"

namespace {

constexpr float kBandHeight = 150.f;
constexpr float kFontSize = 26.f;
const char* const kWaitKey = "StoreNotice.wait";

std::vector<std::string> g_pending;
const eng::ResetRegistrar g_noticeReset(
    "store notice", [] { StoreNotice::reset(); }, eng::reset_order::kGame,
    [] { return eng::describeValues(g_pending.size()); });
// Its address alone identifies the scheduled check; the value is not used.
int g_waitTarget = 0;  // the scheduler's key for the wait below

void showNow(const std::string& text, eng::Scene* scene) {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::LayerColor* band = eng::LayerColor::create(eng::Color4B(0, 0, 0, 210), visible.width, kBandHeight);
    // The band is placed by its lower edge, 190 below the top of the screen; being 150 high, it
    // leaves a gap of 40 above it.
    band->setPosition(eng::VisibleRect::leftTop() - eng::Vec2(0, kBandHeight + 40));
    // The game's font, or the system's when it is missing: this must be read.
    if (eng::Label* label =
            eng::Label::createWithSystemFont(text, "w9_BG.TTF", kFontSize, eng::Size(visible.width - 60, 0),
                                             eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER)) {
        label->setPosition(eng::Vec2(visible.width / 2, kBandHeight / 2));
        band->addChild(label);
    }
    // One at a time: a later notice replaces the one still up.
    if (eng::Node* earlier = scene->getChildByTag(StoreNotice::kTag)) earlier->removeFromParent();
    scene->addChild(band, StoreNotice::kZOrder, StoreNotice::kTag);
    band->runAction(eng::Sequence::create(eng::DelayTime::create(StoreNotice::kSeconds), eng::RemoveSelf::create()));
}

void showPendingWhenASceneRuns() {
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    // The interval of 0 makes the check run on every frame until a scene is there.
    scheduler->schedule(
        [](float) {
            eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
            if (!scene) return;
            // The texts are taken out of the shared list before they are shown, so show sees an
            // empty list again and goes back to showing at once.
            const std::vector<std::string> texts = std::move(g_pending);
            g_pending.clear();
            eng::Director::getInstance()->getScheduler()->unschedule(kWaitKey, &g_waitTarget);
            for (const std::string& text : texts) showNow(text, scene);
        },
        &g_waitTarget, 0.f, false, kWaitKey);
}

}  // namespace

const char* StoreNotice::textFor(eng::UserDefault::Problem problem) {
    using Problem = eng::UserDefault::Problem;
    switch (problem) {
        case Problem::Restored:
            return "Your saved game was damaged. It was restored from the last good copy; the last few moments of "
                   "play may be missing.";
        case Problem::Salvaged:
            return "Your saved game was damaged. Everything that could still be read was kept; some progress may be "
                   "missing.";
        case Problem::Reset:
            return "Your saved game could not be read, so the game starts afresh. The damaged file was kept beside "
                   "the new one.";
        case Problem::SaveFailing:
            return "Your progress cannot be saved right now (the disk may be full or read-only). The game keeps "
                   "trying; closing it now would lose what was not saved.";
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers that check
    // enum switches can point out a Problem without a sentence.
    return "";
}

void StoreNotice::install() {
    eng::UserDefault::setProblemHandler([](eng::UserDefault::Problem problem) { show(textFor(problem)); });
}

void StoreNotice::show(const std::string& text) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // Even with a scene running, a text joins the list while others still wait, so that it does
    // not overtake them.
    if (scene && g_pending.empty()) {
        showNow(text, scene);
        return;
    }
    g_pending.push_back(text);
    // Only the first waiting text starts the check; later ones are picked up by the same one.
    if (g_pending.size() == 1) showPendingWhenASceneRuns();
}

eng::Node* StoreNotice::shown() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(kTag) : nullptr;
}

void StoreNotice::reset() { g_pending.clear(); }
