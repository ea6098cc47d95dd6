#include "Runtime/Mono/GUIScripting.h"

#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoHeaders.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingGCHandles.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingClassQueries.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
GUIContentValue s_Content;

struct ContentFields
{
    MonoClass* klass = nullptr;
    MonoClassField* text = nullptr;
    MonoClassField* image = nullptr;
    MonoClassField* tooltip = nullptr;
};

const ContentFields& FieldsOf(MonoClass* klass)
{
    static ContentFields fields;
    if (fields.klass != klass)
    {
        // GUIContent or a class derived from it: the fields are found on the GUIContent level.
        MonoClass* level = klass;
        while (level != nullptr && std::string(mono_class_get_name(level)) != "GUIContent")
            level = mono_class_get_parent(level);
        if (level == nullptr)
            level = klass;
        fields.klass = klass;
        fields.text = mono_class_get_field_from_name(level, "m_Text");
        fields.image = mono_class_get_field_from_name(level, "m_Image");
        fields.tooltip = mono_class_get_field_from_name(level, "m_Tooltip");
    }
    return fields;
}

void CopyString(MonoObject* object, MonoClassField* field, std::u16string& out)
{
    out.clear();
    if (field == nullptr)
        return;
    MonoString* text = nullptr;
    mono_field_get_value(object, field, &text);
    if (text == nullptr)
        return;
    const mono_unichar2* chars = mono_string_chars(text);
    out.assign(reinterpret_cast<const char16_t*>(chars), (size_t)mono_string_length(text));
}

void CallWindowFunction(GUIWindow& window)
{
    if (!ScriptingManagerExists())
        return;
    ScriptingMethodPtr method = GetScriptingManager().GetCommonClasses().callWindowDelegate;
    if (method == nullptr)
        return;
    ScriptingInvocation call(method);
    call.AddObject(ScriptingGCHandleGetTarget(window.function));
    call.AddInt(window.id);
    call.AddObject(window.skin != 0 ? ScriptingGCHandleGetTarget(window.skin) : nullptr);
    call.AddInt(window.forceRect ? 1 : 0);
    call.AddFloat(window.rect.width);
    call.AddFloat(window.rect.height);
    call.AddObject(window.style != 0 ? ScriptingGCHandleGetTarget(window.style) : nullptr);
    call.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    call.Invoke(&exception);
    if (exception == nullptr)
        return;
    bool handled = false;
    if (ScriptingMethodPtr filter =
            GetScriptingManager().GetScriptingMethodRegistry().GetMethod("VexilEngine", "GUIUtility",
                                                                         "EndGUIFromException"))
    {
        ScriptingInvocation end(filter);
        end.AddObject(reinterpret_cast<ScriptingObjectPtr>(exception));
        ScriptingObjectPtr result = end.Invoke();
        handled = result != nullptr && ScriptingBoolValue(result);
    }
    if (!handled)
        LogScriptingException(exception, 0, std::string());
}

void ReleaseHandle(uint32_t handle)
{
    ScriptingGCHandleFree(handle);
}

void DrawWindowStyle(uint32_t styleHandle, const Rectf& rect, const GUIContentValue& title, bool hover, bool on)
{
    ScriptingObjectPtr style = ScriptingGCHandleGetTarget(styleHandle);
    GUIStyle* native = style != nullptr ? static_cast<GUIStyle*>(GetScriptingHandleWrapperPtr(style)) : nullptr;
    const GUIStyleDrawHooks* draw = GetGUIStyleDrawHooks();
    if (native != nullptr && draw != nullptr && draw->drawStyle != nullptr)
        draw->drawStyle(*native, rect, title, hover, false, on, false);
}

const GUIWindowHooks kWindowHooks = {&CallWindowFunction, &ReleaseHandle, &DrawWindowStyle};
} // namespace

const GUIContentValue& ToGUIContent(ScriptingObjectPtr content)
{
    s_Content.text.clear();
    s_Content.tooltip.clear();
    s_Content.image = 0;
    if (content == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        return s_Content;
    }
    MonoObject* object = reinterpret_cast<MonoObject*>(content);
    const ContentFields& fields = FieldsOf(mono_object_get_class(object));
    CopyString(object, fields.text, s_Content.text);
    CopyString(object, fields.tooltip, s_Content.tooltip);
    if (fields.image != nullptr)
    {
        MonoObject* image = nullptr;
        mono_field_get_value(object, fields.image, &image);
        ScriptingObjectPtr slot = reinterpret_cast<ScriptingObjectPtr>(image);
        Object* texture = ScriptingToObject(&slot);
        s_Content.image = texture != nullptr ? texture->GetInstanceID() : 0;
    }
    return s_Content;
}

void InstallGUIScriptingHooks()
{
    SetGUIWindowHooks(&kWindowHooks);
}
