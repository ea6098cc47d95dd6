#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Serialize/CachedReader.h"

// A side file holding bulk data of a serialized file ("resG", "res" or "resS" beside it).
class ResourceImage
{
public:
    // Kinds 0 and 1 read the whole file into memory; kind 2 only keeps the path (its users stream the bytes).
    ResourceImage(const std::string& path, int kind);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    // data + offset; the caller checks the range against GetSize.
    void* GetData(size_t offset, size_t size) { return m_Data + offset; }
    size_t GetSize() const { return m_Size; }
    const std::string& GetPath() const { return m_Path; }
    int GetKind() const { return m_Kind; }

    static const char* GetExtension(int kind);

private:
    uint8_t* m_Data;
    uint32_t m_Size;
    std::string m_Path;
    int m_Kind;
};
