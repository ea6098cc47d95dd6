// The kit's system: set-up, output, the mixer thread, sounds, channels, groups, units and reverbs.

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Platform/AudioKit/AudioKitInternal.h"

namespace FMOD
{
namespace
{
MemoryAlloc gAlloc = nullptr;
MemoryFree gFree = nullptr;
int gDebugLevel = 0;

typedef std::lock_guard<std::recursive_mutex> Guard;

const int kSpeakerChannels[] = {2, 1, 2, 4, 5, 6, 8, 2};

int ChannelsOfSpeakerMode(int mode)
{
    return mode >= 0 && mode <= 7 ? kSpeakerChannels[mode] : 2;
}

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

std::string OutputSpec()
{
    const char* spec = std::getenv("VEXIL_AUDIO_OUTPUT");
    return spec != nullptr && *spec != '\0' ? spec : "device";
}

bool OpenAlsa(kit::SystemImpl& s, bool probeOnly)
{
    snd_lib_error_set_handler(&SilentAlsaError);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return false;
    if (probeOnly)
    {
        snd_pcm_close(pcm);
        return true;
    }
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED, (unsigned)s.outputChannels,
                           kit::kOutputRate, 1, 100000) < 0)
    {
        snd_pcm_close(pcm);
        return false;
    }
    s.pcm = pcm;
    return true;
}

void WriteWavHeader(FILE* file, int channels, uint64_t frames)
{
    const uint32_t dataBytes = (uint32_t)std::min<uint64_t>(frames * channels * 4, 0xFFFFFFF0u - 36);
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, file); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, file); };
    std::fseek(file, 0, SEEK_SET);
    std::fwrite("RIFF", 1, 4, file);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    u32(16);
    u16(3);
    u16((uint16_t)channels);
    u32(kit::kOutputRate);
    u32(kit::kOutputRate * channels * 4);
    u16((uint16_t)(channels * 4));
    u16(32);
    std::fwrite("data", 1, 4, file);
    u32(dataBytes);
    std::fseek(file, 0, SEEK_END);
}

void DeliverBlock(kit::SystemImpl& s, const float* block)
{
    if (s.tap != nullptr)
        s.tap(block, kit::kBlockFrames, s.outputChannels, s.tapContext);
    if (s.wavFile != nullptr)
    {
        std::fwrite(block, sizeof(float), (size_t)kit::kBlockFrames * s.outputChannels, s.wavFile);
        s.wavFrames += kit::kBlockFrames;
    }
}

void MixerThread(kit::SystemImpl* s)
{
    std::vector<float> block((size_t)kit::kBlockFrames * s->outputChannels);
    std::unique_lock<std::recursive_mutex> lock(s->lock);
    for (;;)
    {
        if (s->quit)
            return;
        if (s->pcm != nullptr)
        {
            kit::MixBlock(*s, block.data());
            DeliverBlock(*s, block.data());
            lock.unlock();
            snd_pcm_t* pcm = static_cast<snd_pcm_t*>(s->pcm);
            snd_pcm_sframes_t written = snd_pcm_writei(pcm, block.data(), kit::kBlockFrames);
            if (written < 0)
                snd_pcm_recover(pcm, (int)written, 1);
            lock.lock();
            continue;
        }
        if (s->clock < s->targetClock)
        {
            kit::MixBlock(*s, block.data());
            DeliverBlock(*s, block.data());
            if (s->clock >= s->targetClock)
                s->done.notify_all();
            continue;
        }
        s->wake.wait(lock);
    }
}

#define VOICE_OR_INVALID()                                                                                            \
    Channel::Impl* v = impl;                                                                                          \
    if (v == nullptr)                                                                                                 \
        return kInvalidHandle;                                                                                        \
    Guard guard(v->system->lock);                                                                                     \
    if (v->ended)                                                                                                     \
        return kInvalidHandle;

void DetachFromGroup(DSP::Impl* d)
{
    if (d->group != nullptr)
    {
        std::vector<DSP::Impl*>& chain = d->group->chain;
        chain.erase(std::remove(chain.begin(), chain.end(), d), chain.end());
        d->group = nullptr;
    }
}

void RemoveChild(ChannelGroup::Impl* parent, ChannelGroup::Impl* child)
{
    if (parent != nullptr)
        parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), child),
                               parent->children.end());
}

bool IsAncestor(ChannelGroup::Impl* maybeAncestor, ChannelGroup::Impl* group)
{
    for (ChannelGroup::Impl* g = group; g != nullptr; g = g->parent)
        if (g == maybeAncestor)
            return true;
    return false;
}

RESULT CreateSoundImpl(kit::SystemImpl& s, const char* nameOrData, uint32_t mode, CreateSoundExInfo* exinfo,
                       Sound** out);
} // namespace

namespace kit
{
void* KitAlloc(size_t size)
{
    if (gAlloc != nullptr && size <= 0xFFFFFFFFu)
        return gAlloc((unsigned)size, 0);
    return std::malloc(size);
}

void KitFree(void* ptr)
{
    if (ptr == nullptr)
        return;
    if (gFree != nullptr)
        gFree(ptr, 0);
    else
        std::free(ptr);
}

bool SampleBuffer::Resize(size_t bytes)
{
    KitFree(data);
    data = nullptr;
    size = 0;
    if (bytes == 0)
        return true;
    data = static_cast<uint8_t*>(KitAlloc(bytes));
    if (data == nullptr)
        return false;
    std::memset(data, 0, bytes);
    size = bytes;
    return true;
}

void StopVoice(SystemImpl& s, Channel::Impl* voice)
{
    if (voice->ended)
        return;
    voice->ended = true;
    if (voice->dsp != nullptr && voice->dsp->playingOn == voice)
        voice->dsp->playingOn = nullptr;
    s.voices.erase(std::remove(s.voices.begin(), s.voices.end(), voice), s.voices.end());
}
} // namespace kit

