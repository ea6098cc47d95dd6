#include "Runtime/IMGUI/Drawing/GUIText.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Text/TextLayoutCache.h"
#include "Runtime/Text/Utf16String.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(GUIText)

namespace
{
const uint32_t kGUITextChannels = 13; // position, colour, first texture coordinate
int s_DefaultFontID = 0;

struct GUITextColor
{
    uint32_t rgba;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(rgba, "rgba"); }
};

struct GUITextFontReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Font>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Font>");
    }
};

struct GUITextMaterialReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Material>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Material>");
    }
};

float RoundPixel(float v)
{
    return std::floor(v + 0.5f);
}

Font* DefaultGUITextFont()
{
    if (Font* font = s_DefaultFontID ? dynamic_cast<Font*>(FindLoadedObject(s_DefaultFontID)) : nullptr)
        return font;
    Font* font = dynamic_cast<Font*>(GetBuiltinResourceManager().GetBuiltinResource(kClassFont, "Arial.ttf"));
    s_DefaultFontID = font ? font->GetInstanceID() : 0;
    return font;
}

Material* FontMaterial(const Font* font)
{
    return font ? dynamic_pptr_cast<Material>(ResolveObjectPPtr(font->GetMaterialInstanceID())) : nullptr;
}
} // namespace

GUIText::GUIText(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}

template<class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", 0x800);
    transfer.Transfer(m_Anchor, "m_Anchor", 0x800);
    transfer.Transfer(m_Alignment, "m_Alignment", 0x800);
    TRANSFER(m_PixelOffset);
    TRANSFER(m_LineSpacing);
    TRANSFER(m_TabSize);
    GUITextFontReference font;
    font.instanceID = m_Font;
    transfer.Transfer(font, "m_Font");
    m_Font = font.instanceID;
    GUITextMaterialReference material;
    material.instanceID = m_Material;
    transfer.Transfer(material, "m_Material");
    m_Material = material.instanceID;
    TRANSFER(m_FontSize);
    TRANSFER(m_FontStyle);
    GUITextColor color{m_Color};
    transfer.Transfer(color, "m_Color");
    m_Color = color.rgba;
    TRANSFER(m_PixelCorrect);
    TRANSFER(m_RichText);
    transfer.Align();
}
IMPLEMENT_OBJECT_SERIALIZE(GUIText)
INSTANTIATE_TEMPLATE_TRANSFER(GUIText)

void GUIText::Reset()
{
    Super::Reset();
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0, 0);
}

bool GUIText::GetFontAndMaterial(Font*& font, Material*& material)
{
    font = dynamic_pptr_cast<Font>(ResolveObjectPPtr(m_Font));
    material = dynamic_pptr_cast<Material>(ResolveObjectPPtr(m_Material));
    if (font && !material)
        material = FontMaterial(font);
    if (font && material)
        return true;
    Font* fallback = DefaultGUITextFont();
    if (!fallback)
    {
        LogString("Couldn't load default font!");
        return false;
    }
    Material* fallbackMaterial = FontMaterial(fallback);
    if (!fallbackMaterial)
    {
        LogString("Couldn't load default font material!");
        return false;
    }
    if (!font)
        font = fallback;
    if (!material)
        material = fallbackMaterial;
    return true;
}

TextLayout* GUIText::Layout(Font* font)
{
    return GetTextLayout(Utf16String(m_Text.c_str()), font, m_Anchor, m_Alignment, 0.0f, m_TabSize, m_LineSpacing,
                         m_RichText, m_PixelCorrect, m_Color, m_FontSize, m_FontStyle);
}

Vector2f GUIText::AnchorOffset(const TextLayout& layout) const
{
    const float w = layout.GetRect().width, h = layout.GetRect().height;
    return GetAlignmentOffset(layout, Rectf(0.0f, 0.0f, -w, 2.0f * h));
}

