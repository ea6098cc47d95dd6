#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Utilities/LogAssert.h"

const char* const kSerializedFileEngineVersion = "4.3.4f1";

namespace
{
uint32_t BigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Bounded reader over the metadata block in the file's byte order.
class MetadataReader
{
public:
    MetadataReader(const uint8_t* data, size_t size, bool bigEndian) : m_P(data), m_End(data + size), m_Big(bigEndian) {}

    bool Bytes(void* out, size_t n)
    {
        if (size_t(m_End - m_P) < n)
            return false;
        std::memcpy(out, m_P, n);
        m_P += n;
        return true;
    }
    bool U32(uint32_t& v)
    {
        uint8_t b[4];
        if (!Bytes(b, 4))
            return false;
        v = m_Big ? BigEndian32(b) : (uint32_t(b[3]) << 24) | (uint32_t(b[2]) << 16) | (uint32_t(b[1]) << 8) | b[0];
        return true;
    }
    bool S32(int32_t& v)
    {
        uint32_t u;
        if (!U32(u))
            return false;
        v = int32_t(u);
        return true;
    }
    bool U16(uint16_t& v)
    {
        uint8_t b[2];
        if (!Bytes(b, 2))
            return false;
        v = m_Big ? uint16_t((b[0] << 8) | b[1]) : uint16_t((b[1] << 8) | b[0]);
        return true;
    }
    // A string must end with its zero byte inside the block.
    bool String(std::string& s)
    {
        if (m_P >= m_End)
            return false;
        const void* zero = std::memchr(m_P, 0, size_t(m_End - m_P));
        if (zero == nullptr)
            return false;
        const uint8_t* z = static_cast<const uint8_t*>(zero);
        s.assign(reinterpret_cast<const char*>(m_P), size_t(z - m_P));
        m_P = z + 1;
        return true;
    }
    size_t Remaining() const { return size_t(m_End - m_P); }

private:
    const uint8_t* m_P;
    const uint8_t* m_End;
    bool m_Big;
};

bool IsValidEngineVersion(const std::string& version)
{
    size_t lineFeed = version.find('\n');
    if (lineFeed != std::string::npos)
        return version.compare(lineFeed + 1, std::string::npos, "1") == 0;
    return version == kSerializedFileEngineVersion;
}
} // namespace

SerializedFile::SerializedFile()
    : m_BaseOffset(0), m_FileEndianess(0), m_IsDirty(false), m_MemoryStream(false), m_External(false),
      m_Options(kSerializedFileRead), m_TargetPlatform(-2), m_Version(0), m_ReadFile(nullptr)
{
    for (ResourceImage*& image : m_ResourceImages)
        image = nullptr;
}

SerializedFile::~SerializedFile() = default;

bool SerializedFile::InitializeRead(const std::string& path, ResourceImage* const images[kResourceImageKindCount],
                                    size_t cacheBlockSize, size_t cacheBlockCount, uint32_t options, size_t baseOffset)
{
    m_ReadFile = MakeLabelled<FileCacherRead>(kMemSerialization, path, cacheBlockSize, cacheBlockCount);
    for (int i = 0; i < kResourceImageKindCount; ++i)
        m_ResourceImages[i] = images ? images[i] : nullptr;
    m_BaseOffset = baseOffset;
    m_Options = options | kSerializedFileRead;
    m_FileEndianess = (m_Options >> 9) & 1;
    return ReadHeader();
}

bool SerializedFile::InitializeReadFromMemoryBlocks(uint8_t** blocks, size_t length, size_t baseOffset, uint32_t options)
{
    m_MemoryStream = true;
    m_ReadFile = MakeLabelled<MemoryCacherReadBlocks>(kMemSerialization, blocks, length, kSerializedFileMemoryBlockSize);
    m_BaseOffset = baseOffset;
    m_Options = options | kSerializedFileRead;
    m_FileEndianess = (m_Options >> 9) & 1;
    return ReadHeader();
}

bool SerializedFile::InitializeReadFromSource(LabelledPtr<CacheReaderBase> source, uint32_t options, size_t baseOffset)
{
    m_ReadFile = std::move(source);
    m_BaseOffset = baseOffset;
    m_Options = options | kSerializedFileRead;
    m_FileEndianess = (m_Options >> 9) & 1;
    return ReadHeader();
}

