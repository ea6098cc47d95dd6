#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/Tests/LogCapture.h"

namespace
{
std::string TempPath(const char* name)
{
    return std::string(::testing::TempDir()) + "/" + name + "_" + std::to_string(::getpid());
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<SerializedFileWriteObject> SampleObjects()
{
    std::vector<SerializedFileWriteObject> objects(2);
    objects[0].pathID = 2;
    objects[0].classID = 28;
    objects[0].data.assign(12, 7);
    objects[1].pathID = 1;
    objects[1].classID = 1012;
    objects[1].data.assign(8, 3);
    return objects;
}

std::vector<uint8_t> SampleFile(SerializedFileWriteOptions options = SerializedFileWriteOptions(),
                                std::vector<SerializedFileWriteObject> objects = SampleObjects())
{
    std::vector<ExternalReference> externals(1);
    externals[0].path = "sharedassets0.assets";
    externals[0].type = 2;
    externals[0].guid[1] = 0xABCD;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(WriteSerializedFile(bytes, objects, externals, options));
    return bytes;
}

bool Open(const std::vector<uint8_t>& bytes, SerializedFile& file, uint32_t options = 0)
{
    std::string path = TempPath("sf");
    WriteFile(path, bytes);
    bool ok = file.InitializeRead(path, nullptr, kSerializedFileCacheBlockSize, 2, options);
    ::unlink(path.c_str());
    return ok;
}

void PutWord32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    std::memcpy(&b[at], &v, 4);
}
void PutBE32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v >> 24);
    b[at + 1] = uint8_t(v >> 16);
    b[at + 2] = uint8_t(v >> 8);
    b[at + 3] = uint8_t(v);
}

// Offsets inside a version 9 little-endian sample: metadata at 20, "4.3.4f1\0" (8), platform, type-tree count,
// long-ID flag, object count at 40, rows of 20 bytes from 44, then the external count.
const size_t kObjectCountAt = 40;
const size_t kFirstRowAt = 44;
const size_t kExternalCountAt = kFirstRowAt + 2 * 20;
} // namespace

TEST(SerializedFile, ReadsVersion9RowsAndExternals)
{
    SerializedFile file;
    ASSERT_TRUE(Open(SampleFile(), file));
    ASSERT_EQ(file.GetObjects().size(), 2u);
    EXPECT_EQ(file.GetObjects()[0].pathID, 1);
    EXPECT_EQ(file.GetClassID(1), 1011); // 1012 is read as 1011
    EXPECT_EQ(file.GetClassID(2), 28);
    EXPECT_EQ(file.GetClassID(3), -1);
    EXPECT_EQ(file.GetObjects()[1].byteSize, 12u);
    EXPECT_EQ(file.GetObjects()[1].byteStart % 4, 0u);
    EXPECT_EQ(file.GetHighestPathID(), 2);
    ASSERT_EQ(file.GetExternalRefs().size(), 1u);
    EXPECT_EQ(file.GetExternalRefs()[0].path, "sharedassets0.assets");
    EXPECT_EQ(file.GetExternalRefs()[0].type, 2);
    EXPECT_EQ(file.GetExternalRefs()[0].guid[1], 0xABCDu);
    EXPECT_EQ(file.GetTargetPlatform(), 9);
    EXPECT_EQ(file.GetEngineVersion(), "4.3.4f1");
}

TEST(SerializedFile, AcceptsEveryVersionLayoutAndByteOrder)
{
    for (uint32_t version : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u})
    {
        for (bool big : {false, true})
        {
            for (bool longIDs : {false, true})
            {
                SerializedFileWriteOptions options;
                options.version = version;
                options.bigEndian = big;
                options.longObjectIDs = longIDs;
                auto objects = SampleObjects();
                objects[0].pathID = -5; // low 32 bits of a long ID keep the sign
                SerializedFile file;
                // Files older than version 7 carry no engine version, so only built-in resource files (which skip
                // the version test) can hold objects.
                uint32_t openOptions = version < 7 ? kBuiltinResourceFile : 0;
                ASSERT_TRUE(Open(SampleFile(options, objects), file, openOptions)) << version << big << longIDs;
                EXPECT_EQ(file.GetEndianness(), big ? 1 : 0);
                ASSERT_EQ(file.GetObjects().size(), 2u);
                EXPECT_EQ(file.GetObjects()[0].pathID, -5);
                EXPECT_EQ(file.GetClassID(-5), 28);
                EXPECT_EQ(file.GetExternalRefs()[0].path, "sharedassets0.assets");
                if (version >= 5)
                    EXPECT_EQ(file.GetExternalRefs()[0].guid[1], 0xABCDu);
            }
        }
    }
}

