#pragma once
// A block of text drawn over a camera's image by its GUI layer: laid out by the text layout cache, placed at the
// transform's viewport position, either snapped to whole pixels (plus a pixel offset) or scaled by the transform.

#include <cstdint>
#include <string>

#include "Runtime/Cameras/GUILayer.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/SerializeMacros.h"

class Font;
class Material;
class TextLayout;

class GUIText : public GUIElement
{
    VEXIL_DECLARE_OBJECT(GUIText, GUIElement, kClassGUIText)
public:
    GUIText(MemoryLabel label, ObjectCreationMode mode);

    // Serialized form, version 3 (see GUIText.cpp).
    DECLARE_OBJECT_SERIALIZE()
    void Reset() override;

    void Render(const Rectf& cameraRect) override;
    // In pixels of the render manager's window; a zero rectangle for an empty text or without a font.
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // The font and material to draw with: the element's own, the font's default material, else the built-in
    // "Arial.ttf" and its material. False (logged) when the built-in font or its material cannot be had.
    bool GetFontAndMaterial(Font*& font, Material*& material);

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    int GetAnchor() const { return m_Anchor; }
    void SetAnchor(int anchor) { m_Anchor = (int16_t)anchor; }
    int GetAlignment() const { return m_Alignment; }
    void SetAlignment(int alignment) { m_Alignment = (int16_t)alignment; }
    const Vector2f& GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }
    int GetFont() const { return m_Font; }
    void SetFont(int fontID) { m_Font = fontID; }
    int GetMaterial() const { return m_Material; }
    void SetMaterial(int materialID) { m_Material = materialID; }
    uint32_t GetColor() const { return m_Color; }
    void SetColor(uint32_t rgba) { m_Color = rgba; }
    void SetFontSize(int size) { m_FontSize = size; }
    void SetRichText(bool rich) { m_RichText = rich; }

private:
    TextLayout* Layout(Font* font);
    // Where the layout's origin goes for the anchor (rounded when pixel correct).
    Vector2f AnchorOffset(const TextLayout& layout) const;

    std::string m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset = Vector2f(0, 0);
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    int m_Font = 0;     // PPtr<Font>
    int m_Material = 0; // PPtr<Material>
    int m_FontSize = 0;
    int m_FontStyle = 0;
    uint32_t m_Color = 0xFFFFFFFFu; // R in the low byte
    bool m_PixelCorrect = true;
    bool m_RichText = true;
};

// Adds the class to the engine's registrations (once); called before the class table is made.
void RegisterGUITextClass();
