#pragma once

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

#include <google/dense_hash_map>

#include <cstdint>
#include <functional>
#include <utility>

// A cache of collision results keyed by grid cell and coarse direction, used by the particle collision code.
// Cells are cellSize wide in x and z and four times as tall in y; the direction counts only by its dominant axis
// and sign. Different cells whose keys collide share an entry, as in any hashed cache.

struct SpatialHashEntry
{
    Vector4f value;  // the cached collision result (four 32-bit numbers)
    int int1;
    int int2;
};

struct SpatialHashKeyHasher
{
    // The bucket is chosen by the key's high 32 bits.
    size_t operator()(uint64_t key) const { return static_cast<size_t>(key >> 32); }
};

typedef google::dense_hash_map<uint64_t, SpatialHashEntry, SpatialHashKeyHasher, std::equal_to<uint64_t>,
                               stl_allocator<std::pair<const uint64_t, SpatialHashEntry>, kMemSTL>>
    SpatialHashMap;

// The seed of the cell hash.
const uint64_t kSpatialHashSeed = 0xDEADBEEF186726FEull;

// 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z, by the dominant axis (ties go to x, then y).
int SpatialHashDirectionIndex(const Vector3f& direction);
// MurmurHash64A of the three cell coordinates with the direction index XOR-ed into the low bits.
uint64_t SpatialHashKey(const Vector3f& position, const Vector3f& direction, float cellSize);

// An empty map of 32 buckets. Free it with SpatialHashDestroy.
SpatialHashMap* SpatialHashCreate();
void SpatialHashDestroy(SpatialHashMap* map);

// Inserts the entry, or replaces the value and integers of the entry with the same key. False only for the one
// key the map reserves as its empty marker (nothing is cached for it).
bool SpatialHashInsert(SpatialHashMap& map, const Vector3f& position, const Vector3f& direction, const Vector4f& value,
                       int int1, int int2, float cellSize);

// True when the key is present; the outputs are filled then.
bool SpatialHashFind(const SpatialHashMap& map, const Vector3f& position, const Vector3f& direction, Vector4f& value,
                     int& int1, int& int2, float cellSize);

// Removes every entry and returns to the minimum size.
void SpatialHashClear(SpatialHashMap& map);