bool SerializedFile::ReadHeader()
{
    const uint64_t length = m_ReadFile->GetFileLength();
    const uint64_t base = m_BaseOffset;
    if (length < kSerializedFileHeaderSize || base > length - kSerializedFileHeaderSize)
        return false;

    uint8_t header[kSerializedFileHeaderSize];
    ReadFromCacheReader(*m_ReadFile, header, m_BaseOffset, sizeof(header));
    const uint32_t metadataSize = BigEndian32(header + 0);
    const uint32_t fileSize = BigEndian32(header + 4);
    const uint32_t version = BigEndian32(header + 8);
    const uint32_t dataOffset = BigEndian32(header + 12);

    if (metadataSize == 0xFFFFFFFFu || version == 1 || version > kCurrentSerializedFileVersion)
        return false;
    m_Version = version;

    uint64_t metadataStart;
    uint64_t metadataLength;
    uint64_t dataLimit;
    size_t fileDataOffset;
    if (version >= 9)
    {
        if (base + fileSize > length || dataOffset > fileSize)
            return false;
        // The metadata must lie inside the file.
        if (uint64_t(kSerializedFileHeaderSize) + metadataSize > fileSize)
            return false;
        metadataStart = kSerializedFileHeaderSize;
        metadataLength = metadataSize;
        m_FileEndianess = header[16];
        dataLimit = fileSize;
        fileDataOffset = dataOffset;
    }
    else
    {
        if (metadataSize == 0 || base + fileSize > length || metadataSize > fileSize)
            return false;
        uint8_t endianness = 0;
        ReadFromCacheReader(*m_ReadFile, &endianness, m_BaseOffset + fileSize - metadataSize, 1);
        m_FileEndianess = endianness;
        metadataStart = uint64_t(fileSize) - metadataSize + 1;
        metadataLength = metadataSize - 1;
        dataLimit = uint64_t(fileSize) - metadataSize;
        fileDataOffset = 0;
    }
    if (m_FileEndianess > 1)
        return false;

    std::vector<uint8_t> metadata(static_cast<size_t>(metadataLength));
    if (metadataLength)
        ReadFromCacheReader(*m_ReadFile, metadata.data(), size_t(base + metadataStart), size_t(metadataLength));
    if (!ReadMetadata(metadata.data(), metadata.size(), fileDataOffset, dataLimit))
    {
        char buffer[1024];
        std::snprintf(buffer, sizeof(buffer), "Failed to read file '%s' because it is corrupted.",
                      m_ReadFile->GetPathName().c_str());
        ErrorString(buffer);
        m_Objects.clear();
        m_Externals.clear();
        return false;
    }
    return true;
}

