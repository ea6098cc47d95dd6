#pragma once

// The audio kit on Linux: a software mixer with the calls the engine's audio components make of the phone's audio
// kit. Float mixing at the output rate in blocks of 1024 frames, nested channel groups with effect chains, 3D
// voices around one listener, sounds decoded by libsndfile (WAV, AIFF, Ogg Vorbis, MPEG) and libopenmpt (IT, MOD,
// S3M, XM) or given as raw PCM.
//
// Output (environment variable VEXIL_AUDIO_OUTPUT): "device" (the default; ALSA's "default" device, no driver when
// it cannot be opened), "null" (mixes and discards) or "wav:<path>" (float frames into a WAV file). Without a
// device nothing paces the mixer: each update() has the mixer thread mix whole blocks up to the clock source's time
// and waits for it, so runs on a virtual clock repeat exactly.
//
// Every call answers a result code; ResultText gives its fixed text. Handles stay valid until released; a channel
// that has ended answers kInvalidHandle to every call.

#include <cstdint>
#include <cstddef>

namespace FMOD
{
typedef int RESULT;
enum
{
    kOk = 0,
    kCannotSeek = 20,
    kEndOfFile = 22,
    kUnsupportedFormat = 25,
    kInvalidHandle = 36,
    kNoHandle = 37,
    kNotReady = 54,
    // Used for failures that the codes above do not name.
    kInvalidParam = 37 + 100,
};
// The fixed text of a result code ("Unknown error." outside the table).
const char* ResultText(RESULT result);

// Mode bits of sounds and channels.
enum : uint32_t
{
    kModeDefault = 0x0,
    kModeLoopOff = 0x1,
    kModeLoopNormal = 0x2,
    kMode2D = 0x8,
    kMode3D = 0x10,
    kModeHardware = 0x20,
    kModeSoftware = 0x40,
    kModeCreateStream = 0x80,
    kModeCreateSample = 0x100,
    kModeCreateCompressedSample = 0x200,
    kModeOpenUser = 0x400,
    kModeOpenMemory = 0x800,
    kModeOpenRaw = 0x1000,
    kModeOpenOnly = 0x2000,
    kModeAccurateTime = 0x4000,
    kModeMpegSearch = 0x8000,
    kModeUnicode = 0x1000000,
    kModeIgnoreTags = 0x2000000,
    kMode3DCustomRolloff = 0x4000000,
};

// Sound types (the numbering the engine stores in its clips).
enum
{
    kTypeUnknown = 0,
    kTypeAIFF = 2,
    kTypeIT = 10,
    kTypeMOD = 12,
    kTypeMPEG = 13,
    kTypeOggVorbis = 14,
    kTypeRaw = 16,
    kTypeS3M = 17,
    kTypeWAV = 20,
    kTypeXM = 21,
    kTypeAudioQueue = 24,
};
// Sample formats.
enum
{
    kFormatNone = 0,
    kFormatPCM8 = 1,
    kFormatPCM16 = 2,
    kFormatPCM24 = 3,
    kFormatPCM32 = 4,
    kFormatFloat = 5,
};
// Effect unit types.
enum
{
    kDSPUnknown = 0,
    kDSPLowPass = 3,
    kDSPHighPass = 5,
    kDSPEcho = 6,
    kDSPDistortion = 8,
    kDSPChorus = 12,
    kDSPSfxReverb = 17,
};
enum
{
    kTimeUnitMs = 1,
    kTimeUnitPCM = 2,
    kTimeUnitPCMBytes = 4,
    kTimeUnitRawBytes = 8,
};
enum
{
    kOutputAuto = 0,
    kOutputNoSound = 2,
    kOutputWavWriter = 3,
};
enum
{
    kSystemCallbackDeviceListChanged = 0,
};

struct Vector
{
    float x, y, z;
};

class System;
namespace kit
{
struct SystemImpl;
}
class Sound;
class Channel;
class ChannelGroup;
class DSP;
class Reverb;

typedef RESULT (*SystemCallback)(System* system, int type, void* data1, void* data2);
typedef float (*RolloffCallback)(Channel* channel, float distance);
typedef RESULT (*FileOpenCallback)(const char* name, int unicode, unsigned int* fileSize, void** handle,
                                   void** userData);
typedef RESULT (*FileCloseCallback)(void* handle, void* userData);
typedef RESULT (*FileReadCallback)(void* handle, void* buffer, unsigned int size, unsigned int* read,
                                   void* userData);
typedef RESULT (*FileSeekCallback)(void* handle, unsigned int position, void* userData);
typedef RESULT (*PCMReadCallback)(Sound* sound, void* data, unsigned int byteLength);
typedef RESULT (*PCMSetPositionCallback)(Sound* sound, int subSound, unsigned int position, unsigned int unit);

struct DSPState
{
    DSP* instance;
};
typedef RESULT (*DSPReadCallback)(DSPState* state, float* in, float* out, unsigned int length, int inChannels,
                                  int outChannels);

struct DSPDescription
{
    char name[32];
    int channels;
    DSPReadCallback read;
    void* userData;
};

struct CreateSoundExInfo
{
    unsigned int length;          // bytes of memory, or the user sound's decoded byte length
    unsigned int fileOffset;      // start of the sound inside the named file
    int numChannels;              // raw and user sounds
    int defaultFrequency;         // raw and user sounds
    int format;                   // raw and user sounds
    unsigned int decodeBufferSize;
    int suggestedSoundType;
    PCMReadCallback pcmReadCallback;
    PCMSetPositionCallback pcmSetPositionCallback;
    FileOpenCallback userOpen;
    FileCloseCallback userClose;
    FileReadCallback userRead;
    FileSeekCallback userSeek;
    void* userData;
    int audioQueuePolicy;
};

struct ReverbProperties
{
    int instance;
    int environment;
    float envDiffusion;
    int room;
    int roomHF;
    int roomLF;
    float decayTime;
    float decayHFRatio;
    float decayLFRatio;
    int reflections;
    float reflectionsDelay;
    int reverb;
    float reverbDelay;
    float modulationTime;
    float modulationDepth;
    float hfReference;
    float lfReference;
    float diffusion;
    float density;
    unsigned int flags;
};

struct ReverbChannelProperties
{
    int direct;
    int room;
    unsigned int flags;
    DSP* connectionPoint;
};

// Allocation callbacks the kit uses for sample data.
typedef void* (*MemoryAlloc)(unsigned int size, unsigned int type);
typedef void* (*MemoryRealloc)(void* ptr, unsigned int size, unsigned int type);
typedef void (*MemoryFree)(void* ptr, unsigned int type);

RESULT Debug_SetLevel(int level);
RESULT Memory_Initialize(void* pool, int poolLength, MemoryAlloc alloc, MemoryRealloc realloc, MemoryFree free,
                         unsigned int typeFlags);
RESULT System_Create(System** system);

class System
{
public:
    RESULT getNumDrivers(int* count);
    RESULT getDriver(int* driver);
    RESULT setDriver(int driver);
    // Capability bits and the driver's speaker mode.
    RESULT getDriverCaps(int driver, unsigned int* caps, int* minFrequency, int* maxFrequency, int* speakerMode);
    RESULT setOutput(int output);
    RESULT getOutput(int* output);
    RESULT setSpeakerMode(int mode);
    RESULT getSpeakerMode(int* mode);
    RESULT setDSPBufferSize(unsigned int length, int count);
    RESULT getDSPBufferSize(unsigned int* length, int* count);
    RESULT setStreamBufferSize(unsigned int size, unsigned int unit);
    RESULT getStreamBufferSize(unsigned int* size, unsigned int* unit);
    RESULT init(int maxChannels, unsigned int flags, void* driverData);
    RESULT setCallback(SystemCallback callback);
    RESULT set3DRolloffCallback(RolloffCallback callback);
    RESULT set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    RESULT set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                   const Vector* forward, const Vector* up);
    RESULT getMasterChannelGroup(ChannelGroup** group);
    RESULT createChannelGroup(const char* name, ChannelGroup** group);
    RESULT createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exinfo, Sound** sound);
    RESULT createStream(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exinfo, Sound** sound);
    RESULT createDSP(const DSPDescription* description, DSP** dsp);
    RESULT createDSPByType(int type, DSP** dsp);
    RESULT createReverb(Reverb** reverb);
    RESULT playSound(int channelIndex, Sound* sound, bool paused, Channel** channel);
    RESULT playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel);
    RESULT getSoftwareFormat(int* sampleRate, int* format, int* outputChannels, int* maxInputChannels,
                             int* resampleMethod, int* bits);
    RESULT getDSPClock(unsigned int* hi, unsigned int* lo);
    RESULT update();
    RESULT close();
    RESULT release();

    // Stand-in only. The clock the mixer follows without a device (seconds); the mixer never runs ahead of it.
    void setClockSource(double (*clock)(void* context), void* context);
    // Stand-in only. Called on the mixer thread with every mixed block (interleaved output channels).
    void setOutputTap(void (*tap)(const float* frames, int frameCount, int channels, void* context), void* context);
    // Stand-in only. Mixes the given number of blocks at once (no clock involved).
    RESULT mixBlocks(int count);
    // Stand-in only. Whether the kit plays into a device (it then paces itself).
    bool hasDevice() const;

    kit::SystemImpl* impl;
};