const char* ResultText(RESULT result)
{
    switch (result)
    {
    case kOk: return "No errors.";
    case kCannotSeek: return "Couldn't perform seek operation. This is a limitation of the medium (ie netstreams) or the file format.";
    case kEndOfFile: return "End of file unexpectedly reached while trying to read essential data (truncated data?).";
    case 23: return "File not found.";
    case kUnsupportedFormat: return "Unsupported file or audio format.";
    case kInvalidHandle: return "An invalid object handle was used.";
    case kNoHandle: return "An invalid parameter was passed to this function.";
    case kNotReady: return "Operation could not be performed because specified sound/DSP connection is not ready.";
    default: return "Unknown error.";
    }
}

RESULT Debug_SetLevel(int level)
{
    gDebugLevel = level;
    return kOk;
}

RESULT Memory_Initialize(void* pool, int poolLength, MemoryAlloc alloc, MemoryRealloc realloc, MemoryFree free,
                         unsigned int typeFlags)
{
    if ((alloc == nullptr) != (free == nullptr))
        return kNoHandle;
    gAlloc = alloc;
    gFree = free;
    return kOk;
}

RESULT System_Create(System** system)
{
    if (system == nullptr)
        return kNoHandle;
    System* s = new System();
    s->impl = new kit::SystemImpl();
    s->impl->handle = s;
    s->impl->outputSpec = OutputSpec();
    *system = s;
    return kOk;
}

// ---------------------------------------------------------------------------------------------------------------
// System

RESULT System::getNumDrivers(int* count)
{
    Guard guard(impl->lock);
    const std::string& spec = impl->outputSpec;
    if (spec == "null" || spec.compare(0, 4, "wav:") == 0)
        *count = 1;
    else if (spec == "device")
        *count = OpenAlsa(*impl, true) ? 1 : 0;
    else
        *count = 0;
    return kOk;
}

RESULT System::getDriver(int* driver)
{
    *driver = 0;
    return kOk;
}

RESULT System::setDriver(int driver)
{
    int count = 0;
    getNumDrivers(&count);
    return driver >= 0 && driver < count ? kOk : kNoHandle;
}

RESULT System::getDriverCaps(int driver, unsigned int* caps, int* minFrequency, int* maxFrequency, int* speakerMode)
{
    if (caps)
        *caps = 0;
    if (minFrequency)
        *minFrequency = kit::kOutputRate;
    if (maxFrequency)
        *maxFrequency = kit::kOutputRate;
    if (speakerMode)
        *speakerMode = 2;
    return kOk;
}

RESULT System::setOutput(int output)
{
    Guard guard(impl->lock);
    if (impl->initialised)
        return kNoHandle;
    impl->output = output;
    return kOk;
}

RESULT System::getOutput(int* output)
{
    *output = impl->output;
    return kOk;
}

RESULT System::setSpeakerMode(int mode)
{
    Guard guard(impl->lock);
    if (impl->initialised || mode < 0 || mode > 7)
        return kNoHandle;
    impl->speakerMode = mode;
    impl->outputChannels = ChannelsOfSpeakerMode(mode);
    return kOk;
}

RESULT System::getSpeakerMode(int* mode)
{
    *mode = impl->speakerMode;
    return kOk;
}

RESULT System::setDSPBufferSize(unsigned int length, int count)
{
    Guard guard(impl->lock);
    if (impl->initialised || length == 0 || count <= 0)
        return kNoHandle;
    // The mixer works in fixed blocks; the length is remembered for those who ask.
    impl->dspBufferLength = length;
    impl->dspBufferCount = count;
    return kOk;
}

RESULT System::getDSPBufferSize(unsigned int* length, int* count)
{
    if (length)
        *length = kit::kBlockFrames;
    if (count)
        *count = impl->dspBufferCount;
    return kOk;
}

RESULT System::setStreamBufferSize(unsigned int size, unsigned int unit)
{
    impl->streamBufferSize = size;
    impl->streamBufferUnit = unit;
    return kOk;
}

RESULT System::getStreamBufferSize(unsigned int* size, unsigned int* unit)
{
    if (size)
        *size = impl->streamBufferSize;
    if (unit)
        *unit = impl->streamBufferUnit;
    return kOk;
}

RESULT System::init(int maxChannels, unsigned int flags, void* driverData)
{
    std::unique_lock<std::recursive_mutex> guard(impl->lock);
    if (impl->initialised)
        return kNoHandle;
    kit::SystemImpl& s = *impl;
    s.master = new ChannelGroup::Impl();
    s.master->system = &s;
    s.master->handle.impl = s.master;
    s.master->name = "FMOD master group";
    s.master->isMaster = true;
    s.master->head = new DSP::Impl();
    s.master->head->system = &s;
    s.master->head->handle.impl = s.master->head;
    s.master->head->headOf = s.master;
    s.groups.push_back(s.master);
    const std::string& spec = s.outputSpec;
    if (s.output != kOutputNoSound)
    {
        if (spec.compare(0, 4, "wav:") == 0)
        {
            s.wavFile = std::fopen(spec.c_str() + 4, "wb");
            if (s.wavFile == nullptr)
                return 23;
            WriteWavHeader(s.wavFile, s.outputChannels, 0);
            s.output = kOutputWavWriter;
        }
        else if (spec == "device")
        {
            if (!OpenAlsa(s, false))
                s.output = kOutputNoSound;
        }
    }
    s.zoneReverb = kit::CreateEffectState(kDSPSfxReverb);
    s.initialised = true;
    s.quit = false;
    s.mixer = std::thread(&MixerThread, &s);
    return kOk;
}

