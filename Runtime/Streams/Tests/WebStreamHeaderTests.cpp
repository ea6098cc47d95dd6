#include "Runtime/Streams/WebStreamHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
    struct HeaderBuilder
    {
        std::vector<uint8_t> bytes;
        HeaderBuilder& Str(const std::string& s)
        {
            bytes.insert(bytes.end(), s.begin(), s.end());
            bytes.push_back(0);
            return *this;
        }
        HeaderBuilder& U32(uint32_t v)
        {
            for (int i = 3; i >= 0; --i)
                bytes.push_back(uint8_t(v >> (8 * i)));
            return *this;
        }
        HeaderBuilder& Raw(const char* s)
        {
            bytes.insert(bytes.end(), s, s + strlen(s));
            return *this;
        }
    };

    // signature, version, texts, reserved, header size, levels to download, level count, level table, extras.
    std::vector<uint8_t> Header(const char* signature, uint32_t version, uint32_t headerSize, uint32_t toDownload,
                                uint32_t levels, bool withComplete, bool withExtra)
    {
        HeaderBuilder b;
        b.Str(signature).U32(version).Str("3.x.x").Str("4.3.4f1").U32(0).U32(headerSize).U32(toDownload).U32(levels);
        for (uint32_t i = 0; i < levels; ++i)
            b.U32(100 * (i + 1)).U32(200 * (i + 1));
        if (withComplete)
            b.U32(5000);
        if (withExtra)
            b.U32(0);
        return b.bytes;
    }

    int Parse(const std::vector<uint8_t>& bytes, WebStreamHeader* out = nullptr)
    {
        WebStreamHeader header;
        int result = ReadWebStreamHeader(header, bytes.data(), bytes.data() + bytes.size());
        if (out)
            *out = header;
        return result;
    }
}

TEST(WebStreamHeader, ResultsForTypicalInputs)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int expected;
    };
    std::vector<uint8_t> noNul(1000, 'A');
    std::vector<uint8_t> v3WithoutExtra = Header("VexilWeb", 3, 20, 1, 1, true, false);
    std::vector<uint8_t> cutInName = {'V', 'e', 'x', 'i', 'l', 'W', 'e', 'b', 0, 0, 0, 0, 2, '3', '.'};
    std::vector<uint8_t> hugeLevelCount = HeaderBuilder().Str("VexilWeb").U32(2).Str("a").Str("b").U32(0).U32(30)
                                              .U32(1).U32(0xFFFFFFFFu).bytes;
    std::vector<Case> cases = {
        {"compressed v2", Header("VexilWeb", 2, 20, 1, 2, true, false), 0},
        {"raw v2", Header("VexilRaw", 2, 20, 2, 2, true, false), 0},
        {"v1 ends after the level table", Header("VexilWeb", 1, 20, 1, 1, false, false), 0},
        {"v3 with its extra word", Header("VexilWeb", 3, 20, 1, 1, true, true), 0},
        {"v3 without its extra word", v3WithoutExtra, 1},
        {"v2 without the complete size", Header("VexilWeb", 2, 20, 1, 1, false, false), 1},
        {"other signature", HeaderBuilder().Str("UnityWeb").U32(2).bytes, 2},
        {"no NUL at all", noNul, 1},
        {"empty", {}, 1},
        {"more levels to download than levels", Header("VexilWeb", 2, 20, 3, 2, true, false), 2},
        {"cut inside a version text", cutInName, 1},
        {"header size beyond the bytes", Header("VexilWeb", 2, 5000, 1, 1, true, false), 1},
        {"level count beyond the bytes", hugeLevelCount, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Parse(c.bytes)) << c.what;
}

TEST(WebStreamHeader, FieldsAreReadBigEndian)
{
    WebStreamHeader header;
    std::vector<uint8_t> bytes = Header("VexilRaw", 2, 20, 1, 2, true, false);
    ASSERT_EQ(0, Parse(bytes, &header));
    EXPECT_FALSE(header.compressed);
    EXPECT_EQ(2u, header.streamVersion);
    EXPECT_EQ("4.3.4f1", header.secondVersionText);
    EXPECT_EQ(20u, header.headerSize);
    EXPECT_EQ(1u, header.levelsToDownload);
    ASSERT_EQ(2u, header.levels.size());
    EXPECT_EQ(std::make_pair(200u, 400u), header.levels[1]);
    EXPECT_EQ(5000u, header.completeFileSize);
    EXPECT_TRUE(header.headerComplete);

    ASSERT_EQ(0, Parse(Header("VexilWeb", 1, 20, 1, 1, false, false), &header));
    EXPECT_EQ(0u, header.completeFileSize);
}

TEST(WebStreamHeader, EveryPrefixOfAValidHeaderNeedsMoreData)
{
    WebStreamArchiveOptions options;
    options.streamVersion = 3;
    std::vector<uint8_t> archive = BuildWebStreamArchive({{"CAB-a", {1, 2, 3}, 0}}, options);
    WebStreamHeader full;
    ASSERT_EQ(0, Parse(archive, &full));
    for (size_t n = 0; n < full.headerSize; ++n)
    {
        std::vector<uint8_t> prefix(archive.begin(), archive.begin() + n);
        EXPECT_EQ(1, Parse(prefix)) << n;
    }
}
