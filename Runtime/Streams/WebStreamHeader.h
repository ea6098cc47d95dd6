#pragma once

// The header of a web-stream archive ("VexilWeb": LZMA data section, "VexilRaw": raw data section) and a writer
// that makes such archives (used by the data builder and by tests).

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct WebStreamHeader
{
    uint32_t streamVersion = 0;
    std::string firstVersionText;
    std::string secondVersionText;
    uint32_t reservedCount = 0;
    uint32_t headerSize = 0;
    uint32_t completeFileSize = 0;
    uint32_t levelsToDownload = 0;
    // Per level: compressed end (data-section bytes), uncompressed end (archive bytes); cumulative.
    std::vector<std::pair<uint32_t, uint32_t>> levels;
    bool headerComplete = false;
    bool compressed = false;
};

enum
{
    kWebStreamHeaderComplete = 0,
    kWebStreamHeaderNeedMoreData = 1,
    kWebStreamHeaderInvalid = 2,
};

// 0 when [begin, end) holds a complete, valid header; 1 when more bytes are needed; 2 when the bytes are not a
// web-stream archive.
int ReadWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end);

// One member file of an archive to write.
struct WebStreamArchiveFile
{
    std::string name;
    std::vector<uint8_t> data;
    // Index of the level that ends after this file (files of one level are contiguous, levels in order).
    int level = 0;
};

struct WebStreamArchiveOptions
{
    bool compressed = true;
    uint32_t streamVersion = 2;
    uint32_t levelsToDownload = 0;   // 0: every level
    int compressionLevel = 5;        // LZMA level 0..9
    uint32_t dictionarySize = 1u << 20;
    std::string firstVersionText = "3.x.x";
    std::string secondVersionText = "4.3.4f1";
};

// Builds a complete archive file: header, then the (optionally LZMA-compressed) archive of directory and files.
// The compressed end of each level is the compressed size scaled by that level's share of the archive (the last
// level ends at the full compressed size); it only drives download progress. Empty on an encoder failure.
std::vector<uint8_t> BuildWebStreamArchive(const std::vector<WebStreamArchiveFile>& files,
                                           const WebStreamArchiveOptions& options);

// The uncompressed archive (directory followed by the files) of `files`.
std::vector<uint8_t> BuildArchiveData(const std::vector<WebStreamArchiveFile>& files);

// LZMA-compresses `data` into the standalone form (5 property bytes, 8-byte size, stream). Empty on failure.
std::vector<uint8_t> LzmaCompress(const uint8_t* data, size_t size, int level, uint32_t dictionarySize);
