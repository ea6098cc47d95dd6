#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
TempBufferPool* s_Pool = nullptr;
} // namespace

void TempBufferPool::GarbageCollect(int frames)
{
}

void TempBufferPool::ReleaseAll()
{
    m_Count = 0;
}

void CreateTempBufferPool()
{
    if (s_Pool == nullptr)
        s_Pool = VEXIL_NEW(TempBufferPool, kMemRenderer)();
}

void DestroyTempBufferPool()
{
    VEXIL_DELETE(s_Pool, kMemRenderer);
    s_Pool = nullptr;
}

TempBufferPool* GetTempBufferPool()
{
    return s_Pool;
}

void ReleaseAllTempBuffers()
{
    if (s_Pool)
        s_Pool->ReleaseAll();
}
