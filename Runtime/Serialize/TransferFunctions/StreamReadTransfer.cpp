#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"

#include "Runtime/Serialize/PPtrConversion.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Utilities/LogAssert.h"

size_t StreamReadTransfer::ReadCount(size_t minimumElementSize)
{
    int32_t stored = 0;
    size_t position = m_Cache.GetPosition();
    m_Cache.Read(stored);
    if (m_Cache.HasFailed())
        return 0;
    // A negative count is taken as the unsigned number it encodes, which never fits.
    uint64_t count = uint64_t(uint32_t(stored));
    uint64_t need = count * uint64_t(minimumElementSize ? minimumElementSize : 1);
    if (need > m_Cache.GetBytesRemaining())
    {
        m_Cache.FailCount(position + sizeof(int32_t), need);
        return 0;
    }
    return size_t(count);
}

void StreamReadTransfer::TransferPPtr(int32_t& instanceID, const std::string&, uint32_t)
{
    if (m_Flags & kReadWriteFromSerializedFile)
    {
        LocalObjectRef ref;
        m_Cache.Read(ref.fileID);
        m_Cache.Read(ref.pathID);
        instanceID = LocalObjectRefToInstanceID(ref);
    }
    else
    {
        int32_t ignored = 0;
        m_Cache.Read(instanceID);
        m_Cache.Read(ignored);
    }
}

void StreamReadTransfer::TransferTypeless(uint32_t* byteSize, const char*, uint32_t)
{
    size_t count = ReadCount(1);
    *byteSize = uint32_t(count);
}

void StreamReadTransfer::TransferTypelessData(uint32_t byteSize, void* destination, uint32_t)
{
    if (byteSize == 0)
        return;
    if (destination)
        m_Cache.Read(destination, byteSize);
    else
        m_Cache.Skip(byteSize);
    m_Cache.Align4();
}

const void* StreamReadTransfer::ResourceImageRange(int imageKind, uint64_t offset, uint64_t size)
{
    if (size == 0)
        return nullptr;
    m_Cache.SetActiveResourceImage(imageKind);
    ResourceImage* image = m_Cache.GetActiveResourceImage();
    const void* data = nullptr;
    if (image == nullptr)
        GetResourceImageData(m_Cache, 0, 0); // reports the missing image
    else if (offset > image->GetSize() || size > image->GetSize() - offset)
    {
        // A range outside the image is as good as no image.
        std::string path = m_Cache.GetCacher() ? m_Cache.GetCacher()->GetPathName() : std::string();
        ErrorString("Resource image for '" + path + "' couldn't be loaded!");
    }
    else
        data = image->GetData(size_t(offset), size_t(size));
    m_Cache.ClearActiveResourceImage();
    return data;
}
