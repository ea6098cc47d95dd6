#include "Runtime/Cameras/RenderLoops/GraphicsBlit.h"

#include "Runtime/Cameras/RenderLoops/ImageFilters.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
void DrawBlitQuad(GfxDevice& device, bool flipped)
{
    const float v0 = flipped ? 1.0f : 0.0f;
    const float v1 = flipped ? 0.0f : 1.0f;
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(1, 1, 1, 1);
    device.ImmediateTexCoordAll(0, v0, 0);
    device.ImmediateVertex(0, 0, 0.1f);
    device.ImmediateTexCoordAll(0, v1, 0);
    device.ImmediateVertex(0, 1, 0.1f);
    device.ImmediateTexCoordAll(1, v1, 0);
    device.ImmediateVertex(1, 1, 0.1f);
    device.ImmediateTexCoordAll(1, v0, 0);
    device.ImmediateVertex(1, 0, 0.1f);
    device.ImmediateEnd();
}
} // namespace

bool GraphicsBlit(Texture* source, RenderTexture* destination, Material* material, int pass, bool setTarget)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr || material == nullptr)
        return false;
    const int passCount = material->GetPassCount();
    if (pass < -1 || pass >= passCount)
    {
        ErrorString("Invalid pass number for Graphics.Blit");
        return false;
    }
    RenderTexture* active = GetActiveRenderTexture();
    const bool multisampled = active != nullptr && active->GetAntiAliasing() > 1;
    if (setTarget || multisampled)
    {
        RenderTexture::SetActive(destination, 0, -1, multisampled ? 2u : 0u);
        // A filter writing its phase's destination at the picture's size keeps the picture's depth.
        const ImageFilterRunState& run = GetImageFilterRunState();
        if (run.filterRunning && destination && destination == run.destination && run.source &&
            destination->GetWidth() == run.source->GetWidth() && destination->GetHeight() == run.source->GetHeight())
        {
            RenderSurfaceHandle color = destination->GetColorSurface();
            device->SetRenderTarget(color, run.source->GetDepthSurface());
        }
        // Gamma output: nothing is written as sRGB.
        device->SetSRGBWrite(false);
    }

    static const FastPropertyName mainTex = PropertyNameToId("_MainTex");
    const bool setsMainTex = source != nullptr && material->HasProperty(mainTex);
    if (setsMainTex)
        material->SetTexture(mainTex, source);
    const bool flipped = source != nullptr && source->GetTexelSizeY() < 0.0f;

    const Matrix4x4f savedWorld(device->GetWorldMatrix());
    const Matrix4x4f savedView(device->GetViewMatrix());
    const Matrix4x4f savedProjection(device->GetProjectionMatrix());
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    const Matrix4x4f identity = Matrix4x4f::Identity();
    device->SetProjectionMatrix(ortho);
    device->SetViewMatrix(identity.GetPtr());
    device->SetWorldMatrix(identity.GetPtr());
    const int first = pass < 0 ? 0 : pass;
    const int end = pass < 0 ? passCount : pass + 1;
    for (int i = first; i < end; ++i)
    {
        material->SetPass(i);
        DrawBlitQuad(*device, flipped);
    }
    device->SetProjectionMatrix(savedProjection);
    device->SetViewMatrix(savedView.GetPtr());
    device->SetWorldMatrix(savedWorld.GetPtr());
    if (setsMainTex)
        material->SetTexture(mainTex, nullptr);
    return true;
}