class Sound
{
public:
    RESULT release();
    RESULT lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                unsigned int* len2);
    RESULT unlock(void* ptr1, void* ptr2, unsigned int len1, unsigned int len2);
    RESULT getDefaults(float* frequency, float* volume, float* pan, int* priority);
    RESULT getLength(unsigned int* length, unsigned int unit);
    RESULT getFormat(int* type, int* format, int* channels, int* bits);
    RESULT getMode(uint32_t* mode);
    RESULT setMode(uint32_t mode);
    RESULT getUserData(void** userData);
    RESULT setUserData(void* userData);
    RESULT getMemoryInfo(unsigned int bits, unsigned int eventBits, unsigned int* used);

    struct Impl;
    Impl* impl;
};

class Channel
{
public:
    RESULT stop();
    RESULT setPaused(bool paused);
    RESULT getPaused(bool* paused);
    RESULT isPlaying(bool* playing);
    RESULT setVolume(float volume);
    RESULT getVolume(float* volume);
    RESULT setFrequency(float frequency);
    RESULT getFrequency(float* frequency);
    RESULT setPan(float pan);
    RESULT setMute(bool mute);
    RESULT setPriority(int priority);
    RESULT setPosition(unsigned int position, unsigned int unit);
    RESULT getPosition(unsigned int* position, unsigned int unit);
    // Start clock (64-bit output frame count as two halves): the channel stays silent until the mixer reaches it.
    RESULT setDelay(int delayType, unsigned int hi, unsigned int lo);
    RESULT getDelay(int delayType, unsigned int* hi, unsigned int* lo);
    RESULT setReverbProperties(const ReverbChannelProperties* properties);
    RESULT getReverbProperties(ReverbChannelProperties* properties);
    RESULT setChannelGroup(ChannelGroup* group);
    RESULT getChannelGroup(ChannelGroup** group);
    RESULT set3DAttributes(const Vector* position, const Vector* velocity);
    RESULT set3DMinMaxDistance(float minDistance, float maxDistance);
    RESULT set3DSpread(float angle);
    RESULT set3DPanLevel(float level);
    RESULT set3DDopplerLevel(float level);
    RESULT getCurrentSound(Sound** sound);
    RESULT setMode(uint32_t mode);
    RESULT getMode(uint32_t* mode);
    RESULT setUserData(void* userData);
    RESULT getUserData(void** userData);

