#include "Runtime/Animation/AnimationBinding.h"

#include <map>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include <utility>

namespace
{
std::map<std::pair<int, int>, IAnimationBinding*>& Registry()
{
    static std::map<std::pair<int, int>, IAnimationBinding*> registry;
    return registry;
}
} // namespace

void RegisterAnimationBinding(int classID, int customType, IAnimationBinding* binding)
{
    if (binding)
        Registry()[std::make_pair(classID, customType)] = binding;
    else
        Registry().erase(std::make_pair(classID, customType));
}

IAnimationBinding* FindAnimationBinding(int classID, int customType)
{
    auto found = Registry().find(std::make_pair(classID, customType));
    return found == Registry().end() ? nullptr : found->second;
}

bool GenerateCustomBinding(int classID, const std::string& attribute, bool isReferenceCurve, uint32_t& word,
                           int& customType)
{
    const IAnimationBinding* chosen = nullptr;
    for (const auto& entry : Registry())
    {
        if (entry.second == nullptr || !(entry.first.first == classID || IsDerivedFrom(classID, entry.first.first)))
            continue;
        uint32_t parsed = 0;
        if (!entry.second->ParsePath(attribute, isReferenceCurve, parsed))
            continue;
        if (chosen == nullptr || entry.first.second < customType)
        {
            chosen = entry.second;
            word = parsed;
            customType = entry.first.second;
        }
    }
    return chosen != nullptr;
}
