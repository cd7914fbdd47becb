/*
 * Draws each frame the partial way, keeps a copy of the pixels, then has the renderer redraw
 * everything on the same surface and compares the two.
 */
#include "FullRedrawCheck.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

namespace redrawcheck {

double expectFramesAsIfDrawnInFull(eng::SdlRenderer& renderer, const eng::Rect& view, const DrawFrame& draw,
                                   int frames) {
    SDL_Surface* surface = renderer.getSurface();
    const size_t bytes = size_t(surface->pitch) * size_t(surface->h);
    std::vector<uint8_t> shown(bytes);
    double redrawn = 0;
    for (int frame = 0; frame < frames; ++frame) {
        renderer.beginFrame(view);
        draw(renderer, frame);
        renderer.endFrame();
        // The first frame has no earlier picture to build on and is left out, which is why the
        // share divides by `frames - 1`. Callers need at least 2 frames.
        if (frame > 0) redrawn += double(renderer.getRedrawnPixels());
        std::memcpy(shown.data(), surface->pixels, bytes);
        renderer.redrawAll();
        if (std::memcmp(shown.data(), surface->pixels, bytes) != 0) {
            ADD_FAILURE() << "frame " << frame << " differs from the same frame drawn in full";
            break;
        }
    }
    return redrawn / (double(frames - 1) * double(surface->w) * double(surface->h));
}

}  // namespace redrawcheck
