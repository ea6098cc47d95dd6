#pragma once

#include "Runtime/Graphics/CurrentCamera.h"

// Makes grab passes copy the current camera's rectangle into temporary render textures: one per texture name and
// frame, a new one for every unnamed grab. Each is set globally under its name with a texture matrix that projects it
// onto the screen.
void InstallGrabPasses();
// Forgets the frame's grab textures without returning them (after the pool destroyed its textures).
void ResetGrabTextures();

// Rounds a float rectangle to pixels: x and y half up, the far edges the same way.
RectInt RoundRectToInt(const Rectf& rect);
