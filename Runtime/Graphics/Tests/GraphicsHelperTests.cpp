#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace
{
// Records what the helpers hand to the device.
class RecordingDevice : public GfxDevice
{
public:
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override { lastAlphaRef = alphaRef; }
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override
    {
        lastDiffuse = Vector4f(diffuse[0], diffuse[1], diffuse[2], diffuse[3]);
        lastShininess = shininess;
    }
    void SetColor(const float color[4]) override { lastColor = Vector4f(color[0], color[1], color[2], color[3]); }
    void Clear(uint32_t flags, const float color[4], float depth, int stencil) override
    {
        lastClearFlags = flags;
        lastStencil = stencil;
    }

    float lastAlphaRef = -1.0f;
    Vector4f lastDiffuse;
    float lastShininess = -1.0f;
    Vector4f lastColor;
    uint32_t lastClearFlags = 0;
    int lastStencil = -1;
};
} // namespace

TEST(GraphicsHelper, PassValuesAreResolvedForTheDevice)
{
    RecordingDevice* device = VEXIL_NEW(RecordingDevice, kMemGfxDevice)();
    SetGfxDevice(device);
    PropertySheet sheet;
    const FastPropertyName cutoff = PropertyNameToId("_HelperCutoff");

    ApplyBlendState(nullptr, Vitrel::StateValue(0.5f), &sheet);
    EXPECT_EQ(0.5f, device->lastAlphaRef);
    ApplyBlendState(nullptr, Vitrel::StateValue(0.0f, cutoff), &sheet);
    EXPECT_EQ(0.0f, device->lastAlphaRef); // neither the sheet nor the global sheet has it
    sheet.SetFloat(cutoff, 0.25f);
    ApplyBlendState(nullptr, Vitrel::StateValue(0.0f, cutoff), &sheet);
    EXPECT_EQ(0.25f, device->lastAlphaRef);

    Vitrel::StateVector color(1, 0, 0, 1);
    color.w = Vitrel::StateValue(0.0f, cutoff);
    ApplyColor(color, &sheet);
    EXPECT_EQ(Vector4f(1, 0, 0, 0.25f), device->lastColor);

    Vitrel::StateVector whole;
    whole.property = PropertyNameToId("_HelperDiffuse");
    sheet.SetVector(whole.property, Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
    const Vitrel::StateVector black(0, 0, 0, 1);
    ApplyMaterial(black, whole, black, black, Vitrel::StateValue(8.0f), &sheet);
    EXPECT_EQ(Vector4f(0.1f, 0.2f, 0.3f, 0.4f), device->lastDiffuse);
    EXPECT_EQ(8.0f, device->lastShininess);

    Vitrel::StateVector fogColor(0.5f, 0.5f, 0.5f, 1);
    ApplyFog(1, Vitrel::StateValue(2.0f), Vitrel::StateValue(9.0f), Vitrel::StateValue(0.1f), fogColor, &sheet);
    const GfxFogParams& fog = device->GetFogParams();
    EXPECT_EQ(1, fog.mode);
    EXPECT_EQ(2.0f, fog.start);
    EXPECT_EQ(9.0f, fog.end);
    EXPECT_EQ(0.1f, fog.density);
    EXPECT_EQ(0.5f, fog.color.r);

    const float clear[4] = {0, 0, 0, 1};
    GraphicsClear(3, clear, 1.0f, 7);
    EXPECT_EQ(3u, device->lastClearFlags);
    EXPECT_EQ(7, device->lastStencil);
    SetGfxDevice(nullptr);
}
