#pragma once

#include "Runtime/Math/Rect.h"

// The pixel rectangle of a window rectangle: x and y to the nearest whole pixel, the far edges likewise, width and
// height their differences.
RectInt RectToViewport(const Rectf& rect);
// The device viewport set to RectToViewport of the rectangle.
void SetViewportFromRect(const Rectf& rect);

// What the materials module gives the copy blit (installed when it registers the material class).
struct CopyMaterialHooks
{
    // Puts the texture (an instance ID) into the main texture of the material made once from "Hidden/BlitCopy"
    // and answers the material's pass count; 0 when there is no such shader.
    int (*prepare)(int textureInstanceID);
    // Makes one pass of that material current on the device.
    void (*setPass)(int pass);
};
void SetCopyMaterialHooks(const CopyMaterialHooks* hooks);

// Copies the texture over the whole current render target: one full-screen quad per pass of the copy material,
// with the device's matrices restored afterwards. False when there is no device or no copy material.
bool BlitWithCopyMaterial(int textureInstanceID);
