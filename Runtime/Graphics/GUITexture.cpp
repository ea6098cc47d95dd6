#include "Runtime/Graphics/GUITexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(GUITexture)

namespace
{
GUITextureHooks s_GUIHooks;
const uint32_t kGUIChannels = 13; // position, colour, first texture coordinate
const uint16_t kGridCells[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};

struct GUITextureReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Texture>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Texture>");
    }
};

int RoundHalfUp(float v)
{
    return (int)std::floor(v + 0.5f);
}

bool IsPow2(int v)
{
    return v <= 0 || (v & (v - 1)) == 0;
}

void FillGridIndices(uint16_t* out)
{
    for (int c = 0; c < 9; ++c)
    {
        const uint16_t a = kGridCells[c];
        const uint16_t tri[6] = {a, (uint16_t)(a + 4), (uint16_t)(a + 1), (uint16_t)(a + 1), (uint16_t)(a + 4),
                                 (uint16_t)(a + 5)};
        std::memcpy(out + c * 6, tri, sizeof(tri));
    }
}

void FillGrid(const float xs[4], const float us[4], const float ys[4], const float vs[4], uint32_t color,
              GUIQuadGeometry& out)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            GUITextureVertex& v = out.vertices[row * 4 + column];
            v.position = Vector3f(xs[column], ys[row], 0.0f);
            v.color = color;
            v.u = us[column];
            v.v = vs[row];
        }
    FillGridIndices(out.indices);
    out.vertexCount = 16;
    out.indexCount = 54;
}

TextureInfo InfoOf(const Texture& texture)
{
    TextureInfo info;
    FillTextureInfo(texture, info);
    return info;
}

// Sends the geometry through the device's dynamic buffer once per pass of the shader's active sub-shader.
void DrawGeometry(const GUIQuadGeometry& geometry, Vitrel::RuntimeShader& shader, const PropertySheet* sheet)
{
    if (!IsGfxDeviceCreated())
        return;
    DynamicVBO* vbo = GetGfxDevice().GetDynamicVBO();
    if (!vbo)
        return;
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo->GetChunk(kGUIChannels, geometry.vertexCount, geometry.indexCount, kDrawIndexedTriangles, &vertices,
                       &indices))
        return;
    std::memcpy(vertices, geometry.vertices, sizeof(GUITextureVertex) * geometry.vertexCount);
    std::memcpy(indices, geometry.indices, sizeof(uint16_t) * geometry.indexCount);
    vbo->ReleaseChunk(geometry.vertexCount, geometry.indexCount);
    if (shader.GetSubShaderCount() == 0)
        return;
    Vitrel::SubShader& sub = shader.GetSubShader(shader.GetActiveSubShaderIndex());
    for (int i = 0; i < sub.GetPassCount(); ++i)
        if (const ShaderChannelBindings* channels = sub.GetPass(i)->Apply(0, sheet))
            vbo->DrawChunk(*channels);
}

// The view in pixels over (0, 0, width, height), identity view and world; the previous matrices restored on exit.
struct PixelMatrixScope
{
    Matrix4x4f world, view, projection;
    explicit PixelMatrixScope(float width, float height)
    {
        GfxDevice& device = GetGfxDevice();
        world = Matrix4x4f(device.GetWorldMatrix());
        view = Matrix4x4f(device.GetViewMatrix());
        projection = Matrix4x4f(device.GetProjectionMatrix());
        Matrix4x4f ortho;
        ortho.SetOrtho(0.0f, width, 0.0f, height, -1.0f, 100.0f);
        device.SetProjectionMatrix(ortho);
        const Matrix4x4f identity = Matrix4x4f::Identity();
        device.SetViewMatrix(identity.GetPtr());
        device.SetWorldMatrix(identity.GetPtr());
    }
    ~PixelMatrixScope()
    {
        GfxDevice& device = GetGfxDevice();
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(view.GetPtr());
        device.SetWorldMatrix(world.GetPtr());
    }
};
} // namespace

void SetGUITextureHooks(const GUITextureHooks& hooks)
{
    s_GUIHooks = hooks;
}

uint32_t GUIColorToBytes(const ColorRGBAf& color)
{
    auto byte = [](float c) -> uint32_t {
        c = std::max(0.0f, c);
        const float scaled = c > 1.0f ? 255.0f : c * 255.0f;
        return (uint32_t)(scaled + 0.5f);
    };
    return byte(color.r) | (byte(color.g) << 8) | (byte(color.b) << 16) | (byte(color.a) << 24);
}

