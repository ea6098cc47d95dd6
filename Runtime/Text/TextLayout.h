#pragma once
// A laid-out text: one quad per character (plus one closing quad for the end of the text) in 24-byte vertices
// (position, colour, uv), the indices of each material's sub-mesh, the cursor position of every character and
// the block the text covers. x grows to the right and y downwards, in the font's glyph units at the requested size.

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Text/Utf16String.h"

#include <cstdint>
#include <vector>

class Font;
class Mesh;

struct TextVertex
{
    Vector3f position;
    uint32_t color; // R in the low byte
    Vector2f uv;
};
static_assert(sizeof(TextVertex) == 24, "text vertices are 24 bytes: position, colour, uv");

class TextLayout
{
public:
    enum { kMaxCharacters = 16382, kMaxMaterials = 8 };

    // The inputs that shape the layout (the cache's key).
    float wrapWidth = 0.0f;
    int anchor = 0;    // 0-8: upper left ... lower right
    int alignment = 0; // 0 left, 1 center, 2 right
    float lineSpacing = 1.0f;
    float tabSize = 16.0f;
    bool richText = false;
    int fontInstanceID = 0;
    int fontSize = 0;
    int fontStyle = 0;
    uint32_t color = 0xFFFFFFFFu;
    bool pixelCorrect = false;
    Utf16String text;
    int lastUsedFrame = 0;

    // Lays the text out with the font (which must be the font of fontInstanceID).
    void Generate(Font& font);

    const Rectf& GetRect() const { return m_Rect; }
    const std::vector<TextVertex>& GetVertices() const { return m_Vertices; }
    // Triangle-list indices of each sub-mesh (material index).
    const std::vector<std::vector<uint16_t>>& GetSubMeshes() const { return m_SubMeshes; }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    // The box the geometry covers: (rect x, rect y, 0) to (x + width, y + height, 0).
    void GetBounds(Vector3f& minimum, Vector3f& maximum) const;
    // Copies the geometry into a mesh (positions, colours, uvs and one sub-mesh per material).
    void CopyToMesh(Mesh& mesh) const;

private:
    void AlignLine(int from, int to, float width);
    void DegenerateQuad(int index, float x, float y);

    Rectf m_Rect;
    std::vector<TextVertex> m_Vertices;
    std::vector<std::vector<uint16_t>> m_SubMeshes;
    std::vector<Vector2f> m_CursorPositions;
};

// Where the layout's origin goes inside a rect (by its anchor).
Vector2f GetAlignmentOffset(const TextLayout& layout, const Rectf& rect);
Vector2f GetCursorPosition(const TextLayout& layout, const Rectf& rect, int index);
int GetCursorIndex(const TextLayout& layout, const Rectf& rect, const Vector2f& point, Font& font);
