// Pictures and labels of the board and the screens around it, by name. Every picture ships as a
// file and the small ones also as sprite-sheet frames; a loaded frame wins.
// A missing picture is logged and replaced by an empty sprite, so the screens
// are built the same with or without their art.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
class SpriteFrame;
}  // namespace eng

// Never nothing: an empty sprite stands in for a missing picture.
eng::Sprite* gameSprite(const std::string& name);
// The frame of that name, or one made from the file of that name; nothing
// (logged) when neither exists.
eng::SpriteFrame* gameFrame(const std::string& name);
// Shows another picture; false (logged) when it cannot be found.
bool setGamePicture(eng::Sprite* sprite, const std::string& name);
// A button from a normal and a pressed picture.
eng::MenuItemSprite* gameButton(const std::string& normal, const std::string& pressed,
                                std::function<void(eng::Ref*)> callback);
// A bitmap-font label; nothing (logged by the font reader) without the font.
eng::Label* gameLabel(const std::string& font, const std::string& text);
