// Native bodies of VexilEngine.GUI, GUIUtility, GUIClip, GUILayoutUtility (windows), GUISettings, GUIStyle,
// GUIStyleState, RectOffset and Event.

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Export/ExportUtility.h"
#include "Runtime/IMGUI/Drawing/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mono/GUIScripting.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingGCHandles.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Scene/EngineHelpers.h"

#include <cstddef>

namespace
{
GUIState& State()
{
    return GetGUIState();
}

ScriptingStringPtr StringFromUtf16(const std::u16string* text)
{
    if (text == nullptr)
        return nullptr;
    return ScriptingStringFromUTF16(reinterpret_cast<const ScriptingChar16*>(text->data()), (int)text->size());
}

std::u16string Utf16FromString(ScriptingStringPtr text)
{
    const std::string utf8 = ScriptingStringToString(text);
    std::u16string out;
    for (size_t i = 0; i < utf8.size();)
    {
        unsigned char c = (unsigned char)utf8[i];
        uint32_t code = c;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra > 0)
            code = c & (0x3F >> extra);
        ++i;
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
            code = (code << 6) | ((unsigned char)utf8[i] & 0x3F);
        if (code >= 0x10000)
        {
            code -= 0x10000;
            out.push_back((char16_t)(0xD800 + (code >> 10)));
            out.push_back((char16_t)(0xDC00 + (code & 0x3FF)));
        }
        else
            out.push_back((char16_t)code);
    }
    return out;
}

GUIStyle* StyleOf(ScriptingObjectPtr self)
{
    return ScriptingHandleWrapperToNativeOrRaise<GUIStyle>(self, "");
}

GUIStyleState* StateOf(ScriptingObjectPtr self)
{
    return ScriptingHandleWrapperToNativeOrRaise<GUIStyleState>(self, "");
}

RectOffset* OffsetOf(ScriptingObjectPtr self)
{
    return ScriptingHandleWrapperToNativeOrRaise<RectOffset>(self, "");
}

InputEvent* EventOf(ScriptingObjectPtr self)
{
    return ScriptingHandleWrapperToNativeOrRaise<InputEvent>(self, "");
}

// Event records made by scripts own themselves; wrapped records (InitPtr) are borrowed. The ownership is kept
// beside the pointer so Cleanup frees only what Init or InitCopy made.
std::vector<InputEvent*>& OwnedEvents()
{
    static std::vector<InputEvent*> owned;
    return owned;
}

const GUIStyleDrawHooks* Draw()
{
    return GetGUIStyleDrawHooks();
}

uint32_t HandleOf(ScriptingObjectPtr object)
{
    return object != nullptr ? ScriptingGCHandleNew(object) : 0;
}

struct DrawArguments
{
    GUIStyle* target;
    Rectf position;
    int isHover, isActive, on, hasKeyboardFocus;
};

struct DrawWithTextSelectionArguments
{
    GUIStyle* target;
    Rectf position;
    int firstPos, lastPos;
    ColorRGBAf cursorColor, selectionColor;
    int isHover, isActive, on, hasKeyboardFocus, drawSelectionAsComposition;
};
} // namespace

// ---- GUI ----

static void GUI_CUSTOM_INTERNAL_get_color(ColorRGBAf* value) { *value = State().color; }
static void GUI_CUSTOM_INTERNAL_set_color(const ColorRGBAf* value) { State().color = *value; }
static void GUI_CUSTOM_INTERNAL_get_backgroundColor(ColorRGBAf* value) { *value = State().backgroundColor; }
static void GUI_CUSTOM_INTERNAL_set_backgroundColor(const ColorRGBAf* value) { State().backgroundColor = *value; }
static void GUI_CUSTOM_INTERNAL_get_contentColor(ColorRGBAf* value) { *value = State().contentColor; }
static void GUI_CUSTOM_INTERNAL_set_contentColor(const ColorRGBAf* value) { State().contentColor = *value; }
static ScriptingBool GUI_Get_Custom_PropChanged() { return State().changed; }
static void GUI_Set_Custom_PropChanged(ScriptingBool value) { State().changed = value != 0; }
static ScriptingBool GUI_Get_Custom_PropEnabled() { return State().enabled; }
static void GUI_Set_Custom_PropEnabled(ScriptingBool value) { State().enabled = value != 0; }
static int GUI_Get_Custom_PropDepth() { return State().depth; }
static void GUI_Set_Custom_PropDepth(int value) { State().depth = value; }
static ScriptingStringPtr GUI_CUSTOM_Internal_GetTooltip() { return StringFromUtf16(State().GetTooltip()); }
static ScriptingStringPtr GUI_CUSTOM_Internal_GetMouseTooltip() { return StringFromUtf16(State().GetMouseTooltip()); }
static void GUI_CUSTOM_Internal_SetTooltip(ScriptingStringPtr text)
{
    if (text == nullptr)
    {
        State().SetTooltip(nullptr);
        return;
    }
    const std::u16string value = Utf16FromString(text);
    State().SetTooltip(&value);
}
static void GUI_CUSTOM_INTERNAL_CALL_DoLabel(const Rectf* position, ScriptingObjectPtr content, GUIStyle* style)
{
    const GUIContentValue& value = ToGUIContent(content);
    if (style != nullptr)
        DoLabel(*position, value, *style);
}
static ScriptingBool GUI_CUSTOM_INTERNAL_CALL_DoButton(const Rectf* position, ScriptingObjectPtr content, GUIStyle* style)
{
    const GUIContentValue& value = ToGUIContent(content);
    GUIStyle fallback;
    return DoButton(*position, value, style != nullptr ? *style : fallback);
}
static ScriptingBool GUI_CUSTOM_INTERNAL_CALL_DoToggle(const Rectf* position, int id, ScriptingBool on,
                                                      ScriptingObjectPtr content, GUIStyle* style)
{
    const GUIContentValue& value = ToGUIContent(content);
    GUIStyle fallback;
    return DoToggle(*position, id, on != 0, value, style != nullptr ? *style : fallback);
}
static void GUI_CUSTOM_INTERNAL_CALL_Internal_DrawTexture(ScriptingObjectPtr image, const Rectf* screen,
                                                        const Rectf* source, const ColorRGBAf* color,
                                                        ScriptingBool alphaBlend)
{
    Object* texture = ScriptingToObject(&image);
    if (texture != nullptr && Draw() != nullptr && Draw()->drawTexture != nullptr)
        Draw()->drawTexture(texture->GetInstanceID(), *screen, *source, *color, alphaBlend != 0);
}
static void GUI_CUSTOM_InitializeGUIClipTexture()
{
    if (Draw() != nullptr && Draw()->initializeClipTexture != nullptr)
        Draw()->initializeClipTexture();
}
static void GUI_CUSTOM_SetNextControlName(ScriptingStringPtr name) { State().SetNextControlName(ScriptingStringToString(name)); }
static ScriptingStringPtr GUI_CUSTOM_GetNameOfFocusedControl() { return ScriptingStringFromString(State().GetNameOfFocusedControl()); }
static void GUI_CUSTOM_FocusControl(ScriptingStringPtr name) { State().FocusControl(ScriptingStringToString(name)); }
static ScriptingBool GUI_Get_Custom_PropUsePageScrollbars() { return true; }
static void GUI_CUSTOM_InternalRepaintEditorWindow() {}
static Rectf GUI_CUSTOM_INTERNAL_CALL_DoWindow(int id, const Rectf* clientRect, ScriptingObjectPtr func,
                                              ScriptingObjectPtr title, ScriptingObjectPtr style,
                                              ScriptingObjectPtr skin, ScriptingBool forceRect)
{
    const GUIContentValue value = ToGUIContent(title);
    return DeclareWindow(id, *clientRect, HandleOf(func), value, HandleOf(style), HandleOf(skin), forceRect != 0, false);
}
static Rectf GUI_CUSTOM_INTERNAL_CALL_DoModalWindow(int id, const Rectf* clientRect, ScriptingObjectPtr func,
                                                   ScriptingObjectPtr content, ScriptingObjectPtr style,
                                                   ScriptingObjectPtr skin)
{
    const GUIContentValue value = ToGUIContent(content);
    return DeclareWindow(id, *clientRect, HandleOf(func), value, HandleOf(style), HandleOf(skin), true, true);
}
static void GUI_CUSTOM_INTERNAL_CALL_DragWindow(const Rectf* position) { DragWindow(*position); }
static void GUI_CUSTOM_BringWindowToFront(int id) { BringWindowToFront(id); }
static void GUI_CUSTOM_BringWindowToBack(int id) { BringWindowToBack(id); }
static void GUI_CUSTOM_FocusWindow(int id) { FocusWindow(id); }
static void GUI_CUSTOM_UnfocusWindow() { UnfocusWindow(); }
static void GUI_CUSTOM_Internal_BeginWindows() { BeginWindows(false, false); }
static void GUI_CUSTOM_Internal_EndWindows() { EndWindows(false); }

