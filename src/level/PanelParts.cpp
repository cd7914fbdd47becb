/*
 * Builds the pieces that several panels have in common, out of the pictures, fonts and current
 * level data held in TopGame. addTargetRow reads the targets and the collected amounts once, so a
 * drawn row is a snapshot and does not follow later play. The frame helpers go from a numbered
 * name to a frame to an animation, and give up as a whole if a frame is missing. The exit move is
 * kept apart from panelExit so that a dialog can run the same move in its own sequence.
 */
#include "level/PanelParts.h"

#include <cstdio>

#include "board/BoardTypes.h"
#include "board/GameArt.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "level/TopGame.h"

using eng::Vec2;

// Codes from 60 up take the obstacle pictures: 61 gives "Obstacle61.png" and 5 gives "Candy5.png".
// The jam code is tested first because its picture follows neither pattern.
std::string targetIconName(int code) {
    if (code == code::kJamTarget) return "guojiang_bottle.png";
    return numberedName(code >= 60 ? "Obstacle%d.png" : "Candy%d.png", code);
}

// The pattern must hold one %d and nothing else to fill in. A name longer than 63 characters is
// cut off.
std::string numberedName(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

std::vector<TargetSlotView> addTargetRow(eng::Node* parent, Vec2 centre, const TargetRowLook& look, int z) {
    std::vector<TargetSlotView> slots;
    const int count = TopGame::m_targets ? TopGame::m_target_num : 0;
    for (int i = 0; i < count; ++i) {
        const _Target& target = TopGame::m_targets[i];
        TargetSlotView slot;
        // With three targets the offsets are -100, 0 and 100, so the row stays centred for any
        // count.
        const Vec2 at = centre + Vec2(100.f * float(i) - 50.f * float(count - 1), 0);
        slot.icon = gameSprite(targetIconName(target.type));
        slot.icon->setScale(look.iconScale);
        slot.icon->setPosition(at);
        parent->addChild(slot.icon, z);

        bool showLabel = true;
        slot.shown = target.count;
        if (look.progress) {
            // The score list may be shorter than the target list; a target without an entry counts
            // as nothing collected.
            const int got = size_t(i) < TopGame::m_scores.size() ? TopGame::m_scores[size_t(i)] : 0;
            const int missing = target.count - got;
            slot.met = missing <= 0;
            slot.shown = missing > 0 ? missing : 0;
            slot.mark = gameSprite(slot.met ? "gou.png" : "xiaocha.png");
            slot.mark->setPosition(at + look.markOffset);
            parent->addChild(slot.mark, z + 1);
            showLabel = !slot.met || look.labelWhenMet;
        }
        if (showLabel) {
            slot.label = gameLabel("font_1.fnt", std::to_string(slot.shown));
            if (slot.label) {
                slot.label->setScale(look.labelScale);
                slot.label->setPosition(at + look.labelOffset);
                parent->addChild(slot.label, z + 1);
            }
        }
        slots.push_back(slot);
    }
    return slots;
}

eng::Animation* numberedAnimation(const char* pattern, int count, float delay) {
    std::vector<eng::SpriteFrame*> frames;
    for (int i = 1; i <= count; ++i) {
        eng::SpriteFrame* frame = gameFrame(numberedName(pattern, i));
        if (!frame) return nullptr;
        frames.push_back(frame);
    }
    return eng::Animation::createWithSpriteFrames(frames, delay);
}

void loopFrames(eng::Sprite* sprite, const char* pattern, int count, float delay) {
    if (!sprite) return;
    if (eng::Animation* animation = numberedAnimation(pattern, count, delay))
        sprite->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
}

eng::Sprite* addLevelHeader(eng::Node* panel, Vec2 at, int z) {
    eng::Sprite* header = gameSprite("top_dengji.png");
    header->setPosition(at);
    panel->addChild(header, z);
    if (eng::Label* number = gameLabel("Level_fnt.fnt", std::to_string(TopGame::m_level))) {
        number->setPosition(Vec2(header->getContentSize().width / 2, header->getContentSize().height / 2));
        header->addChild(number, 1);
    }
    return header;
}

void pulseForever(eng::Node* node) {
    if (!node) return;
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5f, 1.1f), eng::ScaleTo::create(0.5f, 1.f))));
}

// Without a panel nothing runs, `then` included, so a caller must not rely on it to go on.
void panelExit(eng::Node* panel, eng::CallFuncN* then) {
    if (!panel) return;
    // Whatever the panel was still doing (its entrance) gives way to the exit.
    panel->stopAllActions();
    eng::FiniteTimeAction* down = panelExitMove();
    if (then)
        panel->runAction(eng::Sequence::create(down, then));
    else
        panel->runAction(down);
}

eng::FiniteTimeAction* panelExitMove() {
    return eng::EaseSineIn::create(eng::MoveTo::create(0.3f, Vec2(eng::VisibleRect::center().x, -690.f)));
}
