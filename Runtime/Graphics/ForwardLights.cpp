#include "Runtime/Graphics/ForwardLights.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/LightManager.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
const float kSqrtPi = 1.7724539f;

int VectorSlot(const char* name)
{
    return (int)(PropertyNameToId(name) & kPropertyIndexMask);
}

bool LinearLights()
{
    const RenderSettingsHooks& hooks = GetRenderSettingsHooks();
    return hooks.linearColorSpace && hooks.linearColorSpace();
}

ColorRGBAf LightColorInSpace(const Light& light)
{
    return LinearLights() ? GammaToLinearSpace(light.GetColor()) : light.GetColor();
}

float Importance(const ActiveLight& record, const Vector3f& point)
{
    const Light& light = *record.light;
    const ColorRGBAf& c = light.GetColor();
    float score = light.GetIntensity() * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
    if (light.GetType() != kLightDirectional)
        score *= LightAttenuationAt(SqrMagnitude(point - light.GetWorldPosition()), light.GetRange());
    else if (light.GetShadowType() != 0)
        score *= 16.0f;
    if (light.GetRenderMode() == 1)
        score += 1000.0f;
    else if (light.GetRenderMode() == 2)
        score -= 1000.0f;
    return score;
}

template<class T> T* AppendRecord(std::vector<uint8_t>& buffer, size_t& offset, size_t extra)
{
    offset = buffer.size();
    buffer.resize(offset + sizeof(T) + extra);
    return reinterpret_cast<T*>(buffer.data() + offset);
}

int VertexLightLimit()
{
    return std::min(8, GetGraphicsCaps().maxLights);
}

float CrossFade(const std::vector<LightImportance>& s, int at)
{
    const float fade = (s[at].score - s[at + 1].score) / (s[at - 1].score - s[at + 1].score + 0.001f);
    return std::min(std::max(fade, 0.0f), 1.0f);
}
} // namespace

void SortLightsByImportance(const int* indices, int count, const ActiveLights& lights, const Vector3f& point,
                            std::vector<LightImportance>& out)
{
    out.resize(count);
    for (int i = 0; i < count; ++i)
        out[i] = LightImportance{indices[i], Importance(lights.lights[indices[i]], point)};
    std::sort(out.begin(), out.end(),
              [](const LightImportance& a, const LightImportance& b) { return a.score > b.score; });
}

void AddLightToSH(const LitObject& object, const ActiveLight& record, float sh[27], float weight)
{
    const Light& light = *record.light;
    const Vector3f center = object.worldAABB.m_Center;
    Vector3f d(0, 0, 0);
    float intensity = light.GetIntensity();
    if (light.GetType() == kLightDirectional)
        d = RotateVectorByQuat(light.GetWorldRotation(), Vector3f(0, 0, -1));
    else
    {
        const Vector3f toLight = light.GetWorldPosition() - center;
        const float distance = Magnitude(toLight);
        if (distance > 1e-5f)
            d = toLight * (1.0f / distance);
        const float invScale = object.inverseScale != 0.0f ? object.inverseScale : 1.0f;
        const Vector3f size = object.localAABB.m_Extent * (1.0f / invScale);
        const float size2 = SqrMagnitude(size);
        const float range2 = light.GetRange() * light.GetRange();
        if (size2 > range2)
            intensity *= range2 / size2;
        const float d2 = std::max(SqrMagnitude(toLight), size2);
        intensity *= LightAttenuationAt(d2, light.GetRange());
    }
    const ColorRGBAf c = LightColorInSpace(light);
    const float k = intensity * 2.0f * weight * 2.956793f;
    const float color[3] = {c.r * k, c.g * k, c.b * k};
    const float basis[9] = {0.282095f,
                            -0.488603f * d.y,
                            0.488603f * d.z,
                            -0.488603f * d.x,
                            1.092548f * d.x * d.y,
                            -1.092548f * d.y * d.z,
                            0.946175f * (d.z * d.z - 1.0f / 3.0f),
                            -1.092548f * d.x * d.z,
                            0.546274f * (d.x * d.x - d.y * d.y)};
    for (int k9 = 0; k9 < 9; ++k9)
        for (int ch = 0; ch < 3; ++ch)
            sh[k9 * 3 + ch] += basis[k9] * color[ch];
}