// ---- GUILayoutUtility (windows) ----

static Rectf GUILayoutUtility_CUSTOM_Internal_GetWindowRect(int id) { return GetWindowRect(id); }
static void GUILayoutUtility_CUSTOM_INTERNAL_CALL_Internal_MoveWindow(int id, const Rectf* rect) { MoveWindow(id, *rect); }

// ---- GUIUtility ----

static int GUIUtility_CUSTOM_GetControlID(int hint, int focus) { return State().GetControlID(hint, focus); }
static int GUIUtility_CUSTOM_INTERNAL_CALL_Internal_GetNextControlID2(int hint, int focus, const Rectf* rect)
{
    return State().GetControlIDForRect(hint, focus, *rect);
}
static int GUIUtility_CUSTOM_GetPermanentControlID() { return GetGUISharedIDs().nextPermanentID++; }
static int GUIUtility_CUSTOM_Internal_GetHotControl() { return GetGUISharedIDs().hotControl; }
static void GUIUtility_CUSTOM_Internal_SetHotControl(int value) { GetGUISharedIDs().hotControl = value; }
static int GUIUtility_Get_Custom_PropKeyboardControl() { return State().keyboardControl; }
static void GUIUtility_Set_Custom_PropKeyboardControl(int value) { State().keyboardControl = value; }
static void GUIUtility_CUSTOM_SetDidGUIWindowsEatLastEvent(ScriptingBool value)
{
    if (GUIManager* gui = GetGUIManager())
        gui->SetDidGUIWindowsEatLastEvent(value != 0);
}
static ScriptingObjectPtr GUIUtility_CUSTOM_Internal_GetDefaultSkin(int)
{
    const GUIStyleDrawHooks* draw = Draw();
    Object* skin = draw != nullptr && draw->builtinSkin != nullptr ? draw->builtinSkin(0) : nullptr;
    return skin != nullptr ? GetScriptingWrapper(skin) : nullptr;
}
static ScriptingObjectPtr GUIUtility_CUSTOM_Internal_GetBuiltinSkin(int index)
{
    const GUIStyleDrawHooks* draw = Draw();
    Object* skin = draw != nullptr && draw->builtinSkin != nullptr ? draw->builtinSkin(index) : nullptr;
    return skin != nullptr ? GetScriptingWrapper(skin) : nullptr;
}
static void GUIUtility_CUSTOM_Internal_ExitGUI() {}
static int GUIUtility_CUSTOM_Internal_GetGUIDepth() { return State().guiDepth; }
static ScriptingBool GUIUtility_Get_Custom_PropMouseUsed() { return State().mouseUsed; }
static void GUIUtility_Set_Custom_PropMouseUsed(ScriptingBool value) { State().mouseUsed = value != 0; }
static ScriptingBool GUIUtility_Get_Custom_PropHasModalWindow() { return HasModalWindow(); }
static ScriptingBool GUIUtility_Get_Custom_PropTextFieldInput()
{
    InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetTextFieldInput();
}
static void GUIUtility_Set_Custom_PropTextFieldInput(ScriptingBool value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(value != 0);
}
static void GUIUtility_CUSTOM_UpdateUndoName() {}

// ---- GUIClip ----

static void GUIClip_CUSTOM_INTERNAL_CALL_Push(const Rectf* screenRect, const Vector2f* scroll, const Vector2f* render,
                                             ScriptingBool reset)
{
    State().clip.Push(State().GetEvent(), *screenRect, *scroll, *render, reset != 0);
}
static void GUIClip_CUSTOM_Pop() { State().clip.Pop(State().GetEvent()); }
static void GUIClip_CUSTOM_INTERNAL_CALL_Unclip_Vector2(Vector2f* pos) { *pos = State().clip.Unclip(*pos); }
static void GUIClip_CUSTOM_INTERNAL_CALL_Clip_Vector2(Vector2f* pos) { *pos = State().clip.Clip(*pos); }
static Matrix4x4f GUIClip_CUSTOM_GetMatrix() { return State().clip.GetMatrix(); }
static void GUIClip_CUSTOM_INTERNAL_CALL_SetMatrix(const Matrix4x4f* matrix) { State().clip.SetMatrix(State().GetEvent(), *matrix); }

// ---- GUISettings ----

static float GUISettings_CUSTOM_Internal_GetCursorFlashSpeed() { return 2.0f; }

// ---- Gizmos (nothing is drawn in the player) ----

static void Gizmos_CUSTOM_INTERNAL_CALL_DrawLine(const Vector3f*, const Vector3f*) {}
static void Gizmos_CUSTOM_INTERNAL_CALL_DrawIcon(const Vector3f*, ScriptingStringPtr) {}
static void Gizmos_CUSTOM_INTERNAL_set_color(const ColorRGBAf*) {}

// ---- GUIStyleState ----

static void GUIStyleState_CUSTOM_Init(ScriptingObjectPtr self)
{
    SetScriptingHandleWrapperPtr(self, VEXIL_NEW(GUIStyleState, kMemManager)());
}
static void GUIStyleState_CUSTOM_Cleanup(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    GUIStyleState* state = static_cast<GUIStyleState*>(GetScriptingHandleWrapperPtr(self));
    VEXIL_DELETE(state, kMemManager);
    SetScriptingHandleWrapperPtr(self, nullptr);
}
static ScriptingObjectPtr GUIStyleState_CUSTOM_GetBackgroundInternal(ScriptingObjectPtr self)
{
    GUIStyleState* state = StateOf(self);
    return state != nullptr && state->background != 0 ? GetScriptingWrapperForInstanceID(state->background) : nullptr;
}
static void GUIStyleState_CUSTOM_INTERNAL_get_textColor(ScriptingObjectPtr self, ColorRGBAf* value)
{
    if (GUIStyleState* state = StateOf(self))
        *value = state->textColor;
}
static void GUIStyleState_CUSTOM_INTERNAL_set_textColor(ScriptingObjectPtr self, const ColorRGBAf* value)
{
    if (GUIStyleState* state = StateOf(self))
        state->textColor = *value;
}

// ---- RectOffset ----

