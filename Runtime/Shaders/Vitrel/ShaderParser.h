#pragma once

#include <cstddef>
#include <string>

#include "Runtime/Allocator/LabelledPtr.h"
#include "Runtime/Shaders/Vitrel/ParserTypes.h"

namespace Vitrel
{
class ShaderErrors;

// Parses one shader text (a UTF-8 byte-order mark is skipped) for a device of the renderer kind. Errors go to the
// set; a text that does not parse gives none. Parses are serialised by a process-wide lock.
LabelledPtr<ParserShader> ParseShaderText(const char* text, size_t length, int rendererKind, ShaderErrors& errors);

// Parse results as the grammar reports them.
enum ShaderParseResult
{
    kShaderParseOK = 0,
    kShaderParseSyntaxError = 1,
    kShaderParseExhausted = 2,
};

// The result of the last ParseShaderText.
int LastShaderParseResult();

// The name of the shader being parsed or converted; messages quote it.
const std::string& CurrentShaderName();
void SetCurrentShaderName(const std::string& name);

// Nesting limit of the parser's stack, in entries.
enum
{
    kShaderParseStackLimit = 10000,
};
} // namespace Vitrel
