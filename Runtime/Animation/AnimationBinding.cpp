#include "Runtime/Animation/AnimationBinding.h"

#include <map>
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
