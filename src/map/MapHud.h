// Everything fixed over the scrolling world map: the top bar and the castle
// menu, and their keyboard. Tab shows a focus on the bar's first button (Tab
// again hides it); while it shows, the arrows move it and Enter or Space
// press the button. Without it the keys belong to the map beneath.
#pragma once

#include "engine/Event.h"
#include "engine/MenuFocus.h"
#include "engine/Node.h"

class CastleMenu;
class MapTopBar;

class MapHud : public eng::Node {
public:
    // Above the map's pages, nodes and marker.
    static constexpr int kZOrder = 100;

    // Added to the map layer (at the origin) by the caller.
    static MapHud* create();

    MapTopBar* bar() const { return m_bar; }
    CastleMenu* castleMenu() const { return m_castle; }
    eng::MenuFocus& focus() { return m_focus; }

    // Answers whether the key was taken.
    bool onKey(eng::KeyCode key, bool pressed);

private:
    MapHud() = default;
    bool init() override;

    MapTopBar* m_bar = nullptr;
    CastleMenu* m_castle = nullptr;
    eng::MenuFocus m_focus;
};