bool SerializedFile::ReadMetadata(const uint8_t* data, size_t size, size_t dataOffset, uint64_t dataLimit)
{
    MetadataReader in(data, size, m_FileEndianess != 0);
    const uint32_t version = m_Version;

    if (version >= 7 && !in.String(m_EngineVersion))
        return false;

    if (version >= 8)
    {
        if (!in.S32(m_TargetPlatform))
            return false;
        if (m_TargetPlatform != kSerializedFileTargetPlatform)
        {
            char buffer[512];
            std::snprintf(buffer, sizeof(buffer),
                          "The file can not be loaded because it was created for another build target that is not "
                          "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                          "target platform that it is used by.\nFile's Build target is: %d\n",
                          m_TargetPlatform);
            ErrorString(buffer);
            return false;
        }
    }

    int32_t typeTreeCount = 0;
    if (!in.S32(typeTreeCount))
        return false;
    if (typeTreeCount != 0)
        ErrorString("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");

    uint32_t longObjectIDs = 0;
    if (version >= 7 && !in.U32(longObjectIDs))
        return false;
    const size_t pathIDSize = longObjectIDs ? 8 : 4;
    const size_t rowSize = pathIDSize + 16;

    int32_t objectCount = 0;
    if (!in.S32(objectCount) || objectCount < 0 || uint64_t(objectCount) * rowSize > in.Remaining())
        return false;
    m_Objects.clear();
    m_Objects.reserve(size_t(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        SerializedObjectEntry entry;
        uint8_t idBytes[8];
        if (!in.Bytes(idBytes, pathIDSize))
            return false;
        // Only the low 32 bits of a long path ID are used.
        const uint8_t* low = (pathIDSize == 8 && m_FileEndianess) ? idBytes + 4 : idBytes;
        uint32_t id = m_FileEndianess ? BigEndian32(low)
                                      : (uint32_t(low[3]) << 24) | (uint32_t(low[2]) << 16) | (uint32_t(low[1]) << 8) | low[0];
        entry.pathID = int32_t(id);

        uint32_t byteStart = 0, byteSize = 0;
        int32_t typeID = 0;
        uint16_t classID = 0, destroyed = 0;
        if (!in.U32(byteStart) || !in.U32(byteSize) || !in.S32(typeID) || !in.U16(classID) || !in.U16(destroyed))
            return false;
        const uint64_t start = uint64_t(byteStart) + dataOffset;
        if (start > 0x7FFFFFFFu || byteSize > 0x7FFFFFFFu || start + byteSize > dataLimit)
            return false;
        entry.byteStart = uint32_t(start);
        entry.byteSize = byteSize;
        entry.typeID = typeID == 1012 ? 1011 : typeID;
        entry.classID = int16_t(classID) == 1012 ? int16_t(1011) : int16_t(classID);
        entry.isDestroyed = destroyed;
        m_Objects.push_back(entry);
    }
    // Rows are stored sorted; a file that breaks this still gets sorted lookups.
    if (!std::is_sorted(m_Objects.begin(), m_Objects.end(),
                        [](const SerializedObjectEntry& a, const SerializedObjectEntry& b) { return a.pathID < b.pathID; }))
        std::stable_sort(m_Objects.begin(), m_Objects.end(),
                         [](const SerializedObjectEntry& a, const SerializedObjectEntry& b) { return a.pathID < b.pathID; });

    if (!m_Objects.empty() && typeTreeCount == 0 && (m_Options & kBuiltinResourceFile) == 0 &&
        !IsValidEngineVersion(m_EngineVersion))
    {
        char buffer[1024];
        std::snprintf(buffer, sizeof(buffer),
                      "Invalid serialized file version. File: \"%s\". Expected version: 4.3.4f1. Actual version: %s.",
                      m_ReadFile->GetPathName().c_str(), m_EngineVersion.c_str());
        ErrorString(buffer);
        return false;
    }

    int32_t externalCount = 0;
    const size_t minimumExternalSize = version >= 5 ? (version >= 6 ? 1 : 0) + 16 + 4 + 1 : 1;
    if (!in.S32(externalCount) || externalCount < 0 || uint64_t(externalCount) * minimumExternalSize > in.Remaining())
        return false;
    m_Externals.clear();
    m_Externals.resize(size_t(externalCount));
    for (ExternalReference& external : m_Externals)
    {
        if (version >= 5)
        {
            std::string discarded;
            if (version >= 6 && !in.String(discarded))
                return false;
            for (uint32_t& word : external.guid)
                if (!in.U32(word))
                    return false;
            if (!in.S32(external.type))
                return false;
        }
        if (!in.String(external.path))
            return false;
    }

    if (version >= 5)
    {
        std::string trailing;
        if (!in.String(trailing))
            return false;
    }
    return true;
}

const SerializedObjectEntry* SerializedFile::FindEntry(int32_t pathID) const
{
    // Objects are mostly asked for in row order: the row after the last one found answers without a search when it
    // is the first row of that path ID.
    const size_t hint = m_NextRowHint.load(std::memory_order_relaxed);
    if (hint < m_Objects.size() && m_Objects[hint].pathID == pathID &&
        (hint == 0 || m_Objects[hint - 1].pathID < pathID))
    {
        m_NextRowHint.store(hint + 1, std::memory_order_relaxed);
        return &m_Objects[hint];
    }
    auto it = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                               [](const SerializedObjectEntry& e, int32_t id) { return e.pathID < id; });
    if (it == m_Objects.end() || it->pathID != pathID)
        return nullptr;
    m_NextRowHint.store(size_t(it - m_Objects.begin()) + 1, std::memory_order_relaxed);
    return &*it;
}

bool SerializedFile::IsAvailable(int32_t pathID) const
{
    const SerializedObjectEntry* entry = FindEntry(pathID);
    return entry != nullptr && entry->isDestroyed == 0;
}

int SerializedFile::GetClassID(int32_t pathID) const
{
    const SerializedObjectEntry* entry = FindEntry(pathID);
    return entry ? entry->classID : -1;
}

int32_t SerializedFile::GetHighestPathID() const
{
    return m_Objects.empty() ? 0 : m_Objects.back().pathID;
}

bool SerializedFile::DestroyObject(int32_t pathID)
{
    m_IsDirty = true;
    auto it = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                               [](const SerializedObjectEntry& e, int32_t id) { return e.pathID < id; });
    if (it != m_Objects.end() && it->pathID == pathID)
    {
        it->isDestroyed = 1;
        return true;
    }
    SerializedObjectEntry entry;
    entry.pathID = pathID;
    entry.isDestroyed = 1;
    m_Objects.insert(it, entry);
    return false;
}

void SerializedFile::AddExternalReference(const ExternalReference& entry)
{
    m_Externals.push_back(entry);
}
