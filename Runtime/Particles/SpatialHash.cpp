#include "Runtime/Particles/SpatialHash.h"

#include "Runtime/Utilities/Hash.h"

#include <climits>
#include <cmath>

namespace
{
    const size_t kSpatialHashMinBuckets = 32;

    // floor(value), limited to the range of a signed 32-bit integer; NaN counts as 0. Positions far outside the
    // world (or a zero cell size) therefore land in the outermost cells instead of overflowing the conversion.
    int32_t CellCoordinate(float value)
    {
        if (std::isnan(value))
            return 0;
        const float cell = std::floor(value);
        if (cell >= 2147483648.0f)
            return INT32_MAX;
        if (cell < -2147483648.0f)
            return INT32_MIN;
        return static_cast<int32_t>(cell);
    }

    uint64_t CellHash(int32_t x, int32_t y, int32_t z)
    {
        const int32_t cell[3] = {x, y, z};
        return MurmurHash64A(cell, sizeof(cell), kSpatialHashSeed);
    }

    uint64_t EmptyKey()
    {
        static const uint64_t key = CellHash(INT32_MAX, INT32_MAX, INT32_MAX);
        return key;
    }
}

int SpatialHashDirectionIndex(const Vector3f& direction)
{
    const float ax = std::fabs(direction.x);
    const float ay = std::fabs(direction.y);
    const float az = std::fabs(direction.z);
    if (ax >= ay && ax >= az)
        return direction.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return direction.y > 0.0f ? 2 : 3;
    return direction.z > 0.0f ? 4 : 5;
}

uint64_t SpatialHashKey(const Vector3f& position, const Vector3f& direction, float cellSize)
{
    const int32_t x = CellCoordinate(position.x / cellSize);
    const int32_t y = CellCoordinate(position.y / (cellSize * 4.0f));
    const int32_t z = CellCoordinate(position.z / cellSize);
    return CellHash(x, y, z) ^ static_cast<uint64_t>(SpatialHashDirectionIndex(direction));
}

SpatialHashMap* SpatialHashCreate()
{
    // A default-constructed map starts with the minimum of 32 buckets.
    SpatialHashMap* map = VEXIL_NEW(SpatialHashMap, kMemSTL)();
    map->set_empty_key(EmptyKey());
    // The cache never erases single entries, so it needs no deleted-key marker: that marker would be the key of
    // the cell at the origin, which then could not be cached.
    return map;
}

void SpatialHashDestroy(SpatialHashMap* map)
{
    VEXIL_DELETE(map, kMemSTL);
}

bool SpatialHashInsert(SpatialHashMap& map, const Vector3f& position, const Vector3f& direction, const Vector4f& value,
                       int int1, int int2, float cellSize)
{
    const uint64_t key = SpatialHashKey(position, direction, cellSize);
    if (key == EmptyKey())
        return false;
    SpatialHashEntry& entry = map[key];
    entry.value = value;
    entry.int1 = int1;
    entry.int2 = int2;
    return true;
}

bool SpatialHashFind(const SpatialHashMap& map, const Vector3f& position, const Vector3f& direction, Vector4f& value,
                     int& int1, int& int2, float cellSize)
{
    const uint64_t key = SpatialHashKey(position, direction, cellSize);
    if (key == EmptyKey())
        return false;
    SpatialHashMap::const_iterator it = map.find(key);
    if (it == map.end())
        return false;
    value = it->second.value;
    int1 = it->second.int1;
    int2 = it->second.int2;
    return true;
}

void SpatialHashClear(SpatialHashMap& map)
{
    // The table's own clear() goes down to 4 buckets; sizing it for 15 entries at a half load brings it back to the
    // minimum of 32.
    map.clear();
    map.resize(kSpatialHashMinBuckets / 2 - 1);
}