static void RectOffset_CUSTOM_Init(ScriptingObjectPtr self)
{
    SetScriptingHandleWrapperPtr(self, VEXIL_NEW(RectOffset, kMemManager)());
}
static void RectOffset_CUSTOM_Cleanup(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    RectOffset* offset = static_cast<RectOffset*>(GetScriptingHandleWrapperPtr(self));
    VEXIL_DELETE(offset, kMemManager);
    SetScriptingHandleWrapperPtr(self, nullptr);
}
static int RectOffset_Get_Custom_PropLeft(ScriptingObjectPtr self) { RectOffset* o = OffsetOf(self); return o ? o->left : 0; }
static void RectOffset_Set_Custom_PropLeft(ScriptingObjectPtr self, int v) { if (RectOffset* o = OffsetOf(self)) o->left = v; }
static int RectOffset_Get_Custom_PropRight(ScriptingObjectPtr self) { RectOffset* o = OffsetOf(self); return o ? o->right : 0; }
static void RectOffset_Set_Custom_PropRight(ScriptingObjectPtr self, int v) { if (RectOffset* o = OffsetOf(self)) o->right = v; }
static int RectOffset_Get_Custom_PropTop(ScriptingObjectPtr self) { RectOffset* o = OffsetOf(self); return o ? o->top : 0; }
static void RectOffset_Set_Custom_PropTop(ScriptingObjectPtr self, int v) { if (RectOffset* o = OffsetOf(self)) o->top = v; }
static int RectOffset_Get_Custom_PropBottom(ScriptingObjectPtr self) { RectOffset* o = OffsetOf(self); return o ? o->bottom : 0; }
static void RectOffset_Set_Custom_PropBottom(ScriptingObjectPtr self, int v) { if (RectOffset* o = OffsetOf(self)) o->bottom = v; }
static int RectOffset_Get_Custom_PropHorizontal(ScriptingObjectPtr self) { RectOffset* o = OffsetOf(self); return o ? o->left + o->right : 0; }
static int RectOffset_Get_Custom_PropVertical(ScriptingObjectPtr self) { RectOffset* o = OffsetOf(self); return o ? o->top + o->bottom : 0; }
static Rectf RectOffset_CUSTOM_INTERNAL_CALL_Add(ScriptingObjectPtr self, const Rectf* r)
{
    RectOffset* o = OffsetOf(self);
    if (o == nullptr)
        return Rectf();
    return Rectf(r->x - (float)o->left, r->y - (float)o->top, r->width + (float)o->left + (float)o->right,
                        r->height + (float)o->top + (float)o->bottom);
}
static Rectf RectOffset_CUSTOM_INTERNAL_CALL_Remove(ScriptingObjectPtr self, const Rectf* r)
{
    RectOffset* o = OffsetOf(self);
    if (o == nullptr)
        return Rectf();
    return Rectf(r->x + (float)o->left, r->y + (float)o->top, r->width - (float)o->left - (float)o->right,
                        r->height - (float)o->top - (float)o->bottom);
}

// ---- GUIStyle ----

static void GUIStyle_CUSTOM_Init(ScriptingObjectPtr self)
{
    SetScriptingHandleWrapperPtr(self, VEXIL_NEW(GUIStyle, kMemManager)());
}
static void GUIStyle_CUSTOM_InitCopy(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    GUIStyle* target = StyleOf(self);
    GUIStyle* source = other != nullptr ? static_cast<GUIStyle*>(GetScriptingHandleWrapperPtr(other)) : nullptr;
    if (target != nullptr && source != nullptr)
        *target = *source;
}
static void GUIStyle_CUSTOM_Cleanup(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    GUIStyle* style = static_cast<GUIStyle*>(GetScriptingHandleWrapperPtr(self));
    VEXIL_DELETE(style, kMemManager);
    SetScriptingHandleWrapperPtr(self, nullptr);
}
static ScriptingStringPtr GUIStyle_Get_Custom_PropName(ScriptingObjectPtr self)
{
    GUIStyle* s = StyleOf(self);
    return s != nullptr ? ScriptingStringFromString(s->name) : nullptr;
}
static void GUIStyle_Set_Custom_PropName(ScriptingObjectPtr self, ScriptingStringPtr value)
{
    if (GUIStyle* s = StyleOf(self))
        s->name = ScriptingStringToString(value);
}
static void* GUIStyle_CUSTOM_GetStyleStatePtr(ScriptingObjectPtr self, int index)
{
    GUIStyle* s = StyleOf(self);
    if (s == nullptr)
        return nullptr;
    GUIStyleState* states[] = {&s->normal, &s->hover, &s->active, &s->focused,
                               &s->onNormal, &s->onHover, &s->onActive, &s->onFocused};
    return (unsigned)index < 8u ? states[index] : nullptr;
}
static void* GUIStyle_CUSTOM_GetRectOffsetPtr(ScriptingObjectPtr self, int index)
{
    GUIStyle* s = StyleOf(self);
    if (s == nullptr)
        return nullptr;
    RectOffset* offsets[] = {&s->border, &s->margin, &s->padding, &s->overflow};
    return (unsigned)index < 4u ? offsets[index] : nullptr;
}
static void GUIStyle_CUSTOM_INTERNAL_get_contentOffset(ScriptingObjectPtr self, Vector2f* value)
{
    if (GUIStyle* s = StyleOf(self))
        *value = s->contentOffset;
}
static void GUIStyle_CUSTOM_INTERNAL_set_contentOffset(ScriptingObjectPtr self, const Vector2f* value)
{
    if (GUIStyle* s = StyleOf(self))
        s->contentOffset = *value;
}
static void GUIStyle_CUSTOM_INTERNAL_set_Internal_clipOffset(ScriptingObjectPtr self, const Vector2f* value)
{
    if (GUIStyle* s = StyleOf(self))
        s->clipOffset = *value;
}
#define VEXIL_STYLE_PROPERTY(Name, field, Type, Managed)                                                              \
    static Managed GUIStyle_Get_Custom_Prop##Name(ScriptingObjectPtr self)                                             \
    {                                                                                                                  \
        GUIStyle* s = StyleOf(self);                                                                                   \
        return s != nullptr ? (Managed)s->field : (Managed)0;                                                          \
    }                                                                                                                  \
    static void GUIStyle_Set_Custom_Prop##Name(ScriptingObjectPtr self, Managed value)                                 \
    {                                                                                                                  \
        if (GUIStyle* s = StyleOf(self))                                                                               \
            s->field = (Type)value;                                                                                    \
    }
