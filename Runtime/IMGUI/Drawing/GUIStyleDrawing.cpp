#include "Runtime/IMGUI/Drawing/GUIStyleDrawing.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/GUITexture.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Text/TextLayoutCache.h"
#include "Runtime/Text/Utf16String.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const uint32_t kGUIVertexChannels = 13; // position, colour, first texture coordinate

int s_ClipTextureID = 0;
Matrix4x4f s_ClipTextureMatrix = Matrix4x4f::Identity();

// A draw's own sheet carries the clip texture (a given sheet is read instead of the global one).
void AddClipValues(PropertySheet& sheet)
{
    if (Texture2D* clip = GetGUIClipTexture())
    {
        TextureInfo info;
        info.textureID = clip->GetTextureID();
        info.dimension = clip->GetDimension();
        info.width = clip->GetGLWidth();
        info.height = clip->GetGLHeight();
        info.texelSizeX = clip->GetTexelSizeX();
        info.texelSizeY = clip->GetTexelSizeY();
        sheet.SetTexture(PropertyNameToId("_GUIClipTexture"), &info);
    }
}

Vitrel::RuntimeShader* BuiltinGUIShader(const char* name, int& cachedID)
{
    Shader* shader = cachedID ? dynamic_cast<Shader*>(FindLoadedObject(cachedID)) : nullptr;
    if (shader == nullptr)
    {
        shader = dynamic_cast<Shader*>(GetBuiltinResourceManager().GetBuiltinResource(kClassShader, name));
        cachedID = shader ? shader->GetInstanceID() : 0;
    }
    return shader ? shader->GetRuntimeShader() : nullptr;
}

// The blend material's shader: texture x colour x clip-texture alpha (backgrounds, images, caret, selection).
Vitrel::RuntimeShader* BlendShader()
{
    static int s_ID = 0;
    GetGUIClipTexture();
    return BuiltinGUIShader("Internal-GUITextureClip.shader", s_ID);
}

// Text: the font texture's alpha x vertex colour x clip-texture alpha.
Vitrel::RuntimeShader* ClipTextShader()
{
    static int s_ID = 0;
    GetGUIClipTexture();
    return BuiltinGUIShader("Internal-GUITextureClipText.shader", s_ID);
}

Vitrel::RuntimeShader* BlitShader()
{
    static int s_ID = 0;
    GetGUIClipTexture();
    return BuiltinGUIShader("Internal-GUITextureBlit.shader", s_ID);
}

TextureInfo InfoOfTexture(const Texture& texture)
{
    TextureInfo info;
    info.textureID = texture.GetTextureID();
    info.dimension = texture.GetDimension();
    info.width = texture.GetGLWidth();
    info.height = texture.GetGLHeight();
    info.texelSizeX = texture.GetTexelSizeX();
    info.texelSizeY = texture.GetTexelSizeY();
    info.uvScaleX = texture.GetUVScaleX();
    info.uvScaleY = texture.GetUVScaleY();
    return info;
}

Texture* TextureOf(int instanceID)
{
    return instanceID != 0 ? dynamic_cast<Texture*>(ResolveObjectPPtr(instanceID)) : nullptr;
}

uint32_t ToBytes(const ColorRGBAf& c)
{
    return GUIColorToBytes(c);
}

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

Rectf ContentRect(const GUIStyle& style, const Rectf& r)
{
    return Rectf(r.x + style.padding.left, r.y + style.padding.top,
                 r.width - style.padding.left - style.padding.right,
                 r.height - style.padding.top - style.padding.bottom);
}

