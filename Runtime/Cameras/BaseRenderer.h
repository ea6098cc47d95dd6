#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class Material;
class PropertyOverrideList;
class Shader;
class ShaderChannelBindings;

enum RendererKind
{
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererSprite = 4,
    kRendererLegacyParticle = 5,
    kRendererTrail = 6,
    kRendererParticleSystem = 8,
    kRendererIntermediate = 9,
};

// What the render loops know of anything they draw: renderer components and the per-frame renderers made by code.
// The material values a renderer's custom properties replaced; BaseRenderer::RestoreCustomProperties puts them back.
class CustomPropertiesBackup
{
public:
    CustomPropertiesBackup();
    ~CustomPropertiesBackup();
    bool IsEmpty() const { return m_Saved == nullptr; }

    struct Saved;
    std::unique_ptr<Saved> m_Saved;
};

class BaseRenderer
{
public:
    explicit BaseRenderer(RendererKind kind);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Draws one sub-mesh with the channels the pass asked for.
    virtual void Render(int subsetIndex, const ShaderChannelBindings* channels) = 0;
    // Recomputes the world matrix and bounds from the transform.
    virtual void UpdateTransformInfo() = 0;
    virtual void RendererBecameVisible() { m_IsVisibleInScene = true; }
    virtual void RendererBecameInvisible() { m_IsVisibleInScene = false; }
    virtual int GetLayer() const = 0;
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    // The instance ID of the material in the slot.
    virtual int GetMaterialID(int index) const = 0;
    virtual int GetSubsetIndex(int slot) const { return slot; }
    // The combined mesh's instance ID for a statically batched renderer, else 0.
    virtual int GetStaticBatchKey() const { return 0; }
    // A key of the drawn mesh's geometry, 0 when none.
    virtual int GetMeshKey() const { return 0; }
    // The renderer scene moved this renderer's node.
    virtual void SetSceneHandle(int handle) {}
    // The renderer's node in the renderer scene, -1 when it is not in it.
    virtual int GetSceneHandle() const { return -1; }
    // Sends "OnWillRenderObject" to the renderer's game object (culling calls it for nodes that asked).
    virtual void SendWillRenderObject() {}

    RendererKind GetRendererKind() const { return (RendererKind)m_RendererKind; }
    // The world bounds, the transform info recomputed first when it is out of date.
    const AABB& GetWorldAABB();
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    const Matrix4x4f& GetWorldMatrix();
    int GetTransformType() const { return m_TransformType; }
    float GetInverseScale() const { return m_InverseScale; }

    int GetLightmapIndexInt() const { return m_LightmapIndex; }
    // -1 stores none (255); values above 255 are reported and store none.
    void SetLightmapIndexIntNoDirty(int index);
    const float* GetLightmapST() const { return m_LightmapST; }
    void SetLightmapST(const float st[4]);
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool on) { m_CastShadows = on; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool on) { m_ReceiveShadows = on; }
    bool IsVisibleInSceneFlag() const { return m_IsVisibleInScene; }

    // The override list, made empty on first use; freed with the renderer.
    PropertyOverrideList& GetPropertyOverrides();
    const PropertyOverrideList* GetPropertyOverridesPtr() const { return m_Overrides; }
    uint32_t GetPropertyOverridesHash() const { return m_OverridesHash; }
    void ComputeCustomPropertiesHash();
    // Sets on the material those custom properties the shader's sub-shader uses in its render state: a 1 x 4 value
    // as colour, 1 x 1 as float, 4 x 4 as matrix; other shapes are ignored. Nothing without overrides. With a backup,
    // the material's values are kept there first (only when something is set): restore them once the pass is set up,
    // so that renderers sharing the material do not draw with these values.
    void ApplyCustomProperties(Material& material, Shader* shader, int subShaderIndex,
                               CustomPropertiesBackup* backup = nullptr) const;
    static void RestoreCustomProperties(Material& material, CustomPropertiesBackup& backup);

    // Sorting layer in the low 16 bits, sorting order in the high 16 bits.
    uint32_t GetSortingKey() const { return m_SortingKey; }
    void SetSortingKey(int16_t layer, int16_t order)
    {
        m_SortingKey = (uint32_t)(uint16_t)layer | ((uint32_t)(uint16_t)order << 16);
    }

    // Sets the device's world matrix before a direct Render.
    void ApplyWorldMatrix();

protected:
    float m_LightmapST[4] = {1, 1, 0, 0};
    uint8_t m_RendererKind;
    uint8_t m_LightmapIndex = 255;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_IsVisibleInScene = false;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    Matrix4x4f m_WorldMatrix = Matrix4x4f::Identity();
    AABB m_WorldAABB;
    AABB m_LocalAABB;
    float m_InverseScale = 1.0f;
    int m_TransformType = 0;
    PropertyOverrideList* m_Overrides = nullptr;
    uint32_t m_OverridesHash = 0;
    uint32_t m_SortingKey = 0;
};

// Sets up the material's pass for the renderer: its custom properties are on the material while the pass is set up,
// and the material's own values are back afterwards.
const ShaderChannelBindings* SetPassWithCustomProperties(const BaseRenderer& renderer, Material& material,
                                                         int passIndex, Shader* shader, int subShaderIndex);
