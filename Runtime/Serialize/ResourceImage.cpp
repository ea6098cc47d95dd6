#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <cstdio>
#include <new>
#include <sys/stat.h>

#include "Runtime/Utilities/LogAssert.h"

const char* ResourceImage::GetExtension(int kind)
{
    switch (kind)
    {
    case kResourceImageGPU: return "resG";
    case kResourceImageNormal: return "res";
    case kResourceImageStreamed: return "resS";
    default: return "";
    }
}

static uint8_t* AllocateImage(size_t size)
{
    return static_cast<uint8_t*>(
        AllocForLabelEx(size ? size : 1, 16, kMemResource, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
}

ResourceImage::ResourceImage(const std::string& path, int kind) : m_Data(nullptr), m_Size(0), m_Path(path), m_Kind(kind)
{
    if (kind == kResourceImageStreamed)
        return;

    struct stat info;
    size_t size = 0;
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && uint64_t(info.st_size) <= 0xFFFFFFFFull)
        size = size_t(info.st_size);
    m_Data = AllocateImage(size);
    m_Size = m_Data ? uint32_t(size) : 0;

    bool ok = m_Data != nullptr;
    if (ok)
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        ok = file != nullptr && (size == 0 || std::fread(m_Data, 1, size, file) == size);
        if (file)
            std::fclose(file);
    }
    if (!ok)
        ErrorString("Resource image couldn't be loaded completely");
}

ResourceImage::~ResourceImage()
{
    if (m_Data)
        VEXIL_FREE(kMemResource, m_Data);
}
