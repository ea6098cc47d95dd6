// Native bodies of VexilEngine.Texture, VexilEngine.Texture2D and VexilEngine.RenderTexture.

#include <cstring>
#include <vector>

#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureAtlas.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Utilities/LogAssert.h"

Texture* ScriptingToTextureOrRaise(ScriptingObjectPtr const* slot)
{
    return ScriptingToNativeOrRaise<Texture>(slot);
}

Texture2D* ScriptingToTexture2D(ScriptingObjectPtr const* slot)
{
    return ScriptingToNative<Texture2D>(slot);
}

Texture2D* ScriptingToTexture2DOrRaise(ScriptingObjectPtr const* slot)
{
    return ScriptingToNativeOrRaise<Texture2D>(slot);
}

RenderTexture* ScriptingToRenderTextureOrRaise(ScriptingObjectPtr const* slot)
{
    return ScriptingToNativeOrRaise<RenderTexture>(slot);
}

Texture2D* AsTexture2D(Object* object)
{
    return As<Texture2D>(object);
}

namespace
{
const int kColorBytes = (int)sizeof(ColorRGBAf);
const int kRectBytes = 4 * (int)sizeof(float);

// Raises the managed error for a texture whose image scripts may not touch; false then.
bool CheckReadableOrRaise(Texture2D& texture)
{
    if (texture.IsReadable())
        return true;
    RaiseVexilException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can "
                        "make the texture readable in the Texture Import Settings.",
                        texture.GetName());
    return false;
}

ScriptingClassPtr TextureCommonClass(ScriptingClassPtr CommonScriptingClasses::*member)
{
    return ScriptingManagerExists() ? GetScriptingManager().GetCommonClasses().*member : nullptr;
}
} // namespace

static int Texture_CUSTOM_Internal_GetWidth(ScriptingObjectPtr self)
{
    Texture* texture = ScriptingToTextureOrRaise(&self);
    return texture ? texture->GetDataWidth() : 0;
}

static int Texture_CUSTOM_Internal_GetHeight(ScriptingObjectPtr self)
{
    Texture* texture = ScriptingToTextureOrRaise(&self);
    return texture ? texture->GetDataHeight() : 0;
}

static void Texture_Set_Custom_PropFilterMode(ScriptingObjectPtr self, int mode)
{
    if (Texture* texture = ScriptingToTextureOrRaise(&self))
        texture->SetFilterMode(mode);
}

static void Texture_Set_Custom_PropWrapMode(ScriptingObjectPtr self, int mode)
{
    if (Texture* texture = ScriptingToTextureOrRaise(&self))
        texture->SetWrapMode(mode);
}

static intptr_t Texture_CUSTOM_GetNativeTexturePtr(ScriptingObjectPtr self)
{
    Texture* texture = ScriptingToTextureOrRaise(&self);
    return texture ? texture->GetNativeTexturePtr() : 0;
}

static int RenderTexture_CUSTOM_Internal_GetWidth(ScriptingObjectPtr self)
{
    RenderTexture* texture = ScriptingToRenderTextureOrRaise(&self);
    return texture ? texture->GetWidth() : 0;
}

static int RenderTexture_CUSTOM_Internal_GetHeight(ScriptingObjectPtr self)
{
    RenderTexture* texture = ScriptingToRenderTextureOrRaise(&self);
    return texture ? texture->GetHeight() : 0;
}

static void Texture2D_CUSTOM_Internal_Create(ScriptingObjectPtr self, int width, int height, int format,
                                             ScriptingBool mipmap, ScriptingBool linear, intptr_t nativeTex)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>(kMemTexture);
    if (texture == nullptr)
        return;
    texture->Reset();
    if (!texture->InitTexture(width, height, format, mipmap ? Texture2D::kMipmapMask : 0, 1, nativeTex))
    {
        DeleteObjectNow(texture);
        RaiseVexilException("Failed to create texture because of invalid parameters.");
        return;
    }
    texture->SetStoredColorSpace(linear ? 1 : 0);
    if (self != nullptr)
        BindScriptingWrapper(self, texture);
    texture->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

static void Texture2D_CUSTOM_INTERNAL_CALL_SetPixel(ScriptingObjectPtr self, int x, int y, const ColorRGBAf* color)
{
    Texture2D* texture = ScriptingToTexture2DOrRaise(&self);
    if (texture == nullptr || !CheckReadableOrRaise(*texture))
        return;
    texture->SetPixel(0, x, y, *color);
}