    struct Impl;
    Impl* impl;
};

enum
{
    kDelayDSPClockStart = 0,
};

class ChannelGroup
{
public:
    RESULT release();
    RESULT setVolume(float volume);
    RESULT getVolume(float* volume);
    RESULT addGroup(ChannelGroup* group);
    RESULT getParentGroup(ChannelGroup** group);
    RESULT getDSPHead(DSP** dsp);
    RESULT addDSP(DSP* dsp, void* connection);
    RESULT getName(char* name, int length);

    struct Impl;
    Impl* impl;
};

class DSP
{
public:
    RESULT release();
    RESULT remove();
    RESULT disconnectAll(bool inputs, bool outputs);
    RESULT setBypass(bool bypass);
    RESULT getBypass(bool* bypass);
    RESULT setParameter(int index, float value);
    RESULT getParameter(int index, float* value);
    RESULT getType(int* type);
    RESULT getUserData(void** userData);
    RESULT setUserData(void* userData);

    struct Impl;
    Impl* impl;
};

class Reverb
{
public:
    RESULT release();
    RESULT set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    RESULT get3DAttributes(Vector* position, float* minDistance, float* maxDistance);
    RESULT setProperties(const ReverbProperties* properties);
    RESULT getProperties(ReverbProperties* properties);
    RESULT setActive(bool active);
    RESULT getActive(bool* active);

    struct Impl;
    Impl* impl;
};
} // namespace FMOD
