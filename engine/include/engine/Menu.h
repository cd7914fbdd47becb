// Menus: a full-screen container whose touch listener drives the menu items
// among its children, and the item kinds (images, sprites, labels, toggles).
// A touch that begins on an item selects it; moving off unselects it and
// moving onto another item selects that one; lifting the finger activates the
// selected item. Only the topmost enabled, visible item under the finger counts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace eng {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

class Menu : public Layer {
public:
    // Default padding between aligned items.
    static constexpr float kDefaultPadding = 5.f;

    static Menu* create();
    template <class... Items>
    static Menu* create(MenuItem* item, Items*... items) {
        return createWithArray(std::vector<MenuItem*>{item, items...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    // A disabled menu ignores touches (its items keep their looks).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Stacks the items around the menu's origin, first item on top / leftmost.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

    // The item a touch is tracking, if any.
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    // Called by the menu's touch listener.
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

protected:
    Menu();
    MenuItem* itemForTouch(Touch* touch) const;
    void setSelected(MenuItem* item);

    bool m_enabled = true;
    MenuItem* m_selectedItem = nullptr;  // retained while selected
    EventListenerTouchOneByOne* m_listener = nullptr;
};

// A tappable node. Activating an enabled item calls its callback with the item.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create(Callback callback = nullptr);
    bool init() override;
    bool initWithCallback(Callback callback);

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isSelected() const { return m_selected; }
    void setCallback(Callback callback) { m_callback = std::move(callback); }

protected:
    MenuItem();

    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

// An item shown by up to three nodes: normal, selected (pressed) and disabled.
// A missing selected or disabled node falls back to the normal one.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback = nullptr);
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite();
    void replaceImage(Node*& slot, Node* image, int z);
    void updateImagesVisibility();

    Node* m_normal = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

// A sprite item from image files or sprite-frame names. Answers nothing when
// the normal image cannot be found; a missing selected or disabled image is
// logged and left out. An empty name means "none".
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback = nullptr);
    static MenuItemImage* createWithSpriteFrameNames(const std::string& normalFrame, const std::string& selectedFrame,
                                                     const std::string& disabledFrame = "",
                                                     Callback callback = nullptr);
    bool initWithNames(const std::string& normal, const std::string& selected, const std::string& disabled,
                       bool spriteFrames, Callback callback);

protected:
    MenuItemImage();
};

// An item showing a label (or any node); it grows to 1.2 times its scale
// while selected and turns grey while disabled.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    bool initWithLabel(Node* label, Callback callback);

    void setLabel(Node* label);
    Node* getLabel() const { return m_label; }
    // For a Label child: changes its text and refits the item.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel();

    Node* m_label = nullptr;
    Color3B m_colorBackup = Color3B::WHITE;
    Color3B m_disabledColor{126, 126, 126};
    float m_originalScale = 1.f;
};

// Cycles through sub-items, showing one at a time; activating it moves to the
// next one and then calls the callback (which sees the new index).
class MenuItemToggle : public MenuItem {
public:
    template <class... Items>
    static MenuItemToggle* createWithCallback(Callback callback, MenuItem* item, Items*... items) {
        return createWithCallback(std::move(callback), std::vector<MenuItem*>{item, items...});
    }
    static MenuItemToggle* createWithCallback(Callback callback, const std::vector<MenuItem*>& items);
    bool initWithItems(Callback callback, const std::vector<MenuItem*>& items);
    ~MenuItemToggle() override;

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return m_subItems; }
    unsigned getSelectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(unsigned index);
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle();

    std::vector<MenuItem*> m_subItems;  // retained
    unsigned m_selectedIndex = 0;
};

}  // namespace eng
