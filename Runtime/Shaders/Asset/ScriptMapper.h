#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeMacros.h"
#include "Runtime/Shaders/Asset/Shader.h"

// The project's table of shaders by name (global manager slot 4): scripts find shaders through it, and unbaked
// shaders resolve their fallbacks and dependencies with it. Only the object-to-name map is stored; the name index is
// rebuilt after every read.
class ScriptMapper : public GlobalGameManager
{
    VEXIL_DECLARE_OBJECT(ScriptMapper, GlobalGameManager, kClassScriptMapper)
public:
    ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    // "m_Shaders" ("NameToObjectMap"): "m_ObjectToName", a map from shader reference to name.
    DECLARE_OBJECT_SERIALIZE()

    bool IgnoreInDependencyScan() const override { return true; }

    // The last shader of that exact name whose hide flags are not all of 1, 4 and 8; the first when every one has
    // them; null when none resolves.
    Shader* FindShaderByName(const std::string& name) const;
    // Adds or renames one entry and rebuilds the index.
    void AddShader(const PPtr<Shader>& shader, const std::string& name);
    void RebuildNameMap();
    const std::map<PPtr<Shader>, std::string>& GetObjectToName() const { return m_ObjectToName; }

private:
    std::map<PPtr<Shader>, std::string> m_ObjectToName;
    std::multimap<std::string, PPtr<Shader>> m_NameToObject;
};

// Adds the ScriptMapper class to the classes the registry declares at start-up.
void RegisterScriptMapperClass();
ScriptMapper* GetScriptMapperPtr();
// The mapper's shader of that name, else of the name's current name when it is an old one; null when none (also
// without a mapper).
Shader* ScriptMapperFindShader(ScriptMapper* mapper, const std::string& name);
// The shader a fallback or dependency of that name means. A baked shader looks only in its dependency list (parsing
// what it visits); an unbaked one asks the script mapper and records what it found in the list, once.
Shader* FindShaderForDependency(const std::string& name, std::vector<int32_t>& dependencies, bool baked);
// Parses a shader whose text waits for a device, keeping the name of the shader being parsed.
void EnsureShaderParsed(Shader* shader);
