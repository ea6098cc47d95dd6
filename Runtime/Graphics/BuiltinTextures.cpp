#include "Runtime/Graphics/BuiltinTextures.h"

#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace
{
enum BuiltinEntry
{
    kEntryWhite = 0,
    kEntryBlack,
    kEntryRed,
    kEntryGray,
    kEntryGrey,
    kEntryGrayscaleRamp,
    kEntryGreyscaleRamp,
    kEntryBump,
    kEntryLightmap,
    kEntryVexilLightmap,
    kEntryVexilLightmapInd,
    kEntryVexilLightmapThird,
    kEntryDitherMaskLOD,
    kEntryRandomRotation16,
    kEntryCount
};
const int kTexelSizeVectors[kEntryCount] = {85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 99, 100};
const int kHideFlags = 13;

bool s_Initialized = false;
int s_White = 0, s_Black = 0, s_Red = 0, s_Gray = 0, s_Ramp = 0, s_Bump = 0, s_Halo = 0, s_Falloff = 0;
int s_RandomRotation = 0, s_DitherMask = 0, s_DitherMaskTexture = 0;
int s_DefaultIDs[6] = {0, 0, 0, 0, 0, 0};
int s_EntryInstance[kEntryCount];
int s_EntryTexture[kEntryCount];

uint32_t s_RandX, s_RandY, s_RandZ, s_RandW;

template <class T> T* Resolve(int instanceID)
{
    return instanceID ? dynamic_cast<T*>(FindLoadedObject(instanceID)) : nullptr;
}

void FillRGBA(uint8_t* p, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}

uint8_t ToByte(float v)
{
    if (v < 0.0f)
        return 0;
    if (v > 1.0f)
        return 255;
    return (uint8_t)(int)(v * 255.0f + 0.5f);
}

// Rounded toward zero; a negative value first loses 0.99999994.
int RoundTowardZero(float v)
{
    return v < 0.0f ? (int)(v - 0.99999994f) : (int)v;
}
} // namespace

void ResetRandomRotationGenerator()
{
    s_RandX = 0;
    s_RandY = 1;
    s_RandZ = 0x6C078966u;
    s_RandW = 0x714ACB3Fu;
}

void NextRandomRotationPixel(uint8_t rgba[4])
{
    const uint32_t t = s_RandX ^ (s_RandX << 11);
    s_RandX = s_RandY;
    s_RandY = s_RandZ;
    s_RandZ = s_RandW;
    s_RandW = s_RandW ^ (s_RandW >> 19) ^ t ^ (t >> 8);
    const float angle = (float)(s_RandW & 0x7FFFFF) * 1.1920930e-07f * 6.2831855f;
    const float c = std::cos(angle), s = std::sin(angle);
    FillRGBA(rgba, ToByte(0.5f + 0.5f * c), ToByte(0.5f - 0.5f * s), ToByte(0.5f + 0.5f * s), ToByte(0.5f + 0.5f * c));
}

uint8_t HaloPixel(int x, int y, int width, int height)
{
    const float dx = (float)(x - width / 2) / (float)(width / 2);
    const float dy = (float)(y - height / 2) / (float)(height / 2);
    const float value = 255.0f * (1.0f - std::min(1.0f, dx * dx + dy * dy)) + 0.5f;
    return (uint8_t)RoundTowardZero(value);
}

float LightAttenuationCurve(float d)
{
    if (d > 1.0f)
        return 0.0f;
    const float base = 1.0f / (1.0f + 25.0f * d);
    if (d < 0.64f)
        return base;
    return base * (1.0f - (d - 0.64f) / 0.36f);
}

uint8_t LightFalloffPixel(int x)
{
    const float value = LightAttenuationCurve((float)x / 1024.0f) * 255.0f + 0.5f;
    return (uint8_t)RoundTowardZero(value);
}

Texture2D* CreateBuiltinTexture2D(int width, int height, int format, BuiltinFill2D fill, bool mipMaps)
{
    Texture2D* texture = CreateTexture2DFromCode(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kHideFlags);
    texture->InitTexture(width, height, format, mipMaps ? Texture2D::kMipmapMask : 0, 1, 0);
    texture->GetSettings().m_Aniso = 0;
    const int bpp = TextureFormatBytesPerPixel(format);
    uint8_t* p = texture->GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += bpp)
            fill(p, x, y, width, height);
    if (mipMaps)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataKeepMipmaps();
    return texture;
}

