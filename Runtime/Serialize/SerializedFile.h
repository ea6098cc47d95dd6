#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Runtime/Allocator/LabelledPtr.h"
#include "Runtime/Serialize/CachedReader.h"

class CacheReaderBase;
class ResourceImage;
class Object;

// Format versions the reader accepts: 0 and 2 to 9.
enum
{
    kSerializedFileHeaderSize = 20,
    kCurrentSerializedFileVersion = 9,
    kSerializedFileTargetPlatform = 9,
    kSerializedFileCacheBlockSize = 7168,
    kSerializedFileMemoryBlockSize = 102400,
};

extern const char* const kSerializedFileEngineVersion; // "4.3.4f1"

// One object row.
struct SerializedObjectEntry
{
    int32_t pathID = 0;
    uint32_t byteStart = 0; // relative to the base offset (the stored value plus the data offset)
    uint32_t byteSize = 0;
    int32_t typeID = 0;
    int16_t classID = 0;
    uint16_t isDestroyed = 0;
};

// One reference to another serialized file.
struct ExternalReference
{
    std::string path;
    int32_t type = 0;
    uint32_t guid[4] = {0, 0, 0, 0};
};

// A serialized file opened for reading from disk or from memory blocks.
class SerializedFile
{
public:
    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // Reads the header and metadata of the file at path through a block cache. images may be null.
    bool InitializeRead(const std::string& path, ResourceImage* const images[kResourceImageKindCount],
                        size_t cacheBlockSize, size_t cacheBlockCount, uint32_t options, size_t baseOffset = 0);
    // The same for a file held in equally sized memory blocks of kSerializedFileMemoryBlockSize bytes.
    bool InitializeReadFromMemoryBlocks(uint8_t** blocks, size_t length, size_t baseOffset, uint32_t options);
    // Any block source (used by tests and tools); takes ownership of source.
    bool InitializeReadFromSource(LabelledPtr<CacheReaderBase> source, uint32_t options, size_t baseOffset = 0);

    bool IsAvailable(int32_t pathID) const;
    // -1 for a path ID without a row.
    int GetClassID(int32_t pathID) const;
    // Path IDs of the rows that are not destroyed and whose class has a factory.
    void GetAllPathIDs(std::vector<int32_t>& out) const;
    int32_t GetHighestPathID() const;
    bool DestroyObject(int32_t pathID);
    void AddExternalReference(const ExternalReference& entry);

    // Produces (when object is null) and reads one object. out values are left as they are except outFlag.
    void ReadObject(int32_t pathID, int32_t instanceID, int creationMode, bool persistent, void* outValue,
                    bool* outFlag, Object*& object);

    const std::vector<SerializedObjectEntry>& GetObjects() const { return m_Objects; }
    const std::deque<ExternalReference>& GetExternalRefs() const { return m_Externals; }
    const SerializedObjectEntry* FindEntry(int32_t pathID) const;
    int GetEndianness() const { return m_FileEndianess; }
    bool IsDirty() const { return m_IsDirty; }
    bool IsMemoryFile() const { return m_MemoryStream; }
    bool IsExternal() const { return m_External; }
    void SetExternal(bool external) { m_External = external; }
    uint32_t GetOptions() const { return m_Options; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    const std::string& GetEngineVersion() const { return m_EngineVersion; }
    uint32_t GetVersion() const { return m_Version; }
    CacheReaderBase* GetCacheReader() const { return m_ReadFile.get(); }
    size_t GetBaseOffset() const { return m_BaseOffset; }

private:
    bool ReadHeader();
    bool ReadMetadata(const uint8_t* data, size_t size, size_t dataOffset, uint64_t dataLimit);

    size_t m_BaseOffset;
    std::vector<SerializedObjectEntry> m_Objects;
    // Where FindEntry looks first: the row after the last one it found (only a hint, checked before use).
    mutable std::atomic<size_t> m_NextRowHint{0};
    uint8_t m_FileEndianess;
    bool m_IsDirty;
    bool m_MemoryStream;
    bool m_External;
    uint32_t m_Options;
    int32_t m_TargetPlatform;
    uint32_t m_Version;
    std::string m_EngineVersion;
    // A deque never moves its entries while it grows at the end.
    std::deque<ExternalReference> m_Externals;
    LabelledPtr<CacheReaderBase> m_ReadFile;
    ResourceImage* m_ResourceImages[kResourceImageKindCount];
};

// Writing serialized files (used by the data builder and tests; the player writes none).
struct SerializedFileWriteObject
{
    int32_t pathID = 0;
    int32_t classID = 0;
    int32_t typeID = 0;
    bool destroyed = false;
    std::vector<uint8_t> data;
};

struct SerializedFileWriteOptions
{
    uint32_t version = 9;          // 9 puts the metadata after the header, below 9 at the end of the file
    bool bigEndian = false;
    bool longObjectIDs = false;    // 8-byte path IDs (version 7 and above)
    std::string engineVersion = "4.3.4f1";
    int32_t targetPlatform = 9;
    int32_t typeTreeCount = 0;
};

// Lays out a file: rows sorted by path ID, each object's data at a 4-aligned position.
bool WriteSerializedFile(std::vector<uint8_t>& out, std::vector<SerializedFileWriteObject> objects,
                         const std::vector<ExternalReference>& externals, const SerializedFileWriteOptions& options);
