#include "Runtime/Streams/WebStreamHeader.h"

extern "C" {
#include "LzmaEnc.h"
}

#include <cstdlib>
#include <cstring>

namespace
{
    class Reader
    {
    public:
        Reader(const uint8_t* begin, const uint8_t* end) : m_Pos(begin), m_End(end) {}

        bool ReadU32(uint32_t& value)
        {
            if (m_End - m_Pos < 4)
                return false;
            value = (uint32_t(m_Pos[0]) << 24) | (uint32_t(m_Pos[1]) << 16) | (uint32_t(m_Pos[2]) << 8) | m_Pos[3];
            m_Pos += 4;
            return true;
        }
        bool ReadString(std::string& value)
        {
            const void* nul = memchr(m_Pos, 0, size_t(m_End - m_Pos));
            if (nul == nullptr)
                return false;
            const uint8_t* n = static_cast<const uint8_t*>(nul);
            value.assign(reinterpret_cast<const char*>(m_Pos), size_t(n - m_Pos));
            m_Pos = n + 1;
            return true;
        }
        size_t Remaining() const { return size_t(m_End - m_Pos); }

    private:
        const uint8_t* m_Pos;
        const uint8_t* m_End;
    };

    void PutU32(std::vector<uint8_t>& out, uint32_t v)
    {
        out.push_back(uint8_t(v >> 24));
        out.push_back(uint8_t(v >> 16));
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    }

    void PutString(std::vector<uint8_t>& out, const std::string& s)
    {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
}

int ReadWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end)
{
    if (begin == nullptr || end <= begin)
        return kWebStreamHeaderNeedMoreData;
    Reader r(begin, end);
    const size_t available = size_t(end - begin);

    std::string signature;
    if (!r.ReadString(signature))
        return kWebStreamHeaderNeedMoreData;
    if (signature != "VexilWeb" && signature != "VexilRaw")
        return kWebStreamHeaderInvalid;
    header.compressed = signature == "VexilWeb";

    if (!r.ReadU32(header.streamVersion) || !r.ReadString(header.firstVersionText) ||
        !r.ReadString(header.secondVersionText) || !r.ReadU32(header.reservedCount) || !r.ReadU32(header.headerSize))
        return kWebStreamHeaderNeedMoreData;
    if (header.headerSize > available)
        return kWebStreamHeaderNeedMoreData;

    uint32_t levelCount = 0;
    if (!r.ReadU32(header.levelsToDownload) || !r.ReadU32(levelCount))
        return kWebStreamHeaderNeedMoreData;
    if (header.levelsToDownload > levelCount)
        return kWebStreamHeaderInvalid;
    // The level table must lie in the bytes at hand before anything is sized by its count.
    if (uint64_t(levelCount) * 8 > r.Remaining())
        return kWebStreamHeaderNeedMoreData;
    header.levels.resize(levelCount);
    for (auto& level : header.levels)
    {
        r.ReadU32(level.first);
        r.ReadU32(level.second);
    }

    if (header.streamVersion < 2)
        header.completeFileSize = 0;
    else
    {
        if (!r.ReadU32(header.completeFileSize))
            return kWebStreamHeaderNeedMoreData;
        uint32_t extra;
        if (header.streamVersion >= 3 && !r.ReadU32(extra))
            return kWebStreamHeaderNeedMoreData;
    }
    header.headerComplete = true;
    return kWebStreamHeaderComplete;
}

// ---------------------------------------------------------------------------------------------------------------
// Writing

std::vector<uint8_t> BuildArchiveData(const std::vector<WebStreamArchiveFile>& files)
{
    size_t directorySize = 4;
    for (const auto& f : files)
        directorySize += f.name.size() + 1 + 8;

    std::vector<uint8_t> out;
    PutU32(out, uint32_t(files.size()));
    uint64_t offset = directorySize;
    for (const auto& f : files)
    {
        PutString(out, f.name);
        PutU32(out, uint32_t(offset));
        PutU32(out, uint32_t(f.data.size()));
        offset += f.data.size();
    }
    for (const auto& f : files)
        out.insert(out.end(), f.data.begin(), f.data.end());
    return out;
}