size_t ComputeForwardLights(std::vector<uint8_t>& buffer, const int* indices, int count, const ActiveLights& lights,
                            const LitObject& object, const ForwardLightsOptions& options)
{
    const bool useProbes = object.probeRenderer != nullptr;
    if (!options.vertexLitFallback)
    {
        int kept = 0;
        while (kept < count && !lights.lights[indices[kept]].offScreen)
            ++kept;
        count = kept;
    }
    std::vector<LightImportance> sorted;
    SortLightsByImportance(indices, count, lights, object.worldAABB.m_Center, sorted);
    const int n = count;

    ForwardLightsBlock header;
    std::memset(&header, 0, sizeof(header));
    header.mainLight = nullptr;
    header.lastPixelLightFade = 1.0f;
    header.lastVertexLightFade = 1.0f;

    std::vector<const ActiveLight*> pixel, vertex;
    if (options.vertexLitFallback)
    {
        const int m = std::min(n, VertexLightLimit());
        for (int i = 0; i < m; ++i)
            vertex.push_back(&lights.lights[sorted[i].index]);
        header.vertexLightCount = m;
    }
    else
    {
        const ActiveLight* first = lights.lights.empty() ? nullptr : &lights.lights[0];
        if (lights.hasMainLight && first && (first->cullingMask & object.layerMask) && !first->hasCookie &&
            !(useProbes && !options.dualLightmaps && first->lightmappingMode == 1))
            header.mainLight = first;
        const float shScale = 3.5449077f;
        header.sh[0] = options.ambient.r * shScale;
        header.sh[1] = options.ambient.g * shScale;
        header.sh[2] = options.ambient.b * shScale;

        int lastPixel = -1;
        for (int i = 0; i < n; ++i)
        {
            const ActiveLight& r = lights.lights[sorted[i].index];
            const bool realtime = options.lightmapped && r.lightmappingMode == 0;
            if (&r == first && header.mainLight && !realtime)
                continue;
            if (!header.mainLight && r.lightType == kLightDirectional && r.renderMode != 2 && !r.hasCookie &&
                !realtime)
            {
                header.mainLight = &r;
                continue;
            }
            bool toPixel = r.renderMode == 1 || (r.renderMode == 0 && (int)pixel.size() < options.pixelLightLimit);
            if (toPixel && options.noPixelLights)
                toPixel = false;
            if (toPixel)
            {
                pixel.push_back(&r);
                if ((int)pixel.size() == options.pixelLightLimit && r.renderMode != 1)
                    lastPixel = i;
                continue;
            }
            if (options.lightmapped)
                continue;
            if (r.lightType == kLightDirectional || vertex.size() == 4)
                AddLightToSH(object, r, header.sh, 1.0f);
            else
                vertex.push_back(&r);
        }

        int vertexIndex = (int)pixel.size() + (int)vertex.size() - 1;
        if (lastPixel >= 1 && lastPixel < n - 1 &&
            sorted[lastPixel - 1].score - sorted[lastPixel + 1].score < 1000.0f)
        {
            const float fade = CrossFade(sorted, lastPixel);
            header.lastPixelLightFade = fade;
            if (!options.lightmapped)
            {
                const ActiveLight& r = lights.lights[sorted[lastPixel].index];
                if (r.lightType == kLightDirectional)
                    AddLightToSH(object, r, header.sh, 1.0f - fade);
                else
                {
                    vertex.insert(vertex.begin(), &r);
                    if (vertex.size() == 5)
                    {
                        vertex.pop_back();
                        --vertexIndex;
                    }
                }
            }
        }
        if (!vertex.empty())
        {
            header.lastVertexLightFade = 1.0f;
            if (vertexIndex >= 1 && vertexIndex < n - 1 &&
                sorted[vertexIndex - 1].score - sorted[vertexIndex + 1].score < 1000.0f)
                header.lastVertexLightFade = CrossFade(sorted, vertexIndex);
        }
        header.pixelLightCount = (int)pixel.size();
        header.vertexLightCount = (int)vertex.size();
        if (useProbes)
            AddLightProbeSH(*object.probeRenderer, object.worldAABB.m_Center, header.sh);
    }

    size_t offset = 0;
    const size_t total = pixel.size() + vertex.size();
    ForwardLightsBlock* block = AppendRecord<ForwardLightsBlock>(buffer, offset, total * sizeof(const ActiveLight*));
    *block = header;
    const ActiveLight** refs = reinterpret_cast<const ActiveLight**>(block + 1);
    for (const ActiveLight* p : pixel)
        *refs++ = p;
    for (const ActiveLight* v : vertex)
        *refs++ = v;
    return offset;
}

size_t ComputeVertexLights(std::vector<uint8_t>& buffer, const int* indices, int count, const ActiveLights& lights,
                           const LitObject& object)
{
    std::vector<LightImportance> sorted;
    SortLightsByImportance(indices, count, lights, object.worldAABB.m_Center, sorted);
    const int m = std::min(count, VertexLightLimit());
    size_t offset = 0;
    VertexLightsBlock* block = AppendRecord<VertexLightsBlock>(buffer, offset, m * sizeof(const ActiveLight*));
    block->lightCount = m;
    block->padding = 0;
    const ActiveLight** refs = reinterpret_cast<const ActiveLight**>(block + 1);
    for (int i = 0; i < m; ++i)
        refs[i] = &lights.lights[sorted[i].index];
    return offset;
}