static void Texture2D_CUSTOM_SetPixels(ScriptingObjectPtr self, int x, int y, int blockWidth, int blockHeight,
                                       ScriptingArrayPtr colors, int miplevel)
{
    Texture2D* texture = ScriptingToTexture2DOrRaise(&self);
    if (texture == nullptr || !CheckReadableOrRaise(*texture))
        return;
    const int count = colors ? (int)GetScriptingArrayLength(colors) : 0;
    const ColorRGBAf* data =
        count ? static_cast<const ColorRGBAf*>(GetScriptingArrayElementAddress(colors, 0, kColorBytes)) : nullptr;
    texture->SetPixels(x, y, blockWidth, blockHeight, count, data, miplevel, 0);
}

static ScriptingArrayPtr Texture2D_CUSTOM_GetPixels(ScriptingObjectPtr self, int x, int y, int blockWidth,
                                                    int blockHeight, int miplevel)
{
    Texture2D* texture = ScriptingToTexture2DOrRaise(&self);
    if (texture == nullptr || !CheckReadableOrRaise(*texture))
        return nullptr;
    const int64_t count = (int64_t)std::max(blockWidth, 0) * std::max(blockHeight, 0);
    if (count > 100000000)
    {
        RaiseVexilException("Texture rectangle is out of bounds");
        return nullptr;
    }
    ScriptingArrayPtr array = CreateScriptingArray(TextureCommonClass(&CommonScriptingClasses::color), (size_t)count);
    if (count > 0)
        texture->GetPixels(x, y, blockWidth, blockHeight, miplevel,
                           static_cast<ColorRGBAf*>(GetScriptingArrayElementAddress(array, 0, kColorBytes)), 0);
    return array;
}

static void Texture2D_CUSTOM_Apply(ScriptingObjectPtr self, ScriptingBool updateMipmaps,
                                   ScriptingBool makeNoLongerReadable)
{
    Texture2D* texture = ScriptingToTexture2DOrRaise(&self);
    if (texture == nullptr || !CheckReadableOrRaise(*texture))
        return;
    texture->Apply(updateMipmaps != 0, makeNoLongerReadable != 0);
}

static ScriptingBool Texture2D_CUSTOM_LoadImage(ScriptingObjectPtr self, ScriptingArrayPtr data)
{
    Texture2D* texture = ScriptingToTexture2DOrRaise(&self);
    if (texture == nullptr)
        return 0;
    const size_t size = data ? GetScriptingArrayLength(data) : 0;
    const uint8_t* bytes = size ? static_cast<const uint8_t*>(GetScriptingArrayElementAddress(data, 0, 1)) : nullptr;
    const int format = texture->GetTextureFormat();
    const bool compress = format >= kTexFormatDXT1 && format <= kTexFormatDXT5;
    return LoadImage(*texture, bytes, size, compress, false) ? 1 : 0;
}

static ScriptingArrayPtr Texture2D_CUSTOM_PackTextures(ScriptingObjectPtr self, ScriptingArrayPtr textures,
                                                       int padding, int maximumAtlasSize,
                                                       ScriptingBool makeNoLongerReadable)
{
    Texture2D* atlas = ScriptingToTexture2DOrRaise(&self);
    if (atlas == nullptr)
        return nullptr;
    const size_t count = textures ? GetScriptingArrayLength(textures) : 0;
    std::vector<Texture2D*> list(count, nullptr);
    for (size_t i = 0; i < count; ++i)
    {
        ScriptingObjectPtr element = GetScriptingArrayElement<ScriptingObjectPtr>(textures, i);
        Texture2D* texture = ScriptingToTexture2D(&element);
        if (texture && !texture->IsReadable())
        {
            ErrorString("Texture atlas needs textures to have Readable flag set!");
            texture = nullptr;
        }
        list[i] = texture;
    }
    ScriptingArrayPtr rects = CreateScriptingArray(TextureCommonClass(&CommonScriptingClasses::rect), count);
    std::vector<TextureAtlasRect> out(count);
    if (!PackTextures(*atlas, maximumAtlasSize, list.data(), (int)count, out.data(), padding, true,
                      makeNoLongerReadable != 0))
        return nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        float* r = static_cast<float*>(GetScriptingArrayElementAddress(rects, i, kRectBytes));
        r[0] = out[i].x;
        r[1] = out[i].y;
        r[2] = out[i].width;
        r[3] = out[i].height;
    }
    return rects;
}

