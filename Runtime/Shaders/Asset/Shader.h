#pragma once

#include <string>
#include <vector>

#include "Runtime/Mono/TextAsset.h"

namespace Vitrel
{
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
    void SetScript(const std::string& script, bool keepBinary) override;
    using TextAsset::SetScript;
    const char* GetName() const override { return m_ShaderName.c_str(); }
    const std::string& GetScriptClassName() const override { return m_ShaderName; }

    // Parses the text into this shader's runtime shader (the default one when it cannot be used).
    bool Parse(const char* text, size_t length);
    // Chooses the subshaders and finds the shadow passes.
    void PostLoad();
    bool IsSupported() const;
    Vitrel::RuntimeShader* GetRuntimeShader() const { return m_Runtime; }
    const std::vector<PPtr<Shader>>& GetDependencies() const { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    bool NeedsParse() const { return m_NeedsParse; }

private:
    Vitrel::RuntimeShader* m_Runtime = nullptr;
    std::string m_ShaderName;
    std::vector<PPtr<Shader>> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParse = false;
};

// Adds the Shader class to the classes the registry declares at start-up.
void RegisterShaderClasses();
// A loaded shader of that name (old names through their current ones), parsed if it was waiting; null when none.
Shader* FindShaderByName(const std::string& name);