RESULT System::setCallback(SystemCallback callback)
{
    impl->callback = callback;
    return kOk;
}

RESULT System::set3DRolloffCallback(RolloffCallback callback)
{
    Guard guard(impl->lock);
    impl->rolloff = callback;
    return kOk;
}

RESULT System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    Guard guard(impl->lock);
    impl->dopplerScale = dopplerScale;
    impl->distanceFactor = distanceFactor;
    impl->rolloffScale = rolloffScale;
    return kOk;
}

RESULT System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                       const Vector* forward, const Vector* up)
{
    if (listener != 0)
        return kNoHandle;
    Guard guard(impl->lock);
    if (position)
        impl->listenerPosition = *position;
    if (velocity)
        impl->listenerVelocity = *velocity;
    if (forward)
        impl->listenerForward = *forward;
    if (up)
        impl->listenerUp = *up;
    return kOk;
}

RESULT System::getMasterChannelGroup(ChannelGroup** group)
{
    Guard guard(impl->lock);
    if (impl->master == nullptr)
        return kNotReady;
    *group = &impl->master->handle;
    return kOk;
}

RESULT System::createChannelGroup(const char* name, ChannelGroup** group)
{
    Guard guard(impl->lock);
    if (impl->master == nullptr)
        return kNotReady;
    ChannelGroup::Impl* g = new ChannelGroup::Impl();
    g->system = impl;
    g->handle.impl = g;
    g->name = name ? name : "";
    g->parent = impl->master;
    g->head = new DSP::Impl();
    g->head->system = impl;
    g->head->handle.impl = g->head;
    g->head->headOf = g;
    impl->master->children.push_back(g);
    impl->groups.push_back(g);
    *group = &g->handle;
    return kOk;
}

RESULT System::createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exinfo, Sound** sound)
{
    Guard guard(impl->lock);
    return CreateSoundImpl(*impl, nameOrData, mode, exinfo, sound);
}

RESULT System::createStream(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exinfo, Sound** sound)
{
    return createSound(nameOrData, mode | kModeCreateStream, exinfo, sound);
}

RESULT System::createDSP(const DSPDescription* description, DSP** dsp)
{
    if (description == nullptr || dsp == nullptr)
        return kNoHandle;
    Guard guard(impl->lock);
    DSP::Impl* d = new DSP::Impl();
    d->system = impl;
    d->handle.impl = d;
    d->type = kDSPUnknown;
    d->read = description->read;
    d->userData = description->userData;
    impl->dsps.push_back(d);
    *dsp = &d->handle;
    return kOk;
}

RESULT System::createDSPByType(int type, DSP** dsp)
{
    float def, lo, hi;
    if (!kit::EffectParameterInfo(type, 0, &def, &lo, &hi))
        return kUnsupportedFormat;
    Guard guard(impl->lock);
    DSP::Impl* d = new DSP::Impl();
    d->system = impl;
    d->handle.impl = d;
    d->type = type;
    for (int i = 0; i < 16; ++i)
        if (kit::EffectParameterInfo(type, i, &def, &lo, &hi))
            d->params[i] = def;
    d->state = kit::CreateEffectState(type);
    impl->dsps.push_back(d);
    *dsp = &d->handle;
    return kOk;
}

RESULT System::createReverb(Reverb** reverb)
{
    Guard guard(impl->lock);
    Reverb::Impl* r = new Reverb::Impl();
    r->system = impl;
    r->handle.impl = r;
    impl->reverbs.push_back(r);
    *reverb = &r->handle;
    return kOk;
}

namespace
{
Channel::Impl* NewVoice(kit::SystemImpl& s, bool paused)
{
    Channel::Impl* v = new Channel::Impl();
    v->system = &s;
    v->handle.impl = v;
    v->paused = paused;
    v->group = s.master;
    s.allChannels.push_back(v);
    s.voices.push_back(v);
    return v;
}
} // namespace

RESULT System::playSound(int channelIndex, Sound* sound, bool paused, Channel** channel)
{
    if (sound == nullptr || sound->impl == nullptr || channel == nullptr)
        return kNoHandle;
    Guard guard(impl->lock);
    if (!impl->initialised)
        return kNotReady;
    Sound::Impl* snd = sound->impl;
    if (snd->lengthFrames == 0 || snd->channels <= 0)
        return kNotReady;
    Channel::Impl* v = NewVoice(*impl, paused);
    v->sound = snd;
    v->frequency = snd->frequency;
    v->mode = snd->mode;
    if (snd->userStream)
    {
        snd->windowFrames = 0;
        snd->windowStart = 0;
    }
    *channel = &v->handle;
    return kOk;
}

RESULT System::playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel)
{
    if (dsp == nullptr || dsp->impl == nullptr || channel == nullptr)
        return kNoHandle;
    Guard guard(impl->lock);
    if (!impl->initialised)
        return kNotReady;
    DSP::Impl* d = dsp->impl;
    if (d->playingOn != nullptr)
        kit::StopVoice(*impl, d->playingOn);
    DetachFromGroup(d);
    Channel::Impl* v = NewVoice(*impl, paused);
    v->dsp = d;
    v->frequency = (float)kit::kOutputRate;
    d->playingOn = v;
    *channel = &v->handle;
    return kOk;
}

