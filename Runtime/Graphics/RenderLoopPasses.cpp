#include "Runtime/Graphics/RenderLoopPasses.h"

namespace
{
bool OptionsPresent(const PassSelection& pass)
{
    const uint32_t present = pass.softVegetation ? 1u : 0u;
    return (pass.requiredOptions & ~present) == 0;
}

bool VertexLitModeUsed(const PassSelection& pass)
{
    switch (pass.lightMode)
    {
    case kPassAlways:
        return true;
    case kPassVertex:
        return !pass.lightmapped;
    case kPassVertexLM:
        return pass.lightmapped && !pass.rgbmLightmaps;
    case kPassVertexLMRGBM:
        return pass.lightmapped && pass.rgbmLightmaps;
    default:
        return false;
    }
}

// -1 when a precedes b, 1 when b precedes a, 0 when equal.
template<class T> int Ascending(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int PassOrder(const PassSortKey& a, const PassSortKey& b, bool opaque, bool compareShader, bool batchAscending)
{
    int c;
    if ((c = Ascending(a.sortingLayer, b.sortingLayer)) || (c = Ascending(a.sortingOrder, b.sortingOrder)) ||
        (c = Ascending(a.renderQueue, b.renderQueue)))
        return c;
    if (!opaque && (c = Ascending(a.sortDistance, b.sortDistance)) != 0)
        return c; // far objects first
    if ((c = Ascending(!a.firstPass, !b.firstPass)) || (c = Ascending(a.lightmapIndex, b.lightmapIndex)))
        return c;
    if ((c = Ascending(a.staticBatchKey, b.staticBatchKey)) != 0)
        return batchAscending ? c : -c;
    if (a.staticBatchKey == 0 && (c = Ascending(a.materialSlot, b.materialSlot)) != 0)
        return c;
    if (compareShader && (c = Ascending(a.shaderID, b.shaderID)) != 0)
        return c;
    if ((c = Ascending(a.materialID, b.materialID)) || (c = Ascending(a.passIndex, b.passIndex)))
        return c;
    if (opaque && (c = Ascending(a.sortDistance, b.sortDistance)) != 0)
        return -c; // near objects first
    return Ascending(a.objectIndex, b.objectIndex);
}
} // namespace

bool ShouldUseForwardPass(const PassSelection& pass)
{
    if (!OptionsPresent(pass))
        return false;
    if (pass.vertexLitFallback)
        return VertexLitModeUsed(pass);
    switch (pass.lightMode)
    {
    case kPassAlways:
    case kPassForwardBase:
        return true;
    case kPassForwardAdd:
        return pass.hasAdditiveLights;
    default:
        return false;
    }
}

bool ShouldUseVertexLitPass(const PassSelection& pass)
{
    return OptionsPresent(pass) && VertexLitModeUsed(pass);
}

bool ForwardPassLess(const PassSortKey& a, const PassSortKey& b, bool opaque)
{
    return PassOrder(a, b, opaque, true, false) < 0;
}

bool VertexLitPassLess(const PassSortKey& a, const PassSortKey& b, bool opaque)
{
    return PassOrder(a, b, opaque, false, true) < 0;
}
