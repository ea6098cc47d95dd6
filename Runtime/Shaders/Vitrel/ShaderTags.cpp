#include "Runtime/Shaders/Vitrel/ShaderTags.h"

#include <string>

namespace Vitrel
{
namespace
{
struct CaseIgnoringLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        const size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i)
        {
            signed char ca = (signed char)a[i];
            signed char cb = (signed char)b[i];
            if (ca >= 'A' && ca <= 'Z')
                ca = (signed char)(ca - 'A' + 'a');
            if (cb >= 'A' && cb <= 'Z')
                cb = (signed char)(cb - 'A' + 'a');
            if (ca != cb)
                return ca < cb;
        }
        return a.size() < b.size();
    }
};

std::map<std::string, int, CaseIgnoringLess>& Registry()
{
    static std::map<std::string, int, CaseIgnoringLess> registry;
    return registry;
}
} // namespace

int ShaderTagId(const char* text)
{
    auto& registry = Registry();
    const std::string key = text ? text : "";
    auto it = registry.find(key);
    if (it != registry.end())
        return it->second;
    const int id = (int)registry.size();
    registry.emplace(key, id);
    return id;
}

const char* ShaderTagName(int id)
{
    for (const auto& entry : Registry())
        if (entry.second == id)
            return entry.first.c_str();
    return "<unknown tag>";
}

void ClearShaderTags()
{
    Registry().clear();
}
} // namespace Vitrel
