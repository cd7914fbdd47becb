// 16-bit RGB 5-6-5 pictures in SDL's software renderer. SDL keeps such a
// texture at two bytes a pixel, but has no fast scaled copy from it into a
// 32-bit target (it falls back to a per-pixel generic blit), so upright ones
// are scaled here, straight into the renderer's target.
#pragma once

#include <cstdint>

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

// A texture that keeps the 5-6-5 pixels as they are and can be drawn by
// blitPixels16 (software renderers), or a static one SDL converts itself
// (others); nothing when SDL refuses both.
SDL_Texture* uploadPixels16(SDL_Renderer* renderer, int width, int height, const uint8_t* pixels);

// Copies the texels `src` of a texture from uploadPixels16, scaled to `dst`
// (output pixels), into `target`, opaque, inside `clip`. Each pixel whose
// centre lies in `dst` takes the texel under that centre, so a pixel comes out
// the same whatever the clip. False, with nothing drawn, when the texture or
// the target is not one it handles.
bool blitPixels16(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Surface* target,
                  const SDL_Rect& clip);

}  // namespace eng