RESULT System::getSoftwareFormat(int* sampleRate, int* format, int* outputChannels, int* maxInputChannels,
                                 int* resampleMethod, int* bits)
{
    if (sampleRate)
        *sampleRate = kit::kOutputRate;
    if (format)
        *format = kFormatFloat;
    if (outputChannels)
        *outputChannels = impl->outputChannels;
    if (maxInputChannels)
        *maxInputChannels = 6;
    if (resampleMethod)
        *resampleMethod = 1;
    if (bits)
        *bits = 32;
    return kOk;
}

RESULT System::getDSPClock(unsigned int* hi, unsigned int* lo)
{
    Guard guard(impl->lock);
    *hi = (unsigned)(impl->clock >> 32);
    *lo = (unsigned)(impl->clock & 0xFFFFFFFFu);
    return kOk;
}

RESULT System::update()
{
    std::unique_lock<std::recursive_mutex> lock(impl->lock);
    if (!impl->initialised || impl->pcm != nullptr)
        return kOk;
    double seconds;
    if (impl->clockSource != nullptr)
        seconds = impl->clockSource(impl->clockContext);
    else
        seconds = 0;
    if (!(seconds > 0))
        return kOk;
    const uint64_t blocks = (uint64_t)(seconds * kit::kOutputRate / kit::kBlockFrames);
    const uint64_t target = blocks * kit::kBlockFrames;
    if (target <= impl->clock)
        return kOk;
    impl->targetClock = std::max(impl->targetClock, target);
    impl->wake.notify_all();
    impl->done.wait(lock, [&] { return impl->clock >= impl->targetClock || impl->quit; });
    return kOk;
}

RESULT System::mixBlocks(int count)
{
    std::unique_lock<std::recursive_mutex> lock(impl->lock);
    if (!impl->initialised || impl->pcm != nullptr || count <= 0)
        return kNotReady;
    impl->targetClock = std::max(impl->targetClock, impl->clock) + (uint64_t)count * kit::kBlockFrames;
    impl->wake.notify_all();
    impl->done.wait(lock, [&] { return impl->clock >= impl->targetClock || impl->quit; });
    return kOk;
}

void System::setClockSource(double (*clock)(void*), void* context)
{
    Guard guard(impl->lock);
    impl->clockSource = clock;
    impl->clockContext = context;
}

void System::setOutputTap(void (*tap)(const float*, int, int, void*), void* context)
{
    Guard guard(impl->lock);
    impl->tap = tap;
    impl->tapContext = context;
}

bool System::hasDevice() const
{
    return impl->pcm != nullptr;
}

RESULT System::close()
{
    kit::SystemImpl& s = *impl;
    {
        Guard guard(s.lock);
        if (!s.initialised)
            return kOk;
        s.quit = true;
        s.wake.notify_all();
        s.done.notify_all();
    }
    if (s.mixer.joinable())
        s.mixer.join();
    Guard guard(s.lock);
    if (s.pcm != nullptr)
    {
        snd_pcm_drop(static_cast<snd_pcm_t*>(s.pcm));
        snd_pcm_close(static_cast<snd_pcm_t*>(s.pcm));
        s.pcm = nullptr;
    }
    if (s.wavFile != nullptr)
    {
        WriteWavHeader(s.wavFile, s.outputChannels, s.wavFrames);
        std::fclose(s.wavFile);
        s.wavFile = nullptr;
    }
    for (Channel::Impl* v : s.allChannels)
        v->ended = true;
    s.voices.clear();
    for (Sound::Impl* snd : s.sounds)
        delete snd;
    s.sounds.clear();
    for (DSP::Impl* d : s.dsps)
    {
        kit::DestroyEffectState(d->state);
        delete d;
    }
    s.dsps.clear();
    for (Reverb::Impl* r : s.reverbs)
        delete r;
    s.reverbs.clear();
    for (ChannelGroup::Impl* g : s.groups)
    {
        delete g->head;
        delete g;
    }
    s.groups.clear();
    s.master = nullptr;
    kit::DestroyEffectState(s.zoneReverb);
    s.zoneReverb = nullptr;
    s.initialised = false;
    s.clock = 0;
    s.targetClock = 0;
    return kOk;
}

RESULT System::release()
{
    close();
    for (Channel::Impl* v : impl->allChannels)
        delete v;
    delete impl;
    delete this;
    return kOk;
}

// ---------------------------------------------------------------------------------------------------------------
// Sound

namespace
{
RESULT ReadWholeFile(const char* path, unsigned offset, unsigned length, std::vector<uint8_t>& out)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return 23;
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    if (size < 0 || (uint64_t)offset > (uint64_t)size ||
        (length != 0 && (uint64_t)offset + length > (uint64_t)size))
    {
        std::fclose(file);
        return kEndOfFile;
    }
    const uint64_t count = length != 0 ? length : (uint64_t)size - offset;
    out.resize((size_t)count);
    std::fseek(file, (long)offset, SEEK_SET);
    const size_t got = count ? std::fread(out.data(), 1, (size_t)count, file) : 0;
    std::fclose(file);
    return got == count ? kOk : kEndOfFile;
}