namespace
{
    void* EncAlloc(void*, size_t size) { return malloc(size); }
    void EncFree(void*, void* address) { free(address); }
    ISzAlloc g_EncAllocator = {EncAlloc, EncFree};
}

std::vector<uint8_t> LzmaCompress(const uint8_t* data, size_t size, int level, uint32_t dictionarySize)
{
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = level;
    props.dictSize = dictionarySize;
    props.writeEndMark = 0;

    std::vector<uint8_t> out(size + size / 3 + 1024 + 13);
    SizeT destLen = out.size() - 13;
    SizeT propsSize = LZMA_PROPS_SIZE;
    SRes res = LzmaEncode(out.data() + 13, &destLen, data, size, &props, out.data(), &propsSize, 0, nullptr,
                          &g_EncAllocator, &g_EncAllocator);
    if (res != SZ_OK || propsSize != LZMA_PROPS_SIZE)
        return {};
    uint64_t size64 = size;
    for (int i = 0; i < 8; ++i)
        out[5 + i] = uint8_t(size64 >> (8 * i));
    out.resize(13 + destLen);
    return out;
}

std::vector<uint8_t> BuildWebStreamArchive(const std::vector<WebStreamArchiveFile>& files,
                                           const WebStreamArchiveOptions& options)
{
    std::vector<uint8_t> archive = BuildArchiveData(files);

    // Uncompressed end of each level: the end of its last file.
    int levelCount = 0;
    for (const auto& f : files)
        levelCount = std::max(levelCount, f.level + 1);
    if (levelCount == 0)
        levelCount = 1;
    std::vector<uint32_t> uncompressedEnds(size_t(levelCount), 0);
    {
        uint64_t offset = archive.size();
        for (auto it = files.rbegin(); it != files.rend(); ++it)
            offset -= it->data.size();
        for (const auto& f : files)
        {
            offset += f.data.size();
            uncompressedEnds[size_t(f.level)] = uint32_t(offset);
        }
        for (int i = 1; i < levelCount; ++i)
            uncompressedEnds[size_t(i)] = std::max(uncompressedEnds[size_t(i)], uncompressedEnds[size_t(i - 1)]);
        uncompressedEnds.back() = uint32_t(archive.size());
    }

    std::vector<uint8_t> data;
    if (options.compressed)
    {
        data = LzmaCompress(archive.data(), archive.size(), options.compressionLevel, options.dictionarySize);
        if (data.empty())
            return {};
    }
    else
        data = archive;

    std::vector<uint8_t> header;
    PutString(header, options.compressed ? "VexilWeb" : "VexilRaw");
    PutU32(header, options.streamVersion);
    PutString(header, options.firstVersionText);
    PutString(header, options.secondVersionText);
    PutU32(header, 0);
    size_t headerSizeAt = header.size();
    PutU32(header, 0);
    PutU32(header, options.levelsToDownload == 0 ? uint32_t(levelCount) : options.levelsToDownload);
    PutU32(header, uint32_t(levelCount));
    for (int i = 0; i < levelCount; ++i)
    {
        uint64_t compressedEnd = i == levelCount - 1 || archive.empty()
                                     ? data.size()
                                     : uint64_t(data.size()) * uncompressedEnds[size_t(i)] / archive.size();
        PutU32(header, uint32_t(compressedEnd));
        PutU32(header, uncompressedEnds[size_t(i)]);
    }
    size_t completeSizeAt = header.size();
    if (options.streamVersion >= 2)
        PutU32(header, 0);
    if (options.streamVersion >= 3)
        PutU32(header, 0);

    uint32_t headerSize = uint32_t(header.size());
    uint32_t completeSize = uint32_t(header.size() + data.size());
    for (int i = 0; i < 4; ++i)
        header[headerSizeAt + size_t(i)] = uint8_t(headerSize >> (24 - 8 * i));
    if (options.streamVersion >= 2)
        for (int i = 0; i < 4; ++i)
            header[completeSizeAt + size_t(i)] = uint8_t(completeSize >> (24 - 8 * i));

    header.insert(header.end(), data.begin(), data.end());
    return header;
}