// The style's font, else the default GUI font, else the built-in "Arial.ttf" (looked up once and kept).
Font* StyleFont(const GUIStyle& style)
{
    if (Font* font = style.font != 0 ? dynamic_cast<Font*>(ResolveObjectPPtr(style.font)) : nullptr)
        return font;
    if (Font* font = dynamic_cast<Font*>(GetDefaultGUIFont()))
        return font;
    static int s_FallbackID = 0;
    Font* fallback = s_FallbackID ? dynamic_cast<Font*>(FindLoadedObject(s_FallbackID)) : nullptr;
    if (fallback == nullptr)
    {
        fallback = dynamic_cast<Font*>(GetBuiltinResourceManager().GetBuiltinResource(kClassFont, "Arial.ttf"));
        s_FallbackID = fallback ? fallback->GetInstanceID() : 0;
        if (fallback == nullptr)
            LogString("Couldn't load default font or font material!");
    }
    return fallback;
}

TextLayout* StyleTextLayout(const GUIStyle& style, const Rectf& contentRect, const GUIContentValue& content,
                            const ColorRGBAf& color, float imageScaledWidth)
{
    if (content.text.empty())
        return nullptr;
    float wrap = 0.0f;
    if (style.wordWrap)
    {
        if (style.imagePosition == 2)
            return nullptr;
        wrap = contentRect.width - (style.imagePosition == 0 ? imageScaledWidth : 0.0f);
    }
    Utf16String text(reinterpret_cast<const uint16_t*>(content.text.data()), (int)content.text.size());
    return GetTextLayout(text, StyleFont(style), style.alignment, 3, wrap, 16.0f, 1.0f, style.richText, true,
                         ToBytes(color), style.fontSize, style.fontStyle);
}

ColorRGBAf MeasuringColor(const GUIStyle& style)
{
    const GUIState& state = GetGUIState();
    ColorRGBAf c = Multiply(style.normal.textColor, Multiply(state.color, state.contentColor));
    if (!state.enabled)
        c.a *= 0.5f;
    return c;
}

float ImageScaledWidth(const GUIStyle& style, const Rectf& contentRect, const GUIContentValue& content)
{
    Texture* image = TextureOf(content.image);
    if (image == nullptr || style.imagePosition != 0)
        return 0.0f;
    const float iw = (float)image->GetDataWidth(), ih = (float)image->GetDataHeight();
    float s = std::min(contentRect.height / ih, contentRect.width / iw);
    s = std::max(0.0f, std::min(1.0f, s));
    return std::floor(iw * s + 0.5f);
}

void DrawTexture(const Rectf& rect, Texture* texture, int left, int right, int top, int bottom, uint32_t color,
                 Vitrel::RuntimeShader* shader)
{
    if (texture == nullptr || shader == nullptr || !IsGfxDeviceCreated())
        return;
    PropertySheet sheet;
    AddClipValues(sheet);
    DrawGUITexture(rect, texture, Rectf(0, 0, 1, 1), left, right, top, bottom, color, shader, &sheet);
}

void DrawBackground(const GUIStyle& style, const Rectf& rect, const GUIStyleState& state)
{
    GUIState& gui = GetGUIState();
    SetClipTextureRect(gui.clip.GetVisibleRect());
    Texture* background = TextureOf(state.background);
    if (background == nullptr)
        return;
    ColorRGBAf color = Multiply(gui.color, gui.backgroundColor);
    if (!gui.enabled)
        color.a *= 0.5f;
    const RectOffset& o = style.overflow;
    const Rectf destination(rect.x - o.left, rect.y - o.top, rect.width + o.left + o.right,
                            rect.height + o.top + o.bottom);
    DrawTexture(destination, background, style.border.left, style.border.right, style.border.top,
                style.border.bottom, ToBytes(color), BlendShader());
}

