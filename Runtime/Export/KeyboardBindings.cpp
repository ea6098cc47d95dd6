// Native bodies of VexilEngine.TouchScreenKeyboard and VexilEngine.iPhoneKeyboard over the platform's keyboard.

#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Export/ScriptKeyboard.h"

namespace
{
const ScriptKeyboardSource* s_Keyboard = nullptr;

void* KeyboardOf(ScriptingObjectPtr self)
{
    return self ? GetScriptingHandleWrapperPtr(self) : nullptr;
}

void DestroyKeyboard(ScriptingObjectPtr self)
{
    void* keyboard = KeyboardOf(self);
    if (keyboard == nullptr)
        return;
    SetScriptingHandleWrapperPtr(self, nullptr);
    if (s_Keyboard && s_Keyboard->destroy)
        s_Keyboard->destroy(keyboard);
}
} // namespace

void SetScriptKeyboardSource(const ScriptKeyboardSource* source)
{
    s_Keyboard = source;
}

static void TouchScreenKeyboard_CUSTOM_TouchScreenKeyboard_InternalConstructorHelper(
    ScriptingObjectPtr self, const ScriptKeyboardArguments* arguments, ScriptingStringPtr text,
    ScriptingStringPtr placeholder)
{
    void* keyboard = nullptr;
    if (s_Keyboard && s_Keyboard->open && arguments)
        keyboard = s_Keyboard->open(ScriptingArgumentToUtf8(text), *arguments, ScriptingArgumentToUtf8(placeholder));
    SetScriptingHandleWrapperPtr(self, keyboard);
}

static void TouchScreenKeyboard_CUSTOM_Destroy(ScriptingObjectPtr self)
{
    DestroyKeyboard(self);
}

static ScriptingStringPtr TouchScreenKeyboard_Get_Custom_PropText(ScriptingObjectPtr self)
{
    void* keyboard = KeyboardOf(self);
    if (keyboard == nullptr || !s_Keyboard || !s_Keyboard->text)
        return ScriptingStringFromCString("");
    return ScriptingStringFromString(s_Keyboard->text(keyboard));
}

static ScriptingBool TouchScreenKeyboard_Get_Custom_PropDone(ScriptingObjectPtr self)
{
    void* keyboard = KeyboardOf(self);
    return keyboard != nullptr && s_Keyboard && s_Keyboard->done && s_Keyboard->done(keyboard);
}

static ScriptingBool TouchScreenKeyboard_Get_Custom_PropVisible()
{
    return s_Keyboard && s_Keyboard->visible && s_Keyboard->visible();
}

static void iPhoneKeyboard_CUSTOM_Destroy(ScriptingObjectPtr self)
{
    DestroyKeyboard(self);
}

// ---- registration ----
void Register_VexilEngine_TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper()
{
    ScriptingAddInternalCall("VexilEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper", (const void*)&TouchScreenKeyboard_CUSTOM_TouchScreenKeyboard_InternalConstructorHelper);
}

void Register_VexilEngine_TouchScreenKeyboard_Destroy()
{
    ScriptingAddInternalCall("VexilEngine.TouchScreenKeyboard::Destroy", (const void*)&TouchScreenKeyboard_CUSTOM_Destroy);
}

void Register_VexilEngine_TouchScreenKeyboard_get_text()
{
    ScriptingAddInternalCall("VexilEngine.TouchScreenKeyboard::get_text", (const void*)&TouchScreenKeyboard_Get_Custom_PropText);
}

void Register_VexilEngine_TouchScreenKeyboard_get_done()
{
    ScriptingAddInternalCall("VexilEngine.TouchScreenKeyboard::get_done", (const void*)&TouchScreenKeyboard_Get_Custom_PropDone);
}

void Register_VexilEngine_TouchScreenKeyboard_get_visible()
{
    ScriptingAddInternalCall("VexilEngine.TouchScreenKeyboard::get_visible", (const void*)&TouchScreenKeyboard_Get_Custom_PropVisible);
}

void Register_VexilEngine_iPhoneKeyboard_Destroy()
{
    ScriptingAddInternalCall("VexilEngine.iPhoneKeyboard::Destroy", (const void*)&iPhoneKeyboard_CUSTOM_Destroy);
}
