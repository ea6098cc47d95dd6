#include "Platform/Media/RawVideo.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
uint32_t ReadU32(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back((uint8_t)(v >> (8 * i)));
}

bool Fail(std::string* error, const char* text)
{
    if (error != nullptr)
        *error = text;
    return false;
}
} // namespace

bool ParseRawVideo(std::vector<uint8_t> bytes, RawVideo& video, std::string* error)
{
    video = RawVideo();
    if (bytes.size() < RawVideo::kHeaderSize || std::memcmp(bytes.data(), "VXRV", 4) != 0)
        return Fail(error, "not a raw video");
    const uint32_t width = ReadU32(&bytes[4]);
    const uint32_t height = ReadU32(&bytes[8]);
    const uint32_t rateBits = ReadU32(&bytes[12]);
    const uint32_t count = ReadU32(&bytes[16]);
    float rate;
    std::memcpy(&rate, &rateBits, 4);
    if (width == 0 || height == 0 || width > RawVideo::kMaxSide || height > RawVideo::kMaxSide)
        return Fail(error, "raw video size out of range");
    if (!std::isfinite(rate) || !(rate > 0.0f) || rate > 1000.0f)
        return Fail(error, "raw video frame rate out of range");
    const uint64_t frameSize = (uint64_t)width * height * 4;
    const uint64_t available = bytes.size() - RawVideo::kHeaderSize;
    if ((uint64_t)count > available / frameSize)
        return Fail(error, "raw video frames cut short");
    video.width = (int)width;
    video.height = (int)height;
    video.frameRate = rate;
    video.frameCount = count;
    video.bytes = std::move(bytes);
    return true;
}

bool ReadRawVideoFile(const std::string& path, RawVideo& video, std::string* error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return Fail(error, "The file couldn't be opened.");
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    return ParseRawVideo(std::move(bytes), video, error);
}

bool WriteRawVideoFile(const std::string& path, int width, int height, float frameRate,
                       const std::vector<std::vector<uint8_t>>& frames)
{
    std::vector<uint8_t> out = {'V', 'X', 'R', 'V'};
    PutU32(out, (uint32_t)width);
    PutU32(out, (uint32_t)height);
    uint32_t rateBits;
    std::memcpy(&rateBits, &frameRate, 4);
    PutU32(out, rateBits);
    PutU32(out, (uint32_t)frames.size());
    for (const std::vector<uint8_t>& frame : frames)
        out.insert(out.end(), frame.begin(), frame.end());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && ok;
}