Cubemap* CreateBuiltinCubemap(int size, int format, BuiltinFillCube fill)
{
    Cubemap* cube = CreateObjectFromCode<Cubemap>(kMemTexture);
    if (cube == nullptr)
        return nullptr;
    cube->Reset();
    cube->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    cube->SetHideFlags(kHideFlags);
    cube->InitTexture(size, size, format, 0);
    const int bpp = TextureFormatBytesPerPixel(format);
    for (int face = 0; face < 6; ++face)
    {
        uint8_t* p = cube->GetRawImageData(face);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x, p += bpp)
            {
                const float u = 2.0f * x / size - 1.0f, v = 2.0f * y / size - 1.0f;
                float d[3];
                switch (face)
                {
                case 0:
                    d[0] = 1, d[1] = -v, d[2] = -u;
                    break;
                case 1:
                    d[0] = -1, d[1] = -v, d[2] = u;
                    break;
                case 2:
                    d[0] = u, d[1] = 1, d[2] = v;
                    break;
                case 3:
                    d[0] = u, d[1] = -1, d[2] = -v;
                    break;
                case 4:
                    d[0] = u, d[1] = -v, d[2] = 1;
                    break;
                default:
                    d[0] = -u, d[1] = -v, d[2] = -1;
                    break;
                }
                fill(p, d[0], d[1], d[2]);
            }
    }
    cube->UpdateImageDataKeepMipmaps();
    cube->SetWrapMode(kTexWrapClamp);
    cube->ApplySettings();
    return cube;
}