void DrawTextLayout(const GUIStyle& style, const Rectf& textRect, TextLayout& layout)
{
    Vitrel::RuntimeShader* shader = ClipTextShader();
    if (shader == nullptr || !IsGfxDeviceCreated() || shader->GetSubShaderCount() == 0)
        return;
    Font* font = StyleFont(style);
    Texture* fontTexture = font != nullptr ? dynamic_cast<Texture*>(ResolveObjectPPtr(font->GetTexture().GetInstanceID()))
                                           : nullptr;
    if (fontTexture == nullptr)
        return;
    const std::vector<TextVertex>& vertices = layout.GetVertices();
    if (vertices.empty() || layout.GetSubMeshes().empty())
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;
    PropertySheet sheet;
    AddClipValues(sheet);
    const TextureInfo info = InfoOfTexture(*fontTexture);
    sheet.SetTexture(PropertyNameToId("_MainTex"), &info);
    sheet.SetVector(PropertyNameToId("_Color"), Vector4f(1, 1, 1, 1));
    const Matrix4x4f savedView(device.GetViewMatrix());
    const Matrix4x4f savedWorld(device.GetWorldMatrix());
    const Vector2f offset = GetAlignmentOffset(layout, textRect);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
    device.SetViewMatrix(view.GetPtr());
    Vitrel::SubShader& sub = shader->GetSubShader(shader->GetActiveSubShaderIndex());
    for (const std::vector<uint16_t>& indices : layout.GetSubMeshes())
    {
        if (indices.empty())
            continue;
        for (int pass = 0; pass < sub.GetPassCount(); ++pass)
        {
            void* vertexData = nullptr;
            void* indexData = nullptr;
            if (!vbo->GetChunk(kGUIVertexChannels, (int)vertices.size(), (int)indices.size(), kDrawIndexedTriangles,
                               &vertexData, &indexData))
                break;
            std::memcpy(vertexData, vertices.data(), vertices.size() * sizeof(TextVertex));
            std::memcpy(indexData, indices.data(), indices.size() * sizeof(uint16_t));
            vbo->ReleaseChunk((int)vertices.size(), (int)indices.size());
            if (const ShaderChannelBindings* channels = sub.GetPass(pass)->Apply(0, &sheet))
                vbo->DrawChunk(*channels);
        }
    }
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

void DrawContent(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, const GUIStyleState& state)
{
    GUIState& gui = GetGUIState();
    ColorRGBAf tint = Multiply(gui.color, gui.contentColor);
    ColorRGBAf textColor = Multiply(state.textColor, tint);
    if (!gui.enabled)
    {
        tint.a *= 0.5f;
        textColor.a *= 0.5f;
    }
    const Rectf contentRect = ContentRect(style, rect);
    TextLayout* layout = nullptr;
    float tw = 0, th = 0;
    if (style.imagePosition != 2 && !content.text.empty())
    {
        layout = StyleTextLayout(style, contentRect, content, textColor, ImageScaledWidth(style, contentRect, content));
        if (layout != nullptr)
        {
            tw = layout->GetRect().width;
            th = layout->GetRect().height;
        }
    }
    Texture* image = style.imagePosition != 3 ? TextureOf(content.image) : nullptr;
    const float iw = image ? (float)image->GetDataWidth() : 0.0f, ih = image ? (float)image->GetDataHeight() : 0.0f;
    const GUIContentLayout placed =
        LayoutGUIContent(contentRect, iw, ih, tw, th, style.imagePosition, style.alignment, style.contentOffset);
    bool clipped = false;
    const Rectf visible = gui.clip.GetVisibleRect();
    if (style.textClipping != 0 && (placed.width > contentRect.width || placed.height > contentRect.height))
    {
        const float cx = contentRect.x + style.contentOffset.x + style.clipOffset.x;
        const float cy = contentRect.y + style.contentOffset.y + style.clipOffset.y;
        const float x = std::max(cx, visible.x), y = std::max(cy, visible.y);
        const float right = std::min(cx + contentRect.width, visible.x + visible.width);
        const float bottom = std::min(cy + contentRect.height, visible.y + visible.height);
        const Rectf clip(x, y, std::max(0.0f, right - x), std::max(0.0f, bottom - y));
        if (clip.width == 0 || clip.height == 0)
            return;
        SetClipTextureRect(clip);
        clipped = true;
    }
    else
        SetClipTextureRect(visible);
    if (placed.text.width != 0 && layout != nullptr)
        DrawTextLayout(style, placed.text, *layout);
    if (placed.image.width != 0)
        DrawTexture(placed.image, image, 0, 0, 0, 0, ToBytes(tint), BlendShader());
    if (clipped)
        SetClipTextureRect(visible);
}

// ---- Hooks ----

void TargetSize(int* width, int* height)
{
    if (RenderTexture* target = GetActiveRenderTexture())
    {
        *width = target->GetDataWidth();
        *height = target->GetDataHeight();
        return;
    }
    ScreenManager* screen = GetScreenManagerPtr();
    *width = screen ? screen->GetWidth() : 0;
    *height = screen ? screen->GetHeight() : 0;
}

void SetPixelProjection(int width, int height, const Matrix4x4f& projection)
{
    if (!IsGfxDeviceCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(0, 0, width, height);
    device.SetProjectionMatrix(projection);
    const Matrix4x4f identity = Matrix4x4f::Identity();
    device.SetViewMatrix(identity.GetPtr());
    device.SetWorldMatrix(identity.GetPtr());
}

// "_GUIClipTextureMatrix" is one of the device's built-in matrices.
void SetClipTextureMatrix(const Matrix4x4f& matrix)
{
    s_ClipTextureMatrix = matrix;
    if (!IsGfxDeviceCreated())
        return;
    const FastPropertyName id = PropertyNameToId("_GUIClipTextureMatrix");
    if (((uint32_t)id & kPropertyKindMask) == kBuiltinMatrixTag)
        GetGfxDevice().GetBuiltinParamValues().SetMatrix((int)((uint32_t)id & kPropertyIndexMask), matrix);
}

void DrawTextureHook(int texture, const Rectf& screen, const Rectf& source, const ColorRGBAf& color, bool alphaBlend)
{
    Texture* t = TextureOf(texture);
    Vitrel::RuntimeShader* shader = alphaBlend ? BlendShader() : BlitShader();
    if (t == nullptr || shader == nullptr || !IsGfxDeviceCreated())
        return;
    SetClipTextureRect(GetGUIState().clip.GetVisibleRect());
    PropertySheet sheet;
    AddClipValues(sheet);
    DrawGUITexture(screen, t, source, 0, 0, 0, 0, ToBytes(color), shader, &sheet);
}

void InitializeClipTextureHook()
{
    GetGUIClipTexture();
}

float LineHeightHook(GUIStyle& style)
{
    return GetStyleLineHeight(style);
}


// ---- Text fields: cursor, selection and composition ----

Vector2f StyleCursorPixelPosition(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, int index)
{
    const Rectf contentRect = ContentRect(style, rect);
    TextLayout* layout = StyleTextLayout(style, contentRect, content, MeasuringColor(style),
                                         ImageScaledWidth(style, contentRect, content));
    if (layout == nullptr)
        return Vector2f(0, 0);
    const Vector2f p = GetCursorPosition(*layout, contentRect, index);
    return Vector2f(p.x + style.contentOffset.x + style.clipOffset.x, p.y + style.contentOffset.y + style.clipOffset.y);
}

int StyleCursorStringIndex(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, Vector2f point)
{
    const Rectf contentRect = ContentRect(style, rect);
    TextLayout* layout = StyleTextLayout(style, contentRect, content, MeasuringColor(style),
                                         ImageScaledWidth(style, contentRect, content));
    Font* font = StyleFont(style);
    if (layout == nullptr || font == nullptr)
        return 0;
    const Vector2f local(point.x - style.contentOffset.x - style.clipOffset.x,
                         point.y - style.contentOffset.y - style.clipOffset.y);
    return GetCursorIndex(*layout, contentRect, local, *font);
}

void FillRect(const Rectf& rect, const ColorRGBAf& color)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    DrawTexture(rect, GetWhiteTexture(), 0, 0, 0, 0, ToBytes(color), BlendShader());
}

// The set-up the three text-field painters share: the visible rect, and with text clipping the content rect inside
// it. Returns false while the GUI is disabled (nothing is painted).
struct TextPaintScope
{
    explicit TextPaintScope(const GUIStyle& style, const Rectf& rect)
    {
        GUIState& gui = GetGUIState();
        enabled = gui.enabled;
        visible = gui.clip.GetVisibleRect();
        SetClipTextureRect(visible);
        if (!enabled || style.textClipping == 0)
            return;
        const Rectf c = ContentRect(style, rect);
        const float cx = c.x + style.contentOffset.x + style.clipOffset.x;
        const float cy = c.y + style.contentOffset.y + style.clipOffset.y;
        const float x = std::max(cx, visible.x), y = std::max(cy, visible.y);
        const float right = std::min(cx + c.width, visible.x + visible.width);
        const float bottom = std::min(cy + c.height, visible.y + visible.height);
        SetClipTextureRect(Rectf(x, y, std::max(0.0f, right - x), std::max(0.0f, bottom - y)));
        clipped = true;
    }
    ~TextPaintScope()
    {
        if (clipped)
            SetClipTextureRect(visible);
    }
    bool enabled = true;
    bool clipped = false;
    Rectf visible;
};

Vector2f PaintPosition(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, int index)
{
    const Vector2f p = StyleCursorPixelPosition(style, rect, content, index);
    return Vector2f(p.x - style.clipOffset.x, p.y - style.clipOffset.y);
}

void DrawSelection(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, int first, int last,
                   const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor)
{
    const TextPaintScope scope(style, rect);
    if (!scope.enabled)
        return;
    const GUIState& gui = GetGUIState();
    const float lineHeight = GetStyleLineHeight(style);
    if (first == last)
    {
        Vector2f p = PaintPosition(style, rect, content, first);
        // A caret after the last character at the right edge stays inside the field.
        if (first == (int)content.text.size() && p.x >= rect.x + rect.width)
            p.x -= 1;
        FillRect(Rectf(p.x, p.y, 1, lineHeight), Multiply(cursorColor, gui.color));
        return;
    }
    const ColorRGBAf color = Multiply(selectionColor, gui.color);
    const Vector2f a = PaintPosition(style, rect, content, std::min(first, last));
    const Vector2f b = PaintPosition(style, rect, content, std::max(first, last));
    if (a.y == b.y)
    {
        FillRect(Rectf(a.x, a.y, b.x - a.x + 1, lineHeight), color);
        return;
    }
    const Rectf c = ContentRect(style, rect);
    FillRect(Rectf(a.x, a.y, c.x + c.width - a.x, lineHeight), color);
    FillRect(Rectf(c.x, a.y + lineHeight, c.width, b.y - a.y - lineHeight), color);
    if (b.x != c.x)
        FillRect(Rectf(c.x, b.y, b.x - c.x + 1, lineHeight), color);
}

// The input method's pending text is underlined.
void DrawCompositionUnderline(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, int first, int last,
                              const ColorRGBAf& color)
{
    const TextPaintScope scope(style, rect);
    if (!scope.enabled || first == last)
        return;
    const float lineHeight = GetStyleLineHeight(style);
    const Vector2f a = PaintPosition(style, rect, content, std::min(first, last));
    const Vector2f b = PaintPosition(style, rect, content, std::max(first, last));
    FillRect(Rectf(a.x, a.y + lineHeight - 1, b.x - a.x, 1), Multiply(color, GetGUIState().color));
}

void DrawWithTextSelectionHook(GUIStyle& style, const Rectf& r, const GUIContentValue& content, bool hover,
                               bool active, bool on, bool keyboardFocus, bool composition, int first, int last,
                               const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor)
{
    const float w = style.fixedWidth != 0 ? style.fixedWidth : r.width;
    const float h = style.fixedHeight != 0 ? style.fixedHeight : r.height;
    const Rectf rect(std::floor(r.x + 0.5f), std::floor(r.y + 0.5f), std::floor(w + 0.5f), std::floor(h + 0.5f));
    GUIState& gui = GetGUIState();
    const GUIStyleState& state = SelectStyleState(style, hover && gui.shared->hoverAllowed, active, on, keyboardFocus);
    DrawBackground(style, rect, state);
    if (keyboardFocus)
    {
        if (composition)
        {
            DrawCompositionUnderline(style, rect, content, first, last, cursorColor);
            first = last;
        }
        DrawSelection(style, rect, content, first, last, cursorColor, selectionColor);
    }
    DrawContent(style, rect, content, state);
}

void DrawCursorHook(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, int index,
                    const ColorRGBAf& cursorColor)
{
    const GUIState& gui = GetGUIState();
    if (!gui.enabled)
        return;
    const Vector2f p = PaintPosition(style, rect, content, index);
    FillRect(Rectf(p.x, p.y, 1, GetStyleLineHeight(style)), Multiply(gui.color, cursorColor));
}

// The built-in skins by index: only slot 0 is ever filled, with "GameSkin/GameSkin.guiskin", loaded on first use and
// again whenever the kept one is gone.
int s_BuiltinSkinIDs[3] = {0, 0, 0};

Object* BuiltinSkinHook(int index)
{
    if (index < 0 || index >= 3)
        return nullptr;
    Object* kept = s_BuiltinSkinIDs[0] ? FindLoadedObject(s_BuiltinSkinIDs[0]) : nullptr;
    if (kept == nullptr)
    {
        kept = GetBuiltinResourceManager().GetBuiltinResource(kClassMonoBehaviour, "GameSkin/GameSkin.guiskin");
        s_BuiltinSkinIDs[0] = kept ? kept->GetInstanceID() : 0;
    }
    return s_BuiltinSkinIDs[index] ? FindLoadedObject(s_BuiltinSkinIDs[index]) : nullptr;
}

const GUIClipDeviceHooks kClipHooks = {&TargetSize, &SetPixelProjection, &SetClipTextureMatrix};
const GUIStyleDrawHooks kDrawHooks = {&DrawStyle,
                                      &DrawStyleForControl,
                                      &DrawWithTextSelectionHook,
                                      &DrawCursorHook,
                                      &StyleCursorPixelPosition,
                                      &StyleCursorStringIndex,
                                      &CalcStyleSize,
                                      &CalcStyleHeight,
                                      &LineHeightHook,
                                      &DrawTextureHook,
                                      &InitializeClipTextureHook,
                                      &BuiltinSkinHook};
} // namespace

