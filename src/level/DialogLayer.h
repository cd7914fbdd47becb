// What every dialog over a screen shares: a touch-swallowing layer under it,
// a panel, the panel's opening and closing animations, a close button, and
// the keyboard (arrows move a focus among the dialog's buttons, Enter
// presses, Escape and Backspace close). Each step is a virtual, so a dialog
// file holds only what is its own.
//
// init() runs the steps in order: addSwallowLayer, buildPanel, buildContent,
// buildCloseButton, then runOpening. close() runs closingAnimation on the
// panel, then onClosed, then dismiss (removal from the parent).
#pragma once

#include <functional>

#include "engine/MenuFocus.h"
#include "engine/Scene.h"
#include "engine/Types.h"

namespace eng {
class FiniteTimeAction;
class MenuItem;
class Ref;
class SwallowLayer;
}  // namespace eng

class DialogLayer : public eng::Layer {
public:
    // The default opening grows the panel from this scale in this time; the
    // default closing shrinks it back to this scale in that time.
    static constexpr float kOpenFromScale = 0.1f;
    static constexpr float kOpenTime = 0.2f;
    static constexpr float kClosedScale = 0.1f;
    static constexpr float kCloseTime = 0.1f;
    static constexpr int kSwallowZ = 0;
    static constexpr int kPanelZ = 1;
    static constexpr int kCloseMenuZ = 11;

    bool init() override;

    // The closing animation, then onClosed, `then` when given, and dismiss.
    // Ignored while the dialog is already closing.
    void close() { closeThen(nullptr); }
    void closeThen(std::function<void()> then);
    bool isClosing() const { return m_closing; }

    // Read back by dialogs and tests; each may be nothing.
    eng::SwallowLayer* swallowLayer() const { return m_swallow; }
    eng::Node* panel() const { return m_panel; }
    eng::MenuItem* closeButton() const { return m_closeButton; }
    eng::MenuFocus& focus() { return m_focus; }

protected:
    DialogLayer() = default;

    // The steps. The defaults build the common dialog; override any of them.
    virtual eng::SwallowLayer* addSwallowLayer();
    // Default: the picture of panelPicture() at panelCentre(), at kPanelZ.
    virtual eng::Node* buildPanel();
    virtual const char* panelPicture() const { return nullptr; }
    virtual eng::Vec2 panelCentre() const;
    // The dialog's own parts; false fails init.
    virtual bool buildContent() { return true; }
    // Default: "btn_cancel1.png" / "btn_cancel2.png" at closeButtonPlace() on
    // the panel, in a menu of its own, calling onCloseButton. An item the
    // override already put in a menu stays where it is.
    virtual eng::MenuItem* buildCloseButton();
    virtual eng::Vec2 closeButtonPlace() const;
    // Default: the click, then close().
    virtual void onCloseButton(eng::Ref* sender);
    // Default: the panel grows from kOpenFromScale to 1 in kOpenTime.
    virtual void runOpening();
    // Default: the panel shrinks to kClosedScale in kCloseTime.
    virtual eng::FiniteTimeAction* closingAnimation();
    virtual void onClosed() {}
    virtual void dismiss();
    // Escape or Backspace released. Default: what the close button does.
    virtual void onBackKey();
    // Every key while the dialog is shown; default: focus and back keys, all
    // of them kept from the screen beneath. Answers whether it took the key.
    virtual bool onKey(eng::KeyCode key, bool pressed);

    // Lets a closing dialog stay after all (a step that found it must).
    void cancelClose() { m_closing = false; }

private:
    void listenToKeys();

    eng::SwallowLayer* m_swallow = nullptr;
    eng::Node* m_panel = nullptr;
    eng::MenuItem* m_closeButton = nullptr;
    eng::MenuFocus m_focus;
    bool m_closing = false;
};
