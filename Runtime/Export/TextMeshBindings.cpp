// Native bodies of VexilEngine.TextMesh: every setter stores and rebuilds the text's mesh only when the value
// differs from the current one.

#include "Runtime/Math/Color.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"

namespace
{
TextMesh* TextMeshOrRaise(ScriptingObjectPtr self)
{
    return ScriptingToNativeOrRaise<TextMesh>(&self);
}
} // namespace

static ScriptingStringPtr TextMesh_Get_Custom_PropText(ScriptingObjectPtr self)
{
    TextMesh* mesh = TextMeshOrRaise(self);
    return mesh != nullptr ? ScriptingStringFromString(mesh->GetText()) : nullptr;
}

static void TextMesh_Set_Custom_PropText(ScriptingObjectPtr self, ScriptingStringPtr text)
{
    if (TextMesh* mesh = TextMeshOrRaise(self))
        mesh->SetText(ScriptingStringToString(text));
}

static ScriptingObjectPtr TextMesh_Get_Custom_PropFont(ScriptingObjectPtr self)
{
    TextMesh* mesh = TextMeshOrRaise(self);
    return mesh != nullptr ? GetScriptingWrapper(mesh->GetFont()) : nullptr;
}

static void TextMesh_Set_Custom_PropFontSize(ScriptingObjectPtr self, int size)
{
    if (TextMesh* mesh = TextMeshOrRaise(self))
        mesh->SetFontSize(size);
}

static float TextMesh_Get_Custom_PropCharacterSize(ScriptingObjectPtr self)
{
    TextMesh* mesh = TextMeshOrRaise(self);
    return mesh != nullptr ? mesh->GetCharacterSize() : 0.0f;
}

static void TextMesh_Set_Custom_PropCharacterSize(ScriptingObjectPtr self, float size)
{
    if (TextMesh* mesh = TextMeshOrRaise(self))
        mesh->SetCharacterSize(size);
}

static float TextMesh_Get_Custom_PropLineSpacing(ScriptingObjectPtr self)
{
    TextMesh* mesh = TextMeshOrRaise(self);
    return mesh != nullptr ? mesh->GetLineSpacing() : 0.0f;
}

static void TextMesh_Set_Custom_PropLineSpacing(ScriptingObjectPtr self, float spacing)
{
    if (TextMesh* mesh = TextMeshOrRaise(self))
        mesh->SetLineSpacing(spacing);
}

static void TextMesh_Set_Custom_PropRichText(ScriptingObjectPtr self, ScriptingBool rich)
{
    if (TextMesh* mesh = TextMeshOrRaise(self))
        mesh->SetRichText(rich != 0);
}

static void TextMesh_CUSTOM_INTERNAL_set_color(ScriptingObjectPtr self, const ColorRGBAf* value)
{
    if (TextMesh* mesh = TextMeshOrRaise(self))
        mesh->SetColor(NarrowTextMeshColor(value->r, value->g, value->b, value->a));
}

void Register_VexilEngine_TextMesh_get_text()
{
    ScriptingAddInternalCall("VexilEngine.TextMesh::get_text", (const void*)&TextMesh_Get_Custom_PropText);
}

void Register_VexilEngine_TextMesh_set_text()
{
    ScriptingAddInternalCall("VexilEngine.TextMesh::set_text", (const void*)&TextMesh_Set_Custom_PropText);
}

void Register_VexilEngine_TextMesh_get_font()
{
    ScriptingAddInternalCall("VexilEngine.TextMesh::get_font", (const void*)&TextMesh_Get_Custom_PropFont);
}

void Register_VexilEngine_TextMesh_set_fontSize()
{
    ScriptingAddInternalCall("VexilEngine.TextMesh::set_fontSize", (const void*)&TextMesh_Set_Custom_PropFontSize);
}

void Register_VexilEngine_TextMesh_get_characterSize()
{
    ScriptingAddInternalCall("VexilEngine.TextMesh::get_characterSize",
                             (const void*)&TextMesh_Get_Custom_PropCharacterSize);
}

void Register_VexilEngine_TextMesh_set_characterSize()
{
    ScriptingAddInternalCall("VexilEngine.TextMesh::set_characterSize",
                             (const void*)&TextMesh_Set_Custom_PropCharacterSize);
}

void Register_VexilEngine_TextMesh_get_lineSpacing()
{
    ScriptingAddInternalCall("VexilEngine.TextMesh::get_lineSpacing", (const void*)&TextMesh_Get_Custom_PropLineSpacing);
}

void Register_VexilEngine_TextMesh_set_lineSpacing()
{
    ScriptingAddInternalCall("VexilEngine.TextMesh::set_lineSpacing", (const void*)&TextMesh_Set_Custom_PropLineSpacing);
}

void Register_VexilEngine_TextMesh_set_richText()
{
    ScriptingAddInternalCall("VexilEngine.TextMesh::set_richText", (const void*)&TextMesh_Set_Custom_PropRichText);
}

void Register_VexilEngine_TextMesh_INTERNAL_set_color()
{
    ScriptingAddInternalCall("VexilEngine.TextMesh::INTERNAL_set_color", (const void*)&TextMesh_CUSTOM_INTERNAL_set_color);
}
