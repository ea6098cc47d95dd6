#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Vitrel/PassRenderState.h"
#include "Runtime/Shaders/Vitrel/ShaderTags.h"

class PropertySheet;

namespace Vitrel
{
enum LightMode
{
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrepassBase,
    kLightModePrepassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeCount
};
const char* GetLightModeName(int mode);

// The hash of the float values of the properties in the sheet (0 for no properties).
int32_t ComputePropertyValuesHash(const std::vector<int32_t>& ids, const PropertySheet* sheet);

// Render queue of a tag value ("Transparent+1" is 3001); false when the text names no queue.
bool ParseRenderQueue(const std::string& text, int& queue);

// Hooks filled by the layers above: the current camera's grab support (none: grab passes do nothing).
struct GrabPassHooks
{
    // Grabs the current target into a texture set globally under the name (a named texture once per frame);
    // returns whether it grabbed.
    bool (*grab)(int32_t textureName, bool named) = nullptr;
    // Returns the frame's grab textures.
    void (*release)() = nullptr;
};
GrabPassHooks& GetGrabPassHooks();
// Forgets the grab textures of this frame (the render loop calls it when its rendering ends).
void ReleaseGrabTextures();

enum PassKind
{
    kPassNormal = 0,
    kPassGrab = 1,
};

// One pass of a subshader, shared by reference count between subshaders (fallback copies, UsePass).
class Pass
{
public:
    explicit Pass(int kind);
    ~Pass();
    void AddRef() { ++m_RefCount; }
    void Release();
    int GetRefCount() const { return m_RefCount; }

    int GetKind() const { return m_Kind; }
    PassRenderState& GetState() { return m_State; }
    const PassRenderState& GetState() const { return m_State; }
    const std::string& GetName() const { return m_Name; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    int GetLightMode() const { return (int)(m_Flags >> 16); }
    uint32_t GetFlags() const { return m_Flags; }
    const std::vector<TextureStageDesc>& GetStages() const { return m_Stages; }
    int32_t GetGrabTextureName() const { return m_GrabTextureName; }
    ShaderChannelBindings& GetChannelBindings() { return m_Channels; }

    // Reads the "LIGHTMODE" and "REQUIREOPTIONS" tags into the flags; returns the light mode.
    int ParseLightMode();
    bool IsSupported(const PropertySheet* sheet);
    uint32_t GetChannels(const PropertySheet* sheet);
    // Sends the pass to the device; the channel bindings to draw with.
    const ShaderChannelBindings* Apply(int32_t key, const PropertySheet* sheet);
    void ReleaseGpuResources();
    // A hash of what the pass would send for the sheet: its identity, the key (a material's keyword set) and the
    // parameter values of the variant each program chooses now.
    int32_t ComputeValuesHash(uint64_t key, const PropertySheet* sheet);

private:
    friend class ShaderConverter;
    int m_Kind;
    int m_RefCount = 1;
    PassRenderState m_State;
    ShaderChannelBindings m_Channels;
    uint32_t m_ProgramChannels = 0;
    std::string m_Name;
    std::vector<TextureStageDesc> m_Stages;
    TextureCombinersHandle* m_Combiners = nullptr;
    uint32_t m_Flags = 0;
    ShaderTagMap m_Tags;
    int32_t m_GrabTextureName = -1;
};

// One alternative implementation of a shader.
class SubShader
{
public:
    SubShader() = default;
    SubShader(const SubShader& other); // fallback copies share the passes
    ~SubShader();
    SubShader& operator=(const SubShader&) = delete;

