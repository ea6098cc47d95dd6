#include "Runtime/Graphics/GraphicsHelper.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Vitrel/PassRenderState.h"

void GraphicsClear(uint32_t flags, const float color[4], float depth, int stencil)
{
    GetGfxDevice().Clear(flags, color, depth, stencil);
}

void ApplyBlendState(const DeviceBlendState* state, const Vitrel::StateValue& alphaRef, const PropertySheet* sheet)
{
    GetGfxDevice().SetBlendState(state, Vitrel::ResolveStateFloat(sheet, alphaRef));
}

void ApplyMaterial(const Vitrel::StateVector& ambient, const Vitrel::StateVector& diffuse,
                   const Vitrel::StateVector& specular, const Vitrel::StateVector& emission,
                   const Vitrel::StateValue& shininess, const PropertySheet* sheet)
{
    float a[4], d[4], s[4], e[4];
    Vitrel::ResolveStateVector(sheet, ambient, a);
    Vitrel::ResolveStateVector(sheet, diffuse, d);
    Vitrel::ResolveStateVector(sheet, specular, s);
    Vitrel::ResolveStateVector(sheet, emission, e);
    GetGfxDevice().SetMaterial(a, d, s, e, Vitrel::ResolveStateFloat(sheet, shininess));
}

void ApplyColor(const Vitrel::StateVector& color, const PropertySheet* sheet)
{
    float c[4];
    Vitrel::ResolveStateVector(sheet, color, c);
    GetGfxDevice().SetColor(c);
}

void ApplyFog(int mode, const Vitrel::StateValue& start, const Vitrel::StateValue& end,
              const Vitrel::StateValue& density, const Vitrel::StateVector& color, const PropertySheet* sheet)
{
    GfxFogParams fog;
    fog.mode = mode;
    float c[4];
    Vitrel::ResolveStateVector(sheet, color, c);
    fog.color = ColorRGBAf(c[0], c[1], c[2], c[3]);
    fog.start = Vitrel::ResolveStateFloat(sheet, start);
    fog.end = Vitrel::ResolveStateFloat(sheet, end);
    fog.density = Vitrel::ResolveStateFloat(sheet, density);
    GetGfxDevice().EnableFog(fog);
}
