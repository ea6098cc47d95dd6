#include "Runtime/Cameras/RenderLoops/RenderLoop.h"

void RenderVertexLitQueue(RenderLoopContext& context, RenderQueue& queue, bool opaque, const ActiveLights* lights,
                          bool linearOutput, bool clearFirst)
{
    (void)opaque;
    (void)lights;
    (void)linearOutput;
    DrawQueueUnlit(context, queue, clearFirst);
}
