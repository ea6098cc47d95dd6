// Native bodies of VexilEngine.Font, and the font's call back into scripts after its texture was rebuilt.

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/Utf16String.h"

namespace
{
// The managed character record, copied field by field.
struct ManagedRect
{
    float x, y, width, height;
};
struct ManagedCharacterInfo
{
    int32_t index;
    ManagedRect uv;
    ManagedRect vert;
    float width;
    int32_t size;
    int32_t style;
    uint8_t flipped;
};
static_assert(sizeof(ManagedCharacterInfo) == 52, "the managed CharacterInfo record");

ManagedRect ToManaged(const Rectf& r)
{
    return ManagedRect{r.x, r.y, r.width, r.height};
}
Rectf FromManaged(const ManagedRect& r)
{
    return Rectf(r.x, r.y, r.width, r.height);
}

Font* FontOrRaise(ScriptingObjectPtr self)
{
    return ScriptingToNativeOrRaise<Font>(&self);
}

// Runs the script's textureRebuildCallback of the font's managed object (made on first use).
void InvokeRebuildCallback(Font& font)
{
    if (!ScriptingManagerExists())
        return;
    ScriptingMethodPtr method = GetScriptingManager().GetCommonClasses().fontInvokeFontTextureRebuildCallback;
    if (method == nullptr)
        return;
    ScriptingObjectPtr wrapper = GetScriptingWrapper(&font);
    if (wrapper == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = wrapper;
    invocation.Invoke();
}

void InstallFontScriptHooks()
{
    FontHooks hooks = GetFontHooks();
    hooks.invokeRebuildCallback = &InvokeRebuildCallback;
    SetFontHooks(hooks);
}
} // namespace

static void Font_CUSTOM_Internal_CreateFont(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Font* font = CreateObjectFromCode<Font>(kMemFont);
    if (font == nullptr)
        return;
    font->Reset();
    font->Awake(kDefaultAwakeFromLoad);
    font->SetName(ScriptingStringToString(name).c_str());
    BindScriptingWrapper(self, font);
}

static ScriptingObjectPtr Font_Get_Custom_PropMaterial(ScriptingObjectPtr self)
{
    Font* font = FontOrRaise(self);
    if (font == nullptr)
        return nullptr;
    Object* material = ResolveObjectPPtr(font->GetMaterialInstanceID());
    return material != nullptr && material->IsDerivedFrom(kClassMaterial) ? GetScriptingWrapper(material) : nullptr;
}

static void Font_Set_Custom_PropMaterial(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    Font* font = FontOrRaise(self);
    if (font == nullptr)
        return;
    Object* material = value != nullptr ? ScriptingToObject(&value) : nullptr;
    font->SetMaterialInstanceID(material != nullptr && material->IsDerivedFrom(kClassMaterial)
                                    ? material->GetInstanceID()
                                    : 0);
}

static ScriptingBool Font_CUSTOM_HasCharacter(ScriptingObjectPtr self, uint16_t c)
{
    Font* font = FontOrRaise(self);
    return font != nullptr && font->IsCharacterAvailable(c, 0, 0);
}

static ScriptingArrayPtr Font_Get_Custom_PropFontNames(ScriptingObjectPtr self)
{
    Font* font = FontOrRaise(self);
    if (font == nullptr)
        return nullptr;
    const std::vector<std::string>& names = font->GetFontNames();
    ScriptingArrayPtr array = CreateScriptingArray(GetScriptingManager().GetCommonClasses().stringClass, names.size());
    for (size_t i = 0; i < names.size(); ++i)
        SetScriptingArrayObjectElement(array, i, (ScriptingObjectPtr)ScriptingStringFromString(names[i]));
    return array;
}

static void Font_Set_Custom_PropFontNames(ScriptingObjectPtr self, ScriptingArrayPtr names)
{
    Font* font = FontOrRaise(self);
    if (font == nullptr)
        return;
    std::vector<std::string> list;
    const size_t count = names != nullptr ? GetScriptingArrayLength(names) : 0;
    for (size_t i = 0; i < count; ++i)
        list.push_back(ScriptingStringToString(GetScriptingArrayElement<ScriptingStringPtr>(names, i)));
    font->SetFontNames(list);
}

static ScriptingArrayPtr Font_Get_Custom_PropCharacterInfo(ScriptingObjectPtr self)
{
    Font* font = FontOrRaise(self);
    if (font == nullptr)
        return nullptr;
    const std::vector<CharacterInfo>& rects = font->GetCharacterRects();
    ScriptingArrayPtr array =
        CreateScriptingArray(GetScriptingManager().GetCommonClasses().characterInfo, rects.size());
    for (size_t i = 0; i < rects.size(); ++i)
    {
        ManagedCharacterInfo* out = static_cast<ManagedCharacterInfo*>(
            GetScriptingArrayElementAddress(array, i, int(sizeof(ManagedCharacterInfo))));
        out->index = int32_t(rects[i].index);
        out->uv = ToManaged(rects[i].uv);
        out->vert = ToManaged(rects[i].vert);
        out->width = rects[i].width;
        out->size = rects[i].size;
        out->style = rects[i].style;
        out->flipped = rects[i].flipped ? 1 : 0;
    }
    return array;
}

static void Font_Set_Custom_PropCharacterInfo(ScriptingObjectPtr self, ScriptingArrayPtr infos)
{
    Font* font = FontOrRaise(self);
    if (font == nullptr)
        return;
    const size_t count = infos != nullptr ? GetScriptingArrayLength(infos) : 0;
    std::vector<CharacterInfo> rects(count);
    for (size_t i = 0; i < count; ++i)
    {
        const ManagedCharacterInfo* in = static_cast<const ManagedCharacterInfo*>(
            GetScriptingArrayElementAddress(infos, i, int(sizeof(ManagedCharacterInfo))));
        rects[i].index = uint32_t(in->index);
        rects[i].uv = FromManaged(in->uv);
        rects[i].vert = FromManaged(in->vert);
        rects[i].width = in->width;
        rects[i].size = in->size;
        rects[i].style = in->style;
        rects[i].lastUsedFrame = 0;
        rects[i].flipped = (in->flipped & 1) != 0;
    }
    font->SetCharacterRects(rects);
    font->RebuildCharacterLookups();
}

static void Font_CUSTOM_RequestCharactersInTexture(ScriptingObjectPtr self, ScriptingStringPtr characters, int size,
                                                   int style)
{
    Font* font = FontOrRaise(self);
    if (font == nullptr)
        return;
    const Utf16String text(ScriptingStringToString(characters).c_str());
    font->RequestCharactersInTexture(text.Data(), text.Length(), size, style);
}

static ScriptingBool Font_CUSTOM_GetCharacterInfo(ScriptingObjectPtr self, uint16_t ch, ManagedCharacterInfo* info,
                                                  int size, int style)
{
    Font* font = FontOrRaise(self);
    if (font == nullptr || !font->IsCharacterCached(ch, size, style))
        return false;
    info->index = ch;
    info->size = size;
    info->style = style;
    Rectf vert, uv;
    bool flipped = false;
    font->FindCharacterRects(ch, size, style, vert, uv, flipped);
    info->vert = ToManaged(vert);
    info->uv = ToManaged(uv);
    info->flipped = flipped ? 1 : 0;
    info->width = font->CharacterAdvance(ch, size, style);
    return true;
}

void Register_VexilEngine_Font_Internal_CreateFont()
{
    InstallFontScriptHooks();
    ScriptingAddInternalCall("VexilEngine.Font::Internal_CreateFont", (const void*)&Font_CUSTOM_Internal_CreateFont);
}

void Register_VexilEngine_Font_get_material()
{
    ScriptingAddInternalCall("VexilEngine.Font::get_material", (const void*)&Font_Get_Custom_PropMaterial);
}

void Register_VexilEngine_Font_set_material()
{
    ScriptingAddInternalCall("VexilEngine.Font::set_material", (const void*)&Font_Set_Custom_PropMaterial);
}

void Register_VexilEngine_Font_HasCharacter()
{
    ScriptingAddInternalCall("VexilEngine.Font::HasCharacter", (const void*)&Font_CUSTOM_HasCharacter);
}

void Register_VexilEngine_Font_get_fontNames()
{
    ScriptingAddInternalCall("VexilEngine.Font::get_fontNames", (const void*)&Font_Get_Custom_PropFontNames);
}

void Register_VexilEngine_Font_set_fontNames()
{
    ScriptingAddInternalCall("VexilEngine.Font::set_fontNames", (const void*)&Font_Set_Custom_PropFontNames);
}

void Register_VexilEngine_Font_get_characterInfo()
{
    ScriptingAddInternalCall("VexilEngine.Font::get_characterInfo", (const void*)&Font_Get_Custom_PropCharacterInfo);
}

void Register_VexilEngine_Font_set_characterInfo()
{
    ScriptingAddInternalCall("VexilEngine.Font::set_characterInfo", (const void*)&Font_Set_Custom_PropCharacterInfo);
}

void Register_VexilEngine_Font_RequestCharactersInTexture()
{
    ScriptingAddInternalCall("VexilEngine.Font::RequestCharactersInTexture",
                             (const void*)&Font_CUSTOM_RequestCharactersInTexture);
}

void Register_VexilEngine_Font_GetCharacterInfo()
{
    ScriptingAddInternalCall("VexilEngine.Font::GetCharacterInfo", (const void*)&Font_CUSTOM_GetCharacterInfo);
}
