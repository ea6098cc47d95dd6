#pragma once

// Our raw-video movie format (little-endian): the magic "VXRV", then width, height (unsigned 32-bit), frame rate
// (32-bit float, frames per second) and frame count (unsigned 32-bit), then the frames, each width x height 32-bit
// BGRA pixels with rows top first. The reader checks every size against the bytes present before it keeps anything.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RawVideo
{
    enum { kHeaderSize = 20, kMaxSide = 8192 };

    int width = 0;
    int height = 0;
    float frameRate = 0.0f;
    uint32_t frameCount = 0;
    std::vector<uint8_t> bytes; // the whole file

    size_t FrameSize() const { return (size_t)width * (size_t)height * 4; }
    const uint8_t* Frame(uint32_t index) const
    {
        return index < frameCount ? bytes.data() + kHeaderSize + (size_t)index * FrameSize() : nullptr;
    }
    double Duration() const { return frameRate > 0.0f ? double(frameCount) / double(frameRate) : 0.0; }
};

// False with an error text when the bytes are no raw video: wrong magic, a side of 0 or above 8192, a frame rate
// that is not a positive finite number up to 1000, or fewer bytes than the frames need.
bool ParseRawVideo(std::vector<uint8_t> bytes, RawVideo& video, std::string* error);
bool ReadRawVideoFile(const std::string& path, RawVideo& video, std::string* error);
// The file of frames (each width x height x 4 bytes); false when it cannot be written.
bool WriteRawVideoFile(const std::string& path, int width, int height, float frameRate,
                       const std::vector<std::vector<uint8_t>>& frames);