VEXIL_STYLE_PROPERTY(FixedWidth, fixedWidth, float, float)
VEXIL_STYLE_PROPERTY(FixedHeight, fixedHeight, float, float)
VEXIL_STYLE_PROPERTY(StretchWidth, stretchWidth, bool, ScriptingBool)
VEXIL_STYLE_PROPERTY(StretchHeight, stretchHeight, bool, ScriptingBool)
VEXIL_STYLE_PROPERTY(RichText, richText, bool, ScriptingBool)
VEXIL_STYLE_PROPERTY(Alignment, alignment, int32_t, int)
VEXIL_STYLE_PROPERTY(WordWrap, wordWrap, bool, ScriptingBool)
VEXIL_STYLE_PROPERTY(ImagePosition, imagePosition, int32_t, int)
VEXIL_STYLE_PROPERTY(FontSize, fontSize, int32_t, int)
#undef VEXIL_STYLE_PROPERTY
static ScriptingObjectPtr GUIStyle_CUSTOM_GetFontInternal(ScriptingObjectPtr self)
{
    GUIStyle* s = StyleOf(self);
    return s != nullptr && s->font != 0 ? GetScriptingWrapperForInstanceID(s->font) : nullptr;
}
static void GUIStyle_CUSTOM_SetDefaultFont(ScriptingObjectPtr font)
{
    SetDefaultGUIFont(ScriptingToObject(&font));
}
static float GUIStyle_CUSTOM_Internal_GetLineHeight(GUIStyle* style)
{
    return style != nullptr && Draw() != nullptr && Draw()->lineHeight != nullptr ? Draw()->lineHeight(*style) : 0.0f;
}
static void GUIStyle_CUSTOM_Internal_Draw(ScriptingObjectPtr content, const DrawArguments* a)
{
    const GUIContentValue& value = ToGUIContent(content);
    if (a->target != nullptr && Draw() != nullptr && Draw()->drawStyle != nullptr)
        Draw()->drawStyle(*a->target, a->position, value, a->isHover != 0, a->isActive != 0, a->on != 0,
                          a->hasKeyboardFocus != 0);
}
static void GUIStyle_CUSTOM_INTERNAL_CALL_Internal_Draw2(GUIStyle* style, const Rectf* position,
                                                        ScriptingObjectPtr content, int controlID, ScriptingBool on)
{
    const GUIContentValue& value = ToGUIContent(content);
    if (style != nullptr && Draw() != nullptr && Draw()->drawStyleForControl != nullptr)
        Draw()->drawStyleForControl(*style, *position, value, controlID, on != 0);
}
static float GUIStyle_CUSTOM_Internal_GetCursorFlashOffset()
{
    GUIManager* gui = GetGUIManager();
    return gui != nullptr ? gui->GetCursorFlashTime() : 0.0f;
}
static void GUIStyle_CUSTOM_INTERNAL_CALL_Internal_DrawCursor(GUIStyle* style, const Rectf* position,
                                                             ScriptingObjectPtr content, int pos,
                                                             const ColorRGBAf* color)
{
    const GUIContentValue& value = ToGUIContent(content);
    if (style != nullptr && Draw() != nullptr && Draw()->drawCursor != nullptr)
        Draw()->drawCursor(*style, *position, value, pos, *color);
}
static void GUIStyle_CUSTOM_Internal_DrawWithTextSelection(ScriptingObjectPtr content,
                                                          const DrawWithTextSelectionArguments* a)
{
    const GUIContentValue& value = ToGUIContent(content);
    if (a->target != nullptr && Draw() != nullptr && Draw()->drawWithTextSelection != nullptr)
        Draw()->drawWithTextSelection(*a->target, a->position, value, a->isHover != 0, a->isActive != 0, a->on != 0,
                                      a->hasKeyboardFocus != 0, a->drawSelectionAsComposition != 0, a->firstPos,
                                      a->lastPos, a->cursorColor, a->selectionColor);
}
static void GUIStyle_CUSTOM_INTERNAL_CALL_Internal_GetCursorPixelPosition(GUIStyle* style, const Rectf* position,
                                                                         ScriptingObjectPtr content, int index,
                                                                         Vector2f* result)
{
    const GUIContentValue& value = ToGUIContent(content);
    *result = Vector2f(0, 0);
    if (style != nullptr && Draw() != nullptr && Draw()->cursorPixelPosition != nullptr)
        *result = Draw()->cursorPixelPosition(*style, *position, value, index);
}
static int GUIStyle_CUSTOM_INTERNAL_CALL_Internal_GetCursorStringIndex(GUIStyle* style, const Rectf* position,
                                                                      ScriptingObjectPtr content, const Vector2f* point)
{
    const GUIContentValue& value = ToGUIContent(content);
    if (style != nullptr && Draw() != nullptr && Draw()->cursorStringIndex != nullptr)
        return Draw()->cursorStringIndex(*style, *position, value, *point);
    return 0;
}
static void GUIStyle_CUSTOM_Internal_CalcSize(GUIStyle* style, ScriptingObjectPtr content, Vector2f* result)
{
    const GUIContentValue& value = ToGUIContent(content);
    *result = Vector2f(0, 0);
    if (style != nullptr && Draw() != nullptr && Draw()->calcSize != nullptr)
        *result = Draw()->calcSize(*style, value);
}
static float GUIStyle_CUSTOM_Internal_CalcHeight(GUIStyle* style, ScriptingObjectPtr content, float width)
{
    const GUIContentValue& value = ToGUIContent(content);
    if (style != nullptr && Draw() != nullptr && Draw()->calcHeight != nullptr)
        return Draw()->calcHeight(*style, value, width);
    return 0.0f;
}

// ---- Event ----

