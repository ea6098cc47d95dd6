#include "Runtime/Shaders/ShaderKeywords.h"

#include <map>
#include <string>

ShaderKeywordSet CurrentShaderKeywords;

namespace
{
const char* const kBuiltinKeywords[kBuiltinShaderKeywordCount] = {
    "SPOT",          "DIRECTIONAL",    "DIRECTIONAL_COOKIE", "POINT",           "POINT_COOKIE",
    "SHADOWS_OFF",   "SHADOWS_DEPTH",  "SHADOWS_SCREEN",     "SHADOWS_CUBE",    "SHADOWS_SOFT",
    "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF",
    "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON",   "HDR_LIGHT_PREPASS_ON",
};

std::map<std::string, int>* s_Keywords = nullptr;

int Lookup(std::map<std::string, int>& table, const char* name)
{
    auto it = table.find(name);
    if (it != table.end())
        return it->second;
    const int count = (int)table.size();
    if (count >= kMaxShaderKeywords)
        return count;
    table.emplace(name, count);
    return count;
}
} // namespace

int ShaderKeywordIndex(const char* name)
{
    if (s_Keywords == nullptr)
    {
        static std::map<std::string, int> storage;
        storage.clear();
        s_Keywords = &storage;
        for (const char* builtin : kBuiltinKeywords)
            Lookup(storage, builtin);
    }
    return Lookup(*s_Keywords, name ? name : "");
}

void ClearShaderKeywords()
{
    if (s_Keywords)
        s_Keywords->clear();
    s_Keywords = nullptr;
}
