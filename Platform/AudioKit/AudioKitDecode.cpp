#include <sndfile.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstring>

#include "Platform/AudioKit/AudioKitInternal.h"

namespace FMOD
{
namespace kit
{
namespace
{
// Decoded sounds stop growing here (about ten minutes of 44.1 kHz stereo 16-bit audio): arbitrary input cannot ask
// for unbounded memory.
const size_t kMaxDecodedBytes = size_t(256) << 20;

struct MemoryFile
{
    const uint8_t* data;
    sf_count_t size;
    sf_count_t position;
};

sf_count_t MemoryLength(void* user)
{
    return static_cast<MemoryFile*>(user)->size;
}
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    MemoryFile& file = *static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : file.size;
    sf_count_t target = base + offset;
    if (target < 0 || target > file.size)
        return -1;
    file.position = target;
    return file.position;
}
sf_count_t MemoryRead(void* buffer, sf_count_t count, void* user)
{
    MemoryFile& file = *static_cast<MemoryFile*>(user);
    sf_count_t n = std::max<sf_count_t>(0, std::min(count, file.size - file.position));
    std::memcpy(buffer, file.data + file.position, (size_t)n);
    file.position += n;
    return n;
}
sf_count_t MemoryWrite(const void*, sf_count_t, void*)
{
    return 0;
}
sf_count_t MemoryTell(void* user)
{
    return static_cast<MemoryFile*>(user)->position;
}

void PutSample24(std::vector<uint8_t>& out, int value)
{
    out.push_back(uint8_t(value & 0xff));
    out.push_back(uint8_t((value >> 8) & 0xff));
    out.push_back(uint8_t((value >> 16) & 0xff));
}

RESULT DecodeWithSndfile(const uint8_t* bytes, size_t size, DecodedSound& out)
{
    MemoryFile file = {bytes, (sf_count_t)size, 0};
    SF_VIRTUAL_IO io = {&MemoryLength, &MemorySeek, &MemoryRead, &MemoryWrite, &MemoryTell};
    SF_INFO info;
    std::memset(&info, 0, sizeof(info));
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (sf == nullptr)
        return kUnsupportedFormat;
    if (info.channels <= 0 || info.channels > 16 || info.samplerate <= 0 || info.samplerate > 384000)
    {
        sf_close(sf);
        return kUnsupportedFormat;
    }
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int sub = info.format & SF_FORMAT_SUBMASK;
    out.type = major == SF_FORMAT_AIFF ? kTypeAIFF
               : major == SF_FORMAT_OGG ? kTypeOggVorbis
               : major == SF_FORMAT_MPEG ? kTypeMPEG
                                         : kTypeWAV;
    out.channels = info.channels;
    out.frequency = (float)info.samplerate;
    switch (sub)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: out.format = kFormatPCM8; break;
    case SF_FORMAT_PCM_24: out.format = kFormatPCM24; break;
    case SF_FORMAT_PCM_32: out.format = kFormatPCM32; break;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE: out.format = kFormatFloat; break;
    default: out.format = kFormatPCM16; break;
    }
    out.bits = BitsOfFormat(out.format);
    const int chunkFrames = 4096;
    const size_t frameBytes = (size_t)out.channels * (size_t)out.bits / 8;
    std::vector<int> ints((size_t)chunkFrames * out.channels);
    std::vector<float> floats((size_t)chunkFrames * out.channels);
    std::vector<short> shorts((size_t)chunkFrames * out.channels);
    for (;;)
    {
        if (out.pcm.size() + chunkFrames * frameBytes > kMaxDecodedBytes)
            break;
        sf_count_t got = 0;
        switch (out.format)
        {
        case kFormatPCM8:
        case kFormatPCM16: got = sf_readf_short(sf, shorts.data(), chunkFrames); break;
        case kFormatPCM24:
        case kFormatPCM32: got = sf_readf_int(sf, ints.data(), chunkFrames); break;
        default: got = sf_readf_float(sf, floats.data(), chunkFrames); break;
        }
        if (got <= 0 || got > chunkFrames)
            break;
        const size_t samples = (size_t)got * (size_t)out.channels;
        const size_t before = out.pcm.size();
        switch (out.format)
        {
        case kFormatPCM8:
            for (size_t i = 0; i < samples; ++i)
                out.pcm.push_back(uint8_t(int8_t(shorts[i] >> 8)));
            break;
        case kFormatPCM16:
            out.pcm.resize(before + samples * 2);
            std::memcpy(out.pcm.data() + before, shorts.data(), samples * 2);
            break;
        case kFormatPCM24:
            for (size_t i = 0; i < samples; ++i)
                PutSample24(out.pcm, ints[i] >> 8);
            break;
        case kFormatPCM32:
            out.pcm.resize(before + samples * 4);
            std::memcpy(out.pcm.data() + before, ints.data(), samples * 4);
            break;
        default:
            out.pcm.resize(before + samples * 4);
            std::memcpy(out.pcm.data() + before, floats.data(), samples * 4);
            break;
        }
    }
    sf_close(sf);
    return kOk;
}

void SilentLog(const char*, void*) {}

RESULT DecodeWithOpenMPT(const uint8_t* bytes, size_t size, int type, DecodedSound& out)
{
    int error = 0;
    openmpt_module* module =
        openmpt_module_create_from_memory2(bytes, size, &SilentLog, nullptr, nullptr, nullptr, &error, nullptr, nullptr);
    if (module == nullptr)
        return kUnsupportedFormat;
    const char* kind = openmpt_module_get_metadata(module, "type");
    std::string ext = kind ? kind : "";
    openmpt_free_string(kind);
    out.type = type != 0 ? type : ext == "it" ? kTypeIT : ext == "s3m" ? kTypeS3M : ext == "xm" ? kTypeXM : kTypeMOD;
    out.format = kFormatPCM16;
    out.bits = 16;
    out.channels = 2;
    out.frequency = (float)kOutputRate;
    std::vector<int16_t> chunk(4096 * 2);
    for (;;)
    {
        if (out.pcm.size() + chunk.size() * 2 > kMaxDecodedBytes)
            break;
        size_t frames = openmpt_module_read_interleaved_stereo(module, kOutputRate, 4096, chunk.data());
        if (frames == 0)
            break;
        const size_t before = out.pcm.size();
        out.pcm.resize(before + frames * 4);
        std::memcpy(out.pcm.data() + before, chunk.data(), frames * 4);
    }
    openmpt_module_destroy(module);
    return kOk;
}
} // namespace

