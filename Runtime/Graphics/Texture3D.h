#pragma once

#include <cstdint>

#include "Runtime/Graphics/Texture.h"

// A volume texture: width x height x depth voxels of one uncompressed format (codes 1-9) with optional mip levels,
// uploaded whole on devices with 3D textures. Made only in code (the class is not in the class registry).
class Texture3D : public Texture
{
    VEXIL_DECLARE_OBJECT(Texture3D, Texture, 117)
public:
    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    DECLARE_OBJECT_SERIALIZE()

    bool CleanupExternalResources() override;
    void Awake(AwakeFromLoadMode mode) override;
    void Reset() override;
    int GetMemoryFootprint() const override { return (int)m_DataSize; }

    int GetDimension() const override { return 3; }
    bool ExtractImage(Image& destination, int imageIndex = 0) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void UnloadFromGfxDevice(bool) override { UnloadInternal(); }
    void UploadToGfxDevice() override { UploadTexture(true); }

    bool InitTexture(int width, int height, int depth, int format, bool mipMap);
    void UploadTexture(bool reupload);
    void UpdateImageData(bool rebuildMipMaps);
    void RebuildMipMap();

    int GetDepth() const { return m_Depth; }
    int GetFormat() const { return (int)m_Format; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetData() { return m_Data; }
    bool IsUploaded() const { return m_Uploaded; }

private:
    void UnloadInternal();
    void FreeData();

    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    uint32_t m_Format = 5;
    uint8_t* m_Data = nullptr;
    uint32_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};