Texture3D* CreateBuiltinTexture3D(int width, int height, int depth, int format, BuiltinFill3D fill)
{
    Texture3D* texture = static_cast<Texture3D*>(Texture3D::Produce(kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    texture->SetHideFlags(kHideFlags);
    if (!texture->InitTexture(width, height, depth, format, false))
        return texture;
    const int bpp = TextureFormatBytesPerPixel(format);
    uint8_t* p = texture->GetData();
    for (int z = 0; z < depth; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, p += bpp)
                fill(p, x, y, z, width, height, depth);
    texture->UpdateImageData(false);
    return texture;
}

void ResetBuiltinTexturesForTests()
{
    s_Initialized = false;
    s_White = s_Black = s_Red = s_Gray = s_Ramp = s_Bump = s_Halo = s_Falloff = s_RandomRotation = s_DitherMask = 0;
    s_DitherMaskTexture = 0;
    std::memset(s_DefaultIDs, 0, sizeof(s_DefaultIDs));
    std::memset(s_EntryInstance, 0, sizeof(s_EntryInstance));
    std::memset(s_EntryTexture, 0, sizeof(s_EntryTexture));
    ResetRandomRotationGenerator();
}

void InitializeBuiltinTextures()
{
    if (s_Initialized)
        return;
    s_Initialized = true;
    ResetRandomRotationGenerator();
    auto id = [](Texture2D* t) { return t ? t->GetInstanceID() : 0; };
    s_Bump = id(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32,
                                       [](uint8_t* p, int, int, int, int) { FillRGBA(p, 127, 127, 255, 127); }, false));
    s_White = id(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32,
                                        [](uint8_t* p, int, int, int, int) { FillRGBA(p, 255, 255, 255, 255); }, false));
    s_Black = id(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32,
                                        [](uint8_t* p, int, int, int, int) { FillRGBA(p, 0, 0, 0, 0); }, false));
    s_RandomRotation = id(CreateBuiltinTexture2D(
        16, 16, kTexFormatRGBA32, [](uint8_t* p, int, int, int, int) { NextRandomRotationPixel(p); }, false));
    s_Red = id(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32,
                                      [](uint8_t* p, int, int, int, int) { FillRGBA(p, 255, 0, 0, 0); }, true));
    s_Gray = id(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32,
                                       [](uint8_t* p, int, int, int, int) { FillRGBA(p, 127, 127, 127, 127); }, false));
    Texture2D* ramp = CreateBuiltinTexture2D(
        256, 2, kTexFormatRGBA32,
        [](uint8_t* p, int x, int, int, int) { FillRGBA(p, (uint8_t)x, (uint8_t)x, (uint8_t)x, (uint8_t)x); }, false);
    if (ramp)
    {
        ramp->SetWrapMode(kTexWrapClamp);
        ramp->ApplySettings();
    }
    s_Ramp = id(ramp);
    Texture2D* halo = CreateBuiltinTexture2D(
        64, 64, kTexFormatAlpha8, [](uint8_t* p, int x, int y, int w, int h) { p[0] = HaloPixel(x, y, w, h); }, false);
    if (halo)
    {
        halo->SetWrapMode(kTexWrapClamp);
        halo->ApplySettings();
    }
    s_Halo = id(halo);
    // The GLES2 device has no 16-bit single-channel format: the falloff is 8-bit.
    Texture2D* falloff = CreateBuiltinTexture2D(
        1024, 1, kTexFormatAlpha8, [](uint8_t* p, int x, int, int, int) { p[0] = LightFalloffPixel(x); }, false);
    if (falloff)
    {
        falloff->SetWrapMode(kTexWrapClamp);
        falloff->ApplySettings();
    }
    s_Falloff = id(falloff);
    Texture2D* default2D = CreateBuiltinTexture2D(
        16, 16, kTexFormatRGBA32, [](uint8_t* p, int, int, int, int) { FillRGBA(p, 128, 128, 128, 128); }, false);
    // Volume textures only where the device has them (never on OpenGL ES 2.0).
    Texture3D* default3D = nullptr;
    Texture3D* ditherMask = nullptr;
    if (GetGraphicsCaps().has3DTexture)
    {
        default3D = CreateBuiltinTexture3D(1, 1, 1, kTexFormatRGBA32,
                                           [](uint8_t* p, int, int, int, int, int, int) { FillRGBA(p, 128, 128, 128, 128); });
        ditherMask = CreateBuiltinTexture3D(4, 4, 16, kTexFormatAlpha8, [](uint8_t* p, int x, int y, int z, int, int, int) {
            static const int kDither[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
            const int t = kDither[y * 4 + x];
            p[0] = (z < 8 ? t < z : t >= 15 - z) ? 255 : 0;
        });
        if (ditherMask)
        {
            ditherMask->SetFilterMode(kTexFilterNearest);
            ditherMask->ApplySettings();
        }
    }
    Cubemap* defaultCube = CreateBuiltinCubemap(1, kTexFormatRGBA32,
                                                [](uint8_t* p, float, float, float) { FillRGBA(p, 128, 128, 128, 128); });
    s_DefaultIDs[kTexDim2D] = default2D ? default2D->GetTextureID() : 0;
    s_DefaultIDs[kTexDim3D] = default3D ? default3D->GetTextureID() : 0;
    s_DefaultIDs[kTexDimCUBE] = defaultCube ? defaultCube->GetTextureID() : 0;
    s_DefaultIDs[kTexDimAny] = s_DefaultIDs[kTexDim2D];
    // Texture properties without a texture sample the default texture of their dimension.
    SetDefaultTextureIDFunction(&GetDefaultTextureID);

    const int entries[kEntryCount] = {s_White, s_Black, s_Red,   s_Gray,  s_Gray,  s_Ramp,       s_Ramp,
                                      s_Bump,  s_Black, s_Black, s_Black, s_Black, s_DitherMask, s_RandomRotation};
    BuiltinParamValues* values = GetGfxDevicePtr() ? &GetGfxDevice().GetBuiltinParamValues() : nullptr;
    // The dither mask is known by its texture id (volume textures have no registered instance).
    s_DitherMaskTexture = ditherMask ? ditherMask->GetTextureID() : 0;
    for (int i = 0; i < kEntryCount; ++i)
    {
        s_EntryInstance[i] = entries[i];
        Texture* texture = Resolve<Texture>(entries[i]);
        s_EntryTexture[i] = texture ? texture->GetTextureID() : 0;
        if (i == kEntryDitherMaskLOD)
            s_EntryTexture[i] = s_DitherMaskTexture;
        if (texture && values)
        {
            const float w = (float)texture->GetDataWidth(), h = (float)texture->GetDataHeight();
            values->SetVector(kTexelSizeVectors[i], Vector4f(1.0f / w, 1.0f / h, w, h));
        }
    }
    // Texture properties name their default by these names ("white" and the others up to "bump"): a material
    // without its own texture samples the named one from the global sheet.
    static const char* const kDefaultNames[kEntryLightmap] = {"white", "black", "red", "gray",
                                                              "grey", "grayscaleRamp", "greyscaleRamp", "bump"};
    for (int i = 0; i < kEntryLightmap; ++i)
        if (Texture* texture = Resolve<Texture>(entries[i]))
        {
            TextureInfo info;
            info.textureID = texture->GetTextureID();
            info.dimension = texture->GetDimension();
            info.width = texture->GetGLWidth();
            info.height = texture->GetGLHeight();
            info.texelSizeX = texture->GetTexelSizeX();
            info.texelSizeY = texture->GetTexelSizeY();
            info.uvScaleX = texture->GetUVScaleX();
            info.uvScaleY = texture->GetUVScaleY();
            GetGlobalPropertySheet().SetTexture(PropertyNameToId(kDefaultNames[i]), &info);
        }
}

Texture2D* GetWhiteTexture()
{
    return Resolve<Texture2D>(s_White);
}

Texture2D* GetBlackTexture()
{
    return Resolve<Texture2D>(s_Black);
}

Texture2D* GetLightFalloffTexture()
{
    return Resolve<Texture2D>(s_Falloff);
}

Texture2D* GetHaloTexture()
{
    return Resolve<Texture2D>(s_Halo);
}

int GetBlackTextureID()
{
    Texture2D* black = GetBlackTexture();
    return black ? black->GetTextureID() : 0;
}

int GetDefaultTextureID(int dimension)
{
    return dimension >= 0 && dimension < 6 ? s_DefaultIDs[dimension] : 0;
}

int GetBuiltinTextureID(int entry)
{
    return entry >= 0 && entry < kEntryCount ? s_EntryTexture[entry] : 0;
}

int GetBuiltinTextureInstanceID(int entry)
{
    return entry >= 0 && entry < kEntryCount ? s_EntryInstance[entry] : 0;
}
