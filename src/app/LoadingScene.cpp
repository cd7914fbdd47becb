/*
 * Keeps the player on a light screen while pictures load, then hands over to the main menu. init
 * builds the screen and starts two timers, one for the dots and one that waits for the second
 * frame before it loads sheets and sounds and requests the images. Each arrival comes back through
 * g_live to imageArrived, which moves the bar and, at the last one, works out how much longer to
 * stay. The dot timer doubles as the clock for that stay, and the switch to the menu happens once.
 */
#include "app/LoadingScene.h"

#include "app/MainScene.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Resets.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "board/GameArt.h"
#include "level/OpenLevel.h"
#include "level/PanelParts.h"
#include "map/MapLayout.h"
#include "storage/MessageControl.h"
#include "storage/Progress.h"

namespace {

// Also the texture cache key that switchToMenu drops, so both uses must keep the same name.
constexpr const char* kBackground = "BG.jpg";
// Separate keys let the start timer stop itself while the dots tick on until the last image.
constexpr const char* kDotsKey = "loading_dots";
constexpr const char* kStartKey = "loading_start";

LoadingScene::ImageRequester g_requester;
// The screen the loader's arrivals belong to; arrivals for one that has gone
// are dropped.
LoadingScene* g_live = nullptr;

// The reset clears only the requester. g_live is described beside it but is left to the screen's
// own destructor.
const eng::ResetRegistrar g_loadingReset(
    "loading screen", [] { LoadingScene::resetClassState(); }, eng::reset_order::kGame,
    [] { return eng::describeValues(bool(g_requester), g_live != nullptr); });

void requestFromTextureCache(const std::string& name, std::function<void(eng::Texture2D*)> arrived) {
    eng::TextureCache::getInstance().addImageAsync(name, std::move(arrived));
}

// The order is the order of the requests. Pages 1 to 8 and the two cancel buttons appear twice,
// and every entry must be answered before the menu opens, so the total is the list's length and
// not its number of distinct names.
std::vector<std::string> buildImageList() {
    std::vector<std::string> names;
    for (int page = 1; page <= MapLayout::kPageCount; ++page) names.push_back(MapLayout::pageName(page));
    for (const char* name : {"Huodon_Free0.png", "Huodon_Free1.png", "Huodon_Free2.png", "levelDefaultHead.png",
                             "o.png", "x.png", "Tipshow.png", "Level_back1.png", "Level_back2.png",
                             "btn_cancel1.png", "btn_cancel2.png", "zhujiemian.png", "zhujiemian1.png", "huifu.png",
                             "huifu1.png", "chongwan.png", "chongwan1.png", "Main_play1.png", "Main_play2.png",
                             "level_bee.png"})
        names.push_back(name);
    // The first pages once more: players start at the bottom of the map.
    for (int page = 1; page <= 8; ++page) names.push_back(MapLayout::pageName(page));
    for (const char* name : {"no_timp_move.png", "paopao.png", "star1.png", "star2.png", "star3.png",
                             "star1_2.png", "star2_2.png", "star3_2.png", "shibai.png", "top_dengji.png"})
        names.push_back(name);
    for (int tip = 1; tip <= 6; ++tip) names.push_back(numberedName("level_tip_%02d.png", tip));
    for (const char* name :
         {"line_1.png", "line_2.png", "line_2_1.png", "line_2_2.png", "line_3.png", "yidong.png", "target.png",
          "target2.png", "youxi_top01.png", "lives_unlimitied.png", "show_star1.png", "show_star4.png", "gou.png",
          "Level_map_gold.png", "Level_map_life.png", "Level_map_add_01.png", "Level_map_add_02.png",
          "bottom_diban.png", "pause_more_games.png", "Level_unLimited.png", "targetcomplete_ren.png",
          "congratulation.png", "coin_button.png", "youget.png", "life.png", "spr_jin01.png", "btn_ok1.png",
          "btn_ok2.png", "btn_cancel1.png", "btn_cancel2.png"})
        names.push_back(name);
    for (int n = 1; n <= 6; ++n) names.push_back(numberedName("paopao_eff0%d.png", n));
    for (int n = 1; n <= 5; ++n) names.push_back(numberedName("hensu_eff%d.png", n));
    return names;
}

}  // namespace

const std::vector<std::string>& LoadingScene::preloadedImages() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string> names = buildImageList();
    return names;
}

void LoadingScene::setImageRequester(ImageRequester requester) { g_requester = std::move(requester); }

void LoadingScene::resetClassState() { g_requester = nullptr; }

eng::Scene* LoadingScene::createScene(std::function<void()> shown) {
    eng::Scene* scene = eng::Scene::create();
    if (LoadingScene* layer = create(std::move(shown))) scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create(std::function<void()> shown) {
    auto* layer = new LoadingScene();
    // Stored before init, which schedules the step that runs it.
    layer->m_shown = std::move(shown);
    return eng::initOrDelete(layer);
}

LoadingScene::~LoadingScene() {
    // The check keeps an old screen's end from cutting off a newer one that has already taken over
    // g_live.
    if (g_live == this) g_live = nullptr;
}

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    g_live = this;
    // The online-time counter runs from launch.
    MessageControl::getInstance();
    // Sets the flag for a player still on level 1 or below; for later levels the stored value is
    // left as it is.
    if (Progress::currentLevel() <= 1) eng::UserDefault::getInstance()->setBoolForKey("isNewUser", true);
    buildScreen();
    schedule([this](float) { tickDots(); }, kDotInterval, kDotsKey);
    // The first frame shows this screen alone, so the window is painted
    // before anything heavy runs; the loading starts on the frame after.
    schedule(
        [this](float) {
            // The first call makes the count 1 and returns; the second makes it 2 and goes on,
            // after stopping this timer so that the loading starts only once.
            if (++m_framesShown < 2) return;
            unschedule(kStartKey);
            if (auto shown = std::move(m_shown)) shown();
            // The sheets first: each is held twice while it is uploaded,
            // best before the pages and the rest are held too.
            loadSheetsAndSounds();
            requestImages();
        },
        0.f, kStartKey);
    return true;
}

