#include "Runtime/Allocator/IdPool.h"

#include "Runtime/Utilities/LogAssert.h"

void IdPoolInit(IdPool& pool)
{
    pool.entries.clear_dealloc();
    pool.entries.set_memory_label(kMemDynamicArray);
    pool.entries.push_back(0);  // the reserved entry 0
    pool.head = 1;
}

uint32_t IdPoolAllocate(IdPool& pool)
{
    if (pool.entries.empty())
        IdPoolInit(pool);
    const uint32_t id = pool.head;
    if (id == pool.entries.size())
        pool.entries.push_back(id + 1);
    pool.head = pool.entries[id];
    return id;
}

void IdPoolFree(IdPool& pool, uint32_t id)
{
    if (id == 0 || id >= pool.entries.size())
    {
        ErrorString("IdPoolFree: the ID does not belong to the pool");
        return;
    }
    pool.entries[id] = pool.head;
    pool.head = id;
}
