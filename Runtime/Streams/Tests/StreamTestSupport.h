#pragma once

// Helpers of the stream and download tests: deterministic member files, reading a member file back out of an
// in-memory stream, a private cache root per test and capture of reported messages.

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Streams/ArchiveFileStream.h"
#include "Runtime/Streams/VexilWebStream.h"
#include "Runtime/Streams/WebStreamHeader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Tests/CapturedLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace streamtest
{
    // Compressible but not trivial content.
    inline std::vector<uint8_t> MakeBytes(size_t size, uint32_t seed)
    {
        std::vector<uint8_t> bytes(size);
        uint32_t x = seed * 2654435761u + 1;
        for (size_t i = 0; i < size; ++i)
        {
            x = x * 1103515245u + 12345u;
            bytes[i] = uint8_t((i % 97 < 60) ? (i & 0x3f) : (x >> 16));
        }
        return bytes;
    }

    inline std::vector<WebStreamArchiveFile> MakeBundleFiles()
    {
        return {
            {"CAB-main", MakeBytes(150000, 1), 0},
            {"CAB-main.resS", MakeBytes(40000, 2), 0},
            {"CAB-second", MakeBytes(260000, 3), 1},
        };
    }

    inline std::vector<uint8_t> ReadEntry(const ArchiveFileEntry& entry)
    {
        std::vector<uint8_t> out(entry.end - entry.start);
        uint64_t pos = entry.start;
        size_t o = 0;
        while (pos < entry.end)
        {
            size_t index = size_t(pos / kArchiveBlockSize), offset = size_t(pos % kArchiveBlockSize);
            size_t n = std::min<uint64_t>(entry.end - pos, kArchiveBlockSize - offset);
            memcpy(out.data() + o, entry.blocks[index] + offset, n);
            o += n;
            pos += n;
        }
        return out;
    }

    // Feeds `bytes` in pieces of `piece` bytes, running the per-frame level update after each piece.
    inline void FeedInPieces(VexilWebStream& stream, const std::vector<uint8_t>& bytes, size_t piece,
                             std::vector<int>* levels = nullptr, std::vector<float>* progress = nullptr)
    {
        for (size_t pos = 0; pos < bytes.size(); pos += piece)
        {
            size_t n = std::min(piece, bytes.size() - pos);
            bool last = pos + n == bytes.size();
            ASSERT_TRUE(stream.FeedData(bytes.data() + pos, n, last));
            UpdateAllWebStreams();
            stream.UpdateCompleteLevels();
            if (levels)
                levels->push_back(stream.GetCompleteLevels());
            if (progress && stream.IsHeaderParsed())
                progress->push_back(stream.GetProgress());
        }
    }

    // Waits (bounded) until the stream reports done, running the level update like the player loop.
    inline bool WaitDone(VexilWebStream& stream, int seconds = 30)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until)
        {
            UpdateAllWebStreams();
            stream.UpdateCompleteLevels();
            if (stream.IsDone() && (stream.HasError() || stream.IsFinished()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // A fresh $VEXIL_HOME per test.
    class TempHome
    {
    public:
        TempHome()
        {
            char pattern[] = "/tmp/vexil-web-test-XXXXXX";
            path = mkdtemp(pattern);
            setenv("VEXIL_HOME", path.c_str(), 1);
            SetHomeFolder(path);
        }
        ~TempHome()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::string path;
    };

    // Reports and printed text, collected while it lives.
    struct CapturedMessages : CapturedLog
    {
        CapturedMessages() : CapturedLog(kPrintedCollected) {}
    };
}
