// Scaled, blended copies of 32-bit pictures for SDL's software renderer. SDL
// runs a scaled copy that blends or tints through its generic per-pixel
// blitter; this one gives the same bytes several times faster, so translucent
// sprites drawn every frame (the map's drifting sweets) cost little.
#pragma once

#include <cstdint>

struct SDL_Rect;
struct SDL_Texture;

namespace eng {

// 32-bit pixels in one of the four byte orders with 8 bits a channel.
struct Pixels32 {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    uint32_t format = 0;
};

enum class BlendCopy { Blend, Add };

struct CopyTint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Copies the texels `src` of `from`, scaled by nearest sampling to `dst`, onto
// `to` inside `clip`, blended as `mode` and tinted by `tint`: the pixels SDL's
// scaled blit writes for the whole copy, kept inside the clip. However a clip
// cuts it, each pixel comes out the same (SDL itself samples a cut copy
// afresh). False, with nothing drawn, for a copy it does not handle (no
// scaling, a format it does not know, `dst` reaching outside `to` or `src`
// outside `from`).
bool blendScaled(const Pixels32& from, const SDL_Rect& src, const Pixels32& to, const SDL_Rect& dst,
                 const SDL_Rect& clip, BlendCopy mode, CopyTint tint);

// Whether the blends may use the widest vector instructions the processor has
// (on by default); tests turn it off to check the narrower path gives the same bytes.
void allowWideBlend(bool on);

// Whether a copy of `src` of a picture that size onto `dst` of a target of
// `targetW` x `targetH` is one blendScaled takes.
bool scaledCopyFits(const SDL_Rect& src, int textureW, int textureH, const SDL_Rect& dst, int targetW, int targetH);

// Whether blendScaled takes this copy of a software renderer's `texture`
// onto a target of that size: streaming, so its pixels can be read where SDL
// keeps them, and nearest sampled, as SDL would copy it.
bool blendScaledTakes(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, int targetW, int targetH);

// A rectangle of `colour` blended onto `to` inside `clip`, as SDL's blended
// fill writes it (a dimmer over the screen is one per tile).
bool blendFillPixels(const Pixels32& to, const SDL_Rect& rect, const SDL_Rect& clip, CopyTint colour);

}  // namespace eng
