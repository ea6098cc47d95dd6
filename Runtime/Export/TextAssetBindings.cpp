// Native bodies of VexilEngine.TextAsset.

#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/TextAsset.h"

#include <cstring>

TextAsset* ScriptingToTextAsset(ScriptingObjectPtr const* slot)
{
    return ScriptingToNative<TextAsset>(slot);
}

TextAsset* ScriptingToTextAssetOrRaise(ScriptingObjectPtr const* slot)
{
    return ScriptingToNativeOrRaise<TextAsset>(slot);
}

TextAsset* AsTextAsset(Object* object)
{
    return As<TextAsset>(object);
}

// The text up to its first zero byte.
static ScriptingStringPtr TextAsset_Get_Custom_PropText(ScriptingObjectPtr self)
{
    TextAsset* asset = ScriptingToTextAssetOrRaise(&self);
    if (asset == nullptr)
        return nullptr;
    return ScriptingStringFromCString(asset->GetScript().c_str());
}

// Every byte of the text, zero bytes included.
static ScriptingArrayPtr TextAsset_Get_Custom_PropBytes(ScriptingObjectPtr self)
{
    TextAsset* asset = ScriptingToTextAssetOrRaise(&self);
    if (asset == nullptr)
        return nullptr;
    const std::string& script = asset->GetScript();
    ScriptingClassPtr byteClass = ScriptingManagerExists() ? GetScriptingManager().GetCommonClasses().byteClass
                                                           : nullptr;
    if (byteClass == nullptr)
        byteClass = GetScriptingByteClass();
    ScriptingArrayPtr array = CreateScriptingArray(byteClass, script.size());
    if (!script.empty())
        std::memcpy(GetScriptingArrayElementAddress(array, 0, 1), script.data(), script.size());
    return array;
}

void Register_VexilEngine_TextAsset_get_text()
{
    ScriptingAddInternalCall("VexilEngine.TextAsset::get_text", (const void*)&TextAsset_Get_Custom_PropText);
}

void Register_VexilEngine_TextAsset_get_bytes()
{
    ScriptingAddInternalCall("VexilEngine.TextAsset::get_bytes", (const void*)&TextAsset_Get_Custom_PropBytes);
}