static void Event_CUSTOM_Init(ScriptingObjectPtr self)
{
    InputEvent* event = VEXIL_NEW(InputEvent, kMemManager)();
    OwnedEvents().push_back(event);
    SetScriptingHandleWrapperPtr(self, event);
}
static void Event_CUSTOM_Cleanup(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    InputEvent* event = static_cast<InputEvent*>(GetScriptingHandleWrapperPtr(self));
    std::vector<InputEvent*>& owned = OwnedEvents();
    for (size_t i = 0; i < owned.size(); ++i)
        if (owned[i] == event)
        {
            owned[i] = owned.back();
            owned.pop_back();
            if (GUIState* state = GetGUIStatePtr())
                if (&state->GetEvent() == event)
                    state->SetEvent(nullptr);
            VEXIL_DELETE(event, kMemManager);
            break;
        }
    SetScriptingHandleWrapperPtr(self, nullptr);
}
static void Event_CUSTOM_InitCopy(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    InputEvent* source = other != nullptr ? static_cast<InputEvent*>(GetScriptingHandleWrapperPtr(other)) : nullptr;
    if (source == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    InputEvent* event = VEXIL_NEW(InputEvent, kMemManager)(*source);
    OwnedEvents().push_back(event);
    SetScriptingHandleWrapperPtr(self, event);
}
static void Event_CUSTOM_InitPtr(ScriptingObjectPtr self, void* pointer)
{
    SetScriptingHandleWrapperPtr(self, pointer);
}
static int Event_Get_Custom_PropRawType(ScriptingObjectPtr self) { InputEvent* e = EventOf(self); return e ? e->type : 0; }
static int Event_Get_Custom_PropType(ScriptingObjectPtr self)
{
    InputEvent* e = EventOf(self);
    return e ? GetEventType(State(), *e) : 0;
}
static void Event_Set_Custom_PropType(ScriptingObjectPtr self, int value) { if (InputEvent* e = EventOf(self)) e->type = value; }
static int Event_CUSTOM_GetTypeForControl(ScriptingObjectPtr self, int controlID)
{
    InputEvent* e = EventOf(self);
    return e ? GetTypeForControl(State(), *e, controlID) : 0;
}
static void Event_CUSTOM_Internal_GetMousePosition(ScriptingObjectPtr self, Vector2f* value)
{
    if (InputEvent* e = EventOf(self))
        *value = Vector2f(e->mousePosition[0], e->mousePosition[1]);
}
static void Event_CUSTOM_INTERNAL_CALL_Internal_SetMousePosition(ScriptingObjectPtr self, const Vector2f* value)
{
    if (InputEvent* e = EventOf(self))
    {
        e->mousePosition[0] = value->x;
        e->mousePosition[1] = value->y;
    }
}
static void Event_CUSTOM_Internal_GetMouseDelta(ScriptingObjectPtr self, Vector2f* value)
{
    if (InputEvent* e = EventOf(self))
        *value = Vector2f(e->delta[0], e->delta[1]);
}
static void Event_CUSTOM_INTERNAL_CALL_Internal_SetMouseDelta(ScriptingObjectPtr self, const Vector2f* value)
{
    if (InputEvent* e = EventOf(self))
    {
        e->delta[0] = value->x;
        e->delta[1] = value->y;
    }
}
#define VEXIL_EVENT_PROPERTY(Name, field, Managed)                                                                    \
    static Managed Event_Get_Custom_Prop##Name(ScriptingObjectPtr self)                                                \
    {                                                                                                                  \
        InputEvent* e = EventOf(self);                                                                                 \
        return e ? (Managed)e->field : (Managed)0;                                                                     \
    }                                                                                                                  \
    static void Event_Set_Custom_Prop##Name(ScriptingObjectPtr self, Managed value)                                    \
    {                                                                                                                  \
        if (InputEvent* e = EventOf(self))                                                                             \
            e->field = value;                                                                                          \
    }
VEXIL_EVENT_PROPERTY(Button, button, int)
VEXIL_EVENT_PROPERTY(Modifiers, modifiers, int)
VEXIL_EVENT_PROPERTY(Pressure, pressure, float)
VEXIL_EVENT_PROPERTY(ClickCount, clickCount, int)
VEXIL_EVENT_PROPERTY(Character, character, uint16_t)
VEXIL_EVENT_PROPERTY(KeyCode, keycode, int)
#undef VEXIL_EVENT_PROPERTY
static ScriptingStringPtr Event_Get_Custom_PropCommandName(ScriptingObjectPtr self)
{
    InputEvent* e = EventOf(self);
    if (e == nullptr)
        return nullptr;
    return ScriptingStringFromCString(e->commandString != nullptr ? e->commandString : "");
}
static void Event_Set_Custom_PropCommandName(ScriptingObjectPtr self, ScriptingStringPtr value)
{
    if (InputEvent* e = EventOf(self))
        e->SetCommandString(ScriptingStringToString(value).c_str());
}
static void Event_CUSTOM_Internal_SetNativeEvent(void* pointer)
{
    State().SetEvent(static_cast<InputEvent*>(pointer));
}
static void Event_CUSTOM_Use(ScriptingObjectPtr self)
{
    if (InputEvent* e = EventOf(self))
        e->type = kGUIUsed;
}

void Register_VexilEngine_GUI_INTERNAL_get_color()
{
    ScriptingAddInternalCall("VexilEngine.GUI::INTERNAL_get_color", (const void*)&GUI_CUSTOM_INTERNAL_get_color);
}

void Register_VexilEngine_GUI_INTERNAL_set_color()
{
    ScriptingAddInternalCall("VexilEngine.GUI::INTERNAL_set_color", (const void*)&GUI_CUSTOM_INTERNAL_set_color);
}

void Register_VexilEngine_GUI_INTERNAL_get_backgroundColor()
{
    ScriptingAddInternalCall("VexilEngine.GUI::INTERNAL_get_backgroundColor", (const void*)&GUI_CUSTOM_INTERNAL_get_backgroundColor);
}

void Register_VexilEngine_GUI_INTERNAL_set_backgroundColor()
{
    ScriptingAddInternalCall("VexilEngine.GUI::INTERNAL_set_backgroundColor", (const void*)&GUI_CUSTOM_INTERNAL_set_backgroundColor);
}

void Register_VexilEngine_GUI_INTERNAL_get_contentColor()
{
    ScriptingAddInternalCall("VexilEngine.GUI::INTERNAL_get_contentColor", (const void*)&GUI_CUSTOM_INTERNAL_get_contentColor);
}

void Register_VexilEngine_GUI_INTERNAL_set_contentColor()
{
    ScriptingAddInternalCall("VexilEngine.GUI::INTERNAL_set_contentColor", (const void*)&GUI_CUSTOM_INTERNAL_set_contentColor);
}

void Register_VexilEngine_GUI_get_changed()
{
    ScriptingAddInternalCall("VexilEngine.GUI::get_changed", (const void*)&GUI_Get_Custom_PropChanged);
}

void Register_VexilEngine_GUI_set_changed()
{
    ScriptingAddInternalCall("VexilEngine.GUI::set_changed", (const void*)&GUI_Set_Custom_PropChanged);
}

void Register_VexilEngine_GUI_get_enabled()
{
    ScriptingAddInternalCall("VexilEngine.GUI::get_enabled", (const void*)&GUI_Get_Custom_PropEnabled);
}

void Register_VexilEngine_GUI_set_enabled()
{
    ScriptingAddInternalCall("VexilEngine.GUI::set_enabled", (const void*)&GUI_Set_Custom_PropEnabled);
}

void Register_VexilEngine_GUI_get_depth()
{
    ScriptingAddInternalCall("VexilEngine.GUI::get_depth", (const void*)&GUI_Get_Custom_PropDepth);
}

void Register_VexilEngine_GUI_set_depth()
{
    ScriptingAddInternalCall("VexilEngine.GUI::set_depth", (const void*)&GUI_Set_Custom_PropDepth);
}

void Register_VexilEngine_GUI_Internal_GetTooltip()
{
    ScriptingAddInternalCall("VexilEngine.GUI::Internal_GetTooltip", (const void*)&GUI_CUSTOM_Internal_GetTooltip);
}

void Register_VexilEngine_GUI_Internal_GetMouseTooltip()
{
    ScriptingAddInternalCall("VexilEngine.GUI::Internal_GetMouseTooltip", (const void*)&GUI_CUSTOM_Internal_GetMouseTooltip);
}

void Register_VexilEngine_GUI_Internal_SetTooltip()
{
    ScriptingAddInternalCall("VexilEngine.GUI::Internal_SetTooltip", (const void*)&GUI_CUSTOM_Internal_SetTooltip);
}

void Register_VexilEngine_GUI_INTERNAL_CALL_DoLabel()
{
    ScriptingAddInternalCall("VexilEngine.GUI::INTERNAL_CALL_DoLabel", (const void*)&GUI_CUSTOM_INTERNAL_CALL_DoLabel);
}

void Register_VexilEngine_GUI_INTERNAL_CALL_DoButton()
{
    ScriptingAddInternalCall("VexilEngine.GUI::INTERNAL_CALL_DoButton", (const void*)&GUI_CUSTOM_INTERNAL_CALL_DoButton);
}

void Register_VexilEngine_GUI_INTERNAL_CALL_DoToggle()
{
    ScriptingAddInternalCall("VexilEngine.GUI::INTERNAL_CALL_DoToggle", (const void*)&GUI_CUSTOM_INTERNAL_CALL_DoToggle);
}

void Register_VexilEngine_GUI_INTERNAL_CALL_Internal_DrawTexture()
{
    ScriptingAddInternalCall("VexilEngine.GUI::INTERNAL_CALL_Internal_DrawTexture", (const void*)&GUI_CUSTOM_INTERNAL_CALL_Internal_DrawTexture);
}

void Register_VexilEngine_GUI_InitializeGUIClipTexture()
{
    ScriptingAddInternalCall("VexilEngine.GUI::InitializeGUIClipTexture", (const void*)&GUI_CUSTOM_InitializeGUIClipTexture);
}

void Register_VexilEngine_GUI_SetNextControlName()
{
    ScriptingAddInternalCall("VexilEngine.GUI::SetNextControlName", (const void*)&GUI_CUSTOM_SetNextControlName);
}

void Register_VexilEngine_GUI_GetNameOfFocusedControl()
{
    ScriptingAddInternalCall("VexilEngine.GUI::GetNameOfFocusedControl", (const void*)&GUI_CUSTOM_GetNameOfFocusedControl);
}

void Register_VexilEngine_GUI_FocusControl()
{
    ScriptingAddInternalCall("VexilEngine.GUI::FocusControl", (const void*)&GUI_CUSTOM_FocusControl);
}

void Register_VexilEngine_GUI_get_usePageScrollbars()
{
    ScriptingAddInternalCall("VexilEngine.GUI::get_usePageScrollbars", (const void*)&GUI_Get_Custom_PropUsePageScrollbars);
}

void Register_VexilEngine_GUI_InternalRepaintEditorWindow()
{
    ScriptingAddInternalCall("VexilEngine.GUI::InternalRepaintEditorWindow", (const void*)&GUI_CUSTOM_InternalRepaintEditorWindow);
}

void Register_VexilEngine_GUI_INTERNAL_CALL_DoWindow()
{
    ScriptingAddInternalCall("VexilEngine.GUI::INTERNAL_CALL_DoWindow", (const void*)&GUI_CUSTOM_INTERNAL_CALL_DoWindow);
}

void Register_VexilEngine_GUI_INTERNAL_CALL_DoModalWindow()
{
    ScriptingAddInternalCall("VexilEngine.GUI::INTERNAL_CALL_DoModalWindow", (const void*)&GUI_CUSTOM_INTERNAL_CALL_DoModalWindow);
}

void Register_VexilEngine_GUI_INTERNAL_CALL_DragWindow()
{
    ScriptingAddInternalCall("VexilEngine.GUI::INTERNAL_CALL_DragWindow", (const void*)&GUI_CUSTOM_INTERNAL_CALL_DragWindow);
}

void Register_VexilEngine_GUI_BringWindowToFront()
{
    ScriptingAddInternalCall("VexilEngine.GUI::BringWindowToFront", (const void*)&GUI_CUSTOM_BringWindowToFront);
}

void Register_VexilEngine_GUI_BringWindowToBack()
{
    ScriptingAddInternalCall("VexilEngine.GUI::BringWindowToBack", (const void*)&GUI_CUSTOM_BringWindowToBack);
}

void Register_VexilEngine_GUI_FocusWindow()
{
    ScriptingAddInternalCall("VexilEngine.GUI::FocusWindow", (const void*)&GUI_CUSTOM_FocusWindow);
}

void Register_VexilEngine_GUI_UnfocusWindow()
{
    ScriptingAddInternalCall("VexilEngine.GUI::UnfocusWindow", (const void*)&GUI_CUSTOM_UnfocusWindow);
}

void Register_VexilEngine_GUI_Internal_BeginWindows()
{
    ScriptingAddInternalCall("VexilEngine.GUI::Internal_BeginWindows", (const void*)&GUI_CUSTOM_Internal_BeginWindows);
}

void Register_VexilEngine_GUI_Internal_EndWindows()
{
    ScriptingAddInternalCall("VexilEngine.GUI::Internal_EndWindows", (const void*)&GUI_CUSTOM_Internal_EndWindows);
}

void Register_VexilEngine_GUILayoutUtility_Internal_GetWindowRect()
{
    ScriptingAddInternalCall("VexilEngine.GUILayoutUtility::Internal_GetWindowRect", (const void*)&GUILayoutUtility_CUSTOM_Internal_GetWindowRect);
}

void Register_VexilEngine_GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow()
{
    ScriptingAddInternalCall("VexilEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow", (const void*)&GUILayoutUtility_CUSTOM_INTERNAL_CALL_Internal_MoveWindow);
}

void Register_VexilEngine_GUIUtility_GetControlID()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::GetControlID", (const void*)&GUIUtility_CUSTOM_GetControlID);
}

