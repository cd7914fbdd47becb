// The check every partial-redraw test makes: each frame, as drawn, equals the
// same frame drawn in full, byte for byte.
#pragma once

#include <functional>

#include "engine/SdlRenderer.h"

namespace redrawcheck {

using DrawFrame = std::function<void(eng::SdlRenderer&, int frame)>;

// Draws `frames` frames of `view` into the software `renderer`, comparing each
// with a full redraw (a failure names the first frame that differs); answers
// the share of the window's pixels redrawn after the first frame.
double expectFramesAsIfDrawnInFull(eng::SdlRenderer& renderer, const eng::Rect& view, const DrawFrame& draw,
                                   int frames);

}  // namespace redrawcheck
