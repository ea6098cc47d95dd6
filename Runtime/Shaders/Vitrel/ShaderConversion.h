#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Allocator/LabelledPtr.h"
#include "Runtime/Shaders/Vitrel/ParserTypes.h"

namespace Vitrel
{
class RuntimeShader;
class ShaderErrors;

// Finds another shader's runtime shader by name for fallbacks, UsePass and dependencies. Search mode 0 looks up
// the name and records the found shader's id in the list; mode 1 looks only among the shaders in the list.
typedef RuntimeShader* (*ShaderLookupFunction)(const std::string& name, std::vector<int32_t>& dependencies,
                                               int searchMode);
void SetShaderLookup(ShaderLookupFunction lookup);

// Parses and converts a shader text; none when it does not parse, has errors, or leaves no subshader that can run.
// The parse tree is handed back when one was made.
RuntimeShader* ParseShaderSource(const char* text, size_t length, std::vector<int32_t>& dependencies, int searchMode,
                                 LabelledPtr<ParserShader>* tree, ShaderErrors& errors, int rendererKind);
RuntimeShader* ConvertParsedShader(const ParserShader& shader, std::vector<int32_t>& dependencies, int searchMode,
                                   ShaderErrors& errors);
void DestroyRuntimeShader(RuntimeShader* shader);

// The shared shader that draws everything magenta, parsed once from its built-in text.
RuntimeShader* GetDefaultRuntimeShader();
void DestroyDefaultRuntimeShader();
extern const char kDefaultShaderText[];
} // namespace Vitrel