static ScriptingArrayPtr Texture2D_CUSTOM_EncodeToPNG(ScriptingObjectPtr self)
{
    Texture2D* texture = ScriptingToTexture2DOrRaise(&self);
    if (texture == nullptr || !CheckReadableOrRaise(*texture))
        return nullptr;
    std::vector<uint8_t> png;
    png.reserve(4096);
    if (!texture->EncodeToPNG(png))
        return nullptr;
    ScriptingClassPtr byteClass = TextureCommonClass(&CommonScriptingClasses::byteClass);
    if (byteClass == nullptr)
        byteClass = GetScriptingByteClass();
    ScriptingArrayPtr array = CreateScriptingArray(byteClass, png.size());
    if (!png.empty())
        std::memcpy(GetScriptingArrayElementAddress(array, 0, 1), png.data(), png.size());
    return array;
}

void Register_VexilEngine_Texture_Internal_GetWidth()
{
    ScriptingAddInternalCall("VexilEngine.Texture::Internal_GetWidth", (const void*)&Texture_CUSTOM_Internal_GetWidth);
}

void Register_VexilEngine_Texture_Internal_GetHeight()
{
    ScriptingAddInternalCall("VexilEngine.Texture::Internal_GetHeight",
                             (const void*)&Texture_CUSTOM_Internal_GetHeight);
}

void Register_VexilEngine_Texture_set_filterMode()
{
    ScriptingAddInternalCall("VexilEngine.Texture::set_filterMode", (const void*)&Texture_Set_Custom_PropFilterMode);
}

void Register_VexilEngine_Texture_set_wrapMode()
{
    ScriptingAddInternalCall("VexilEngine.Texture::set_wrapMode", (const void*)&Texture_Set_Custom_PropWrapMode);
}

void Register_VexilEngine_Texture_GetNativeTexturePtr()
{
    ScriptingAddInternalCall("VexilEngine.Texture::GetNativeTexturePtr",
                             (const void*)&Texture_CUSTOM_GetNativeTexturePtr);
}

void Register_VexilEngine_RenderTexture_Internal_GetWidth()
{
    ScriptingAddInternalCall("VexilEngine.RenderTexture::Internal_GetWidth",
                             (const void*)&RenderTexture_CUSTOM_Internal_GetWidth);
}

void Register_VexilEngine_RenderTexture_Internal_GetHeight()
{
    ScriptingAddInternalCall("VexilEngine.RenderTexture::Internal_GetHeight",
                             (const void*)&RenderTexture_CUSTOM_Internal_GetHeight);
}

void Register_VexilEngine_Texture2D_Internal_Create()
{
    ScriptingAddInternalCall("VexilEngine.Texture2D::Internal_Create", (const void*)&Texture2D_CUSTOM_Internal_Create);
}

void Register_VexilEngine_Texture2D_INTERNAL_CALL_SetPixel()
{
    ScriptingAddInternalCall("VexilEngine.Texture2D::INTERNAL_CALL_SetPixel",
                             (const void*)&Texture2D_CUSTOM_INTERNAL_CALL_SetPixel);
}

void Register_VexilEngine_Texture2D_SetPixels()
{
    ScriptingAddInternalCall("VexilEngine.Texture2D::SetPixels", (const void*)&Texture2D_CUSTOM_SetPixels);
}

void Register_VexilEngine_Texture2D_GetPixels()
{
    ScriptingAddInternalCall("VexilEngine.Texture2D::GetPixels", (const void*)&Texture2D_CUSTOM_GetPixels);
}

void Register_VexilEngine_Texture2D_Apply()
{
    ScriptingAddInternalCall("VexilEngine.Texture2D::Apply", (const void*)&Texture2D_CUSTOM_Apply);
}

void Register_VexilEngine_Texture2D_LoadImage()
{
    ScriptingAddInternalCall("VexilEngine.Texture2D::LoadImage", (const void*)&Texture2D_CUSTOM_LoadImage);
}

void Register_VexilEngine_Texture2D_PackTextures()
{
    ScriptingAddInternalCall("VexilEngine.Texture2D::PackTextures", (const void*)&Texture2D_CUSTOM_PackTextures);
}

void Register_VexilEngine_Texture2D_EncodeToPNG()
{
    ScriptingAddInternalCall("VexilEngine.Texture2D::EncodeToPNG", (const void*)&Texture2D_CUSTOM_EncodeToPNG);
}