Texture2D* GetGUIClipTexture()
{
    Texture2D* texture = s_ClipTextureID ? dynamic_cast<Texture2D*>(FindLoadedObject(s_ClipTextureID)) : nullptr;
    if (texture != nullptr)
        return texture;
    texture = CreateBuiltinTexture2D(
        16, 16, kTexFormatAlpha8,
        [](uint8_t* pixel, int x, int y, int, int) { pixel[0] = (x != 0 && x != 15 && y != 0 && y != 15) ? 255 : 0; },
        false);
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(13);
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    s_ClipTextureID = texture->GetInstanceID();
    const TextureInfo info = InfoOfTexture(*texture);
    GetGlobalPropertySheet().SetTexture(PropertyNameToId("_GUIClipTexture"), &info);
    return texture;
}

void InstallGUIDrawing()
{
    SetGUIClipDeviceHooks(&kClipHooks);
    SetGUIStyleDrawHooks(&kDrawHooks);
}

const GUIStyleState& SelectStyleState(const GUIStyle& style, bool hover, bool active, bool on, bool keyboardFocus)
{
    auto usable = [](const GUIStyleState& s) { return TextureOf(s.background) != nullptr; };
    const bool enabled = GetGUIState().enabled;
    const GUIStyleState& normal = on ? style.onNormal : style.normal;
    const GUIStyleState& hoverState = on ? style.onHover : style.hover;
    const GUIStyleState& focusState = on ? style.onFocused : style.focused;
    const GUIStyleState& activeState = on ? style.onActive : style.active;
    const GUIStyleState* candidate = nullptr;
    if (hover && usable(hoverState))
        candidate = &hoverState;
    if (keyboardFocus)
    {
        if (usable(focusState))
            candidate = &focusState;
        else if (usable(hoverState))
            candidate = &hoverState;
    }
    if (active && hover && usable(activeState))
        candidate = &activeState;
    if (!enabled)
        candidate = on ? nullptr : &style.normal;
    if (!on)
        return candidate != nullptr && usable(*candidate) ? *candidate : style.normal;
    const GUIStyleState& chosen = candidate != nullptr ? *candidate : style.onNormal;
    return usable(chosen) ? chosen : style.normal;
    (void)normal;
}

