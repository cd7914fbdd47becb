/*
 * Finds pictures by name for sprites, buttons and labels, trying the loaded sheet frames before
 * the file of that name. When both fail, gameFrame answers null and gameSprite an empty sprite.
 */
#include "board/GameArt.h"

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

eng::SpriteFrame* gameFrame(const std::string& name) {
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().findSpriteFrame(name)) return frame;
    // The fallback wraps the whole texture in a new frame.
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(name);
    return texture ? eng::SpriteFrame::createWithTexture(texture) : nullptr;
}

eng::Sprite* gameSprite(const std::string& name) {
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().findSpriteFrame(name))
        return eng::Sprite::createWithSpriteFrame(frame);
    if (eng::Sprite* sprite = eng::Sprite::create(name)) return sprite;
    return eng::Sprite::create();
}

// On failure the sprite keeps the picture it had.
bool setGamePicture(eng::Sprite* sprite, const std::string& name) {
    if (!sprite) return false;
    eng::SpriteFrame* frame = gameFrame(name);
    if (!frame) return false;
    sprite->setSpriteFrame(frame);
    return true;
}

// Both states come from gameSprite, so a button is built even when its pictures are missing.
eng::MenuItemSprite* gameButton(const std::string& normal, const std::string& pressed,
                                std::function<void(eng::Ref*)> callback) {
    return eng::MenuItemSprite::create(gameSprite(normal), gameSprite(pressed), std::move(callback));
}

eng::Label* gameLabel(const std::string& font, const std::string& text) {
    return eng::Label::createWithBMFont(font, text);
}
