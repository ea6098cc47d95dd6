#pragma once

// Uploads the textures that loading threads queued for upload and that still have image data.
void UploadQueuedTextures();
// The number of textures waiting for upload.
int GetQueuedTextureUploadCount();