void DrawStyle(GUIStyle& style, const Rectf& r, const GUIContentValue& content, bool hover, bool active, bool on,
               bool keyboardFocus)
{
    const float w = style.fixedWidth != 0 ? style.fixedWidth : r.width;
    const float h = style.fixedHeight != 0 ? style.fixedHeight : r.height;
    const float x = std::floor(r.x + 0.5f), y = std::floor(r.y + 0.5f);
    const Rectf rect(x, y, std::floor(r.x + w + 0.5f) - x, std::floor(r.y + h + 0.5f) - y);
    GUIState& gui = GetGUIState();
    const Rectf visible = gui.clip.GetVisibleRect();
    if (rect.y + rect.height < visible.y || rect.y > visible.y + visible.height)
        return;
    const GUIStyleState& state = SelectStyleState(style, hover && gui.shared->hoverAllowed, active, on, keyboardFocus);
    DrawBackground(style, rect, state);
    DrawContent(style, rect, content, state);
}

void DrawStyleForControl(GUIStyle& style, const Rectf& r, const GUIContentValue& content, int id, bool on)
{
    GUIState& gui = GetGUIState();
    const InputEvent& event = gui.GetEvent();
    const bool mouseOver = r.Contains(event.mousePosition[0], event.mousePosition[1]);
    const int hot = gui.shared->hotControl;
    bool hover = false, tooltipHot = false;
    if (mouseOver && gui.clip.IsMouseInClip())
    {
        gui.mouseUsed = true;
        hover = hot == 0 || hot == id;
        tooltipHot = true;
    }
    const bool active = hot == id && mouseOver && gui.enabled;
    const bool focus = gui.keyboardControl == id && gui.enabled && gui.keyboardFocus;
    DrawStyle(style, r, content, hover, active, on, focus);
    if (!content.tooltip.empty())
    {
        if (tooltipHot || active || hot == id)
            gui.SetMouseTooltip(content.tooltip);
        if (focus)
            gui.SetKeyboardTooltip(content.tooltip);
    }
}

