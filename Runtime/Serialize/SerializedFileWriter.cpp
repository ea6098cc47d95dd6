#include <algorithm>
#include <cstring>

#include "Runtime/Serialize/SerializedFile.h"

namespace
{
class MetadataWriter
{
public:
    explicit MetadataWriter(bool bigEndian) : m_Big(bigEndian) {}
    void U32(uint32_t v)
    {
        uint8_t b[4];
        for (int i = 0; i < 4; ++i)
            b[m_Big ? 3 - i : i] = uint8_t(v >> (8 * i));
        m_Data.insert(m_Data.end(), b, b + 4);
    }
    void U16(uint16_t v)
    {
        uint8_t b[2];
        b[m_Big ? 1 : 0] = uint8_t(v);
        b[m_Big ? 0 : 1] = uint8_t(v >> 8);
        m_Data.insert(m_Data.end(), b, b + 2);
    }
    void String(const std::string& s)
    {
        m_Data.insert(m_Data.end(), s.begin(), s.end());
        m_Data.push_back(0);
    }
    std::vector<uint8_t> m_Data;

private:
    bool m_Big;
};

void PutBigEndian32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = uint8_t(v >> 24);
    out[at + 1] = uint8_t(v >> 16);
    out[at + 2] = uint8_t(v >> 8);
    out[at + 3] = uint8_t(v);
}

size_t AlignUp(size_t v, size_t a)
{
    return (v + a - 1) / a * a;
}
} // namespace

bool WriteSerializedFile(std::vector<uint8_t>& out, std::vector<SerializedFileWriteObject> objects,
                         const std::vector<ExternalReference>& externals, const SerializedFileWriteOptions& options)
{
    if (options.version == 1 || options.version > kCurrentSerializedFileVersion)
        return false;
    std::stable_sort(objects.begin(), objects.end(),
                     [](const SerializedFileWriteObject& a, const SerializedFileWriteObject& b) { return a.pathID < b.pathID; });

    const uint32_t version = options.version;
    const bool longIDs = options.longObjectIDs && version >= 7;

    // Object data: after the header (and, in version 9, after the metadata), each object 4-aligned.
    std::vector<size_t> relativeStarts;
    size_t dataSize = 0;
    for (const SerializedFileWriteObject& object : objects)
    {
        dataSize = AlignUp(dataSize, 16);
        relativeStarts.push_back(dataSize);
        dataSize += object.data.size();
    }

    auto buildMetadata = [&](size_t dataOffsetForRows) {
        MetadataWriter meta(options.bigEndian);
        if (version >= 7)
            meta.String(options.engineVersion);
        if (version >= 8)
            meta.U32(uint32_t(options.targetPlatform));
        meta.U32(uint32_t(options.typeTreeCount));
        if (version >= 7)
            meta.U32(longIDs ? 1 : 0);
        meta.U32(uint32_t(objects.size()));
        for (size_t i = 0; i < objects.size(); ++i)
        {
            const SerializedFileWriteObject& object = objects[i];
            if (longIDs)
            {
                uint32_t high = object.pathID < 0 ? 0xFFFFFFFFu : 0;
                if (options.bigEndian)
                {
                    meta.U32(high);
                    meta.U32(uint32_t(object.pathID));
                }
                else
                {
                    meta.U32(uint32_t(object.pathID));
                    meta.U32(high);
                }
            }
            else
                meta.U32(uint32_t(object.pathID));
            meta.U32(uint32_t(relativeStarts[i] + dataOffsetForRows));
            meta.U32(uint32_t(object.data.size()));
            meta.U32(uint32_t(object.typeID ? object.typeID : object.classID));
            meta.U16(uint16_t(object.classID));
            meta.U16(object.destroyed ? 1 : 0);
        }
        meta.U32(uint32_t(externals.size()));
        for (const ExternalReference& external : externals)
        {
            if (version >= 5)
            {
                if (version >= 6)
                    meta.String("");
                for (uint32_t word : external.guid)
                    meta.U32(word);
                meta.U32(uint32_t(external.type));
            }
            meta.String(external.path);
        }
        if (version >= 5)
            meta.String("");
        return meta.m_Data;
    };

    out.clear();
    if (version >= 9)
    {
        std::vector<uint8_t> metadata = buildMetadata(0);
        const size_t dataOffset = AlignUp(kSerializedFileHeaderSize + metadata.size(), 16);
        const size_t fileSize = dataOffset + dataSize;
        out.assign(fileSize, 0);
        PutBigEndian32(out, 0, uint32_t(metadata.size()));
        PutBigEndian32(out, 4, uint32_t(fileSize));
        PutBigEndian32(out, 8, version);
        PutBigEndian32(out, 12, uint32_t(dataOffset));
        out[16] = options.bigEndian ? 1 : 0;
        std::memcpy(out.data() + kSerializedFileHeaderSize, metadata.data(), metadata.size());
        for (size_t i = 0; i < objects.size(); ++i)
            if (!objects[i].data.empty())
                std::memcpy(out.data() + dataOffset + relativeStarts[i], objects[i].data.data(), objects[i].data.size());
    }
    else
    {
        // Objects follow the header; the metadata (with its byte-order byte first) ends the file.
        const size_t dataStart = 32;
        std::vector<uint8_t> metadata = buildMetadata(dataStart);
        const size_t metadataSize = metadata.size() + 1;
        const size_t fileSize = dataStart + dataSize + metadataSize;
        out.assign(fileSize, 0);
        PutBigEndian32(out, 0, uint32_t(metadataSize));
        PutBigEndian32(out, 4, uint32_t(fileSize));
        PutBigEndian32(out, 8, version);
        PutBigEndian32(out, 12, 0);
        for (size_t i = 0; i < objects.size(); ++i)
            if (!objects[i].data.empty())
                std::memcpy(out.data() + dataStart + relativeStarts[i], objects[i].data.data(), objects[i].data.size());
        out[fileSize - metadataSize] = options.bigEndian ? 1 : 0;
        std::memcpy(out.data() + fileSize - metadataSize + 1, metadata.data(), metadata.size());
    }
    return true;
}