void LoadingScene::buildScreen() {
    const eng::Vec2 centre = eng::VisibleRect::center();
    eng::Sprite* background = gameSprite(kBackground);
    background->setPosition(centre);
    background->setScale(eng::VisibleRect::getScale());
    addChild(background);

    eng::Sprite* text = gameSprite("Loading1.png");
    text->setPosition(centre + eng::Vec2(0, 100));
    addChild(text, 1);
    m_dots = eng::Node::create();
    // The offset is measured from the text's position: a text 300 wide puts the dots 300 / 3 + 60
    // = 160 to its right.
    m_dots->setPosition(text->getPosition() + eng::Vec2(text->getContentSize().width / 3 + 60, 0));
    addChild(m_dots, 1);
    for (int i = 0; i < 3; ++i) {
        m_dot[i] = gameSprite("dian.png");
        m_dot[i]->setPosition(30.f * float(i), -5.f);
        m_dot[i]->setVisible(false);
        m_dots->addChild(m_dot[i]);
    }

    eng::Sprite* frame = gameSprite("Load_pro1.png");
    // Frame and bar share this bottom-centre anchor and the same position, so the fill lies
    // exactly over the frame; change both together.
    frame->setAnchorPoint(eng::Vec2(0.5f, 0));
    frame->setPosition(centre);
    addChild(frame, 1);
    m_bar = eng::ProgressTimer::create(gameSprite("Load_pro2.png"));
    m_bar->setType(eng::ProgressTimer::Type::BAR);
    // A midpoint at the left edge and a change rate of 1 across, 0 upwards make the bar grow from
    // left to right at full height.
    m_bar->setMidpoint(eng::Vec2(0, 0.5f));
    m_bar->setBarChangeRate(eng::Vec2(1, 0));
    m_bar->setAnchorPoint(eng::Vec2(0.5f, 0));
    m_bar->setPosition(centre);
    m_bar->setPercentage(0);
    addChild(m_bar, 2);
}

void LoadingScene::tickDots() {
    // ".", "..", "..." and blank, over and over.
    const int phase = m_ticks % 4;
    // Dots shown in earlier phases stay on, so each tick adds just one: tick 5 is phase 1 and puts
    // the second dot beside the first. The count is never wrapped, because imageArrived reads it
    // as elapsed time.
    for (int i = 0; i < 3; ++i)
        if (phase == 3) m_dot[i]->setVisible(false);
    if (phase != 3) m_dot[phase]->setVisible(true);
    ++m_ticks;
}

void LoadingScene::requestImages() {
    // The conditional makes a temporary copy that the reference keeps alive, so the whole loop
    // uses one requester even if another is installed meanwhile.
    const ImageRequester& request = g_requester ? g_requester : ImageRequester(requestFromTextureCache);
    const auto& names = preloadedImages();
    // Set before the first request, since a requester may answer at once and imageArrived divides
    // by this total and compares against it.
    m_requested = int(names.size());
    for (const std::string& name : names) {
        // Made anew for each name and gone at the end of the pass, so the map pages' format does
        // not carry over to the next picture.
        const eng::DefaultPixelFormat format(MapLayout::isPageName(name) ? MapLayout::kPageFormat
                                                                         : eng::PixelFormat::AUTO);
        // The name is copied and the screen looked up on arrival, because the answer can come
        // after this call has returned and the screen has gone.
        request(name, [name](eng::Texture2D* texture) {
            if (g_live) g_live->imageArrived(name, texture);
        });
    }
}

void LoadingScene::loadSheetsAndSounds() {
    // The sheets only the levels and the map draw wait for the play press.
    registerLevelArt();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    for (const char* effect : {"boom.mp3", "normalclear.mp3", "paopao.mp3", "colorfruit.mp3", "lineorrowclear.mp3",
                               "win_movestar.mp3"})
        audio->preloadEffect(effect);
}

void LoadingScene::imageArrived(const std::string& name, eng::Texture2D* texture) {
    // A missing picture must not keep the player waiting: it counts as arrived.
    if (!texture) eng::log("loading: %s did not load", name.c_str());
    ++m_arrived;
    // With 80 requests, the 20th arrival puts the bar at 25 percent.
    m_bar->setPercentage(100.f * float(m_arrived) / float(m_requested));
    if (m_arrived < m_requested || m_switchScheduled) return;
    m_switchScheduled = true;
    // Stops the tick count as well as the dots, so the wait below is worked out from a settled
    // number.
    unschedule(kDotsKey);
    // Ticks stand for the time already spent: after 2 ticks 2.4 - 0.8 leaves 1.6 seconds to wait,
    // while after 7 the result is negative and the menu opens at once.
    const float wait = kShortestStay - kDotInterval * float(m_ticks);
    if (wait > 0)
        runAction(eng::Sequence::create(eng::DelayTime::create(wait), eng::CallFunc::create([this] { switchToMenu(); })));
    else
        switchToMenu();
}

void LoadingScene::switchToMenu() {
    if (m_switched) return;
    m_switched = true;
    // The cache gives up the loading background before the menu scene is built, as nothing after
    // this screen asks for it here.
    eng::TextureCache::getInstance().removeTextureForKey(kBackground);
    eng::Director::getInstance()->replaceScene(MainScene::createScene());
}
