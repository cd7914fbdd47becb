/*
 * Keeps the program's one View in a function-local unique_ptr that create fills, getInstance reads
 * and reset empties. Frame size, design resolution and visible area go on to the Director, while
 * title, zoom and a revision counter stay in the View. The counter rises with an accepted change
 * of title, frame size or zoom.
 */
#include "engine/View.h"
#include "engine/Resets.h"

#include <memory>

namespace eng {

namespace {
std::unique_ptr<View>& installed() {
    static std::unique_ptr<View> view;
    return view;
}

const ResetRegistrar g_viewReset(
    "view", [] { View::reset(); }, reset_order::kEngine + 1,
    [] { return std::string(installed() ? "installed" : "none"); });
}  // namespace

View* View::create(const std::string& title, const Size& frameSize, float frameZoomFactor) {
    std::unique_ptr<View> view(new View());
    view->m_title = title;
    view->m_frameSize = frameSize;
    view->m_zoom = frameZoomFactor > 0.f ? frameZoomFactor : 1.f;
    Director::getInstance()->setFrameSize(frameSize);
    // This destroys an earlier View, so pointers to it are dead after this call. The caller gets a
    // borrowed pointer, null after reset.
    installed() = std::move(view);
    return installed().get();
}

View* View::getInstance() { return installed().get(); }

void View::reset() { installed().reset(); }

void View::setTitle(const std::string& title) {
    m_title = title;
    ++m_revision;
}

void View::setFrameSize(const Size& frameSize) {
    m_frameSize = frameSize;
    Director::getInstance()->setFrameSize(frameSize);
    ++m_revision;
}

void View::setFrameZoomFactor(float zoom) {
    // Zero or less keeps the old zoom and the revision, whereas create falls back to 1.
    if (zoom <= 0.f) return;
    m_zoom = zoom;
    ++m_revision;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    Director::getInstance()->setDesignResolutionSize(width, height, policy);
}

Size View::getVisibleSize() const { return Director::getInstance()->getVisibleSize(); }

Vec2 View::getVisibleOrigin() const { return Director::getInstance()->getVisibleOrigin(); }

}  // namespace eng