void GUIText::Render(const Rectf& cameraRect)
{
    if (m_Text.empty() || !IsGfxDeviceCreated())
        return;
    Font* font = nullptr;
    Material* material = nullptr;
    if (!GetFontAndMaterial(font, material))
        return;
    TextLayout* layout = Layout(font);
    if (!layout)
        return;
    const float w = layout->GetRect().width;
    Vector2f o = AnchorOffset(*layout);
    if (m_Alignment == 1)
        o.x += m_PixelCorrect ? RoundPixel(w * 0.5f) : w * 0.5f;
    else if (m_Alignment == 2)
        o.x += w;

    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedWorld(device.GetWorldMatrix());
    const Matrix4x4f savedView(device.GetViewMatrix());
    const Matrix4x4f savedProjection(device.GetProjectionMatrix());

    Transform* transform = GetGameObjectPtr() ? QueryTransform() : nullptr;
    const Vector3f p = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    Matrix4x4f projection, view, a, b, c;
    if (m_PixelCorrect)
    {
        projection.SetOrtho(0.0f, cameraRect.width, 0.0f, cameraRect.height, -1.0f, 100.0f);
        const float x = RoundPixel(cameraRect.width * p.x + m_PixelOffset.x);
        const float y = RoundPixel(cameraRect.height * p.y + m_PixelOffset.y);
        a.SetTranslate(Vector3f(x, y, 0.0f));
        b.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
        c.SetTranslate(Vector3f(o.x, -o.y, 0.0f));
        Matrix4x4f ab;
        MultiplyMatrices4x4f(a, b, ab);
        MultiplyMatrices4x4f(ab, c, view);
    }
    else
    {
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        const Vector3f lossy = transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
        const float scale = font->GetPixelScale();
        const Vector3f s(lossy.x * scale * 0.05f, lossy.y * scale * -0.05f, 1.0f);
        a.SetTranslate(Vector3f(p.x + o.x * s.x, p.y - o.y * s.y, 0.0f));
        b.SetScale(s);
        MultiplyMatrices4x4f(a, b, view);
    }
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view.GetPtr());

    const std::vector<TextVertex>& vertices = layout->GetVertices();
    std::vector<uint16_t> indices;
    for (const std::vector<uint16_t>& sub : layout->GetSubMeshes())
        indices.insert(indices.end(), sub.begin(), sub.end());
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo && !vertices.empty() && !indices.empty())
        for (int pass = 0; pass < material->GetPassCount(); ++pass)
        {
            const ShaderChannelBindings* channels = material->SetPass(pass);
            void* vertexData = nullptr;
            void* indexData = nullptr;
            if (!channels || !vbo->GetChunk(kGUITextChannels, (int)vertices.size(), (int)indices.size(),
                                            kDrawIndexedTriangles, &vertexData, &indexData))
                continue;
            std::memcpy(vertexData, vertices.data(), vertices.size() * sizeof(TextVertex));
            std::memcpy(indexData, indices.data(), indices.size() * sizeof(uint16_t));
            vbo->ReleaseChunk((int)vertices.size(), (int)indices.size());
            vbo->DrawChunk(*channels);
        }

    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

Rectf GUIText::GetScreenRect(const Rectf&)
{
    if (m_Text.empty())
        return Rectf(0, 0, 0, 0);
    Font* font = dynamic_pptr_cast<Font>(ResolveObjectPPtr(m_Font));
    if (!font)
        font = DefaultGUITextFont();
    TextLayout* layout = font ? Layout(font) : nullptr;
    if (!layout)
        return Rectf(0, 0, 0, 0);
    const float w = layout->GetRect().width, h = layout->GetRect().height;
    const Vector2f o = AnchorOffset(*layout);
    RenderManager* manager = GetRenderManagerPtr();
    const Rectf window = manager ? manager->GetWindowRect() : Rectf(0, 0, 0, 0);
    const float W = window.width, H = window.height;
    Transform* transform = GetGameObjectPtr() ? QueryTransform() : nullptr;
    const Vector3f p = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    Rectf rect;
    if (m_PixelCorrect)
    {
        const float x0 = RoundPixel(p.x * W + m_PixelOffset.x), y0 = RoundPixel(p.y * H + m_PixelOffset.y);
        rect = Rectf(x0 + o.x, y0 + o.y, w, -h);
    }
    else
    {
        const Vector3f lossy = transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
        const float scale = font->GetPixelScale();
        const float sx = lossy.x * scale * 0.05f, sy = lossy.y * scale * -0.05f;
        rect = Rectf((p.x + o.x * sx) * W, (p.y - o.y * sy) * H, w * sx * W, h * sy * H);
    }
    if (rect.height < 0.0f)
    {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return rect;
}

void RegisterGUITextClass()
{
    static bool added = false;
    if (!added)
        AddClassRegistration(kClassGUIText, &GUIText::RegisterClass, nullptr, nullptr, nullptr);
    added = true;
}
