#include "Runtime/Cameras/RenderLoops/RenderLoop.h"

void RenderForwardQueue(RenderLoopContext& context, RenderQueue& queue, bool opaque, bool fromPrePass,
                        RenderTexture* prePassShadowTexture, const ActiveLights* lights, bool linearOutput,
                        bool clearFirst)
{
    (void)opaque;
    (void)fromPrePass;
    (void)prePassShadowTexture;
    (void)lights;
    (void)linearOutput;
    DrawQueueUnlit(context, queue, clearFirst);
}
