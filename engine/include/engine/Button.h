// An image button with its own touch listener: pressing shows the pressed
// image, lifting the finger on the button calls the click callback, lifting it
// elsewhere does nothing. Images come from files or sprite-frame names; a
// missing pressed or disabled image falls back to the normal one. An optional
// title label sits at the centre.
#pragma once

#include <functional>
#include <string>

#include "engine/Node.h"

namespace eng {

class EventListenerTouchOneByOne;
class Label;
class Sprite;
class Touch;

class Button : public Node {
public:
    enum class TextureResType { LOCAL, PLIST };
    using ClickCallback = std::function<void(Button*)>;

    // Answers nothing (and logs) when the normal image cannot be found. An
    // empty name means "none".
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "", TextureResType type = TextureResType::LOCAL);
    bool initWithImages(const std::string& normalImage, const std::string& pressedImage,
                        const std::string& disabledImage, TextureResType type);
    ~Button() override;

    // Each answers false (and keeps the old image) when the image is missing;
    // an empty name removes the pressed or disabled image.
    bool loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void addClickEventListener(ClickCallback callback) { m_onClick = std::move(callback); }

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // True while a touch holds the button down inside it.
    bool isHighlighted() const { return m_highlighted; }

    // Grow the images by the zoom scale while pressed (off by default).
    void setPressedActionEnabled(bool enabled);
    void setZoomScale(float scale) { m_zoomScale = scale; }
    float getZoomScale() const { return m_zoomScale; }
    void setSwallowTouches(bool swallow);

    // Title: a TrueType label in the font file of that name when FileUtils
    // finds it ("w9_BG.TTF"), in the system font otherwise.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontName);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    // Uses this label as the title (nothing removes it).
    void setTitleLabel(Label* label);
    Label* getTitleLabel() const { return m_title; }

    void onEnter() override;
    void onExit() override;

    // Called by the button's touch listener.
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

protected:
    Button();
    bool loadImage(Sprite*& slot, const std::string& name, TextureResType type, int z);
    void updateLooks();
    void rebuildTitle();

    Sprite* m_normal = nullptr;
    Sprite* m_pressed = nullptr;
    Sprite* m_disabled = nullptr;
    Label* m_title = nullptr;
    std::string m_titleText;
    std::string m_titleFont;
    float m_titleSize = 24.f;
    Color3B m_titleColor = Color3B::WHITE;
    ClickCallback m_onClick;
    bool m_enabled = true;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_zoomOnPress = false;
    float m_zoomScale = 0.1f;
    bool m_swallow = true;
    EventListenerTouchOneByOne* m_listener = nullptr;
};

}  // namespace eng
