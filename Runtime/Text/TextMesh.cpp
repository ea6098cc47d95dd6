#include "Runtime/Text/TextMesh.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshRenderer.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Text/TextLayoutCache.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
uint8_t NarrowChannel(float v)
{
    float x = std::max(0.0f, v) * 255.0f;
    if (v > 1.0f)
        x = 255.0f;
    return uint8_t(unsigned(x + 0.5f));
}

// The colour stored as "ColorRGBA": four bytes, red first.
struct StoredColor
{
    uint32_t rgba;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(rgba, "rgba"); }
};

template <class TransferFunction>
void TransferFontReference(TransferFunction& transfer, int32_t& instanceID)
{
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        transfer.BeginField("m_Font", "PPtr<Font>", &instanceID, 0);
        transfer.TransferPPtr(instanceID, "PPtr<Font>", 0);
        transfer.EndField();
    }
    else
        transfer.TransferPPtr(instanceID, "PPtr<Font>", 0);
}

void TextMeshComponentAdded(Object* receiver, int, MessageData&)
{
    static_cast<TextMesh*>(receiver)->AttachMeshToRenderer();
}
} // namespace

uint32_t NarrowTextMeshColor(float r, float g, float b, float a)
{
    return uint32_t(NarrowChannel(r)) | uint32_t(NarrowChannel(g)) << 8 | uint32_t(NarrowChannel(b)) << 16 |
           uint32_t(NarrowChannel(a)) << 24;
}

VEXIL_IMPLEMENT_OBJECT(TextMesh)
const int TextMesh::kClassID;

TextMesh::TextMesh(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

TextMesh::~TextMesh()
{
    if (m_Mesh != nullptr)
        DeleteObjectNow(m_Mesh);
}

void TextMesh::InitializeClass()
{
    AddClassMessageHandler(kClassTextMesh, kOnDidAddComponent, &TextMeshComponentAdded, 0);
}

void TextMesh::Reset()
{
    Super::Reset();
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    TRANSFER(m_Text);
    TRANSFER(m_OffsetZ);
    TRANSFER(m_CharacterSize);
    TRANSFER(m_LineSpacing);
    TRANSFER(m_Anchor);
    TRANSFER(m_Alignment);
    TRANSFER(m_TabSize);
    TRANSFER(m_FontSize);
    TRANSFER(m_FontStyle);
    TRANSFER(m_RichText);
    transfer.Align();
    TransferFontReference(transfer, m_Font);
    StoredColor color{m_Color};
    transfer.Transfer(color, "m_Color");
    m_Color = color.rgba;
}
IMPLEMENT_OBJECT_SERIALIZE(TextMesh)
INSTANTIATE_TEMPLATE_TRANSFER(TextMesh)

void TextMesh::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (IsActive())
    {
        AttachMeshToRenderer();
        ApplyToMesh();
    }
}

Font* TextMesh::GetFont() const
{
    if (Font* font = dynamic_pptr_cast<Font>(ResolveObjectPPtr(m_Font)))
        return font;
    return GetFontHooks().builtinFont != nullptr ? GetFontHooks().builtinFont() : nullptr;
}

void TextMesh::SetFont(Font* font)
{
    m_Font = font != nullptr ? font->GetInstanceID() : 0;
}

Mesh& TextMesh::GetMesh()
{
    if (m_Mesh == nullptr)
    {
        // A mesh made by code, never saved or shown.
        m_Mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
        m_Mesh->Reset();
        m_Mesh->AwakeFromLoad(4);
        m_Mesh->SetHideFlags(13);
    }
    return *m_Mesh;
}

void TextMesh::AttachMeshToRenderer()
{
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActive())
        return;
    if (MeshRenderer* renderer = static_cast<MeshRenderer*>(go->FindComponentByClass(kClassMeshRenderer)))
    {
        const int mesh = GetMesh().GetInstanceID();
        if (renderer->GetSharedMesh() != mesh || renderer->GetCachedMesh() == nullptr)
            renderer->SetSharedMesh(mesh);
    }
}

