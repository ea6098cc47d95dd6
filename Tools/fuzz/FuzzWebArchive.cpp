// Fuzzes the readers of downloaded archives: the web-stream header, the archive directory, and the in-memory
// file streams (LZMA and raw) that decode the data section and read the directory out of it.

#include "Runtime/Streams/ArchiveFileStream.h"
#include "Runtime/Streams/WebStreamHeader.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
    int QuietOutput(int, const char*, va_list) { return 0; }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogOutputHook(QuietOutput);
    // Bounds the work of one input: larger archives are refused by the streams themselves.
    SetMaxArchiveSize(8u << 20);
    return 0;
}

namespace
{
    void RunStreams(const uint8_t* data, size_t size)
    {
        WebStreamHeader header;
        if (ReadWebStreamHeader(header, data, data + size) != kWebStreamHeaderComplete || header.headerSize > size)
            return;
        const uint8_t* section = data + header.headerSize;
        uint32_t length = uint32_t(size - header.headerSize);
        const uint32_t declared = header.levels.empty() ? 0 : header.levels.back().second;

        if (header.compressed)
        {
            CompressedFileStreamMemory stream;
            stream.SetDeclaredSize(declared);
            stream.SetExpectedCrc(header.levelsToDownload);
            // Two pieces, as a download delivers them.
            uint32_t first = length / 2;
            stream.Process(section, first);
            ReadDirectoryFromFirstBlock(stream, true);
            stream.Process(section + first, length - first);
            stream.Finish();
        }
        else
        {
            UncompressedFileStream stream;
            stream.SetDeclaredSize(declared);
            stream.SetTotalSize(header.completeFileSize > header.headerSize ? header.completeFileSize - header.headerSize
                                                                            : length);
            stream.SetExpectedCrc(header.levelsToDownload);
            uint32_t first = length / 2;
            stream.Process(section, first);
            ReadDirectoryFromFirstBlock(stream, true);
            stream.Process(section + first, length - first);
            stream.Finish();
        }
    }

    void PutU32(std::vector<uint8_t>& out, uint32_t v)
    {
        for (int i = 3; i >= 0; --i)
            out.push_back(uint8_t(v >> (8 * i)));
    }

    // A valid header around `archive` (an uncompressed archive: directory, then files), LZMA-compressed or raw, so
    // that inputs reach the directory reader behind the decoder.
    std::vector<uint8_t> Wrap(const uint8_t* archive, size_t size, bool compressed)
    {
        std::vector<uint8_t> section;
        if (compressed)
            section = LzmaCompress(archive, size, 0, 1 << 16);
        else
            section.assign(archive, archive + size);
        std::vector<uint8_t> out;
        const char* signature = compressed ? "VexilWeb" : "VexilRaw";
        out.insert(out.end(), signature, signature + 9);
        PutU32(out, 2);
        out.push_back(0);
        out.push_back(0);
        PutU32(out, 0);
        uint32_t headerSize = uint32_t(out.size() + 4 + 8 + 8 + 4);
        PutU32(out, headerSize);
        PutU32(out, 1);
        PutU32(out, 1);
        PutU32(out, uint32_t(section.size()));
        PutU32(out, uint32_t(size));
        PutU32(out, uint32_t(headerSize + section.size()));
        out.insert(out.end(), section.begin(), section.end());
        return out;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0] % 3;
    ++data;
    --size;

    // The directory reader on its own, over any bytes.
    {
        UncompressedFileStream stream;
        stream.SetTotalSize(uint32_t(size));
        ReadArchiveDirectory(stream, data, size);
    }

    if (mode == 0)
        RunStreams(data, size);
    else
    {
        std::vector<uint8_t> wrapped = Wrap(data, std::min<size_t>(size, 1 << 16), mode == 2);
        RunStreams(wrapped.data(), wrapped.size());
    }
    return 0;
}
