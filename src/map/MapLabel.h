// Labels of the map's bars and dialogs, refreshed every frame or after each
// spin: never nothing, so the refresh needs no checks. Without the bitmap
// font the text shows in the system font.
#pragma once

#include <string>

#include "engine/Label.h"
#include "board/GameArt.h"

inline eng::Label* mapLabel(const std::string& font, const std::string& text) {
    if (eng::Label* label = gameLabel(font, text)) return label;
    return eng::Label::createWithSystemFont(text, "", 24);
}