void ComputeSHConstants(const float sh[27], Vector4f out[7])
{
    const float s = kSqrtPi;
    const float a1 = std::sqrt(3.0f) / (3.0f * s);
    const float a0 = 1.0f / (2.0f * s);
    const float c6 = std::sqrt(5.0f) / (16.0f * s);
    const float q = std::sqrt(15.0f) / (8.0f * s);
    for (int ch = 0; ch < 3; ++ch)
    {
        auto a = [&](int k) { return sh[k * 3 + ch]; };
        out[ch] = Vector4f(-a(3) * a1, -a(1) * a1, a(2) * a1, a(0) * a0 - a(6) * c6);
        out[3 + ch] = Vector4f(a(4) * q, -a(5) * q, a(6) * 3.0f * c6, -a(7) * q);
    }
    out[6] = Vector4f(sh[24] * q * 0.5f, sh[25] * q * 0.5f, sh[26] * q * 0.5f, 1.0f);
}

void SetSHConstants(const float sh[27])
{
    if (!IsGfxDeviceCreated())
        return;
    Vector4f values[7];
    ComputeSHConstants(sh, values);
    static const char* const names[7] = {"vexil_SHAr", "vexil_SHAg", "vexil_SHAb", "vexil_SHBr",
                                         "vexil_SHBg", "vexil_SHBb", "vexil_SHC"};
    BuiltinParamValues& params = GetGfxDevice().GetBuiltinParamValues();
    for (int i = 0; i < 7; ++i)
        params.SetVector(VectorSlot(names[i]), values[i]);
}

void SetupForwardBaseLights(const ForwardLightsBlock& block)
{
    if (!IsGfxDeviceCreated())
        return;
    SetSHConstants(block.sh);
    BuiltinParamValues& params = GetGfxDevice().GetBuiltinParamValues();

    float posX[4] = {0, 0, 0, 0}, posY[4] = {0, 0, 0, 0}, posZ[4] = {0, 0, 0, 0}, atten[4] = {1, 1, 1, 1};
    Vector4f colors[4] = {Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0)};
    const int vertexCount = std::min(block.vertexLightCount, 4);
    const ActiveLight* const* vertexLights = block.GetLights() + block.pixelLightCount;
    for (int j = 0; j < vertexCount; ++j)
    {
        const Light& light = *vertexLights[j]->light;
        float w = 2.0f * light.GetIntensity();
        if (j == 0 && block.lastPixelLightFade != 1.0f)
            w *= 1.0f - block.lastPixelLightFade;
        else if (j == vertexCount - 1)
            w *= block.lastVertexLightFade;
        const ColorRGBAf c = LightColorInSpace(light);
        colors[j] = Vector4f(c.r * w, c.g * w, c.b * w, c.a * w);
        const Vector3f& p = light.GetWorldPosition();
        posX[j] = p.x;
        posY[j] = p.y;
        posZ[j] = p.z;
        atten[j] = light.GetAttenuationCoefficient();
    }
    const int keyword = ShaderKeywordIndex("VERTEXLIGHT_ON");
    if (vertexCount > 0)
    {
        params.SetVector(VectorSlot("vexil_4LightPosX0"), Vector4f(posX[0], posX[1], posX[2], posX[3]));
        params.SetVector(VectorSlot("vexil_4LightPosY0"), Vector4f(posY[0], posY[1], posY[2], posY[3]));
        params.SetVector(VectorSlot("vexil_4LightPosZ0"), Vector4f(posZ[0], posZ[1], posZ[2], posZ[3]));
        params.SetVector(VectorSlot("vexil_4LightAtten0"), Vector4f(atten[0], atten[1], atten[2], atten[3]));
        static const char* const colorNames[4] = {"vexil_LightColor0", "vexil_LightColor1", "vexil_LightColor2",
                                                  "vexil_LightColor3"};
        for (int j = 0; j < 4; ++j)
            params.SetVector(VectorSlot(colorNames[j]), colors[j]);
        CurrentShaderKeywords.Enable(keyword);
    }
    else
        CurrentShaderKeywords.Disable(keyword);

    if (!block.mainLight)
    {
        params.SetVector(VectorSlot("_LightColor0"), Vector4f(0, 0, 0, 0));
        return;
    }
    const Light& main = *block.mainLight->light;
    params.SetVector(VectorSlot("_WorldSpaceLightPos0"),
                     Vector4f(RotateVectorByQuat(main.GetWorldRotation(), Vector3f(0, 0, -1)), 0.0f));
    Matrix4x4f lightMatrix;
    if (main.ComputeLightMatrix(main.GetWorldToLocalMatrix(), lightMatrix))
        params.SetMatrix((int)(PropertyNameToId("_LightMatrix0") & kPropertyIndexMask), lightMatrix);
    main.SetLightKeyword();
    main.SetForwardConstants(1.0f);
}

void SetupVertexLights(int count, const ActiveLight* const* lights)
{
    const int m = std::min(count, GetGraphicsCaps().maxLights);
    for (int j = 0; j < m; ++j)
        lights[j]->light->SetVertexLight(j, lights[j]->fade);
    if (IsGfxDeviceCreated())
        GetGfxDevice().DisableLights(m);
}
