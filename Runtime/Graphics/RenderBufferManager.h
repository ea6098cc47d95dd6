#pragma once

#include <list>
#include <set>

class RenderTexture;

// The pool of temporary render textures: returned textures wait in a free list (oldest first) to be handed out
// again to a matching request, and are destroyed after more than the given number of garbage collections.
class TempBufferPool
{
public:
    enum Flags
    {
        kCubemap = 1,
        kDiscardContents = 2,
        kDepthOption = 4,
    };
    ~TempBufferPool();

    // A texture of that size and format (width or height below 1: the current camera's size); null for an invalid
    // request. Colour-space mode 0 follows the project, 1 linear, 2 sRGB.
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, int flags,
                                 int colorSpaceMode = 0, int antiAliasing = 1);
    void ReleaseTempBuffer(RenderTexture* texture);
    // Destroys free textures idle for more than that many collections; 0 destroys every free one.
    void GarbageCollect(int frames);
    // Destroys every texture of the pool, handed out or free.
    void ReleaseAll();
    int GetPooledCount() const { return (int)m_Free.size(); }
    int GetTakenCount() const { return (int)m_Taken.size(); }

private:
    struct Entry
    {
        int frame;
        int instanceID;
    };
    std::list<Entry> m_Free;
    std::set<int> m_Taken;
    int m_Frame = 0;
    int m_Created = 0;
};

void CreateTempBufferPool();
void DestroyTempBufferPool();
// Null before creation.
TempBufferPool* GetTempBufferPool();
void ReleaseAllTempBuffers();
