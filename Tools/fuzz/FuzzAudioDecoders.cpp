// The audio kit's decoders on arbitrary bytes: the first byte picks the container type (or 0: detect), the rest is
// the file. Every input decodes or is refused; a decoded sound mixes a few blocks.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Platform/AudioKit/AudioKit.h"

namespace
{
FMOD::System* Kit()
{
    static FMOD::System* system = [] {
        setenv("VEXIL_AUDIO_OUTPUT", "null", 1);
        FMOD::System* s = nullptr;
        FMOD::System_Create(&s);
        s->init(100, 0, nullptr);
        return s;
    }();
    return system;
}

const int kTypes[] = {0, 2, 10, 12, 13, 14, 16, 17, 20, 21, 24};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    FMOD::System* system = Kit();
    const int type = kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))];
    FMOD::CreateSoundExInfo ex;
    std::memset(&ex, 0, sizeof(ex));
    ex.length = (unsigned)(size - 1);
    ex.suggestedSoundType = type;
    ex.numChannels = 1 + data[1] % 2;
    ex.defaultFrequency = 22050;
    ex.format = 1 + data[1] % 5;
    FMOD::Sound* sound = nullptr;
    if (system->createSound(reinterpret_cast<const char*>(data + 1), FMOD::kModeOpenMemory | FMOD::kMode3D, &ex,
                            &sound) != FMOD::kOk)
        return 0;
    FMOD::Channel* channel = nullptr;
    if (system->playSound(-1, sound, false, &channel) == FMOD::kOk)
    {
        channel->setFrequency(30000);
        system->mixBlocks(2);
    }
    sound->release();
    return 0;
}
