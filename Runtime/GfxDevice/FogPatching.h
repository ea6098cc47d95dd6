#pragma once

#include <cstddef>
#include <string>

// GLSL ES has no fixed-function fog: these rewrite a GPU program's vertex and fragment sources so the vertex shader
// computes a per-vertex fog factor and the fragment shader blends its final colour with the fog colour through the
// uniforms "_vexil_FogParams" and "_vexil_FogColor".

enum FogMode
{
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3
};

// True when both sources were patched; false leaves them partly patched (callers patch copies).
bool PatchShaderForFog(std::string& vertexSource, std::string& fragmentSource, int fogMode, bool premultiplied);
// True when the device's varying vectors can hold two more than the vertex source declares.
bool FogVaryingsFit(const std::string& vertexSource, int maxVaryingVectors);
bool FogVaryingsFit(const std::string& vertexSource);

// True when the array size is above 1 or the name ends in "[0]" (then endsWithArrayIndex is set too).
bool IsArrayUniformName(const char* name, int length, int arraySize, bool* endsWithArrayIndex);
// The number after a "#version" directive at position (after white space), else 0.
int GetGLSLVersion(const std::string& source, size_t position);
// The position of the first character that is neither white space nor on a line beginning with "#".
size_t SkipGLSLPreamble(const std::string& source, size_t position);
