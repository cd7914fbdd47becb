/*
 * Plays one launch of the real application in stepped frames, from the first scene to the
 * background or to a kill. The play loop reads what is on screen and hands over to the handler for
 * it, which presses buttons and steps frames itself. Frames stepped here or inside a level pass
 * through afterFrame, which moves the game clock, compares the counters with the last ones seen
 * and decides on the kill. A handler wraps what it does in beginAction and endAction, so that
 * changes outside them stand out. A broken rule is thrown up to run, and a result goes to the
 * parent as a line on the pipe.
 */
#include "JourneyLaunch.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "Dialogs.h"
#include "JsonLine.h"
#include "Playthrough.h"
#include "Trace.h"
#include "app/AppDelegate.h"
#include "app/MainScene.h"
#include "board/BoosterTools.h"
#include "board/GameRandom.h"
#include "board/KernelGame.h"
#include "dialogs/GetLifeScene.h"
#include "dialogs/PackageLayer.h"
#include "dialogs/ShopAndGift.h"
#include "economy/purchaseAPI.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "host/HostBackend.h"
#include "level/GameScene.h"
#include "level/OverScene.h"
#include "level/TipScene.h"
#include "level/TopGame.h"
#include "map/CastleMenu.h"
#include "map/DailyRewardLayer.h"
#include "map/LevelsScene.h"
#include "map/MapHud.h"
#include "map/MapRewards.h"
#include "map/MapTopBar.h"
#include "map/SpinDialog.h"
#include "storage/GameClock.h"
#include "storage/Progress.h"
#include "storage/PropSystemZOP.h"