RESULT ReadThroughCallbacks(const char* name, CreateSoundExInfo& ex, std::vector<uint8_t>& out)
{
    unsigned int fileSize = 0;
    void* handle = nullptr;
    void* userData = ex.userData;
    RESULT result = ex.userOpen(name, 0, &fileSize, &handle, &userData);
    if (result != kOk)
        return result;
    std::vector<uint8_t> chunk(16384);
    for (;;)
    {
        unsigned int read = 0;
        result = ex.userRead(handle, chunk.data(), (unsigned)chunk.size(), &read, userData);
        if (read > chunk.size())
            read = (unsigned)chunk.size();
        out.insert(out.end(), chunk.begin(), chunk.begin() + read);
        if (result == kEndOfFile || (result == kOk && read == 0))
        {
            result = kOk;
            break;
        }
        if (result != kOk)
            break;
        if (out.size() > (size_t(256) << 20))
        {
            result = kUnsupportedFormat;
            break;
        }
    }
    if (ex.userClose != nullptr)
        ex.userClose(handle, userData);
    return result;
}

RESULT FillUserSound(Sound::Impl& snd, uint64_t firstFrame, float* out, int64_t frames)
{
    // Whole callback calls of at most 4096 floats.
    const int64_t perCall = std::max<int64_t>(1, 4096 / snd.channels);
    int64_t done = 0;
    while (done < frames)
    {
        const int64_t n = std::min(perCall, frames - done);
        snd.pcmRead(&snd.handle, out + done * snd.channels, (unsigned)(n * snd.channels * 4));
        done += n;
    }
    return kOk;
}

RESULT CreateSoundImpl(kit::SystemImpl& s, const char* nameOrData, uint32_t mode, CreateSoundExInfo* exinfo,
                       Sound** out)
{
    if (out == nullptr)
        return kNoHandle;
    *out = nullptr;
    if (!s.initialised)
        return kNotReady;
    CreateSoundExInfo ex;
    std::memset(&ex, 0, sizeof(ex));
    if (exinfo != nullptr)
        ex = *exinfo;
    Sound::Impl* snd = new Sound::Impl();
    snd->system = &s;
    snd->handle.impl = snd;
    snd->userData = ex.userData;
    snd->mode = mode;
    RESULT result = kOk;
    if (mode & kModeOpenUser)
    {
        if (ex.numChannels <= 0 || ex.numChannels > 16 || ex.defaultFrequency <= 0 || ex.length == 0)
            result = kNoHandle;
        else
        {
            snd->type = 19;
            snd->format = ex.format != 0 ? ex.format : kFormatFloat;
            snd->bits = kit::BitsOfFormat(snd->format);
            snd->channels = ex.numChannels;
            snd->frequency = (float)ex.defaultFrequency;
            const unsigned frameBytes = (unsigned)snd->channels * 4;
            snd->lengthFrames = ex.length / frameBytes;
            snd->format = kFormatFloat;
            snd->bits = 32;
            snd->pcmRead = ex.pcmReadCallback;
            snd->pcmSetPosition = ex.pcmSetPositionCallback;
            if (mode & kModeCreateStream)
                snd->userStream = snd->pcmRead != nullptr;
            else if (!snd->pcm.Resize((size_t)snd->lengthFrames * frameBytes))
                result = kNoHandle;
            else if (snd->pcmRead != nullptr)
                FillUserSound(*snd, 0, reinterpret_cast<float*>(snd->pcm.data), snd->lengthFrames);
        }
    }
    else
    {
        std::vector<uint8_t> bytes;
        const uint8_t* data = nullptr;
        size_t size = 0;
        if (ex.userOpen != nullptr && ex.userRead != nullptr)
        {
            result = ReadThroughCallbacks(nameOrData, ex, bytes);
            data = bytes.data();
            size = bytes.size();
        }
        else if (mode & kModeOpenMemory)
        {
            data = reinterpret_cast<const uint8_t*>(nameOrData);
            size = ex.length;
            if (data == nullptr)
                result = kNoHandle;
        }
        else if (nameOrData != nullptr)
        {
            result = ReadWholeFile(nameOrData, ex.fileOffset, ex.length, bytes);
            data = bytes.data();
            size = bytes.size();
        }
        else
            result = kNoHandle;
        if (result == kOk)
        {
            kit::DecodedSound decoded;
            if ((mode & kModeOpenRaw) || ex.suggestedSoundType == kTypeRaw)
            {
                decoded.type = kTypeRaw;
                decoded.format = ex.format != 0 ? ex.format : kFormatPCM16;
                decoded.bits = kit::BitsOfFormat(decoded.format);
                decoded.channels = ex.numChannels > 0 ? ex.numChannels : 1;
                decoded.frequency = ex.defaultFrequency > 0 ? (float)ex.defaultFrequency : 44100.0f;
                if (decoded.bits == 0 || decoded.channels > 16)
                    result = kUnsupportedFormat;
                else
                    decoded.pcm.assign(data, data + size);
            }
            else
                result = kit::DecodeSound(data, size, ex.suggestedSoundType, decoded);
            if (result == kOk)
            {
                const size_t frameBytes = (size_t)decoded.channels * decoded.bits / 8;
                if (frameBytes == 0 || decoded.pcm.size() < frameBytes)
                    result = kUnsupportedFormat;
                else
                {
                    snd->type = decoded.type;
                    snd->format = decoded.format;
                    snd->bits = decoded.bits;
                    snd->channels = decoded.channels;
                    snd->frequency = decoded.frequency;
                    snd->lengthFrames = (uint32_t)std::min<size_t>(decoded.pcm.size() / frameBytes, 0xFFFFFFFFu);
                    if (!snd->pcm.Resize((size_t)snd->lengthFrames * frameBytes))
                        result = kNoHandle;
                    else
                        std::memcpy(snd->pcm.data, decoded.pcm.data(), snd->pcm.size);
                }
            }
        }
    }
    if (result != kOk)
    {
        delete snd;
        return result;
    }
    s.sounds.push_back(snd);
    *out = &snd->handle;
    return kOk;
}
} // namespace

