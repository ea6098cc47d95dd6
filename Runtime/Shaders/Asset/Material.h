#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/FastPropertyName.h"

class PropertySheet;
class Renderer;
class Shader;
class ShaderChannelBindings;
class Texture;

// A saved texture slot: the texture and how it is placed.
struct VexilTexEnv
{
    int32_t texture = 0; // instance ID, 0 = none
    float scale[2] = {1.0f, 1.0f};
    float offset[2] = {0.0f, 0.0f};
};

// What a material stores of its property values: texture slots, floats and colours (gamma space), each map
// ordered by property ID.
struct VexilPropertySheet
{
    std::map<FastPropertyName, VexilTexEnv> texEnvs;
    std::map<FastPropertyName, float> floats;
    std::map<FastPropertyName, ColorRGBAf> colors;

    // Copies the saved values of the properties the sheet declares into it (colours made linear for colour
    // properties in a linear project; textures resolved and placed).
    void ApplyTo(PropertySheet& sheet) const;
    // Adds what the sheet declares and these lack (texture companions "_ST" and "_TexelSize" excepted), values as
    // they are in the sheet; true when anything was added.
    bool AddMissingFrom(const PropertySheet& sheet);
    // Adds the entries of the other saved sheet these lack; existing entries stay.
    void AddMissingFromSaved(const VexilPropertySheet& other);
    void Clear()
    {
        texEnvs.clear();
        floats.clear();
        colors.clear();
    }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "VexilPropertySheet"; }
};

// The asset that pairs a shader with values of its properties. The saved properties are what is stored; the
// runtime property sheet (built from the shader's defaults with the saved values applied) is what passes read.
// Values set on properties the saved sheet lacks live only in the runtime sheet until it is rebuilt.
class Material : public NamedObject
{
    VEXIL_DECLARE_OBJECT(Material, NamedObject, kClassMaterial)
public:
    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    DECLARE_OBJECT_SERIALIZE()
    void Awake(AwakeFromLoadMode mode) override;
    void Reset() override;
    int GetMemoryFootprint() const override;

    // The shader, or the default error shader when unset or gone.
    Shader* GetShader() const;
    int GetShaderInstanceID() const { return m_Shader; }
    // With a shader: stores it and rebuilds the sheet; null only clears the reference.
    void SetShader(Shader* shader);
    // Only the reference; the sheet is rebuilt by the caller.
    void SetShaderReference(int shaderInstanceID) { m_Shader = shaderInstanceID; }

    // The runtime sheet, built when missing (null when the shader has no runtime shader).
    PropertySheet* GetProperties();
    const PropertySheet* GetPropertiesIfBuilt() const { return m_Properties; }
    void BuildProperties();
    void DropProperties();
    // Forgets what was built from the shader's passes (property sheet and pass hashes); they are built again
    // from the shader's next runtime shader on first use.
    void ReleaseCachedPasses();

    VexilPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    const VexilPropertySheet& GetSavedProperties() const { return m_SavedProperties; }

    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    // The custom queue when it is 0 or more, else the shader's.
    int GetActualRenderQueue() const;
    int GetPassCount() const;
    // The tag's value of the shader, else the default.
    std::string GetTag(const std::string& tag, bool searchFallbacks, const std::string& defaultValue) const;

    int GetOwnerRenderer() const { return m_OwnerRenderer; }
    void SetOwnerRenderer(int rendererInstanceID) { m_OwnerRenderer = rendererInstanceID; }

    const std::vector<std::string>& GetShaderKeywords() const { return m_ShaderKeywords; }
    void SetShaderKeywords(const std::vector<std::string>& keywords);
    uint64_t GetKeywordMask() const { return m_KeywordMask; }

    uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    uint32_t GetShadowCollectorHash() const { return m_ShadowCollectorHash; }
    uint32_t GetStateKey() const { return m_StateKey; }
    void UpdateStateHashes();

    // Property access by ID. Setters build the sheet first, update the saved value only when it is saved already,
    // then refresh the hashes that depend on the property.
    void SetFloat(FastPropertyName id, float value);
    void SetColor(FastPropertyName id, const ColorRGBAf& color);
    void SetColorComponent(FastPropertyName id, int component, float value);
    void SetMatrix(FastPropertyName id, const Matrix4x4f& matrix);
    void SetTexture(FastPropertyName id, Texture* texture);
    void SetTextureOffset(FastPropertyName id, float x, float y);
    void SetTextureScale(FastPropertyName id, float x, float y);
    void SetTextureScaleOffsetComponent(FastPropertyName id, int component, float value);
    float GetFloat(FastPropertyName id);
    ColorRGBAf GetColor(FastPropertyName id);
    // The texture of the saved slot (null without one).
    Texture* GetTexture(FastPropertyName id);
    void GetTextureOffset(FastPropertyName id, float out[2]);
    void GetTextureScale(FastPropertyName id, float out[2]);
    bool HasProperty(FastPropertyName id);

    // Copies the saved values and the runtime sheet of the source (not its shader).
    void CopyPropertiesFrom(Material& source);

    // Pass set-up: the keyword mask joins the current keywords for the call.
    const ShaderChannelBindings* SetPass(int passIndex, int subShaderIndex = -1);
    const ShaderChannelBindings* SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex = -1);
    const ShaderChannelBindings* SetShadowCasterPass(int subShaderIndex);
    const ShaderChannelBindings* SetShadowCollectorPass(int subShaderIndex);

private:
    void UpdateKeywordMask();
    void OnPropertyChanged(FastPropertyName id);
    const ShaderChannelBindings* ApplyPassOf(Shader* shader, int passIndex, int subShaderIndex);

    int m_Shader = 0;
    PropertySheet* m_Properties = nullptr;
    int m_CustomRenderQueue = -1;
    int m_OwnerRenderer = 0;
    VexilPropertySheet m_SavedProperties;
    std::vector<std::string> m_ShaderKeywords;
    uint64_t m_KeywordMask = 0;
    uint32_t m_ShadowCollectorHash = 0;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StateKey = 0;
};

// Adds the Material class to the classes the registry declares at start-up and gives renderers its instancing.
void RegisterMaterialClass();

// A code-made material (mode 4, reset and awakened).
Material* NewMaterial();
// Named after the shader, with its sheet built.
Material* MaterialCreateForShader(Shader* shader, int hideFlags);
Material* MaterialCreateCopy(Material& source, int hideFlags);
// Made once from the shader "Diffuse" (the default error shader when there is none); made again when gone.
Material* GetDefaultMaterial();
// A material without shader kept for the process: slots without a material draw with the error shader.
Material* GetPlaceholderMaterial();
// The material for a renderer's slot: the source when it is already this renderer's (or without renderer), else
// an instance named "<name> (Instance)". A null source stands for the default material.
Material* MaterialInstantiateForRenderer(Material* source, Renderer* renderer, bool quiet);