TEST(SerializedFile, Version8KeepsMetadataAtTheEnd)
{
    SerializedFileWriteOptions options;
    options.version = 8;
    std::vector<uint8_t> bytes = SampleFile(options);
    uint32_t metadataSize = (uint32_t(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
    EXPECT_EQ(bytes[bytes.size() - metadataSize], 0); // byte order first
    SerializedFile file;
    EXPECT_TRUE(Open(bytes, file));

    // An object reaching into the metadata fails the parse.
    const size_t rowsAt = bytes.size() - metadataSize + 1 + 8 + 12 + 4;
    uint32_t start;
    std::memcpy(&start, &bytes[rowsAt + 4], 4);
    PutWord32(bytes, rowsAt + 8, uint32_t(bytes.size() - metadataSize - start + 1));
    LogCapture log;
    SerializedFile bad;
    EXPECT_FALSE(Open(bytes, bad));
    EXPECT_EQ(log.Count("because it is corrupted."), 1u);
}

namespace
{
struct Mutation
{
    const char* name;
    void (*apply)(std::vector<uint8_t>&);
    const char* message; // null: fails silently (header failure)
    size_t messageCount;
};

const Mutation kMutations[] = {
    {"too short", [](std::vector<uint8_t>& b) { b.resize(19); }, nullptr, 0},
    {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, nullptr, 0},
    {"version 1", [](std::vector<uint8_t>& b) { PutBE32(b, 8, 1); }, nullptr, 0},
    {"version 10", [](std::vector<uint8_t>& b) { PutBE32(b, 8, 10); }, nullptr, 0},
    {"metadata size -1", [](std::vector<uint8_t>& b) { PutBE32(b, 0, 0xFFFFFFFFu); }, nullptr, 0},
    {"metadata past file", [](std::vector<uint8_t>& b) { PutBE32(b, 0, uint32_t(b.size())); }, nullptr, 0},
    {"file size past stream", [](std::vector<uint8_t>& b) { PutBE32(b, 4, uint32_t(b.size() + 1)); }, nullptr, 0},
    {"data offset past file", [](std::vector<uint8_t>& b) { PutBE32(b, 12, uint32_t(b.size() + 1)); }, nullptr, 0},
    {"endianness 2", [](std::vector<uint8_t>& b) { b[16] = 2; }, nullptr, 0},
    {"wrong platform", [](std::vector<uint8_t>& b) { PutWord32(b, 28, 5); },
     "created for another build target that is not compatible with this platform.\nPlease make sure to build "
     "asset bundles using the build target platform that it is used by.\nFile's Build target is: 5\n",
     1},
    {"wrong engine version", [](std::vector<uint8_t>& b) { b[26] = '2'; },
     "Invalid serialized file version. File: \"", 1},
    {"object past data end", [](std::vector<uint8_t>& b) { PutWord32(b, kFirstRowAt + 8, 0x1000); },
     "because it is corrupted.", 1},
    {"negative byte start", [](std::vector<uint8_t>& b) { PutWord32(b, kFirstRowAt + 4, 0x80000000u); },
     "because it is corrupted.", 1},
    {"negative object count", [](std::vector<uint8_t>& b) { PutWord32(b, kObjectCountAt, 0xFFFFFFFFu); },
     "because it is corrupted.", 1},
    {"huge object count", [](std::vector<uint8_t>& b) { PutWord32(b, kObjectCountAt, 0x7FFFFFFFu); },
     "because it is corrupted.", 1},
    {"huge external count", [](std::vector<uint8_t>& b) { PutWord32(b, kExternalCountAt, 0x10000000u); },
     "because it is corrupted.", 1},
    {"negative external count", [](std::vector<uint8_t>& b) { PutWord32(b, kExternalCountAt, 0x80000000u); },
     "because it is corrupted.", 1},
    {"unterminated string",
     [](std::vector<uint8_t>& b) {
         uint32_t metadataSize = (uint32_t(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
         b[20 + metadataSize - 1] = 'x';
     },
     "because it is corrupted.", 0},
};
} // namespace

TEST(SerializedFile, CorruptHeadersAndMetadataFailCleanly)
{
    std::vector<uint8_t> good = SampleFile();
    // The sample's metadata layout that the mutations rely on.
    ASSERT_EQ(std::memcmp(&good[20], "4.3.4f1", 8), 0);
    uint32_t count;
    std::memcpy(&count, &good[kObjectCountAt], 4);
    ASSERT_EQ(count, 2u);

    for (const Mutation& m : kMutations)
    {
        std::vector<uint8_t> bytes = good;
        m.apply(bytes);
        LogCapture log;
        SerializedFile file;
        EXPECT_FALSE(Open(bytes, file)) << m.name;
        EXPECT_TRUE(file.GetObjects().empty()) << m.name;
        if (m.message == nullptr)
            EXPECT_TRUE(log.messages().empty()) << m.name;
        else
        {
            if (m.messageCount)
                EXPECT_EQ(log.Count(m.message), m.messageCount) << m.name;
            EXPECT_EQ(log.Count("because it is corrupted."), 1u) << m.name;
        }
    }
}

TEST(SerializedFile, EngineVersionRules)
{
    struct Case
    {
        const char* version;
        bool objects;
        bool ok;
    } cases[] = {
        {"4.3.4f1", true, true},    {"anything\n1", true, true}, {"4.3.4f2", true, false},
        {"4.3.4f1\n2", true, false}, {"", true, false},          {"whatever", false, true},
    };
    for (const Case& c : cases)
    {
        SerializedFileWriteOptions options;
        options.engineVersion = c.version;
        LogCapture log;
        SerializedFile file;
        EXPECT_EQ(Open(SampleFile(options, c.objects ? SampleObjects() : std::vector<SerializedFileWriteObject>()), file), c.ok)
            << c.version;
    }
    // Built-in resource files skip the check.
    SerializedFileWriteOptions options;
    options.engineVersion = "4.3.4f2";
    SerializedFile file;
    EXPECT_TRUE(Open(SampleFile(options), file, kBuiltinResourceFile));
}

TEST(SerializedFile, TypeTreesAreReportedAndIgnored)
{
    SerializedFileWriteOptions options;
    options.typeTreeCount = 3;
    LogCapture log;
    SerializedFile file;
    EXPECT_TRUE(Open(SampleFile(options), file));
    EXPECT_EQ(log.Count("Serialized file contains typetrees but the target can't use them. Will ignore typetrees."), 1u);
}

TEST(SerializedFile, DestroyObject)
{
    SerializedFile file;
    ASSERT_TRUE(Open(SampleFile(), file));
    EXPECT_TRUE(file.IsAvailable(2));
    EXPECT_TRUE(file.DestroyObject(2));
    EXPECT_FALSE(file.IsAvailable(2));
    EXPECT_TRUE(file.IsDirty());
    EXPECT_FALSE(file.DestroyObject(7));
    EXPECT_FALSE(file.IsAvailable(7));
    EXPECT_EQ(file.GetHighestPathID(), 7);
}

TEST(SerializedFile, RowLookupsAnswerInAnyOrder)
{
    std::vector<SerializedFileWriteObject> objects(5);
    const int32_t pathIDs[] = {1, 2, 3, 5, 8};
    for (size_t i = 0; i < objects.size(); ++i)
    {
        objects[i].pathID = pathIDs[i];
        objects[i].classID = 100 + pathIDs[i];
        objects[i].data.assign(4, 1);
    }
    SerializedFile file;
    ASSERT_TRUE(Open(SampleFile(SerializedFileWriteOptions(), objects), file));
    // In order, backwards, repeated, with gaps and misses in between; then after a destroyed row was inserted.
    const int32_t asks[] = {1, 2, 3, 5, 8, 8, 5, 3, 2, 1, 1, 3, 4, 5, 9, 0, 8, 2, 3};
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int32_t pathID : asks)
        {
            const bool stored = pathID == 1 || pathID == 2 || pathID == 3 || pathID == 5 || pathID == 8;
            EXPECT_EQ(file.GetClassID(pathID), stored ? 100 + pathID : (pass == 1 && pathID == 4) ? 0 : -1)
                << "pass " << pass << ", path ID " << pathID;
        }
        EXPECT_EQ(file.DestroyObject(4), pass == 1);
    }

    // Two rows with one path ID: the first one answers, however the lookups before went.
    std::vector<uint8_t> bytes = SampleFile();
    PutWord32(bytes, kFirstRowAt + 20, 1);
    SerializedFile duplicated;
    ASSERT_TRUE(Open(bytes, duplicated));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(duplicated.GetClassID(1), 1011);
    EXPECT_EQ(duplicated.GetClassID(2), -1);
}

TEST(SerializedFile, MissingFileFailsWithOpenMessage)
{
    LogCapture log;
    SerializedFile file;
    EXPECT_FALSE(file.InitializeRead("/nonexistent/file", nullptr, kSerializedFileCacheBlockSize, 2, 0));
    EXPECT_EQ(log.Count("Could not open file /nonexistent/file for read"), 1u);
}

TEST(SerializedFile, ReadsFromMemoryBlocks)
{
    std::vector<uint8_t> bytes = SampleFile();
    std::vector<uint8_t> block(kSerializedFileMemoryBlockSize, 0);
    std::memcpy(block.data(), bytes.data(), bytes.size());
    uint8_t* blocks[] = {block.data()};
    SerializedFile file;
    ASSERT_TRUE(file.InitializeReadFromMemoryBlocks(blocks, bytes.size(), 0, 0));
    EXPECT_TRUE(file.IsMemoryFile());
    EXPECT_EQ(file.GetObjects().size(), 2u);
}