int BitsOfFormat(int format)
{
    switch (format)
    {
    case kFormatPCM8: return 8;
    case kFormatPCM16: return 16;
    case kFormatPCM24: return 24;
    case kFormatPCM32:
    case kFormatFloat: return 32;
    default: return 0;
    }
}

float ReadSample(const uint8_t* data, int format, size_t index)
{
    switch (format)
    {
    case kFormatPCM8: return (float)(int8_t)data[index] * (1.0f / 128.0f);
    case kFormatPCM16:
    {
        int16_t v;
        std::memcpy(&v, data + index * 2, 2);
        return (float)v * (1.0f / 32768.0f);
    }
    case kFormatPCM24:
    {
        const uint8_t* p = data + index * 3;
        int32_t v = (int32_t)((uint32_t)p[0] << 8 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 24) >> 8;
        return (float)v * (1.0f / 8388608.0f);
    }
    case kFormatPCM32:
    {
        int32_t v;
        std::memcpy(&v, data + index * 4, 4);
        return (float)((double)v * (1.0 / 2147483648.0));
    }
    case kFormatFloat:
    {
        float v;
        std::memcpy(&v, data + index * 4, 4);
        return v;
    }
    default: return 0;
    }
}

RESULT DecodeSound(const uint8_t* bytes, size_t size, int type, DecodedSound& out)
{
    if (bytes == nullptr || size == 0)
        return kUnsupportedFormat;
    switch (type)
    {
    case kTypeUnknown:
        if (DecodeWithSndfile(bytes, size, out) == kOk)
            return kOk;
        out = DecodedSound();
        return DecodeWithOpenMPT(bytes, size, 0, out);
    case kTypeAIFF:
    case kTypeWAV:
    case kTypeOggVorbis:
    case kTypeMPEG:
    case kTypeAudioQueue: return DecodeWithSndfile(bytes, size, out);
    case kTypeIT:
    case kTypeMOD:
    case kTypeS3M:
    case kTypeXM: return DecodeWithOpenMPT(bytes, size, type, out);
    default: return kUnsupportedFormat;
    }
}
} // namespace kit
} // namespace FMOD