namespace playtest {

namespace {

// The same step as Playthrough's, since afterFrame adds this length for the frames of a level too.
constexpr float kFrame = Playthrough::kFrame;
// Plays a launch may make before it counts as going nowhere.
constexpr int kPlaysPerLevel = 6;
// The events of a drag share this id, so that the dispatcher takes them as one finger.
constexpr int kFingerId = 5;

// Faults the runner's own tests make on purpose (ORCHARD_PLAYTEST_FAULT), as
// a game with that fault would: the day's reward credited twice, a spin
// charged twice, the daily dialog left open behind its close button.
enum class Fault { None, DoubleDaily, DoubleSpin, DialogLeak };

// An unset variable or an unknown name makes no fault.
Fault faultToMake() {
    const char* name = std::getenv("ORCHARD_PLAYTEST_FAULT");
    const std::string fault = name ? name : "";
    if (fault == "double-daily") return Fault::DoubleDaily;
    if (fault == "double-spin") return Fault::DoubleSpin;
    if (fault == "dialog-leak") return Fault::DialogLeak;
    return Fault::None;
}

// A broken journey rule: the screen it broke on and what broke.
struct Broken {
    std::string screen;
    std::string what;
};

// Searches depth first, the node itself before its children, and takes derived types too. Hidden
// nodes are found as well, which is how a dialog left behind invisibly gets noticed.
template <class T>
T* findUnder(eng::Node* node) {
    if (!node) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (eng::Node* child : node->getChildren())
        if (T* found = findUnder<T>(child)) return found;
    return nullptr;
}

eng::Scene* runningScene() { return eng::Director::getInstance()->getRunningScene(); }
// During a fade the running scene is the transition itself, so neither the old nor the new screen
// should be touched or judged yet.
bool fading() { return dynamic_cast<eng::TransitionFade*>(runningScene()) != nullptr; }

template <class T>
T* onScreen() {
    return fading() ? nullptr : findUnder<T>(runningScene());
}

// A node a finger can reach: shown, with every parent shown.
bool shown(const eng::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// All four events go out without a frame between them; the caller steps frames afterwards to let
// the map follow.
void drag(eng::Vec2 from, eng::Vec2 to) {
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(kFingerId, from);
    dispatcher->dispatchTouchMoved(kFingerId, (from + to) * 0.5f);
    dispatcher->dispatchTouchMoved(kFingerId, to);
    dispatcher->dispatchTouchEnded(kFingerId, to);
}

void pressKey(eng::KeyCode key) {
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKey(key, true);
    dispatcher->dispatchKey(key, false);
}

// One launch, run once per process. m_last holds the counters last accepted. A change against them
// is judged at once when nothing is going on, at endAction while m_action is set, and in
// leaveResult after a level played to its end.
class Launch {
public:
    Launch(const LaunchPlan& plan, int fd) : m_plan(plan), m_fd(fd), m_trace(plan.traceFile, true), m_fault(faultToMake()) {}

    // Turns a broken rule into a message, a trace line and a result for the parent. Other
    // exceptions aren't caught here; they end the process, and the parent reports a crash.
    int run() {
        try {
            start();
            play();
            quit();
        } catch (const Broken& broken) {
            const std::string what = broken.screen + ": " + broken.what;
            std::fprintf(stderr, "orchard-playtest: journey launch %d (day %d), %s\n", m_plan.index + 1,
                         m_plan.day + 1, what.c_str());
            traceLine("broken", ",\"screen\":\"" + jsonEscape(broken.screen) + "\",\"what\":\"" +
                                    jsonEscape(broken.what) + "\"");
            send("{\"event\":\"broken\",\"what\":\"" + jsonEscape(what) + "\"}");
            return 4;
        }
        return 0;
    }

private:
    // --- the launch's frame ------------------------------------------------
    void start() {
        // The order matters: the folder is set before the store is read, and the check after a
        // kill reads the store before the game's services start and may write to it.
        eng::UserDefault::setDataDirectory(m_plan.dataDir);
        std::vector<eng::UserDefault::Problem> problems;
        eng::UserDefault::setProblemHandler([&problems](eng::UserDefault::Problem p) { problems.push_back(p); });
        if (m_plan.killedBefore) checkAfterKill(problems);
        // The handler refers to a local vector, so it has to go before this method returns.
        eng::UserDefault::setProblemHandler(nullptr);
        // Clock and random seeds are set before the first scene, so that the same plan on the same
        // store plays the same way.
        GameClock::setNow(m_plan.start);
        GameRandom::setFixedSeed(m_plan.seed);
        srand48(m_plan.seed);
        host::setCallObserver([this](const HostCall& call) { m_hostCalls.push_back(call); });
        // Set before the first scene, so the writes made while starting count too. With a limit of
        // 3, afterFrame ends the launch once the count has reached 4.
        if (m_plan.killFlush) eng::UserDefault::stopWritingAfter(*m_plan.killFlush);
        AppDelegate::runFirstScene();
        AppDelegate::startGameServices();
        // The starting point for the economy's rules. What starting the services changed lies
        // before it and is not judged.
        m_last = gameCounters();
        m_revision = eng::UserDefault::revision();
        m_screen = "loading";
        traceLine("launch", ",\"launch\":" + std::to_string(m_plan.index + 1) + ",\"day\":" +
                                std::to_string(m_plan.day + 1) + balances(m_last));
    }

    // Every counter the killed launch had in hand reads back as it was
    // before the interrupted frame or as it was after it, the before and
    // after of one frame taken together.
    void checkAfterKill(const std::vector<eng::UserDefault::Problem>& problems) {
        // A reported problem fails the restart even if the numbers would have matched.
        if (!problems.empty())
            throw Broken{"restart after a kill", "the store did not read back whole (problem " +
                                                     std::to_string(int(problems.front())) + ")"};
        const Counters stored = storedCounters();
        const Counters& before = *m_plan.killedBefore;
        const Counters& after = m_plan.killedAfter ? *m_plan.killedAfter : before;
        auto matches = [&stored](const Counters& side) {
            for (const auto& [name, value] : side) {
                // Stars are listed when above 0, so a missing stars entry means a lost win, while
                // missing coins may just never have been saved.
                const auto it = stored.find(name);
                // An entry never written reads as the game's default.
                if (it != stored.end() ? it->second != value : (name == kLevel || name.rfind("stars.", 0) == 0))
                    return false;
            }
            return true;
        };
        // One side has to match as a whole. If a purchase took coins from 120 to 90 and stock from
        // 0 to 1, the store may hold 120 and 0 or 90 and 1, but not 90 and 0.
        if (!matches(before) && !matches(after))
            throw Broken{"restart after a kill",
                         "the store holds neither the counters before the interrupted moment nor those after it: "
                         "stored " +
                             describeDifference(difference(before, stored)) + " against before, " +
                             describeDifference(difference(after, stored)) + " against after"};
        traceLine("restart", ",\"stored\":" + countersJson(stored));
    }

    void frame() {
        // Queued textures are finished first, so the number of frames a screen needs doesn't
        // depend on how fast the machine loads them.
        eng::TextureCache::getInstance().waitForQueuedLoads();
        eng::Director::getInstance()->mainLoop(kFrame);
        afterFrame();
    }

    // Also called by Playthrough for each frame of a level, through its hook, so time, rules and
    // kills go on there as well.
    void afterFrame() {
        ++m_frames;
        m_time += kFrame;
        // The game clock runs with the stepped frames, a second at a time.
        m_clockDue += kFrame;
        if (m_clockDue >= 1.0) {
            GameClock::advance(1);
            // Subtracts instead of setting to zero, so the part of a second left over isn't lost.
            m_clockDue -= 1.0;
        }
        // Copied before observeEconomy moves m_last on, so that a kill can report the counters on
        // both sides of this frame.
        const Counters before = m_last;
        observeEconomy();
        noteScreen();
        // Tested after the economy was observed, so a frame that breaks a rule is reported as
        // broken and not as killed.
        const bool killNow = (m_plan.killFrame && m_frames >= *m_plan.killFrame) ||
                             (m_plan.killFlush && eng::UserDefault::flushCount() > *m_plan.killFlush);
        if (killNow) kill(before);
    }

    // The report has to leave first, as nothing runs after SIGKILL. The signal can't be caught, so
    // no destructor or closing save tidies up the store. The _exit stands for the promise not to
    // return.
    [[noreturn]] void kill(const Counters& before) {
        traceLine("kill", ",\"frame\":" + std::to_string(m_frames) + ",\"writes\":" +
                              std::to_string(eng::UserDefault::flushCount()));
        send("{\"event\":\"kill\",\"now\":" + std::to_string(long(GameClock::now())) + ",\"before\":" +
             countersJson(before) + ",\"after\":" + countersJson(m_last) + ",\"stats\":" + statsJson() + "}");
        std::fflush(nullptr);
        raise(SIGKILL);
        _exit(137);
    }

    // Counts stepped time, which afterFrame adds to m_time, not the time on the wall.
    void wait(double seconds) {
        for (const double end = m_time + seconds; m_time < end;) frame();
    }

    // Tests before it steps, so a condition that already holds costs no frame. A condition met
    // during a fade waits for the fade to end.
    template <class Done>
    void until(Done done, double seconds, const std::string& what) {
        for (const double end = m_time + seconds; m_time < end; frame())
            if (!fading() && done()) return;
        fail("never reached " + what);
    }

    // Names the screen last noted, which during a fade is still the one being left.
    [[noreturn]] void fail(const std::string& what) { throw Broken{m_screen, what}; }

    // The last save comes after the last afterFrame, so a planned kill can't fall into it.
    void quit() {
        // Closing the window is the last trip to the background.
        AppDelegate app;
        // What the game held as it closed (a stopped economy reads as empty).
        app.applicationDidEnterBackground();
        traceLine("quit", balances(m_last));
        send("{\"event\":\"end\",\"now\":" + std::to_string(long(GameClock::now())) + ",\"final\":" +
             countersJson(m_last) + ",\"stats\":" + statsJson() + "}");
    }

    // --- what is on screen -------------------------------------------------
    std::string screenName() const {
        // Keeping the old name through a fade gives one trace line per change, written when the
        // new screen stands.
        if (fading()) return m_screen;
        eng::Scene* scene = runningScene();
        // Screens that lie over others are looked for first; otherwise a dialog on the map would
        // read as "map".
        if (findUnder<GetLifeScene>(scene)) return findUnder<ShopAndGift>(scene) ? "get-lives/shop" : "get-lives";
        if (findUnder<OverScene>(scene)) return "result";
        if (GameScene::GameScene_delegate && GameScene::GameScene_delegate->isRunning()) return "level";
        if (findUnder<TipScene>(scene)) return "intro";
        if (findUnder<LevelsScene>(scene)) {
            if (findUnder<DailyRewardLayer>(scene)) return "map/daily";
            if (findUnder<SpinDialog>(scene)) return "map/wheel";
            if (findUnder<ShopAndGift>(scene)) return "map/shop";
            if (findUnder<PackageLayer>(scene)) return "map/inventory";
            return "map";
        }
        if (findUnder<MainScene>(scene)) return "menu";
        return "loading";
    }

    void noteScreen() {
        const std::string now = screenName();
        if (now == m_screen) return;
        m_screen = now;
        traceLine("screen", ",\"screen\":\"" + now + "\"" + balances(m_last));
        // A pushed screen sits over one scene; any other has none beneath.
        const size_t depth = eng::Director::getInstance()->getSceneStackSize();
        // Two scenes are right for "get-lives" and "get-lives/shop"; two scenes under "map" mean
        // that one was left on the stack. This is looked at when the screen's name changes.
        const size_t allowed = now.rfind("get-lives", 0) == 0 ? 2 : 1;
        if (depth > allowed)
            fail(std::to_string(depth) + " scenes on the stack: a pushed screen was never popped");
    }

    // --- the economy and its rules ------------------------------------------
    void observeEconomy() {
        const PropSystemZOP* bottles = PropSystemZOP::getInstence();
        // Both bottle counts in one number: 2 and 3 give 2003. They are watched beside the store's
        // revision, so a change in them is seen even if the store was not written.
        const long bottleSum = bottles->getBottlelifeNum() * 1000L + bottles->getBottlemoveNum();
        if (eng::UserDefault::revision() == m_revision && bottleSum == m_bottleSum) return;
        m_revision = eng::UserDefault::revision();
        m_bottleSum = bottleSum;
        const Counters now = gameCounters();
        // A store write need not touch a counter, so an equal map ends the matter.
        if (now == m_last) return;
        const Counters diff = difference(m_last, now);
        // Bounds and progress are checked during actions and levels too, before the new counters
        // are accepted.
        if (auto broken = checkBounds(now)) fail(*broken + " (coins, lives and stock stay in bounds)");
        if (auto broken = checkProgressKept(m_last, now)) fail(*broken + " (stars and the level never go down)");
        m_last = now;
        traceLine("economy", ",\"screen\":\"" + m_screen + "\",\"change\":\"" + describeDifference(diff) + "\"" +
                                 (m_action.empty() ? "" : ",\"action\":\"" + m_action + "\"") + balances(now));
        // While an action or a level runs, the change is accepted here and compared later by the
        // method that ends it.
        if (!m_action.empty() || m_inLevel) return;
        // Nothing done on screen: only the lives' own refill may change anything.
        const bool refill = diff.size() == 1 && diff.count(kLives) && diff.at(kLives) == 1;
        if (!refill) fail(describeDifference(diff) + " with nothing done on screen (each store write is what the screen did)");
    }

    // An action on screen: its changes are compared, once it has played out,
    // with what the screen said it would do.
    void beginAction(const std::string& name) {
        // Takes in what happened before the touch, while no action is set, so that it isn't
        // charged to the action.
        observeEconomy();
        m_action = name;
        m_actionFrom = m_last;
        m_hostFrom = m_hostCalls.size();
    }

    // `expected`: the changes the screen announced; lives that refilled by
    // one meanwhile are not the action's.
    Counters endAction(const std::optional<Counters>& expected) {
        // Observed while m_action is still set. If it were cleared first, the action's own last
        // changes would fail as made by nobody.
        observeEconomy();
        Counters diff = difference(m_actionFrom, m_last);
        const std::string name = m_action;
        m_action.clear();
        // With coins -30 expected, coins -30 and lives +1 passes after this. Where lives are part
        // of what was expected they stay in the comparison.
        if (expected && !expected->count(kLives) && diff.count(kLives) && diff.at(kLives) == 1) diff.erase(kLives);
        // Without an expectation the caller judges the returned changes itself.
        if (expected && diff != *expected)
            fail(name + " changed " + describeDifference(diff) + " where the screen said " +
                 describeDifference(*expected) + " (each store write is what the screen did)");
        return diff;
    }

    // The host report the moment calls for was sent since the action began.
    void expectHost(const std::string& method, std::optional<int> lastArgument = std::nullopt) {
        // The start index stays after endAction, so a report can be asked for before or after the
        // action ends. Just the last argument is compared.
        for (size_t i = m_hostFrom; i < m_hostCalls.size(); ++i) {
            const HostCall& call = m_hostCalls[i];
            if (call.method != method) continue;
            if (!lastArgument || (!call.args.empty() && call.args.back().value == *lastArgument)) return;
        }
        fail("no host report " + method + (lastArgument ? "(..., " + std::to_string(*lastArgument) + ")" : "()") +
             " was sent (every host report of the moment is sent)");
    }

    // Closes a dialog by a touch on its close button (or the back key) and
    // sees it gone.
    template <class T>
    void closeDialog(T* dialog, const std::string& name, bool byKey = false) {
        if (byKey)
            pressKey(eng::KeyCode::KEY_BACK);
        else
            pressButton(dialog->closeButton());
        // The hidden copy is added after the close, so the real dialog goes and the copy is what
        // the wait below finds.
        if (m_fault == Fault::DialogLeak && name == "daily reward") {
            // As a game that forgot to take the dialog away would leave it.
            if (auto* leaked = DailyRewardLayer::create()) {
                leaked->setVisible(false);
                runningScene()->addChild(leaked);
            }
        }
        // The pointer isn't used after the press, since the dialog may be gone. The search goes by
        // type, so a second or hidden one counts as still open.
        for (const double end = m_time + 2.0; m_time < end; frame())
            if (!onScreen<T>()) return;
        fail("the " + name + " dialog is still open after its close (every screen opened is closed)");
    }

    // --- the journey -------------------------------------------------------
    bool goalReached() const { return Progress::storedStars(m_plan.untilLevel) > 0; }
    // Levels this launch should win: the rest shared out over the launches left.
    bool launchDone() const {
        if (goalReached()) return true;
        // No launch is left to share with, so the last one goes on until the goal.
        if (m_plan.launchesAfter == 0) return false;
        const int left = m_plan.untilLevel - m_firstLevel + 1;
        // Rounds up: 10 levels left and 3 launches after this one give (10 + 3) / 4 = 3 wins. The
        // share is measured from the level the launch began with, so it doesn't shrink with its
        // wins.
        const int share = (left + m_plan.launchesAfter) / (m_plan.launchesAfter + 1);
        return m_wins >= std::max(1, share);
    }

    // Steps a frame, then handles the one thing found on screen and looks again, as a handler may
    // have changed the scene. Screens that cover the map come before the map itself. The loop is
    // left when onMap says that the launch is over, or by a broken rule.
    void play() {
        until([] { return onScreen<MainScene>() != nullptr; }, 10, "the main menu");
        m_firstLevel = Progress::currentLevel();
        menuPlay(onScreen<MainScene>());
        int plays = 0;
        // The moment the map was first seen idle; below 0 it has not been timed yet.
        double idleSince = -1;
        for (;;) {
            frame();
            if (fading()) continue;
            if (auto* daily = onScreen<DailyRewardLayer>()) {
                signIn(daily);
                continue;
            }
            if (auto* lives = onScreen<GetLifeScene>()) {
                getLives(lives);
                continue;
            }
            if (OverScene* result = OverScene::OverScene_delegete; result && result->isRunning()) {
                leaveResult(result);
                idleSince = -1;
                continue;
            }
            if (GameScene::GameScene_delegate && GameScene::GameScene_delegate->isRunning() &&
                KernelGame::myKernelGame) {
                // Up to level 10 this allows 6 * 11 = 66 plays. Without a limit, a level that
                // can't be won would keep the launch going forever.
                if (++plays > kPlaysPerLevel * (m_plan.untilLevel + 1))
                    fail("the journey made " + std::to_string(plays) + " plays without reaching level " +
                         std::to_string(m_plan.untilLevel));
                playLevel();
                continue;
            }
            if (auto* intro = onScreen<TipScene>()) {
                onIntro(intro);
                continue;
            }
            if (auto* menu = onScreen<MainScene>()) {
                wait(0.5);
                menuPlay(menu);
                continue;
            }
            LevelsScene* map = LevelsScene::LevelsScene_delegate;
            // Neither a map nor another known screen is up, so another frame is stepped.
            if (!map || !onScreen<LevelsScene>()) continue;
            if (map->isWelcomePending()) {
                wait(0.5);
                pressButton(map->welcomeOkButton());
                continue;
            }
            // The map gets time to offer the day's reward, or to play a
            // level's unlock and open its intro by itself.
            if (idleSince < 0) idleSince = m_time;
            // Such a layer would take the touch meant for the map. The idle time keeps running
            // meanwhile.
            if (swallowLayerShown(runningScene())) continue;
            if (m_time - idleSince < (m_justWon ? 2.5 : 0.6)) continue;
            // Set back before each step, so the map has to be idle anew before the next one.
            idleSince = -1;
            m_justWon = false;
            if (onMap(*map)) return;
        }
    }

    // The boosters level 3's first win left for the map to give as the player
    // comes back to it.
    static Counters pendingGift() {
        // Has to be asked before the touch that leads to the map, while the flag still tells of a
        // gift to come. Without one the map is empty, and then no change is expected.
        Counters gift;
        if (eng::UserDefault::getInstance()->getBoolForKey(TopGame::kFreeBoostersKey, false))
            for (int tool = 1; tool <= booster::kCount; ++tool)
                gift[stockCounter(booster::tool(tool).stockName)] = MapRewards::kFreeBoosters;
        return gift;
    }

    // The menu's play: the map, or on a fresh store level 1 at once.
    void menuPlay(MainScene* menu) {
        const Counters gift = pendingGift();
        beginAction("menu play");
        pressButton(menu->playButton());
        auto inGame = [] { return GameScene::GameScene_delegate && GameScene::GameScene_delegate->isRunning(); };
        until([&] { return inGame() || onScreen<LevelsScene>() != nullptr; }, 5, "the world map or level 1");
        // Starting level 1 straight from the menu costs a life, like a start from the map.
        if (inGame()) {
            expectHost("gameLevelStart", 1);
            // Set before the action ends, so that the level's first changes don't count as made
            // with nothing going on.
            m_inLevel = true;
            endAction(Counters{{kLives, -1}});
        } else {
            // Gives a gift time to arrive while the action still covers it.
            wait(0.1);
            endAction(gift);
        }
    }

    // One step on the idle map; true when the launch is over.
    bool onMap(LevelsScene& map) {
        MapHud* hud = map.hud();
        // The flags are set before each visit, so the wheel, the shop and the inventory are each
        // opened once a launch. The wheel comes first, so coins won there can be spent in the
        // shop.
        if (!m_spun) {
            m_spun = true;
            pressButton(hud->bar()->wheelButton());
            until([] { return onScreen<SpinDialog>() != nullptr; }, 2, "the wheel");
            spin();
            return false;
        }
        if (!m_shopped) {
            m_shopped = true;
            openFromCastle(*hud, [hud] { return hud->castleMenu()->shopButton(); });
            until([] { return onScreen<ShopAndGift>() != nullptr; }, 2, "the shop");
            shop();
            return false;
        }
        if (!m_unpacked) {
            m_unpacked = true;
            openFromCastle(*hud, [hud] { return hud->castleMenu()->inventoryButton(); });
            until([] { return onScreen<PackageLayer>() != nullptr; }, 2, "the inventory");
            inventory();
            return false;
        }
        // Out of lives, or once a launch short of them: the get-lives screen.
        const int lives = purchaseAPI::getCurLives();
        // With 3 of 5 lives this opens the screen once in a launch; with 0 it opens whenever lives
        // aren't unlimited.
        const bool short_ = lives == 0 || (lives < purchaseAPI::getCurMaxLivesSpace() && !m_livesTopped);
        if (short_ && !purchaseAPI::isInUnlimitedTime()) {
            m_livesTopped = true;
            pressButton(hud->bar()->livesPlus());
            until([] { return onScreen<GetLifeScene>() != nullptr; }, 2, "the get-lives screen");
            return false;
        }
        // Asked after the visits, so a launch that has its wins still makes them before it ends.
        if (launchDone()) return true;
        tapLevel(map, Progress::currentLevel());
        return false;
    }

    // Takes a function rather than a button, because the button is looked up after the fan has
    // opened and come to rest.
    void openFromCastle(MapHud& hud, const std::function<eng::MenuItem*()>& button) {
        if (!hud.castleMenu()->isFanOpen()) {
            pressButton(hud.castleMenu()->castle());
            wait(CastleMenu::kFanTime + 0.3);
        }
        pressButton(button());
    }

    // Scrolls the map by drags until the level's node is on screen, then taps it.
    void tapLevel(LevelsScene& map, int level) {
        const eng::Rect visible = eng::VisibleRect::getVisibleRect();
        for (int drags = 0; drags < 40; ++drags) {
            // Looked up again after each drag, as scrolling moves it.
            const eng::Sprite* node = map.levelNode(level);
            if (!node) fail("level " + std::to_string(level) + " has no node on the map");
            const eng::Vec2 at = node->convertToWorldSpaceAR(eng::Vec2::ZERO);
            const float dy = eng::VisibleRect::center().y - at.y;
            // The tap waits until the node is within a third of the screen's height from the
            // middle, not just inside the edge.
            if (visible.containsPoint(at) && std::abs(dy) < visible.size.height / 3) {
                tapAt(at);
                until([] { return onScreen<TipScene>() != nullptr; }, 3, "level " + std::to_string(level) + "'s intro");
                return;
            }
            // With the centre at 480 and the node at 100, dy is 380 and the step is held to 300:
            // the finger goes from 330 to 630 and carries the map up with it. A node above the
            // centre gives a negative step and a drag down.
            const float step = std::max(-300.f, std::min(300.f, dy));
            const eng::Vec2 from = eng::VisibleRect::center() - eng::Vec2(0, step / 2);
            drag(from, from + eng::Vec2(0, step));
            wait(0.3);
        }
        fail("level " + std::to_string(level) + "'s node never came on screen");
    }

    void signIn(DailyRewardLayer* dialog) {
        wait(1.0);
        // Without a button to press there is nothing to collect, and the dialog is just closed.
        if (dialog->signInButton() && shown(dialog->signInButton())) {
            const int day = dialog->day();
            // Days count from 1, the table from 0.
            const DailyRewardLayer::DayReward& reward = DailyRewardLayer::rewardTable()[size_t(day - 1)];
            Counters expected;
            // The expectation is taken from the table the dialog shows, before the button is
            // pressed. A bottle counts as one, whatever count says.
            switch (reward.grant) {
                case DailyRewardLayer::Grant::Coins: expected[kCoins] = reward.count; break;
                case DailyRewardLayer::Grant::Booster: expected[stockCounter(reward.stockName)] = reward.count; break;
                case DailyRewardLayer::Grant::LifeBottle: expected[kLifeBottles] = 1; break;
                case DailyRewardLayer::Grant::MovesBottle: expected[kMovesBottles] = 1; break;
            }
            beginAction("daily reward");
            pressButton(dialog->signInButton());
            // Credited inside the action, so a reward of 50 shows up as 100 and endAction has to
            // notice.
            if (m_fault == Fault::DoubleDaily) {
                if (reward.grant == DailyRewardLayer::Grant::Coins)
                    purchaseAPI::rewardCoins("coins", reward.count);
                else if (reward.grant == DailyRewardLayer::Grant::Booster)
                    purchaseAPI::rewardProps(reward.stockName, reward.count);
            }
            wait(2.0);  // the reward flies to its place
            endAction(expected);
            ++m_stats.daily;
        }
        closeDialog(dialog, "daily reward");
    }

    void spin() {
        wait(0.5);
        // The day's free spin, then one paid spin when the coins cover its label.
        for (int spins = 0; spins < 2; ++spins) {
            SpinDialog* dialog = onScreen<SpinDialog>();
            if (!dialog) fail("the wheel closed by itself");
            const bool free = dialog->freeSign() && shown(dialog->freeSign());
            const int price = free ? 0 : std::stoi(dialog->priceLabel()->getString());
            // The first round is for the free spin: if that is used up, the wheel is closed
            // without paying. The second round pays if the coins reach the price.
            if (!free && (spins == 0 || purchaseAPI::getCoinsCounts("coins") < price)) break;
            beginAction(free ? "free spin" : "paid spin");
            pressButton(dialog->spinButton());
            if (m_fault == Fault::DoubleSpin && price > 0) purchaseAPI::costCoins("coins", price);
            // A single frame, so that the price is compared by itself before the wheel can add its
            // reward.
            frame();
            Counters cost;
            if (price) cost[kCoins] = -price;
            endAction(cost);
            if (price) {
                expectHost("Statistics_CostCoins", price);
                ++m_stats.paidSpins;
            }
            beginAction("wheel reward");
            until([dialog] { return !dialog->isSpinning(); }, 20, "the end of the spin");
            wait(SpinDialog::kResultTime + 0.5);
            // The reward isn't known beforehand, so it is compared with the sectors afterwards.
            const Counters got = endAction(std::nullopt);
            // Nothing won is allowed. Otherwise the change must be exactly one sector's item in
            // its count, with no other counter moved.
            bool known = got.empty();
            for (const SpinDialog::Sector& sector : SpinDialog::sectors()) {
                if (!sector.stockName) continue;
                const std::string counter =
                    std::string(sector.stockName) == "coins" ? std::string(kCoins) : stockCounter(sector.stockName);
                known = known || got == Counters{{counter, sector.count}};
            }
            if (!known) fail("the wheel gave " + describeDifference(got) + ", which no sector of it shows");
        }
        closeDialog(onScreen<SpinDialog>(), "wheel");
    }

    void shop() {
        wait(0.5);
        ShopAndGift* dialog = onScreen<ShopAndGift>();
        // The cheapest row the coins cover, once a launch.
        const ShopAndGift::Offer* best = nullptr;
        // The strict comparison keeps the first of two rows with the same price. With too few
        // coins for any row, best stays null and the shop is just closed.
        for (const ShopAndGift::Offer& offer : ShopAndGift::offers())
            if (offer.price <= purchaseAPI::getCoinsCounts("coins") && (!best || offer.price < best->price)) best = &offer;
        if (best) {
            beginAction("shop");
            pressButton(dialog->buyButton(best->button));
            wait(0.3);
            // An offer's button number is also the number of its tool.
            endAction(Counters{{kCoins, -best->price}, {stockCounter(booster::tool(best->button).stockName), 1}});
            expectHost("Statistics_CostCoins", best->price);
            ++m_stats.shop;
        }
        closeDialog(dialog, "shop");
    }

    void inventory() {
        wait(0.5);
        PackageLayer* dialog = onScreen<PackageLayer>();
        const int lives = purchaseAPI::getCurLives(), capacity = purchaseAPI::getCurMaxLivesSpace();
        const bool unlimited = purchaseAPI::isInUnlimitedTime();
        eng::MenuItem* lifeBottle = dialog->itemButton(PackageLayer::kLifeBottle);
        eng::MenuItem* movesBottle = dialog->itemButton(PackageLayer::kMovesBottle);
        // A life bottle when lives are missing, else a moves bottle for the next level.
        int item = -1;
        Counters expected;
        if (lifeBottle && shown(lifeBottle) && lives < capacity && !unlimited) {
            item = PackageLayer::kLifeBottle;
            // A bottle fills up to the capacity and no further: with 4 of 5 lives the expected
            // gain is 1, however many more it holds.
            expected = {{kLifeBottles, -1}, {kLives, std::min(capacity, lives + PackageLayer::kBottleLives) - lives}};
        } else if (movesBottle && shown(movesBottle) && !PropSystemZOP::getInstence()->getUse_bottlemove()) {
            item = PackageLayer::kMovesBottle;
            expected = {{kMovesBottles, -1}};
        }
        if (item >= 0) {
            pressButton(dialog->itemButton(item));
            // Gives the bubble with the use button a frame to appear.
            frame();
            if (!dialog->useButton()) fail("the bottle's bubble has no use button");
            // Begun after the item was selected, so a counter that moves on selection alone would
            // fail as nobody's doing.
            beginAction(item == PackageLayer::kLifeBottle ? "life bottle" : "moves bottle");
            pressButton(dialog->useButton());
            wait(0.5);
            endAction(expected);
            expectHost("Statistics_UseProp");
            ++m_stats.bottles;
        }
        // Closed with the back key, as a keyboard player would.
        closeDialog(dialog, "inventory", true);
    }

    void getLives(GetLifeScene* screen) {
        const int coins = purchaseAPI::getCoinsCounts("coins");
        const double price = purchaseAPI::getPropPrice(GetLifeScene::kFullLivesItem);
        wait(0.3);
        // A price of 0 or less counts as nothing to buy, and the player waits instead.
        if (price > 0 && coins >= price) {
            beginAction("lives bought");
            pressButton(screen->fullLivesButton());
            wait(0.3);
            const Counters got = endAction(std::nullopt);
            // Checked by hand because the number of lives gained varies: coins must have gone
            // down, and the lives must now be full.
            if (!got.count(kCoins) || got.at(kCoins) >= 0 || purchaseAPI::getCurLives() != purchaseAPI::getCurMaxLivesSpace())
                fail("buying full lives changed " + describeDifference(got));
            expectHost("Statistics_CostCoins");
            ++m_stats.livesBought;
            return;
        }
        pressButton(screen->closeButton());
        until([] { return onScreen<GetLifeScene>() == nullptr; }, 2, "the end of the get-lives screen");
        // Too few coins: the player leaves the game for a while and comes back.
        AppDelegate app;
        app.applicationDidEnterBackground();
        const time_t away = time_t(30 * 60);
        // The clock moves on between the background and the foreground call, so that the game sees
        // the half hour as time away.
        GameClock::advance(long(away));
        app.applicationWillEnterForeground();
        // No action is open, so the rule for idle changes holds here: if the counters change, it
        // may be by one life and nothing more.
        frame();
        traceLine("waited", ",\"seconds\":" + std::to_string(long(away)) + balances(m_last));
        ++m_stats.livesWaited;
        if (purchaseAPI::getCurLives() == 0) fail("no life came back after half an hour away");
    }

    void onIntro(TipScene* intro) {
        wait(1.0);
        // The map opens the next intro by itself after a win, so it may come up when the launch
        // has its share, or with no life left to play.
        if (launchDone() || (purchaseAPI::getCurLives() == 0 && !purchaseAPI::isInUnlimitedTime())) {
            pressButton(intro->closeButton());
            until([] { return onScreen<TipScene>() == nullptr; }, 3, "the end of the intro");
            return;
        }
        m_level = TopGame::m_level;
        beginAction("level start");
        pressButton(intro->playButton());
        until([] { return onScreen<GetLifeScene>() != nullptr || (GameScene::GameScene_delegate &&
                                                                 GameScene::GameScene_delegate->isRunning()); },
              3, "level " + std::to_string(m_level));
        // Play can lead to the get-lives screen instead of the level; the loop in play deals with
        // it on its next round.
        if (onScreen<GetLifeScene>()) {
            endAction(std::nullopt);
            return;
        }
        expectHost("gameLevelStart", m_level);
        m_inLevel = true;
        // The life spent isn't compared here, as unlimited time may make the start free.
        endAction(std::nullopt);
    }

    void playLevel() {
        m_inLevel = true;
        // Kept from before the first turn, so leaveResult can tell what the level's offers cost.
        const Counters before = m_last;
        RunSpec thisRun;
        thisRun.level = m_level = TopGame::m_level;
        // The frame count makes a second try at a level differ from the first, yet the same launch
        // plays it the same way again.
        thisRun.seed = m_plan.seed + m_frames;
        // A player who plays well, but now and then gives a level up at once
        // (a life lost, which the get-lives screen or waiting gives back).
        const bool giveUp = m_rng() % 4 == 0;
        thisRun.bot = giveUp ? BotKind::None : BotKind::Greedy;
        thisRun.buyMoves = 1;
        thisRun.entered = true;
        thisRun.topUpCoins = false;
        TraceWriter quiet;
        Playthrough play(thisRun, quiet);
        play.setFrameHook([this] { afterFrame(); });
        // Taken before the run, because the result screen later looks for reports from the whole
        // level.
        const size_t hostFrom = m_hostCalls.size();
        const RunResult result = play.run();
        if (result.outcome == Outcome::Broken) fail("level " + std::to_string(thisRun.level) + ": " + result.failure);
        // Stopped leaves the level still open, so it is left by hand; the fields for leaveResult
        // stay as they are, since no result screen follows.
        if (result.outcome == Outcome::Stopped) {
            leaveLevel();
            return;
        }
        m_level = thisRun.level;
        m_won = result.won;
        m_offersBought = result.offersBought;
        m_levelCoinsBefore = before.count(kCoins) ? before.at(kCoins) : 0;
        m_hostFrom = hostFrom;
        traceLine("played", ",\"level\":" + std::to_string(thisRun.level) + ",\"won\":" + (result.won ? "true" : "false") +
                                ",\"stars\":" + std::to_string(result.stars) + ",\"turns\":" +
                                std::to_string(result.turns) + ",\"offersBought\":" +
                                std::to_string(result.offersBought));
    }

    // The settings gear, then its exit: back to the map, the life spent.
    void leaveLevel() {
        TopGame* hud = TopGame::getTopGame();
        if (!hud || !hud->settingsGear() || !hud->exitButton()) fail("the level has no settings to leave it by");
        pressButton(dynamic_cast<eng::MenuItem*>(hud->settingsGear()));
        wait(0.4);
        // Turned off before the action starts, so that leaving is judged like any other touch.
        m_inLevel = false;
        beginAction("level given up");
        pressButton(dynamic_cast<eng::MenuItem*>(hud->exitButton()));
        until([] { return onScreen<LevelsScene>() != nullptr; }, 3, "the map after leaving the level");
        wait(0.1);
        // Empty on purpose: the life was paid at the start, and leaving must neither give it back
        // nor take another.
        endAction(Counters{});
        traceLine("gave-up", ",\"level\":" + std::to_string(m_level) + balances(m_last));
        ++m_stats.givenUp;
    }

    void leaveResult(OverScene* result) {
        wait(3.0);
        // Observed while the level still counts as running, so that what it wrote at its end isn't
        // taken for an idle change.
        observeEconomy();
        m_inLevel = false;
        // Searches from the index playLevel stored; beginAction below would move it past the
        // report.
        expectHost("gameLevelEnd", m_won ? 1 : 0);
        // Coins go only to the offers the level bought.
        const long coins = m_last.count(kCoins) ? m_last.at(kCoins) : 0;
        const long spent = m_levelCoinsBefore - coins;
        // Without offers the coins must not move at all; with one bought, 300 down to 250 passes
        // and an unchanged 300 fails.
        if (m_offersBought == 0 ? spent != 0 : spent <= 0)
            fail("level " + std::to_string(m_level) + " changed the coins by " + std::to_string(-spent) + " with " +
                 std::to_string(m_offersBought) + " offer(s) bought (each store write is what the screen did)");
        if (m_won && Progress::storedStars(m_level) == 0) fail("level " + std::to_string(m_level) + " won with no stars stored");
        const Counters gift = pendingGift();
        beginAction("back to the map");
        if (m_won) {
            ++m_wins;
            // Makes play wait longer on the map, for the unlock and the intro that opens by
            // itself.
            m_justWon = true;
            pressButton(result->nextButton());
        } else {
            pressButton(result->closeButton());
        }
        // Waits for both, the old result gone and the map up, so the next round of play doesn't
        // handle the same result twice.
        until([] { return OverScene::OverScene_delegete == nullptr && onScreen<LevelsScene>() != nullptr; }, 3,
              "the map after the result screen");
        endAction(gift);
    }

    // --- output ------------------------------------------------------------
    static std::string balances(const Counters& c) {
        std::string stock = "{";
        // The part up to the dot is cut off: "stock.hammer" becomes "hammer" and "bottle.life"
        // becomes "life". The text starts with a comma, because callers add it to members already
        // written.
        for (const auto& [name, value] : c)
            if (name.rfind("stock.", 0) == 0 || name.rfind("bottle.", 0) == 0)
                stock += (stock.size() > 1 ? ",\"" : "\"") + name.substr(name.find('.') + 1) + "\":" + std::to_string(value);
        auto value = [&c](const char* name) { return c.count(name) ? c.at(name) : 0L; };
        return ",\"coins\":" + std::to_string(value(kCoins)) + ",\"lives\":" + std::to_string(value(kLives)) +
               ",\"level\":" + std::to_string(value(kLevel)) + ",\"stock\":" + stock + "}";
    }

    void traceLine(const std::string& event, const std::string& members) {
        // members is either empty or starts with a comma. Time is cut to whole seconds.
        m_trace.write("{\"event\":\"" + event + "\",\"t\":" + std::to_string(long(m_time)) + members + "}");
    }

    // The parent adds these up by name, so a key changed here has to change in its list as well.
    std::string statsJson() const {
        return "{\"daily\":" + std::to_string(m_stats.daily) + ",\"paidSpins\":" + std::to_string(m_stats.paidSpins) +
               ",\"shop\":" + std::to_string(m_stats.shop) + ",\"bottles\":" + std::to_string(m_stats.bottles) +
               ",\"livesBought\":" + std::to_string(m_stats.livesBought) + ",\"livesWaited\":" +
                std::to_string(m_stats.livesWaited) + ",\"givenUp\":" + std::to_string(m_stats.givenUp) + ",\"wins\":" + std::to_string(m_wins) + "}";
    }

    // write may take just part of the text, so the rest is sent in further rounds. It goes around
    // the stdio buffers, so a report is in the pipe before a kill follows.
    void send(const std::string& line) {
        const std::string text = line + "\n";
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = write(m_fd, text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
    }

    struct Stats {
        int daily = 0, paidSpins = 0, shop = 0, bottles = 0, livesBought = 0, livesWaited = 0, givenUp = 0;
    };

    // Held by reference, so the plan has to outlive the launch.
    const LaunchPlan& m_plan;
    int m_fd;
    TraceWriter m_trace;
    Fault m_fault;
    double m_time = 0;
    double m_clockDue = 0;
    long m_frames = 0;
    std::string m_screen;
    Counters m_last;
    uint64_t m_revision = 0;
    // No real pair of bottle counts gives -1, so the first look at the economy isn't skipped.
    long m_bottleSum = -1;
    std::string m_action;
    Counters m_actionFrom;
    std::vector<HostCall> m_hostCalls;
    // An index rather than an iterator, since the vector grows while it is in use.
    size_t m_hostFrom = 0;
    bool m_inLevel = false;
    int m_level = 0;
    bool m_won = false;
    bool m_justWon = false;
    int m_offersBought = 0;
    long m_levelCoinsBefore = 0;
    int m_firstLevel = 1;
    int m_wins = 0;
    bool m_spun = false, m_shopped = false, m_unpacked = false, m_livesTopped = false;
    Stats m_stats;
    // Seeded from m_plan, which must therefore be declared before it. Being separate from the
    // game's generators, it can decide to give up without shifting their numbers.
    std::mt19937_64 m_rng{uint64_t(m_plan.seed)};
};

}  // namespace

// Sets the process-wide clock, store folder and random seeds, so it is meant for a process that
// ends afterwards.
int playLaunch(const LaunchPlan& plan, int fd) { return Launch(plan, fd).run(); }

}  // namespace playtest