GUIContentLayout LayoutGUIContent(const Rectf& R, float iw, float ih, float tw, float th, int p, int a, Vector2f o)
{
    GUIContentLayout out;
    if (iw > 0)
    {
        float s = 1.0f;
        if (p == 0)
            s = std::min((R.width - tw) / iw, R.height / ih);
        else if (p == 1)
            s = std::min(R.width / iw, (R.height - th) / ih);
        else if (p == 2)
            s = std::min(R.height / ih, R.width / iw);
        if (p == 0 || p == 1)
            s = std::max(0.0f, s);
        s = std::min(1.0f, s);
        iw = std::floor(iw * s + 0.5f);
        ih = std::floor(ih * s + 0.5f);
    }
    float W = 0, H = 0;
    switch (p)
    {
    case 0: W = tw + iw; H = std::max(ih, th); break;
    case 1: W = std::max(iw, tw); H = ih + th; break;
    case 2: W = iw; H = ih; break;
    case 3: W = tw; H = th; break;
    default: break;
    }
    static const float kH[9] = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
    static const float kV[9] = {0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 1, 1};
    const float hf = (a >= 0 && a < 9) ? kH[a] : 0.0f, vf = (a >= 0 && a < 9) ? kV[a] : 0.0f;
    const float x0 = std::floor(R.x + (R.width - W) * hf + o.x + 0.5f);
    const float y0 = std::floor(R.y + (R.height - H) * vf + o.y + 0.5f);
    if (p == 0)
    {
        if (iw > 0)
            out.image = Rectf(x0, y0 + (H - ih) * 0.5f, iw, ih);
        if (tw > 0)
            out.text = Rectf(iw > 0 ? x0 + iw + 1 : x0, y0 + (H - th) * 0.5f, tw, th);
    }
    else if (p == 1 || p == 2)
    {
        if (iw > 0)
            out.image = Rectf(std::floor(x0 + (W - iw) * 0.5f + 0.5f), y0, iw, ih);
        if (p == 1 && tw > 0)
            out.text = Rectf(std::floor(x0 + (W - tw) * 0.5f + 0.5f), y0 + ih, tw, th);
    }
    else if (p == 3 && tw > 0)
        out.text = Rectf(x0, y0, tw, th);
    out.width = W;
    out.height = H;
    return out;
}

