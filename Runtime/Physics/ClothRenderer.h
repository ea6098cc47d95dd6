#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/AABB.h"

class VBO;
namespace Vexil
{
class InteractiveCloth;
}

// Draws the interactive cloth of its game object from one dynamic vertex buffer, refilled from the cloth's render
// arrays whenever the simulation produced new data or the drawing asks for channels the buffer lacks. The cloth's
// vertices are in world space, so it draws with the identity world matrix. While not visible it can pause the
// cloth.
class ClothRenderer : public Renderer
{
    VEXIL_DECLARE_OBJECT(ClothRenderer, Renderer, kClassClothRenderer)
public:
    DECLARE_OBJECT_SERIALIZE()

    ClothRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ClothRenderer() override;

    void Awake(AwakeFromLoadMode mode) override;
    void Reset() override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void UpdateTransformInfo() override;
    void Render(int subsetIndex, const ShaderChannelBindings* channels) override;

    void CreateVertexBuffer();
    // Fills the buffer with the wanted channels the cloth has (position, normal and colour always).
    void UpdateVertexBuffer(uint32_t wanted);
    void UpdateClothData();
    void UpdateBounds();

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    void SetPauseWhenNotVisible(bool value) { m_PauseWhenNotVisible = value; }
    uint32_t GetBufferChannels() const { return m_BufferChannels; }
    uint32_t GetMissingChannels() const { return m_MissingChannels; }
    // How often the buffer was filled.
    int GetFillCount() const { return m_FillCount; }
    const AABB& GetClothBounds() const { return m_ClothBounds; }

private:
    Vexil::InteractiveCloth* Cloth() const;

    bool m_PauseWhenNotVisible;
    VBO* m_VBO;
    uint32_t m_BufferChannels;
    uint32_t m_MissingChannels;
    AABB m_ClothBounds;
    bool m_PausedByInvisibility;
    bool m_FirstUpdate;
    int m_FillCount;
    std::vector<uint8_t> m_Vertices;
};
