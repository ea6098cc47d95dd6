#pragma once

#include <string>
#include <vector>

#include "Runtime/Mono/TextAsset.h"

class PropertySheet;
class ShaderChannelBindings;

namespace Vitrel
{
class Pass;
class RuntimeShader;
}

// A shader's source text and the runtime shader parsed from it. A text that does not parse, or leaves nothing the
// device can run, gives the shared default runtime shader, which draws everything magenta.
class Shader : public TextAsset
{
    VEXIL_DECLARE_OBJECT(Shader, TextAsset, kClassShader)
public:
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;
    // After the text-asset part: "m_Dependencies" (shader references), then "m_ShaderIsBaked" (written true).
    DECLARE_OBJECT_SERIALIZE()

    void Awake(AwakeFromLoadMode mode) override;
    // Loaded on the loading thread: the default runtime shader is dropped and the text waits for the main thread.
    void ThreadAwake() override;
    // Releases the programs and texture combiners of its own runtime shader.
    bool CleanupExternalResources() override;
    void SetScript(const std::string& script, bool keepBinary) override;
    using TextAsset::SetScript;
    const char* GetName() const override { return m_ShaderName.c_str(); }
    const std::string& GetScriptClassName() const override { return m_ShaderName; }

    // Parses the text into this shader's runtime shader (the default one when it cannot be used).
    bool Parse(const char* text, size_t length);
    // Chooses the subshaders and finds the shadow passes.
    void PostLoad();
    bool IsSupported() const;
    PropertySheet* CreatePropertySheetCopy() const;
    // Sends that pass to the device; the channel bindings to draw with.
    const ShaderChannelBindings* ApplyPass(int subShader, int pass, int32_t key, const PropertySheet* sheet);
    int GetActiveSubShaderIndex() const;
    // The subshader's own shadow pass, else the shader's first one (none for a subshader that casts no shadows).
    Vitrel::Pass* GetShadowCasterPass(int subShader) const;
    Vitrel::Pass* GetShadowCollectorPass(int subShader) const;
    // The first subshader whose tag maps to that value, else -1.
    int FindSubShaderWithTag(int tag, int value) const;
    // The shader that one of its dependencies ("Name" = "shader name") names, or null.
    Shader* FindDependencyShader(const std::string& dependency);
    Vitrel::RuntimeShader* GetRuntimeShader() const { return m_Runtime; }
    const std::vector<PPtr<Shader>>& GetDependencies() const { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    bool NeedsParse() const { return m_NeedsParse; }

private:
    friend Shader* GetDefaultShader();
    friend void UnloadAllShaders();
    friend void ShaderModuleShutdown();
    void DropRuntimeShader();

    Vitrel::RuntimeShader* m_Runtime = nullptr;
    Vitrel::Pass* m_ShadowCasterPass = nullptr;
    Vitrel::Pass* m_ShadowCollectorPass = nullptr;
    std::string m_ShaderName;
    std::vector<PPtr<Shader>> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParse = false;
};

// Adds the Shader class to the classes the registry declares at start-up.
void RegisterShaderClasses();
// The first pass, over the subshaders and their passes in order, with that light mode; null when none.
Vitrel::Pass* FindPassWithLightMode(Vitrel::RuntimeShader* shader, int lightMode);
// The shader object that draws with the default (magenta) runtime shader, made on first use.
Shader* GetDefaultShader();
// After the device lost its context: every shader drops its runtime shader and parses its text again.
void UnloadAllShaders();
void ReparseAllShaders();
void ReloadAllShaders();
// Destroys the default runtime shader (the default shader object loses it) and stops the shader language.
void ShaderModuleShutdown();
