#pragma once

#include <cstdint>

#include "Runtime/Cameras/GUILayer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeMacros.h"

class PropertySheet;
class Texture;
namespace Vitrel
{
class RuntimeShader;
}

// A GUI quad vertex: position (z 0), colour as 8-bit RGBA, one texture coordinate.
struct GUITextureVertex
{
    Vector3f position;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(GUITextureVertex) == 24, "GUI vertices are 24 bytes");

// The quads of a rectangle with fixed-size borders: 4 vertices and 6 indices without borders, else a 3 x 3 grid of
// 16 vertices and 54 indices.
struct GUIQuadGeometry
{
    GUITextureVertex vertices[16];
    uint16_t indices[54];
    int vertexCount = 0;
    int indexCount = 0;
};

// DrawGUITexture's layout: rows run from the rectangle's top (y + height) down, texture coordinates from the source
// rectangle.
void BuildGUITextureGeometry(const Rectf& screen, int textureWidth, int textureHeight, const Rectf& source, int left,
                             int right, int top, int bottom, uint32_t color, GUIQuadGeometry& out);
// GUITexture's layout: always the 3 x 3 grid, rows from the bottom up, the whole texture.
void BuildBorderedGUIGeometry(const Rectf& screen, int textureWidth, int textureHeight, int left, int right, int top,
                              int bottom, uint32_t color, GUIQuadGeometry& out);
// Colour channels clamped to 0..1 and rounded to bytes (red in the low byte).
uint32_t GUIColorToBytes(const ColorRGBAf& color);

// Where the built-in GUI texture shader comes from ("Internal-GUITexture.shader" of the built-in resources);
// installed by the program. Null: GUI textures draw nothing.
struct GUITextureHooks
{
    Vitrel::RuntimeShader* (*builtinShader)() = nullptr;
};
void SetGUITextureHooks(const GUITextureHooks& hooks);

// Draws a texture into a screen rectangle with the device's current matrices. A shader of null draws with the
// built-in GUI texture shader; a sheet of null with a sheet of its own. Reports an error without a texture.
void DrawGUITexture(const Rectf& screen, Texture* texture, const Rectf& source, int left, int right, int top,
                    int bottom, uint32_t color, Vitrel::RuntimeShader* shader, PropertySheet* sheet);
inline void DrawGUITextureSimple(const Rectf& screen, Texture* texture, uint32_t color,
                                 Vitrel::RuntimeShader* shader = nullptr, PropertySheet* sheet = nullptr)
{
    DrawGUITexture(screen, texture, Rectf(0, 0, 1, 1), 0, 0, 0, 0, color, shader, sheet);
}
inline void DrawGUITextureBordered(const Rectf& screen, Texture* texture, int left, int right, int top, int bottom,
                                   uint32_t color, Vitrel::RuntimeShader* shader = nullptr,
                                   PropertySheet* sheet = nullptr)
{
    DrawGUITexture(screen, texture, Rectf(0, 0, 1, 1), left, right, top, bottom, color, shader, sheet);
}
// The texture's scale for sampling: its UV scale, times the padding correction when the device cannot sample its
// non-power-of-two size.
void GUITextureScale(const Texture& texture, float& scaleX, float& scaleY, bool& padded);

// A texture drawn into a rectangle given by the transform's position and scale plus a pixel inset, with optional
// fixed borders.
class GUITexture : public GUIElement
{
    VEXIL_DECLARE_OBJECT(GUITexture, GUIElement, kClassGUITexture)
public:
    GUITexture(MemoryLabel label, ObjectCreationMode mode);
    ~GUITexture() override;

    DECLARE_OBJECT_SERIALIZE()
    void Reset() override;
    void Awake(AwakeFromLoadMode mode) override;
    static void CleanupClass();

    void Render(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;
    void UpdateTextureProperties();

    int GetTexture() const { return m_Texture; }
    void SetTexture(int textureID) { m_Texture = textureID; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    void SetBorders(int left, int right, int top, int bottom)
    {
        m_LeftBorder = left, m_RightBorder = right, m_TopBorder = top, m_BottomBorder = bottom;
    }
    int GetLeftBorder() const { return m_LeftBorder; }
    int GetRightBorder() const { return m_RightBorder; }
    int GetTopBorder() const { return m_TopBorder; }
    int GetBottomBorder() const { return m_BottomBorder; }
    const PropertySheet* GetPropertySheet() const { return m_Sheet; }

private:
    void DrawBordered(const Rectf& rect);

    int m_Texture = 0;
    ColorRGBAf m_Color;
    Rectf m_PixelInset;
    int m_LeftBorder = 0;
    int m_RightBorder = 0;
    int m_TopBorder = 0;
    int m_BottomBorder = 0;
    PropertySheet* m_Sheet = nullptr;
    int m_KeyWidth = 0;
    int m_KeyHeight = 0;
    int m_KeyLimit = 0;
};