void BuildGUITextureGeometry(const Rectf& screen, int textureWidth, int textureHeight, const Rectf& source, int left,
                             int right, int top, int bottom, uint32_t color, GUIQuadGeometry& out)
{
    const float x0 = (float)RoundHalfUp(screen.x), x3 = (float)RoundHalfUp(screen.x + screen.width);
    const float y0 = (float)RoundHalfUp(screen.y), y3 = (float)RoundHalfUp(screen.y + screen.height);
    const float uMin = source.x, vMin = source.y, uMax = source.x + source.width, vMax = source.y + source.height;
    if (left == 0 && right == 0 && top == 0 && bottom == 0)
    {
        const float corners[4][4] = {{x0, y3, uMin, vMin}, {x3, y3, uMax, vMin}, {x0, y0, uMin, vMax},
                                     {x3, y0, uMax, vMax}};
        for (int i = 0; i < 4; ++i)
        {
            GUITextureVertex& v = out.vertices[i];
            v.position = Vector3f(corners[i][0], corners[i][1], 0.0f);
            v.color = color;
            v.u = corners[i][2];
            v.v = corners[i][3];
        }
        const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
        std::memcpy(out.indices, indices, sizeof(indices));
        out.vertexCount = 4;
        out.indexCount = 6;
        return;
    }
    const float w = (float)std::max(textureWidth, 1), h = (float)std::max(textureHeight, 1);
    const float xs[4] = {x0, x0 + left, x3 - right, x3};
    const float us[4] = {uMin, uMin + left / w, uMax - right / w, uMax};
    const float ys[4] = {y3, y3 - bottom, y0 + top, y0};
    const float vs[4] = {vMin, vMin + bottom / h, vMax - top / h, vMax};
    FillGrid(xs, us, ys, vs, color, out);
}

void BuildBorderedGUIGeometry(const Rectf& screen, int textureWidth, int textureHeight, int left, int right, int top,
                              int bottom, uint32_t color, GUIQuadGeometry& out)
{
    const float x0 = (float)RoundHalfUp(screen.x), x3 = (float)RoundHalfUp(screen.x + screen.width);
    const float y0 = (float)RoundHalfUp(screen.y), y3 = (float)RoundHalfUp(screen.y + screen.height);
    const float w = (float)std::max(textureWidth, 1), h = (float)std::max(textureHeight, 1);
    const float xs[4] = {x0, x0 + left, x3 - right, x3};
    const float us[4] = {0.0f, left / w, 1.0f - right / w, 1.0f};
    const float ys[4] = {y0, y0 + bottom, y3 - top, y3};
    const float vs[4] = {0.0f, bottom / h, 1.0f - top / h, 1.0f};
    FillGrid(xs, us, ys, vs, color, out);
}

void GUITextureScale(const Texture& texture, float& scaleX, float& scaleY, bool& padded)
{
    scaleX = texture.GetUVScaleX();
    scaleY = texture.GetUVScaleY();
    padded = false;
    const bool mips = texture.HasMipMap();
    if (texture.GetDimension() != kTexDim2D || (IsPow2(texture.GetDataWidth()) && IsPow2(texture.GetDataHeight())) ||
        HasNPOTSupport(mips))
        return;
    const int k = mips ? GetMasterTextureLimit() : 0;
    const int glW = texture.GetGLWidth() >> k, glH = texture.GetGLHeight() >> k;
    const float sx = glW < 1 ? 1.0f : (float)(texture.GetDataWidth() >> k) / (float)glW;
    const float sy = glH < 1 ? 1.0f : (float)(texture.GetDataHeight() >> k) / (float)glH;
    scaleX *= sx;
    scaleY *= sy;
    padded = true;
}

void DrawGUITexture(const Rectf& screen, Texture* texture, const Rectf& source, int left, int right, int top,
                    int bottom, uint32_t color, Vitrel::RuntimeShader* shader, PropertySheet* sheet)
{
    if (!texture)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    if (!shader && s_GUIHooks.builtinShader)
        shader = s_GUIHooks.builtinShader();
    GUIQuadGeometry geometry;
    BuildGUITextureGeometry(screen, texture->GetDataWidth(), texture->GetDataHeight(), source, left, right, top,
                            bottom, color, geometry);
    if (!shader)
        return;
    PropertySheet own;
    PropertySheet* target = sheet ? sheet : &own;
    float sx, sy;
    bool padded;
    GUITextureScale(*texture, sx, sy, padded);
    const TextureInfo info = InfoOf(*texture);
    target->SetTextureWithPlacement(PropertyNameToId("_MainTex"), &info, sx, sy, 0.0f, 0.0f);
    DrawGeometry(geometry, *shader, target);
}