RESULT Sound::release()
{
    Sound::Impl* snd = impl;
    if (snd == nullptr)
        return kInvalidHandle;
    kit::SystemImpl& s = *snd->system;
    Guard guard(s.lock);
    std::vector<Channel::Impl*> voices = s.voices;
    for (Channel::Impl* v : voices)
        if (v->sound == snd)
            kit::StopVoice(s, v);
    s.sounds.erase(std::remove(s.sounds.begin(), s.sounds.end(), snd), s.sounds.end());
    delete snd;
    return kOk;
}

RESULT Sound::lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                   unsigned int* len2)
{
    Guard guard(impl->system->lock);
    if (impl->userStream || impl->pcm.data == nullptr)
        return kNoHandle;
    if (offset >= impl->pcm.size)
        return kNoHandle;
    *ptr1 = impl->pcm.data + offset;
    *len1 = (unsigned)std::min<uint64_t>(length, impl->pcm.size - offset);
    if (ptr2)
        *ptr2 = nullptr;
    if (len2)
        *len2 = 0;
    return kOk;
}

RESULT Sound::unlock(void*, void*, unsigned int, unsigned int)
{
    return kOk;
}

RESULT Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    if (frequency)
        *frequency = impl->frequency;
    if (volume)
        *volume = 1;
    if (pan)
        *pan = 0;
    if (priority)
        *priority = 128;
    return kOk;
}

RESULT Sound::getLength(unsigned int* length, unsigned int unit)
{
    const uint64_t frames = impl->lengthFrames;
    switch (unit)
    {
    case kTimeUnitMs: *length = (unsigned)(frames * 1000 / std::max(1.0f, impl->frequency)); break;
    case kTimeUnitPCM: *length = (unsigned)frames; break;
    case kTimeUnitPCMBytes: *length = (unsigned)(frames * impl->channels * impl->bits / 8); break;
    default: return kNoHandle;
    }
    return kOk;
}

RESULT Sound::getFormat(int* type, int* format, int* channels, int* bits)
{
    if (type)
        *type = impl->type;
    if (format)
        *format = impl->format;
    if (channels)
        *channels = impl->channels;
    if (bits)
        *bits = impl->bits;
    return kOk;
}

RESULT Sound::getMode(uint32_t* mode)
{
    *mode = impl->mode;
    return kOk;
}