float GetStyleLineHeight(GUIStyle& style)
{
    Font* font = StyleFont(style);
    return font != nullptr ? font->LineSpacingForSize(style.fontSize) : 0.0f;
}

Vector2f CalcStyleSize(GUIStyle& style, const GUIContentValue& content)
{
    if (style.fixedWidth != 0 && style.fixedHeight != 0)
        return Vector2f(style.fixedWidth, style.fixedHeight);
    float tw = 0, th = 0;
    if (!content.text.empty() && style.imagePosition != 2)
        if (TextLayout* layout = StyleTextLayout(style, Rectf(0, 0, 0, 0), content, MeasuringColor(style), 0.0f))
        {
            tw = layout->GetRect().width;
            th = layout->GetRect().height;
        }
    Texture* image = style.imagePosition != 3 ? TextureOf(content.image) : nullptr;
    const float iw = image ? (float)image->GetDataWidth() : 0.0f, ih = image ? (float)image->GetDataHeight() : 0.0f;
    Vector2f size;
    switch (style.imagePosition)
    {
    case 0: size = Vector2f(tw + iw, std::max(th, ih)); break;
    case 1: size = Vector2f(std::max(tw, iw), th + ih); break;
    case 2: size = Vector2f(iw, ih); break;
    case 3: size = Vector2f(tw, th); break;
    default: break;
    }
    if (style.imagePosition != 2 && content.text.empty() && image == nullptr)
        size.y = GetStyleLineHeight(style);
    size.x += style.padding.left + style.padding.right;
    size.y += style.padding.top + style.padding.bottom;
    if (style.fixedWidth != 0)
        size.x = style.fixedWidth;
    if (style.fixedHeight != 0)
        size.y = style.fixedHeight;
    return size;
}

float CalcStyleHeight(GUIStyle& style, const GUIContentValue& content, float width)
{
    if (style.fixedHeight != 0)
        return style.fixedHeight;
    float th = 0;
    if (TextLayout* layout = StyleTextLayout(style, Rectf(0, 0, width, 1000), content, MeasuringColor(style), 0.0f))
        th = layout->GetRect().height;
    Texture* image = TextureOf(content.image);
    const float ih = image ? (float)image->GetDataHeight() : 0.0f;
    float h = 0;
    switch (style.imagePosition)
    {
    case 0: h = std::max(th, ih); break;
    case 1: h = th + ih; break;
    case 2: h = ih; break;
    case 3: h = th; break;
    default: break;
    }
    return h + style.padding.top + style.padding.bottom;
}
