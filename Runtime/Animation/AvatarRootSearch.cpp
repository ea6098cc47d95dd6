#include "Runtime/Animation/AvatarRootSearch.h"

#include <cstring>
#include <vector>

#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
Transform* FindChildByPathHash(const Transform& transform, uint32_t parentState, uint32_t id, int startIndex,
                               uint32_t& childState)
{
    const int count = transform.GetChildrenCount();
    for (int j = 0; j < count; ++j)
    {
        Transform* child = transform.GetChildPtr((startIndex + j) % count);
        if (child == nullptr)
            continue;
        const uint32_t state = ContinuePathHash(parentState, child->GetName());
        if (~state == id)
        {
            childState = state;
            return child;
        }
    }
    return nullptr;
}

int CountPathMatches(const Transform& transform, const kinetra::Skeleton& skeleton, uint32_t node, uint32_t state)
{
    int result = 0;
    int searchIndex = 0;
    const kinetra::Node* nodes = skeleton.m_Node.Get();
    const uint32_t* ids = skeleton.m_ID.Get();
    for (uint32_t q = node; q < skeleton.m_NodeCount; ++q)
    {
        if (nodes[q].m_ParentId != int32_t(node))
            continue;
        uint32_t childState = 0;
        if (const Transform* child = FindChildByPathHash(transform, state, ids[q], searchIndex, childState))
        {
            result += 1 + CountPathMatches(*child, skeleton, q, childState);
            ++searchIndex;
        }
    }
    return result;
}

int CountNameMatches(const Transform& transform, uint32_t nodeCount, const uint32_t* nameIDs)
{
    int result = 0;
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
    {
        const Transform* child = transform.GetChildPtr(c);
        if (child == nullptr)
            continue;
        const uint32_t id = ComputeCRC32(child->GetName());
        for (uint32_t i = 0; i < nodeCount; ++i)
            if (nameIDs[i] == id)
                ++result;
    }
    return result;
}

void CollectDepthFirst(Transform& transform, std::vector<Transform*>& candidates)
{
    candidates.push_back(&transform);
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
        if (Transform* child = transform.GetChildPtr(c))
            CollectDepthFirst(*child, candidates);
}
} // namespace

uint32_t ContinuePathHash(uint32_t state, const char* name)
{
    uint32_t crc = ~state;
    if (state != 0xFFFFFFFFu)
        crc = UpdateCRC32(crc, "/", 1);
    return ~UpdateCRC32(crc, name, std::strlen(name));
}

Transform* FindAvatarRoot(const kinetra::Skeleton& skeleton, const uint32_t* nameIDs, Transform& start,
                          bool hasTransformHierarchy)
{
    std::vector<Transform*> candidates;
    candidates.reserve(size_t(skeleton.m_NodeCount) * 2);
    CollectDepthFirst(start, candidates);
    int best = 0;
    Transform* result = nullptr;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        const int score = hasTransformHierarchy
                              ? (skeleton.m_NodeCount ? CountPathMatches(*candidates[i], skeleton, 0, 0xFFFFFFFFu) : 0)
                              : CountNameMatches(*candidates[i], skeleton.m_NodeCount, nameIDs);
        if (score > best)
        {
            best = score;
            result = candidates[i];
        }
        if (size_t(best) >= candidates.size() - i - 1)
            break;
    }
    return result;
}