RESULT Sound::setMode(uint32_t mode)
{
    Guard guard(impl->system->lock);
    if (mode & (kModeLoopOff | kModeLoopNormal))
        impl->mode = (impl->mode & ~(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
    if (mode & (kMode2D | kMode3D))
        impl->mode = (impl->mode & ~(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
    return kOk;
}

RESULT Sound::getUserData(void** userData)
{
    *userData = impl->userData;
    return kOk;
}

RESULT Sound::setUserData(void* userData)
{
    impl->userData = userData;
    return kOk;
}

RESULT Sound::getMemoryInfo(unsigned int bits, unsigned int eventBits, unsigned int* used)
{
    *used = (unsigned)std::min<size_t>(sizeof(Sound::Impl) + impl->pcm.size, 0xFFFFFFFFu);
    return kOk;
}

// ---------------------------------------------------------------------------------------------------------------
// Channel

RESULT Channel::stop()
{
    VOICE_OR_INVALID();
    kit::StopVoice(*v->system, v);
    return kOk;
}

RESULT Channel::setPaused(bool paused)
{
    VOICE_OR_INVALID();
    v->paused = paused;
    return kOk;
}

RESULT Channel::getPaused(bool* paused)
{
    VOICE_OR_INVALID();
    *paused = v->paused;
    return kOk;
}

RESULT Channel::isPlaying(bool* playing)
{
    VOICE_OR_INVALID();
    *playing = true;
    return kOk;
}

RESULT Channel::setVolume(float volume)
{
    VOICE_OR_INVALID();
    v->volume = std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
    return kOk;
}

RESULT Channel::getVolume(float* volume)
{
    VOICE_OR_INVALID();
    *volume = v->volume;
    return kOk;
}

RESULT Channel::setFrequency(float frequency)
{
    VOICE_OR_INVALID();
    if (!std::isfinite(frequency))
        return kNoHandle;
    v->frequency = frequency;
    return kOk;
}

RESULT Channel::getFrequency(float* frequency)
{
    VOICE_OR_INVALID();
    *frequency = v->frequency;
    return kOk;
}

RESULT Channel::setPan(float pan)
{
    VOICE_OR_INVALID();
    v->pan = std::max(-1.0f, std::min(1.0f, pan));
    return kOk;
}

RESULT Channel::setMute(bool mute)
{
    VOICE_OR_INVALID();
    v->mute = mute;
    return kOk;
}

RESULT Channel::setPriority(int priority)
{
    VOICE_OR_INVALID();
    v->priority = priority;
    return kOk;
}

RESULT Channel::setPosition(unsigned int position, unsigned int unit)
{
    VOICE_OR_INVALID();
    if (v->sound == nullptr)
        return kOk;
    double frames = unit == kTimeUnitMs ? (double)position * v->sound->frequency / 1000.0 : (double)position;
    if (frames >= v->sound->lengthFrames)
        frames = v->sound->lengthFrames ? v->sound->lengthFrames - 1 : 0;
    v->position = frames;
    if (v->sound->userStream)
    {
        v->sound->windowFrames = 0;
        v->sound->windowStart = (int64_t)frames;
        if (v->sound->pcmSetPosition != nullptr)
            v->sound->pcmSetPosition(&v->sound->handle, 0, (unsigned)frames, kTimeUnitPCM);
    }
    return kOk;
}

RESULT Channel::getPosition(unsigned int* position, unsigned int unit)
{
    VOICE_OR_INVALID();
    const double frequency = v->sound ? v->sound->frequency : (double)kit::kOutputRate;
    *position = unit == kTimeUnitMs ? (unsigned)(v->position * 1000.0 / frequency) : (unsigned)v->position;
    return kOk;
}

RESULT Channel::setDelay(int delayType, unsigned int hi, unsigned int lo)
{
    VOICE_OR_INVALID();
    v->startClock = ((uint64_t)hi << 32) | lo;
    return kOk;
}

RESULT Channel::getDelay(int delayType, unsigned int* hi, unsigned int* lo)
{
    VOICE_OR_INVALID();
    *hi = (unsigned)(v->startClock >> 32);
    *lo = (unsigned)(v->startClock & 0xFFFFFFFFu);
    return kOk;
}

RESULT Channel::setReverbProperties(const ReverbChannelProperties* properties)
{
    VOICE_OR_INVALID();
    v->reverb = *properties;
    return kOk;
}

RESULT Channel::getReverbProperties(ReverbChannelProperties* properties)
{
    VOICE_OR_INVALID();
    *properties = v->reverb;
    return kOk;
}

RESULT Channel::setChannelGroup(ChannelGroup* group)
{
    VOICE_OR_INVALID();
    v->group = group != nullptr && group->impl != nullptr ? group->impl : v->system->master;
    return kOk;
}

RESULT Channel::getChannelGroup(ChannelGroup** group)
{
    VOICE_OR_INVALID();
    *group = v->group ? &v->group->handle : nullptr;
    return kOk;
}

RESULT Channel::set3DAttributes(const Vector* position, const Vector* velocity)
{
    VOICE_OR_INVALID();
    if (position)
        v->position3D = *position;
    if (velocity)
        v->velocity3D = *velocity;
    return kOk;
}

RESULT Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    VOICE_OR_INVALID();
    v->minDistance = minDistance;
    v->maxDistance = maxDistance;
    return kOk;
}

RESULT Channel::set3DSpread(float angle)
{
    VOICE_OR_INVALID();
    v->spread = std::max(0.0f, std::min(360.0f, angle));
    return kOk;
}

RESULT Channel::set3DPanLevel(float level)
{
    VOICE_OR_INVALID();
    v->panLevel = std::max(0.0f, std::min(1.0f, level));
    return kOk;
}

RESULT Channel::set3DDopplerLevel(float level)
{
    VOICE_OR_INVALID();
    v->dopplerLevel = std::max(0.0f, std::min(5.0f, level));
    return kOk;
}

RESULT Channel::getCurrentSound(Sound** sound)
{
    VOICE_OR_INVALID();
    *sound = v->sound ? &v->sound->handle : nullptr;
    return kOk;
}

RESULT Channel::setMode(uint32_t mode)
{
    VOICE_OR_INVALID();
    if (mode & (kModeLoopOff | kModeLoopNormal))
        v->mode = (v->mode & ~(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
    if (mode & (kMode2D | kMode3D))
        v->mode = (v->mode & ~(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
    return kOk;
}

RESULT Channel::getMode(uint32_t* mode)
{
    VOICE_OR_INVALID();
    *mode = v->mode;
    return kOk;
}

RESULT Channel::setUserData(void* userData)
{
    VOICE_OR_INVALID();
    v->userData = userData;
    return kOk;
}

RESULT Channel::getUserData(void** userData)
{
    VOICE_OR_INVALID();
    *userData = v->userData;
    return kOk;
}

// ---------------------------------------------------------------------------------------------------------------
// Channel group

RESULT ChannelGroup::release()
{
    ChannelGroup::Impl* g = impl;
    kit::SystemImpl& s = *g->system;
    Guard guard(s.lock);
    if (g->isMaster)
        return kNoHandle;
    for (Channel::Impl* v : s.voices)
        if (v->group == g)
            v->group = s.master;
    for (ChannelGroup::Impl* child : g->children)
    {
        child->parent = s.master;
        s.master->children.push_back(child);
    }
    for (DSP::Impl* d : g->chain)
        d->group = nullptr;
    RemoveChild(g->parent, g);
    s.groups.erase(std::remove(s.groups.begin(), s.groups.end(), g), s.groups.end());
    delete g->head;
    delete g;
    return kOk;
}

RESULT ChannelGroup::setVolume(float volume)
{
    Guard guard(impl->system->lock);
    impl->volume = std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
    return kOk;
}

RESULT ChannelGroup::getVolume(float* volume)
{
    *volume = impl->volume;
    return kOk;
}

RESULT ChannelGroup::addGroup(ChannelGroup* group)
{
    if (group == nullptr || group->impl == nullptr)
        return kNoHandle;
    Guard guard(impl->system->lock);
    ChannelGroup::Impl* child = group->impl;
    if (child->isMaster || IsAncestor(child, impl))
        return kNoHandle;
    RemoveChild(child->parent, child);
    child->parent = impl;
    child->disconnected = false;
    impl->children.push_back(child);
    return kOk;
}

RESULT ChannelGroup::getParentGroup(ChannelGroup** group)
{
    Guard guard(impl->system->lock);
    *group = impl->parent ? &impl->parent->handle : nullptr;
    return kOk;
}

RESULT ChannelGroup::getDSPHead(DSP** dsp)
{
    *dsp = &impl->head->handle;
    return kOk;
}

RESULT ChannelGroup::addDSP(DSP* dsp, void* connection)
{
    if (dsp == nullptr || dsp->impl == nullptr)
        return kNoHandle;
    Guard guard(impl->system->lock);
    DSP::Impl* d = dsp->impl;
    DetachFromGroup(d);
    d->group = impl;
    impl->chain.push_back(d);
    return kOk;
}

RESULT ChannelGroup::getName(char* name, int length)
{
    if (name == nullptr || length <= 0)
        return kNoHandle;
    std::snprintf(name, (size_t)length, "%s", impl->name.c_str());
    return kOk;
}

// ---------------------------------------------------------------------------------------------------------------
// DSP

namespace
{
ChannelGroup::Impl* HeadGroup(DSP* dsp)
{
    return dsp->impl != nullptr ? dsp->impl->headOf : nullptr;
}
bool IsGroupHead(DSP* dsp)
{
    return HeadGroup(dsp) != nullptr;
}
} // namespace

RESULT DSP::release()
{
    if (IsGroupHead(this))
        return kNoHandle;
    DSP::Impl* d = impl;
    kit::SystemImpl& s = *d->system;
    Guard guard(s.lock);
    DetachFromGroup(d);
    if (d->playingOn != nullptr)
        kit::StopVoice(s, d->playingOn);
    for (Channel::Impl* v : s.allChannels)
        if (v->dsp == d)
            v->dsp = nullptr;
    s.dsps.erase(std::remove(s.dsps.begin(), s.dsps.end(), d), s.dsps.end());
    kit::DestroyEffectState(d->state);
    delete d;
    return kOk;
}

RESULT DSP::remove()
{
    if (IsGroupHead(this))
        return kNoHandle;
    Guard guard(impl->system->lock);
    DetachFromGroup(impl);
    if (impl->playingOn != nullptr)
        kit::StopVoice(*impl->system, impl->playingOn);
    return kOk;
}

RESULT DSP::disconnectAll(bool inputs, bool outputs)
{
    if (IsGroupHead(this))
    {
        ChannelGroup::Impl* g = HeadGroup(this);
        Guard guard(g->system->lock);
        if (outputs)
            g->disconnected = true;
        return kOk;
    }
    Guard guard(impl->system->lock);
    if (outputs)
        DetachFromGroup(impl);
    return kOk;
}

RESULT DSP::setBypass(bool bypass)
{
    if (IsGroupHead(this))
        return kOk;
    Guard guard(impl->system->lock);
    if (impl->bypass && !bypass)
        kit::ResetEffect(impl->state);
    impl->bypass = bypass;
    return kOk;
}

RESULT DSP::getBypass(bool* bypass)
{
    *bypass = impl->bypass;
    return kOk;
}

RESULT DSP::setParameter(int index, float value)
{
    float def, lo, hi;
    if (!kit::EffectParameterInfo(impl->type, index, &def, &lo, &hi) || !std::isfinite(value))
        return kNoHandle;
    Guard guard(impl->system->lock);
    impl->params[index] = std::max(lo, std::min(hi, value));
    return kOk;
}

RESULT DSP::getParameter(int index, float* value)
{
    float def, lo, hi;
    if (!kit::EffectParameterInfo(impl->type, index, &def, &lo, &hi))
        return kNoHandle;
    *value = impl->params[index];
    return kOk;
}

RESULT DSP::getType(int* type)
{
    *type = impl->type;
    return kOk;
}

RESULT DSP::getUserData(void** userData)
{
    if (IsGroupHead(this))
    {
        *userData = nullptr;
        return kOk;
    }
    *userData = impl->userData;
    return kOk;
}

RESULT DSP::setUserData(void* userData)
{
    impl->userData = userData;
    return kOk;
}

// ---------------------------------------------------------------------------------------------------------------
// Reverb

RESULT Reverb::release()
{
    Reverb::Impl* r = impl;
    kit::SystemImpl& s = *r->system;
    Guard guard(s.lock);
    s.reverbs.erase(std::remove(s.reverbs.begin(), s.reverbs.end(), r), s.reverbs.end());
    delete r;
    return kOk;
}

RESULT Reverb::set3DAttributes(const Vector* position, float minDistance, float maxDistance)
{
    Guard guard(impl->system->lock);
    if (position)
        impl->position = *position;
    impl->minDistance = minDistance;
    impl->maxDistance = maxDistance;
    return kOk;
}

RESULT Reverb::get3DAttributes(Vector* position, float* minDistance, float* maxDistance)
{
    if (position)
        *position = impl->position;
    if (minDistance)
        *minDistance = impl->minDistance;
    if (maxDistance)
        *maxDistance = impl->maxDistance;
    return kOk;
}

RESULT Reverb::setProperties(const ReverbProperties* properties)
{
    if (properties == nullptr)
        return kNoHandle;
    Guard guard(impl->system->lock);
    impl->properties = *properties;
    return kOk;
}

RESULT Reverb::getProperties(ReverbProperties* properties)
{
    *properties = impl->properties;
    return kOk;
}

RESULT Reverb::setActive(bool active)
{
    Guard guard(impl->system->lock);
    impl->active = active;
    return kOk;
}

RESULT Reverb::getActive(bool* active)
{
    *active = impl->active;
    return kOk;
}
} // namespace FMOD
