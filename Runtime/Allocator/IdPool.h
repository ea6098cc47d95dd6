#pragma once

#include "Runtime/Allocator/dynamic_array.h"

#include <cstdint>

// A pool of small integer IDs. Free IDs form a chain through the entries: each free entry holds the next free ID,
// and the head is the ID handed out next. Entry 0 is reserved, so IDs start at 1; fresh IDs count up and the last
// freed ID is reused first.
struct IdPool
{
    dynamic_array<uint32_t> entries;
    uint32_t head = 1;
};

void IdPoolInit(IdPool& pool);
uint32_t IdPoolAllocate(IdPool& pool);
// Returns the ID to the pool. IDs never handed out (0 or beyond the pool) are refused with an error.
void IdPoolFree(IdPool& pool, uint32_t id);