void Register_VexilEngine_GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2", (const void*)&GUIUtility_CUSTOM_INTERNAL_CALL_Internal_GetNextControlID2);
}

void Register_VexilEngine_GUIUtility_GetPermanentControlID()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::GetPermanentControlID", (const void*)&GUIUtility_CUSTOM_GetPermanentControlID);
}

void Register_VexilEngine_GUIUtility_Internal_GetHotControl()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::Internal_GetHotControl", (const void*)&GUIUtility_CUSTOM_Internal_GetHotControl);
}

void Register_VexilEngine_GUIUtility_Internal_SetHotControl()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::Internal_SetHotControl", (const void*)&GUIUtility_CUSTOM_Internal_SetHotControl);
}

void Register_VexilEngine_GUIUtility_get_keyboardControl()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::get_keyboardControl", (const void*)&GUIUtility_Get_Custom_PropKeyboardControl);
}

void Register_VexilEngine_GUIUtility_set_keyboardControl()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::set_keyboardControl", (const void*)&GUIUtility_Set_Custom_PropKeyboardControl);
}

void Register_VexilEngine_GUIUtility_SetDidGUIWindowsEatLastEvent()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::SetDidGUIWindowsEatLastEvent", (const void*)&GUIUtility_CUSTOM_SetDidGUIWindowsEatLastEvent);
}

void Register_VexilEngine_GUIUtility_Internal_GetDefaultSkin()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::Internal_GetDefaultSkin", (const void*)&GUIUtility_CUSTOM_Internal_GetDefaultSkin);
}

void Register_VexilEngine_GUIUtility_Internal_GetBuiltinSkin()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::Internal_GetBuiltinSkin", (const void*)&GUIUtility_CUSTOM_Internal_GetBuiltinSkin);
}

void Register_VexilEngine_GUIUtility_Internal_ExitGUI()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::Internal_ExitGUI", (const void*)&GUIUtility_CUSTOM_Internal_ExitGUI);
}

void Register_VexilEngine_GUIUtility_Internal_GetGUIDepth()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::Internal_GetGUIDepth", (const void*)&GUIUtility_CUSTOM_Internal_GetGUIDepth);
}

void Register_VexilEngine_GUIUtility_get_mouseUsed()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::get_mouseUsed", (const void*)&GUIUtility_Get_Custom_PropMouseUsed);
}

void Register_VexilEngine_GUIUtility_set_mouseUsed()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::set_mouseUsed", (const void*)&GUIUtility_Set_Custom_PropMouseUsed);
}

void Register_VexilEngine_GUIUtility_get_hasModalWindow()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::get_hasModalWindow", (const void*)&GUIUtility_Get_Custom_PropHasModalWindow);
}

void Register_VexilEngine_GUIUtility_get_textFieldInput()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::get_textFieldInput", (const void*)&GUIUtility_Get_Custom_PropTextFieldInput);
}

void Register_VexilEngine_GUIUtility_set_textFieldInput()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::set_textFieldInput", (const void*)&GUIUtility_Set_Custom_PropTextFieldInput);
}

void Register_VexilEngine_GUIUtility_UpdateUndoName()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::UpdateUndoName", (const void*)&GUIUtility_CUSTOM_UpdateUndoName);
}

void Register_VexilEngine_GUIClip_INTERNAL_CALL_Push()
{
    ScriptingAddInternalCall("VexilEngine.GUIClip::INTERNAL_CALL_Push", (const void*)&GUIClip_CUSTOM_INTERNAL_CALL_Push);
}

void Register_VexilEngine_GUIClip_Pop()
{
    ScriptingAddInternalCall("VexilEngine.GUIClip::Pop", (const void*)&GUIClip_CUSTOM_Pop);
}

void Register_VexilEngine_GUIClip_INTERNAL_CALL_Unclip_Vector2()
{
    ScriptingAddInternalCall("VexilEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2", (const void*)&GUIClip_CUSTOM_INTERNAL_CALL_Unclip_Vector2);
}

void Register_VexilEngine_GUIClip_INTERNAL_CALL_Clip_Vector2()
{
    ScriptingAddInternalCall("VexilEngine.GUIClip::INTERNAL_CALL_Clip_Vector2", (const void*)&GUIClip_CUSTOM_INTERNAL_CALL_Clip_Vector2);
}

void Register_VexilEngine_GUIClip_GetMatrix()
{
    ScriptingAddInternalCall("VexilEngine.GUIClip::GetMatrix", (const void*)&GUIClip_CUSTOM_GetMatrix);
}

void Register_VexilEngine_GUIClip_INTERNAL_CALL_SetMatrix()
{
    ScriptingAddInternalCall("VexilEngine.GUIClip::INTERNAL_CALL_SetMatrix", (const void*)&GUIClip_CUSTOM_INTERNAL_CALL_SetMatrix);
}

void Register_VexilEngine_GUISettings_Internal_GetCursorFlashSpeed()
{
    ScriptingAddInternalCall("VexilEngine.GUISettings::Internal_GetCursorFlashSpeed", (const void*)&GUISettings_CUSTOM_Internal_GetCursorFlashSpeed);
}

void Register_VexilEngine_GUIStyleState_Init()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyleState::Init", (const void*)&GUIStyleState_CUSTOM_Init);
}

void Register_VexilEngine_GUIStyleState_Cleanup()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyleState::Cleanup", (const void*)&GUIStyleState_CUSTOM_Cleanup);
}

void Register_VexilEngine_GUIStyleState_GetBackgroundInternal()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyleState::GetBackgroundInternal", (const void*)&GUIStyleState_CUSTOM_GetBackgroundInternal);
}

void Register_VexilEngine_GUIStyleState_INTERNAL_get_textColor()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyleState::INTERNAL_get_textColor", (const void*)&GUIStyleState_CUSTOM_INTERNAL_get_textColor);
}

void Register_VexilEngine_GUIStyleState_INTERNAL_set_textColor()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyleState::INTERNAL_set_textColor", (const void*)&GUIStyleState_CUSTOM_INTERNAL_set_textColor);
}

void Register_VexilEngine_RectOffset_Init()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::Init", (const void*)&RectOffset_CUSTOM_Init);
}

void Register_VexilEngine_RectOffset_Cleanup()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::Cleanup", (const void*)&RectOffset_CUSTOM_Cleanup);
}

