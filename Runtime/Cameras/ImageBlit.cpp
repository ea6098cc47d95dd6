#include "Runtime/Cameras/ImageBlit.h"

#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
const CopyMaterialHooks* s_CopyHooks = nullptr;

int NearestPixel(float value)
{
    return (int)std::floor(value + 0.5f);
}
} // namespace

RectInt RectToViewport(const Rectf& rect)
{
    const int x = NearestPixel(rect.x);
    const int y = NearestPixel(rect.y);
    // The far edges are truncated after the half is added (as the near ones are floored).
    return RectInt(x, y, (int)(rect.x + rect.width + 0.5f) - x, (int)(rect.y + rect.height + 0.5f) - y);
}

void SetViewportFromRect(const Rectf& rect)
{
    if (GfxDevice* device = GetGfxDevicePtr())
    {
        const RectInt pixels = RectToViewport(rect);
        device->SetViewport(pixels.x, pixels.y, pixels.width, pixels.height);
    }
}

void SetCopyMaterialHooks(const CopyMaterialHooks* hooks)
{
    s_CopyHooks = hooks;
}

bool BlitWithCopyMaterial(int textureInstanceID)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr || s_CopyHooks == nullptr)
        return false;
    const int passes = s_CopyHooks->prepare(textureInstanceID);
    if (passes <= 0)
        return false;

    const Matrix4x4f savedWorld(device->GetWorldMatrix());
    const Matrix4x4f savedView(device->GetViewMatrix());
    const Matrix4x4f savedProjection(device->GetProjectionMatrix());

    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    const Matrix4x4f identity = Matrix4x4f::Identity();
    device->SetProjectionMatrix(ortho);
    device->SetViewMatrix(identity.GetPtr());
    device->SetWorldMatrix(identity.GetPtr());
    for (int pass = 0; pass < passes; ++pass)
    {
        s_CopyHooks->setPass(pass);
        device->ImmediateBegin(kPrimitiveQuads);
        device->ImmediateTexCoordAll(0, 0, 0);
        device->ImmediateVertex(0, 0, 0.1f);
        device->ImmediateTexCoordAll(0, 1, 0);
        device->ImmediateVertex(0, 1, 0.1f);
        device->ImmediateTexCoordAll(1, 1, 0);
        device->ImmediateVertex(1, 1, 0.1f);
        device->ImmediateTexCoordAll(1, 0, 0);
        device->ImmediateVertex(1, 0, 0.1f);
        device->ImmediateEnd();
    }
    device->SetProjectionMatrix(savedProjection);
    device->SetViewMatrix(savedView.GetPtr());
    device->SetWorldMatrix(savedWorld.GetPtr());
    return true;
}
