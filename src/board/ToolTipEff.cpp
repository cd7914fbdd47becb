/*
 * Marks a piece by hanging a looping child sprite on it under a fixed tag. That child is the only
 * record of the mark, so adding, removing and asking each look it up by tag.
 */
#include "board/ToolTipEff.h"

#include "board/BoardEffects.h"
#include "engine/Sprite.h"

namespace tooltip {

void add(eng::Sprite* piece) {
    if (!piece || carries(piece)) return;
    eng::Sprite* highlight = eng::Sprite::createWithSpriteFrameName("select_item_01.png");
    if (!highlight) return;
    highlight->setPosition(piece->getContentSize().width / 2, piece->getContentSize().height / 2);
    piece->addChild(highlight, 10, kTag);
    loopFrames(highlight, numberedFrames("select_item_%02d.png", 1, 6), 0.1f);
}

void remove(eng::Node* piece) {
    if (eng::Node* highlight = piece ? piece->getChildByTag(kTag) : nullptr) highlight->removeFromParent();
}

bool carries(const eng::Node* piece) { return piece && piece->getChildByTag(kTag); }

}  // namespace tooltip