void Register_VexilEngine_RectOffset_get_left()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::get_left", (const void*)&RectOffset_Get_Custom_PropLeft);
}

void Register_VexilEngine_RectOffset_set_left()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::set_left", (const void*)&RectOffset_Set_Custom_PropLeft);
}

void Register_VexilEngine_RectOffset_get_right()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::get_right", (const void*)&RectOffset_Get_Custom_PropRight);
}

void Register_VexilEngine_RectOffset_set_right()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::set_right", (const void*)&RectOffset_Set_Custom_PropRight);
}

void Register_VexilEngine_RectOffset_get_top()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::get_top", (const void*)&RectOffset_Get_Custom_PropTop);
}

void Register_VexilEngine_RectOffset_set_top()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::set_top", (const void*)&RectOffset_Set_Custom_PropTop);
}

void Register_VexilEngine_RectOffset_get_bottom()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::get_bottom", (const void*)&RectOffset_Get_Custom_PropBottom);
}

void Register_VexilEngine_RectOffset_set_bottom()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::set_bottom", (const void*)&RectOffset_Set_Custom_PropBottom);
}

void Register_VexilEngine_RectOffset_get_horizontal()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::get_horizontal", (const void*)&RectOffset_Get_Custom_PropHorizontal);
}

void Register_VexilEngine_RectOffset_get_vertical()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::get_vertical", (const void*)&RectOffset_Get_Custom_PropVertical);
}

void Register_VexilEngine_RectOffset_INTERNAL_CALL_Add()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::INTERNAL_CALL_Add", (const void*)&RectOffset_CUSTOM_INTERNAL_CALL_Add);
}

void Register_VexilEngine_RectOffset_INTERNAL_CALL_Remove()
{
    ScriptingAddInternalCall("VexilEngine.RectOffset::INTERNAL_CALL_Remove", (const void*)&RectOffset_CUSTOM_INTERNAL_CALL_Remove);
}

void Register_VexilEngine_GUIStyle_Init()
{
    // From here on the GUI's styles draw through the built-in GUI shaders.
    InstallGUIDrawing();
    ScriptingAddInternalCall("VexilEngine.GUIStyle::Init", (const void*)&GUIStyle_CUSTOM_Init);
}

void Register_VexilEngine_GUIStyle_InitCopy()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::InitCopy", (const void*)&GUIStyle_CUSTOM_InitCopy);
}

void Register_VexilEngine_GUIStyle_Cleanup()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::Cleanup", (const void*)&GUIStyle_CUSTOM_Cleanup);
}

void Register_VexilEngine_GUIStyle_get_name()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::get_name", (const void*)&GUIStyle_Get_Custom_PropName);
}

void Register_VexilEngine_GUIStyle_set_name()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::set_name", (const void*)&GUIStyle_Set_Custom_PropName);
}

void Register_VexilEngine_GUIStyle_GetStyleStatePtr()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::GetStyleStatePtr", (const void*)&GUIStyle_CUSTOM_GetStyleStatePtr);
}

void Register_VexilEngine_GUIStyle_GetRectOffsetPtr()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::GetRectOffsetPtr", (const void*)&GUIStyle_CUSTOM_GetRectOffsetPtr);
}

void Register_VexilEngine_GUIStyle_INTERNAL_get_contentOffset()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::INTERNAL_get_contentOffset", (const void*)&GUIStyle_CUSTOM_INTERNAL_get_contentOffset);
}

void Register_VexilEngine_GUIStyle_INTERNAL_set_contentOffset()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::INTERNAL_set_contentOffset", (const void*)&GUIStyle_CUSTOM_INTERNAL_set_contentOffset);
}

void Register_VexilEngine_GUIStyle_INTERNAL_set_Internal_clipOffset()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::INTERNAL_set_Internal_clipOffset", (const void*)&GUIStyle_CUSTOM_INTERNAL_set_Internal_clipOffset);
}

void Register_VexilEngine_GUIStyle_GetFontInternal()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::GetFontInternal", (const void*)&GUIStyle_CUSTOM_GetFontInternal);
}

void Register_VexilEngine_GUIStyle_SetDefaultFont()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::SetDefaultFont", (const void*)&GUIStyle_CUSTOM_SetDefaultFont);
}

void Register_VexilEngine_GUIStyle_Internal_GetLineHeight()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::Internal_GetLineHeight", (const void*)&GUIStyle_CUSTOM_Internal_GetLineHeight);
}

void Register_VexilEngine_GUIStyle_Internal_Draw()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::Internal_Draw", (const void*)&GUIStyle_CUSTOM_Internal_Draw);
}

void Register_VexilEngine_GUIStyle_INTERNAL_CALL_Internal_Draw2()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", (const void*)&GUIStyle_CUSTOM_INTERNAL_CALL_Internal_Draw2);
}

void Register_VexilEngine_GUIStyle_Internal_GetCursorFlashOffset()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::Internal_GetCursorFlashOffset", (const void*)&GUIStyle_CUSTOM_Internal_GetCursorFlashOffset);
}

void Register_VexilEngine_GUIStyle_INTERNAL_CALL_Internal_DrawCursor()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor", (const void*)&GUIStyle_CUSTOM_INTERNAL_CALL_Internal_DrawCursor);
}

void Register_VexilEngine_GUIStyle_Internal_DrawWithTextSelection()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::Internal_DrawWithTextSelection", (const void*)&GUIStyle_CUSTOM_Internal_DrawWithTextSelection);
}

void Register_VexilEngine_GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition", (const void*)&GUIStyle_CUSTOM_INTERNAL_CALL_Internal_GetCursorPixelPosition);
}

void Register_VexilEngine_GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex", (const void*)&GUIStyle_CUSTOM_INTERNAL_CALL_Internal_GetCursorStringIndex);
}

void Register_VexilEngine_GUIStyle_Internal_CalcSize()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::Internal_CalcSize", (const void*)&GUIStyle_CUSTOM_Internal_CalcSize);
}

void Register_VexilEngine_GUIStyle_Internal_CalcHeight()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::Internal_CalcHeight", (const void*)&GUIStyle_CUSTOM_Internal_CalcHeight);
}

void Register_VexilEngine_Event_Init()
{
    ScriptingAddInternalCall("VexilEngine.Event::Init", (const void*)&Event_CUSTOM_Init);
}

void Register_VexilEngine_Event_Cleanup()
{
    ScriptingAddInternalCall("VexilEngine.Event::Cleanup", (const void*)&Event_CUSTOM_Cleanup);
}

void Register_VexilEngine_Event_InitCopy()
{
    ScriptingAddInternalCall("VexilEngine.Event::InitCopy", (const void*)&Event_CUSTOM_InitCopy);
}

void Register_VexilEngine_Event_InitPtr()
{
    ScriptingAddInternalCall("VexilEngine.Event::InitPtr", (const void*)&Event_CUSTOM_InitPtr);
}

void Register_VexilEngine_Event_get_rawType()
{
    ScriptingAddInternalCall("VexilEngine.Event::get_rawType", (const void*)&Event_Get_Custom_PropRawType);
}

void Register_VexilEngine_Event_get_type()
{
    ScriptingAddInternalCall("VexilEngine.Event::get_type", (const void*)&Event_Get_Custom_PropType);
}

void Register_VexilEngine_Event_set_type()
{
    ScriptingAddInternalCall("VexilEngine.Event::set_type", (const void*)&Event_Set_Custom_PropType);
}

void Register_VexilEngine_Event_GetTypeForControl()
{
    ScriptingAddInternalCall("VexilEngine.Event::GetTypeForControl", (const void*)&Event_CUSTOM_GetTypeForControl);
}

void Register_VexilEngine_Event_Internal_GetMousePosition()
{
    ScriptingAddInternalCall("VexilEngine.Event::Internal_GetMousePosition", (const void*)&Event_CUSTOM_Internal_GetMousePosition);
}

