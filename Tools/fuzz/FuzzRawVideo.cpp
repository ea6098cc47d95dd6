// The raw-video movie reader on untrusted bytes: a header that parses must describe frames that all lie inside
// the bytes; anything else is refused with a reason.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Media/RawVideo.h"
#include "Tools/fuzz/FuzzSeeds.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::vector<uint8_t> movie = {'V', 'X', 'R', 'V', 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x20, 0x41, 1, 0, 0, 0};
    movie.resize(movie.size() + 8, 0x7F);
    WriteFuzzSeeds(*argc, *argv, {{"movie", std::string(movie.begin(), movie.end())}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RawVideo video;
    std::string error;
    if (!ParseRawVideo(std::vector<uint8_t>(data, data + size), video, &error))
    {
        if (error.empty())
            abort();
        return 0;
    }
    if (!(video.Duration() > 0.0) && video.frameCount != 0)
        abort();
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < video.frameCount; ++i)
    {
        const uint8_t* frame = video.Frame(i);
        sum += frame[0] + frame[video.FrameSize() - 1];
    }
    if (video.Frame(video.frameCount) != nullptr)
        abort();
    return 0;
}
