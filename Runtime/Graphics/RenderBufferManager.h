#pragma once

// The pool of temporary render textures. Until render textures exist the pool holds nothing.
class TempBufferPool
{
public:
    // Releases pooled render textures idle for more than that many frames; 0 releases every idle one.
    void GarbageCollect(int frames);
    // Destroys every texture the pool holds.
    void ReleaseAll();
    int GetPooledCount() const { return m_Count; }

private:
    int m_Count = 0;
};

void CreateTempBufferPool();
void DestroyTempBufferPool();
// Null before creation.
TempBufferPool* GetTempBufferPool();
void ReleaseAllTempBuffers();
