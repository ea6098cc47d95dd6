#pragma once

#include <cstdint>

#include "Runtime/Shaders/Vitrel/ParserTypes.h"

class PropertySheet;
struct DeviceBlendState;

// Clears the current render target (flags: 1 colour, 2 depth, 4 stencil).
void GraphicsClear(uint32_t flags, const float color[4], float depth, int stencil);

// Pass values that may name a material property, resolved against the sheet (then the global sheet) and handed to
// the graphics device.
void ApplyBlendState(const DeviceBlendState* state, const Vitrel::StateValue& alphaRef, const PropertySheet* sheet);
void ApplyMaterial(const Vitrel::StateVector& ambient, const Vitrel::StateVector& diffuse,
                   const Vitrel::StateVector& specular, const Vitrel::StateVector& emission,
                   const Vitrel::StateValue& shininess, const PropertySheet* sheet);
void ApplyColor(const Vitrel::StateVector& color, const PropertySheet* sheet);
void ApplyFog(int mode, const Vitrel::StateValue& start, const Vitrel::StateValue& end,
              const Vitrel::StateValue& density, const Vitrel::StateVector& color, const PropertySheet* sheet);