    void AppendPass(Pass* pass) // takes the caller's reference
    {
        m_Passes.push_back(pass);
        ++m_CountedPasses;
    }
    int GetPassCount() const { return (int)m_Passes.size(); }
    int GetCountedPasses() const { return m_CountedPasses; }
    Pass* GetPass(int i) const { return m_Passes[(size_t)i]; }
    ShaderTagMap& GetTags() { return m_Tags; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    int32_t GetLOD() const { return m_LOD; }
    void SetLOD(int32_t lod) { m_LOD = lod; }
    uint32_t GetRenderPathFlags() const { return m_RenderPathFlags; }
    int32_t GetQueue() const { return m_Queue; }
    // Whether a pass draws one more pixel light additively ("FORWARDADD").
    bool HasForwardAddPass() const { return m_HasForwardAdd; }
    // Whether that pass has shadow variants (it can be drawn shadowed).
    bool ForwardAddUsesShadows() const { return m_ForwardAddUsesShadows; }
    bool CastsShadows() const { return m_CastsShadows; }
    bool IsShadowOnly() const { return m_ShadowOnly; }
    int GetShadowCasterPass() const { return m_ShadowCasterPass; }
    int GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    std::vector<int32_t>& GetPropertyIds() { return m_PropertyIds; }

    void AppendPassesNamed(const SubShader& source, const std::string& name);
    void InsertPassAtFront(Pass* pass);
    void ComputeChannelMask(const PropertySheet* sheet);
    bool PruneUnsupportedPasses(const PropertySheet* sheet);
    void ComputeFlags();
    int FindLightModePass(int mode) const;
    void ReleaseGpuResources();

private:
    std::vector<Pass*> m_Passes;
    int m_CountedPasses = 0;
    ShaderTagMap m_Tags;
    uint32_t m_ChannelMask = 0;
    std::vector<int32_t> m_PropertyIds;
    int32_t m_LOD = 0;
    uint32_t m_RenderPathFlags = 0;
    bool m_HasForwardAdd = false;
    bool m_ForwardAddUsesShadows = false;
    bool m_ShadowOnly = false;
    bool m_CastsShadows = true;
    int m_ShadowCasterPass = -1;
    int m_ShadowCollectorPass = -1;
    int32_t m_Queue = -1;
};

bool IsShadowPass(const Pass& pass);

// What rendering uses of a parsed shader: its subshaders (then those of its fallback), the default values of its
// properties and the choice of subshader.
class RuntimeShader
{
public:
    RuntimeShader();
    ~RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;

    void SelectSubShaders();
    int GetTag(int tag, bool activeOnly) const;
    int GetSubShaderQueue(int index) const;
    const std::string* FindDependencyShaderName(const std::string& dependency) const;
    PropertySheet* CreatePropertySheetCopy() const;
    void ReleaseGpuResources();

    int GetSubShaderCount() const { return (int)m_SubShaders.size(); }
    SubShader& GetSubShader(int i) const { return *m_SubShaders[(size_t)i]; }
    void AppendSubShader(SubShader* subShader) { m_SubShaders.push_back(subShader); }
    void RemoveSubShader(int i);
    int GetActiveSubShaderIndex() const { return m_Active; }
    const int* GetBestSubShaders() const { return m_Best; }
    int GetQueue() const { return m_Queue; }
    bool IgnoresProjector() const { return m_IgnoreProjector; }
    PropertySheet& GetDefaultSheet() { return *m_Defaults; }
    const std::string& GetFallbackName() const { return m_Fallback; }
    void SetFallbackName(const std::string& name) { m_Fallback = name; }
    std::string& CustomEditor() { return m_CustomEditor; }
    std::vector<std::pair<std::string, std::string>>& Dependencies() { return m_Dependencies; }
    std::vector<int32_t>& ReferencedProperties() { return m_Referenced; }
    void SetMaximumLOD(int lod) { m_MaximumLOD = lod; }

private:
    std::vector<SubShader*> m_SubShaders;
    int m_Best[4] = {-1, -1, -1, -1};
    int m_Active = -1;
    int m_Queue = 2000;
    int m_MaximumLOD = -1;
    bool m_IgnoreProjector = false;
    std::vector<int32_t> m_Referenced;
    PropertySheet* m_Defaults;
    std::string m_Fallback;
    std::string m_CustomEditor;
    std::vector<std::pair<std::string, std::string>> m_Dependencies;
};
} // namespace Vitrel