void TextMesh::ApplyToMesh()
{
    Mesh& mesh = GetMesh();
    ++m_RebuildCount;
    Font* font = GetFont();
    TextLayout* layout = GetTextLayout(Utf16String(m_Text.c_str()), font, m_Anchor, m_Alignment, 0.0f, m_TabSize,
                                       m_LineSpacing, m_RichText, false, m_Color, m_FontSize, m_FontStyle);
    if (layout == nullptr)
    {
        // No usable font: an empty mesh.
        mesh.Clear(false);
        m_Bounds = AABB();
        AttachMeshToRenderer();
        return;
    }
    const float w = layout->GetRect().width, h = layout->GetRect().height;
    // The anchor's column puts the left edge, the middle or the right edge of the block at the origin, its row the
    // top, the middle or the bottom.
    Vector2f offset = GetAlignmentOffset(*layout, Rectf(0.0f, 0.0f, -w, 2.0f * h));
    if (layout->alignment == 1)
        offset.x += w * 0.5f;
    else if (layout->alignment == 2)
        offset.x += w;
    const float k = m_CharacterSize * (font != nullptr ? font->GetPixelScale() : 1.0f);

    // Layout (x, y, 0) -> (k (x + ox), k (oy - y), offset z): y turns upwards.
    const std::vector<TextVertex>& vertices = layout->GetVertices();
    std::vector<Vector3f> positions(vertices.size());
    std::vector<ColorRGBA32> colors(vertices.size());
    std::vector<Vector2f> uvs(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        positions[i] = Vector3f(k * (vertices[i].position.x + offset.x), k * (offset.y - vertices[i].position.y),
                                m_OffsetZ);
        memcpy(static_cast<void*>(&colors[i]), &vertices[i].color, 4);
        uvs[i] = vertices[i].uv;
    }
    mesh.SetSubMeshCount(0);
    mesh.SetVertices(positions.data(), positions.size());
    mesh.SetColors32(colors.data(), colors.size());
    mesh.SetUV(0, uvs.data(), uvs.size());
    const std::vector<std::vector<uint16_t>>& subMeshes = layout->GetSubMeshes();
    mesh.SetSubMeshCount(int(subMeshes.size()));
    for (size_t s = 0; s < subMeshes.size(); ++s)
        mesh.SetIndicesWithFlags(subMeshes[s].data(), subMeshes[s].size(), int(s), kPrimitiveTriangles,
                                 kMeshIndices16Bit);
    Vector3f minimum, maximum;
    layout->GetBounds(minimum, maximum);
    const Vector3f a(k * (minimum.x + offset.x), k * (offset.y - minimum.y), m_OffsetZ);
    const Vector3f b(k * (maximum.x + offset.x), k * (offset.y - maximum.y), m_OffsetZ);
    m_Bounds.SetMinMax(Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), m_OffsetZ),
                       Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), m_OffsetZ));
    mesh.SetBounds(m_Bounds);
    AttachMeshToRenderer();
}

void TextMesh::SetText(const std::string& text)
{
    if (text == m_Text)
        return;
    m_Text = text;
    ApplyToMesh();
}

void TextMesh::SetFontSize(int size)
{
    if (size == m_FontSize)
        return;
    m_FontSize = size;
    ApplyToMesh();
}

void TextMesh::SetCharacterSize(float size)
{
    if (size == m_CharacterSize)
        return;
    m_CharacterSize = size;
    ApplyToMesh();
}

void TextMesh::SetLineSpacing(float spacing)
{
    if (spacing == m_LineSpacing)
        return;
    m_LineSpacing = spacing;
    ApplyToMesh();
}

void TextMesh::SetRichText(bool rich)
{
    if (rich == m_RichText)
        return;
    m_RichText = rich;
    ApplyToMesh();
}

void TextMesh::SetColor(uint32_t rgba)
{
    if (rgba == m_Color)
        return;
    m_Color = rgba;
    ApplyToMesh();
}

void TextMesh::RebuildAll()
{
    std::vector<Object*> meshes;
    Object::FindAllDerivedObjectPtrs(kClassTextMesh, meshes, false);
    for (Object* object : meshes)
        static_cast<TextMesh*>(object)->ApplyToMesh();
}
