#pragma once

#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture2D.h"

// A 2D texture with six square faces, uploaded as one cube texture. It keeps six optional source textures for the
// asset's data.
class Cubemap : public Texture2D
{
    VEXIL_DECLARE_OBJECT(Cubemap, Texture2D, kClassCubemap)
public:
    Cubemap(MemoryLabel label, ObjectCreationMode mode);

    DECLARE_OBJECT_SERIALIZE()

    int GetDimension() const override { return kTexDimCUBE; }
    void UploadTexture(bool reupload) override;
    void RebuildMipMap() override;
    // Six square power-of-two faces.
    bool InitTexture(int width, int height, int format, int flags);

    const std::vector<PPtr<Texture2D>>& GetSourceTextures() const { return m_SourceTextures; }

private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};
