#pragma once
// 3D text: the text laid out with its font, copied into a mesh of its own (scaled by the character size and the
// font's pixel scale, placed by the anchor, y turned upwards) that the game object's mesh renderer draws.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Serialize/SerializeMacros.h"

#include <cstdint>
#include <string>

class Font;
class Mesh;

class TextMesh : public Component
{
    VEXIL_DECLARE_OBJECT(TextMesh, Component, kClassTextMesh)
public:
    TextMesh(MemoryLabel label, ObjectCreationMode mode);
    ~TextMesh() override;

    // Registers the handler that attaches the mesh when a component (a mesh renderer) is added.
    static void InitializeClass();

    // Serialized form, version 3 (see TextMesh.cpp).
    DECLARE_OBJECT_SERIALIZE()
    void Reset() override;
    void Awake(AwakeFromLoadMode mode) override;

    // The referenced font, or the built-in "Arial.ttf" when it is null or missing.
    Font* GetFont() const;
    // The owned mesh, made on first use.
    Mesh& GetMesh();
    // Hands the mesh to the game object's mesh renderer (when there is one).
    void AttachMeshToRenderer();
    // Lays the text out again and rebuilds the mesh.
    void ApplyToMesh();

    // Setters store and rebuild only when the value differs.
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text);
    void SetFontSize(int size);
    int GetFontSize() const { return m_FontSize; }
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float size);
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool rich);
    uint32_t GetColor() const { return m_Color; }
    void SetColor(uint32_t rgba);

    void SetFont(Font* font);
    int GetAnchor() const { return m_Anchor; }
    void SetAnchor(int anchor) { m_Anchor = int16_t(anchor); }
    int GetAlignment() const { return m_Alignment; }
    void SetAlignment(int alignment) { m_Alignment = int16_t(alignment); }
    void SetOffsetZ(float z) { m_OffsetZ = z; }
    void SetFontStyle(int style) { m_FontStyle = style; }
    void SetTabSize(float size) { m_TabSize = size; }

    // The bounds of the last built mesh, and how many times it was built (for tests).
    const AABB& GetMeshBounds() const { return m_Bounds; }
    int GetRebuildCount() const { return m_RebuildCount; }

    // Every loaded text mesh rebuilds (the font calls this after its cache texture was rebuilt).
    static void RebuildAll();

private:
    std::string m_Text;
    int m_Font = 0; // PPtr<Font>
    float m_OffsetZ = 0.0f;
    int16_t m_Alignment = 0;
    int16_t m_Anchor = 0;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    uint32_t m_Color = 0xFFFFFFFFu; // R in the low byte
    bool m_RichText = true;
    Mesh* m_Mesh = nullptr;
    AABB m_Bounds;
    int m_RebuildCount = 0;
};

// The Color narrowed to bytes as text meshes store it: max(0, v) x 255 (255 above 1) + 0.5, truncated.
uint32_t NarrowTextMeshColor(float r, float g, float b, float a);