void Register_VexilEngine_Event_INTERNAL_CALL_Internal_SetMousePosition()
{
    ScriptingAddInternalCall("VexilEngine.Event::INTERNAL_CALL_Internal_SetMousePosition", (const void*)&Event_CUSTOM_INTERNAL_CALL_Internal_SetMousePosition);
}

void Register_VexilEngine_Event_Internal_GetMouseDelta()
{
    ScriptingAddInternalCall("VexilEngine.Event::Internal_GetMouseDelta", (const void*)&Event_CUSTOM_Internal_GetMouseDelta);
}

void Register_VexilEngine_Event_INTERNAL_CALL_Internal_SetMouseDelta()
{
    ScriptingAddInternalCall("VexilEngine.Event::INTERNAL_CALL_Internal_SetMouseDelta", (const void*)&Event_CUSTOM_INTERNAL_CALL_Internal_SetMouseDelta);
}

void Register_VexilEngine_Event_get_commandName()
{
    ScriptingAddInternalCall("VexilEngine.Event::get_commandName", (const void*)&Event_Get_Custom_PropCommandName);
}

void Register_VexilEngine_Event_set_commandName()
{
    ScriptingAddInternalCall("VexilEngine.Event::set_commandName", (const void*)&Event_Set_Custom_PropCommandName);
}

void Register_VexilEngine_Event_Internal_SetNativeEvent()
{
    ScriptingAddInternalCall("VexilEngine.Event::Internal_SetNativeEvent", (const void*)&Event_CUSTOM_Internal_SetNativeEvent);
}

void Register_VexilEngine_Event_Use()
{
    ScriptingAddInternalCall("VexilEngine.Event::Use", (const void*)&Event_CUSTOM_Use);
}

void Register_VexilEngine_GUIStyle_get_fixedWidth()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::get_fixedWidth", (const void*)&GUIStyle_Get_Custom_PropFixedWidth);
}

void Register_VexilEngine_GUIStyle_set_fixedWidth()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::set_fixedWidth", (const void*)&GUIStyle_Set_Custom_PropFixedWidth);
}

void Register_VexilEngine_GUIStyle_get_fixedHeight()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::get_fixedHeight", (const void*)&GUIStyle_Get_Custom_PropFixedHeight);
}

void Register_VexilEngine_GUIStyle_set_fixedHeight()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::set_fixedHeight", (const void*)&GUIStyle_Set_Custom_PropFixedHeight);
}

void Register_VexilEngine_GUIStyle_get_stretchWidth()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::get_stretchWidth", (const void*)&GUIStyle_Get_Custom_PropStretchWidth);
}

void Register_VexilEngine_GUIStyle_set_stretchWidth()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::set_stretchWidth", (const void*)&GUIStyle_Set_Custom_PropStretchWidth);
}

void Register_VexilEngine_GUIStyle_get_stretchHeight()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::get_stretchHeight", (const void*)&GUIStyle_Get_Custom_PropStretchHeight);
}

void Register_VexilEngine_GUIStyle_set_stretchHeight()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::set_stretchHeight", (const void*)&GUIStyle_Set_Custom_PropStretchHeight);
}

void Register_VexilEngine_GUIStyle_get_richText()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::get_richText", (const void*)&GUIStyle_Get_Custom_PropRichText);
}

void Register_VexilEngine_GUIStyle_set_richText()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::set_richText", (const void*)&GUIStyle_Set_Custom_PropRichText);
}

void Register_VexilEngine_GUIStyle_get_alignment()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::get_alignment", (const void*)&GUIStyle_Get_Custom_PropAlignment);
}

void Register_VexilEngine_GUIStyle_set_alignment()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::set_alignment", (const void*)&GUIStyle_Set_Custom_PropAlignment);
}

void Register_VexilEngine_GUIStyle_get_wordWrap()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::get_wordWrap", (const void*)&GUIStyle_Get_Custom_PropWordWrap);
}

void Register_VexilEngine_GUIStyle_set_wordWrap()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::set_wordWrap", (const void*)&GUIStyle_Set_Custom_PropWordWrap);
}

void Register_VexilEngine_GUIStyle_get_imagePosition()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::get_imagePosition", (const void*)&GUIStyle_Get_Custom_PropImagePosition);
}

void Register_VexilEngine_GUIStyle_set_imagePosition()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::set_imagePosition", (const void*)&GUIStyle_Set_Custom_PropImagePosition);
}

void Register_VexilEngine_GUIStyle_get_fontSize()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::get_fontSize", (const void*)&GUIStyle_Get_Custom_PropFontSize);
}

void Register_VexilEngine_GUIStyle_set_fontSize()
{
    ScriptingAddInternalCall("VexilEngine.GUIStyle::set_fontSize", (const void*)&GUIStyle_Set_Custom_PropFontSize);
}

void Register_VexilEngine_Event_get_button()
{
    ScriptingAddInternalCall("VexilEngine.Event::get_button", (const void*)&Event_Get_Custom_PropButton);
}

void Register_VexilEngine_Event_set_button()
{
    ScriptingAddInternalCall("VexilEngine.Event::set_button", (const void*)&Event_Set_Custom_PropButton);
}

void Register_VexilEngine_Event_get_modifiers()
{
    ScriptingAddInternalCall("VexilEngine.Event::get_modifiers", (const void*)&Event_Get_Custom_PropModifiers);
}

void Register_VexilEngine_Event_set_modifiers()
{
    ScriptingAddInternalCall("VexilEngine.Event::set_modifiers", (const void*)&Event_Set_Custom_PropModifiers);
}

void Register_VexilEngine_Event_get_pressure()
{
    ScriptingAddInternalCall("VexilEngine.Event::get_pressure", (const void*)&Event_Get_Custom_PropPressure);
}

void Register_VexilEngine_Event_set_pressure()
{
    ScriptingAddInternalCall("VexilEngine.Event::set_pressure", (const void*)&Event_Set_Custom_PropPressure);
}

void Register_VexilEngine_Event_get_clickCount()
{
    ScriptingAddInternalCall("VexilEngine.Event::get_clickCount", (const void*)&Event_Get_Custom_PropClickCount);
}

void Register_VexilEngine_Event_set_clickCount()
{
    ScriptingAddInternalCall("VexilEngine.Event::set_clickCount", (const void*)&Event_Set_Custom_PropClickCount);
}

void Register_VexilEngine_Event_get_character()
{
    ScriptingAddInternalCall("VexilEngine.Event::get_character", (const void*)&Event_Get_Custom_PropCharacter);
}

void Register_VexilEngine_Event_set_character()
{
    ScriptingAddInternalCall("VexilEngine.Event::set_character", (const void*)&Event_Set_Custom_PropCharacter);
}

void Register_VexilEngine_Event_get_keyCode()
{
    ScriptingAddInternalCall("VexilEngine.Event::get_keyCode", (const void*)&Event_Get_Custom_PropKeyCode);
}

void Register_VexilEngine_Event_set_keyCode()
{
    ScriptingAddInternalCall("VexilEngine.Event::set_keyCode", (const void*)&Event_Set_Custom_PropKeyCode);
}

void Register_VexilEngine_Gizmos_INTERNAL_CALL_DrawLine()
{
    ScriptingAddInternalCall("VexilEngine.Gizmos::INTERNAL_CALL_DrawLine", (const void*)&Gizmos_CUSTOM_INTERNAL_CALL_DrawLine);
}

void Register_VexilEngine_Gizmos_INTERNAL_CALL_DrawIcon()
{
    ScriptingAddInternalCall("VexilEngine.Gizmos::INTERNAL_CALL_DrawIcon", (const void*)&Gizmos_CUSTOM_INTERNAL_CALL_DrawIcon);
}

void Register_VexilEngine_Gizmos_INTERNAL_set_color()
{
    ScriptingAddInternalCall("VexilEngine.Gizmos::INTERNAL_set_color", (const void*)&Gizmos_CUSTOM_INTERNAL_set_color);
}
