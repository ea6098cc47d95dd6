// Native bodies of VexilEngine.Shader.

#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/FastPropertyName.h"

static ScriptingObjectPtr Shader_CUSTOM_Find(ScriptingStringPtr name)
{
    Shader* shader = ScriptMapperFindShader(GetScriptMapperPtr(), ScriptingArgumentToUtf8(name));
    return shader ? GetScriptingWrapper(shader) : nullptr;
}

static int Shader_CUSTOM_PropertyToID(ScriptingStringPtr name)
{
    if (name == nullptr)
        return -1;
    return PropertyNameToId(ScriptingArgumentToUtf8(name).c_str());
}

// ---- registration ----
void Register_VexilEngine_Shader_Find()
{
    ScriptingAddInternalCall("VexilEngine.Shader::Find", (const void*)&Shader_CUSTOM_Find);
}

void Register_VexilEngine_Shader_PropertyToID()
{
    ScriptingAddInternalCall("VexilEngine.Shader::PropertyToID", (const void*)&Shader_CUSTOM_PropertyToID);
}
