#pragma once

// The kit's inner records. Everything here is guarded by the system's lock; the mixer thread takes it per block.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"

namespace FMOD
{
namespace kit
{
const int kBlockFrames = 1024;
const int kOutputRate = 44100;
const int kMaxOutputChannels = 8;

// Sample memory through the allocation callbacks given to Memory_Initialize (malloc when none).
void* KitAlloc(size_t size);
void KitFree(void* ptr);

// PCM bytes in one of the kit's sample formats.
struct SampleBuffer
{
    uint8_t* data = nullptr;
    size_t size = 0;
    ~SampleBuffer() { KitFree(data); }
    bool Resize(size_t bytes);
};

// Decoded sound data: what the decoders answer.
struct DecodedSound
{
    int type = 0;
    int format = 0;
    int channels = 0;
    int bits = 0;
    float frequency = 0;
    std::vector<uint8_t> pcm;
};
// Decodes bytes of the given type (0: detect). Answers kOk, or kUnsupportedFormat for anything it cannot read.
RESULT DecodeSound(const uint8_t* bytes, size_t size, int type, DecodedSound& out);
int BitsOfFormat(int format);
// One sample of the format at index (interleaved) as a float.
float ReadSample(const uint8_t* data, int format, size_t index);

// Effect unit state.
struct EffectState;
EffectState* CreateEffectState(int type);
void DestroyEffectState(EffectState* state);
// Parameter count, default, range.
bool EffectParameterInfo(int type, int index, float* defaultValue, float* minimum, float* maximum);
void ProcessEffect(EffectState* state, int type, const float* params, float* buffer, int frames, int channels,
                   int rate);
void ResetEffect(EffectState* state);
// The 3D zone reverb shares the SFX reverb's core: properties to its parameters.
void ReverbPropertiesToParams(const ReverbProperties& properties, float* params);

struct SystemImpl;
struct GroupImpl;
struct DSPImpl;
struct SoundImpl;
struct VoiceImpl;
} // namespace kit

struct Sound::Impl
{
    kit::SystemImpl* system = nullptr;
    Sound handle;
    int type = 0;
    int format = 0;
    int channels = 0;
    int bits = 0;
    float frequency = 44100;
    uint32_t mode = 0;
    kit::SampleBuffer pcm;
    uint32_t lengthFrames = 0;
    void* userData = nullptr;
    // Sounds whose samples a callback gives block by block.
    bool userStream = false;
    PCMReadCallback pcmRead = nullptr;
    PCMSetPositionCallback pcmSetPosition = nullptr;
    std::vector<float> streamWindow;
    int64_t windowStart = 0;
    int64_t windowFrames = 0;
    std::vector<uint8_t> readScratch;
};

struct Channel::Impl
{
    kit::SystemImpl* system = nullptr;
    Channel handle;
    bool ended = false;
    Sound::Impl* sound = nullptr;
    DSP::Impl* dsp = nullptr;
    ChannelGroup::Impl* group = nullptr;
    bool paused = false;
    bool mute = false;
    float volume = 1.0f;
    float frequency = 44100;
    float pan = 0;
    int priority = 128;
    uint32_t mode = 0;
    double position = 0;
    uint64_t startClock = 0;
    Vector position3D = {0, 0, 0};
    Vector velocity3D = {0, 0, 0};
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float spread = 0;
    float panLevel = 1.0f;
    float dopplerLevel = 1.0f;
    ReverbChannelProperties reverb = {0, 0, 0, nullptr};
    void* userData = nullptr;
};

struct ChannelGroup::Impl
{
    kit::SystemImpl* system = nullptr;
    ChannelGroup handle;
    std::string name;
    float volume = 1.0f;
    ChannelGroup::Impl* parent = nullptr;
    std::vector<ChannelGroup::Impl*> children;
    // Units in signal order: the first processes the group's mix first; addDSP puts a unit at the end (nearest
    // the head).
    std::vector<DSP::Impl*> chain;
    // The head's outputs were disconnected: the group feeds nothing.
    bool disconnected = false;
    bool isMaster = false;
    DSP::Impl* head = nullptr;
    std::vector<float> buffer;
};

struct DSP::Impl
{
    kit::SystemImpl* system = nullptr;
    DSP handle;
    int type = 0;
    bool bypass = false;
    float params[16] = {};
    kit::EffectState* state = nullptr;
    DSPReadCallback read = nullptr;
    void* userData = nullptr;
    ChannelGroup::Impl* group = nullptr;  // the chain it sits in
    Channel::Impl* playingOn = nullptr;   // the channel it plays as a sound
    ChannelGroup::Impl* headOf = nullptr; // set for a group's head unit
    std::vector<float> scratch;
    std::vector<float> input;
};

struct Reverb::Impl
{
    kit::SystemImpl* system = nullptr;
    Reverb handle;
    Vector position = {0, 0, 0};
    float minDistance = 0;
    float maxDistance = 0;
    bool active = false;
    ReverbProperties properties = {};
};

namespace kit
{
struct SystemImpl
{
    System* handle = nullptr;
    std::recursive_mutex lock;
    bool initialised = false;
    int output = kOutputAuto;
    std::string outputSpec;
    std::string wavPath;
    bool deviceOpened = false;
    void* pcm = nullptr; // the ALSA handle
    int speakerMode = 2;
    int outputChannels = 2;
    unsigned int dspBufferLength = kBlockFrames;
    int dspBufferCount = 4;
    unsigned int streamBufferSize = 16384;
    unsigned int streamBufferUnit = kTimeUnitRawBytes;
    SystemCallback callback = nullptr;
    RolloffCallback rolloff = nullptr;
    float dopplerScale = 1, distanceFactor = 1, rolloffScale = 1;
    Vector listenerPosition = {0, 0, 0}, listenerVelocity = {0, 0, 0};
    Vector listenerForward = {0, 0, 1}, listenerUp = {0, 1, 0};
    ChannelGroup::Impl* master = nullptr;
    std::vector<ChannelGroup::Impl*> groups;
    std::vector<Sound::Impl*> sounds;
    std::vector<Channel::Impl*> voices;       // channels not ended
    std::vector<Channel::Impl*> allChannels;  // every handle given out, freed at release
    std::vector<DSP::Impl*> dsps;
    std::vector<Reverb::Impl*> reverbs;
    uint64_t clock = 0; // frames mixed
    // Mixer thread.
    std::thread mixer;
    std::condition_variable_any wake;
    std::condition_variable_any done;
    bool quit = false;
    uint64_t targetClock = 0;
    double (*clockSource)(void*) = nullptr;
    void* clockContext = nullptr;
    void (*tap)(const float*, int, int, void*) = nullptr;
    void* tapContext = nullptr;
    FILE* wavFile = nullptr;
    uint64_t wavFrames = 0;
    std::vector<float> reverbInput;
    EffectState* zoneReverb = nullptr;
    std::vector<float> voiceScratch;
};

void MixBlock(SystemImpl& system, float* out);
void StopVoice(SystemImpl& system, Channel::Impl* voice);
} // namespace kit
} // namespace FMOD
