#include "Runtime/Graphics/TextureUploadQueue.h"

void UploadQueuedTextures()
{
}

int GetQueuedTextureUploadCount()
{
    return 0;
}