GUITexture::GUITexture(MemoryLabel label, ObjectCreationMode mode)
    : GUIElement(label, mode), m_Color(0.5f, 0.5f, 0.5f, 0.5f), m_PixelInset(0, 0, 0, 0)
{
    m_KeyLimit = GetMasterTextureLimit();
}

GUITexture::~GUITexture()
{
    delete m_Sheet;
}

template<class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    GUITextureReference texture;
    texture.instanceID = m_Texture;
    transfer.Transfer(texture, "m_Texture", 0x800);
    m_Texture = texture.instanceID;
    transfer.Transfer(m_Color, "m_Color", 0x800);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}
IMPLEMENT_OBJECT_SERIALIZE(GUITexture)
INSTANTIATE_TEMPLATE_TRANSFER(GUITexture)

void GUITexture::Reset()
{
    Super::Reset();
    m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    m_PixelInset = Rectf(0, 0, 0, 0);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
}

void GUITexture::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    UpdateTextureProperties();
}

void GUITexture::CleanupClass() {}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    UpdateTextureProperties();
}

Rectf GUITexture::GetScreenRect(const Rectf& cameraRect)
{
    Transform* transform = GetGameObjectPtr() ? QueryTransform() : nullptr;
    const Vector3f p = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    const Vector3f s = transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    const float cw = cameraRect.width, ch = cameraRect.height;
    const float xMin = cw * (p.x - s.x * 0.5f) + m_PixelInset.x;
    const float xMax = cw * (p.x + s.x * 0.5f) + m_PixelInset.x + m_PixelInset.width;
    const float yMin = ch * (p.y - s.y * 0.5f) + m_PixelInset.y;
    const float yMax = ch * (p.y + s.y * 0.5f) + m_PixelInset.y + m_PixelInset.height;
    return Rectf(xMin, yMin, xMax - xMin, yMax - yMin);
}

void GUITexture::UpdateTextureProperties()
{
    Texture* texture = m_Texture ? dynamic_cast<Texture*>(FindLoadedObject(m_Texture)) : nullptr;
    if (!texture)
        return;
    delete m_Sheet;
    m_Sheet = new PropertySheet();
    float sx, sy;
    bool padded;
    GUITextureScale(*texture, sx, sy, padded);
    const TextureInfo info = InfoOf(*texture);
    if (padded)
        m_Sheet->SetTextureWithPlacement(PropertyNameToId("_MainTex"), &info, sx, sy, 0.0f, 0.0f);
    else
        m_Sheet->SetTextureWithPlacement(PropertyNameToId("_MainTex"), &info, 1.0f, 1.0f, 0.0f, 0.0f);
}

void GUITexture::Render(const Rectf& cameraRect)
{
    Texture* texture = m_Texture ? dynamic_cast<Texture*>(FindLoadedObject(m_Texture)) : nullptr;
    if (!texture || !IsGfxDeviceCreated())
        return;
    const int limit = texture->HasMipMap() ? GetMasterTextureLimit() : 0;
    if (texture->GetDataWidth() != m_KeyWidth || texture->GetDataHeight() != m_KeyHeight || limit != m_KeyLimit ||
        !m_Sheet)
    {
        m_KeyWidth = texture->GetDataWidth();
        m_KeyHeight = texture->GetDataHeight();
        m_KeyLimit = limit;
        UpdateTextureProperties();
    }
    PixelMatrixScope pixels(cameraRect.width, cameraRect.height);
    DrawBordered(GetScreenRect(cameraRect));
}

void GUITexture::DrawBordered(const Rectf& rect)
{
    Texture* texture = m_Texture ? dynamic_cast<Texture*>(FindLoadedObject(m_Texture)) : nullptr;
    Vitrel::RuntimeShader* shader = s_GUIHooks.builtinShader ? s_GUIHooks.builtinShader() : nullptr;
    if (!texture || !shader)
        return;
    GUIQuadGeometry geometry;
    BuildBorderedGUIGeometry(rect, texture->GetDataWidth(), texture->GetDataHeight(), m_LeftBorder, m_RightBorder,
                             m_TopBorder, m_BottomBorder, GUIColorToBytes(m_Color), geometry);
    DrawGeometry(geometry, *shader, m_Sheet);
}
