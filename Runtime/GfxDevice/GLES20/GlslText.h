#pragma once

#include <string>
#include <utility>
#include <vector>

class ShaderChannelBindings;

// The text work of GLSL programs that needs no GL: splitting a program text into its stages, the precision line,
// the vertex-attribute scan and the reading of uniform names.

// One row of the fixed vertex-attribute table: the GL name, its location, the vertex input it feeds and the mesh
// channel name looked up for it.
struct GlesAttributeRow
{
    const char* name;
    unsigned location;
    int vertexInput;
    const char* channelName;
};
enum
{
    kGlesAttributeRows = 12
};
extern const GlesAttributeRow kGlesAttributeTable[kGlesAttributeRows];

// Cuts the "#ifdef NAME" ... matching "#endif" section out of text. When common is given it becomes the text
// without the section. A missing section or one without its "#endif" gives "" and leaves common alone.
std::string ExtractShaderSection(const char* name, const std::string& text, std::string* common);
// The fragment text with the precision line after its leading white space and directive lines.
std::string InsertPrecisionStatement(const std::string& text, bool highPrecision);

// The attribute bindings a vertex text asks for.
struct GlesAttributeScan
{
    std::vector<std::pair<std::string, unsigned>> locations; // glBindAttribLocation(name, location)
    bool tooMany = false;                                    // a row's location was beyond the limit
};
// Scans the rows in order (a name found as a plain substring binds; a location not below maxVertexAttribs stops
// the scan with tooMany), binds the rows' mesh channels, then the tangent rule: "TANGENT" found twice binds the
// tangent channel to the first free input among 7-11 and "_glesTANGENT" to its location.
GlesAttributeScan ScanVertexAttributes(const std::string& vertexText, int maxVertexAttribs,
                                       ShaderChannelBindings& channels);

// A uniform as GL reports it, read for the parameter table.
struct GlslUniformName
{
    bool isArray = false;
    int size = 1;            // elements, at most 99
    bool sizeTooLarge = false;
    std::string name;        // the parameter name ("colors[0]" -> "colors0" when not an array)
    std::string base;        // the array's base name
    bool skip = false;       // fog uniforms and "gl_" names
};
GlslUniformName ParseUniformName(const char* name, int length, int size);
// The engine's name of a GLSL built-in style uniform, or null.
const char* TranslateBuiltinGlslName(const char* name);
// Occurrences of needle in text (non-overlapping from each hit + 1).
int CountOccurrences(const std::string& text, const char* needle);
