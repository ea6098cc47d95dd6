#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/Skeleton.h"

class Transform;

// Which transform of an animator's hierarchy plays the root of its avatar's skeleton: every candidate (the start and
// its descendants, depth first) is scored by the skeleton nodes found below it by path hash, or, without a transform
// hierarchy, by the skeleton names carried by its direct children.

// The running CRC-32 state of a path extended by one name ("/" first unless the path is empty, state 0xFFFFFFFF).
// The path hash is the complement of the state.
uint32_t ContinuePathHash(uint32_t state, const char* name);

// The best-matching transform under start (start included), or null when none matches at all.
Transform* FindAvatarRoot(const kinetra::Skeleton& skeleton, const uint32_t* nameIDs, Transform& start,
                          bool hasTransformHierarchy);
