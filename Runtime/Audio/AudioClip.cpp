#include "Runtime/Audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <type_traits>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Download/WWW.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(AudioClip)
IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

namespace
{
bool IsTrackerType(int type)
{
    return type == FMOD::kTypeIT || type == FMOD::kTypeMOD || type == FMOD::kTypeS3M || type == FMOD::kTypeXM;
}

// The handle record of a web clip's user file.
struct WWWFileHandle
{
    WWW* download;
    uint32_t position;
    uint32_t fileSize;
};

// A one-shot channel's user data is its record's address with the lowest bit set.
AudioSource* SourceOfChannel(FMOD::Channel* channel)
{
    void* userData = nullptr;
    if (channel == nullptr || channel->getUserData(&userData) != FMOD::kOk || userData == nullptr)
        return nullptr;
    return AudioSource::FromChannelUserData(userData);
}
// Locks the clip's sample bytes from frame offset on, at most frames long and within the clip's count (frames is
// shortened to fit); false when the offset is past the end or the lock fails (reported).
bool LockFrames(FMOD::Sound& sound, unsigned int offset, unsigned int count, uint64_t frameSize, unsigned int& frames,
                void*& p1, void*& p2, unsigned int& l1, unsigned int& l2, int instanceID)
{
    if (offset >= count)
        return false;
    frames = std::min(frames, count - offset);
    const FMOD::RESULT result =
        sound.lock((unsigned)(offset * frameSize), (unsigned)(frames * frameSize), &p1, &p2, &l1, &l2);
    if (result != FMOD::kOk)
    {
        AudioLogResult(result, instanceID);
        return false;
    }
    return true;
}
} // namespace

int AudioTypeFromExtension(const std::string& extension)
{
    std::string e = extension;
    for (char& c : e)
        c = (char)std::tolower((unsigned char)c);
    if (e == "ogg")
        return FMOD::kTypeOggVorbis;
    if (e == "mp2" || e == "mp3")
        return FMOD::kTypeMPEG;
    if (e == "wav")
        return FMOD::kTypeWAV;
    if (e == "it")
        return FMOD::kTypeIT;
    if (e == "xm")
        return FMOD::kTypeXM;
    if (e == "s3m")
        return FMOD::kTypeS3M;
    if (e == "mod")
        return FMOD::kTypeMOD;
    return 0;
}

std::string AudioExtensionOfURL(const std::string& url)
{
    std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos)
        path = path.substr(slash + 1);
    const size_t dot = path.find_last_of('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

bool IsAudioFormatSupported(const std::string& extension)
{
    const int type = AudioTypeFromExtension(extension);
    return type != 0 && type != FMOD::kTypeOggVorbis;
}

AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Format(0), m_Type(0), m_3D(true), m_UseHardware(false), m_Stream(0), m_Frequency(0),
      m_Channels(0), m_BitsPerSample(0), m_StreamOffset(0), m_StreamSize(0), m_WriteStreamedRange(false), m_UserClip(false), m_UserLengthFrames(0),
      m_UserStream(false), m_WWW(nullptr), m_WebClip(false), m_RealTimeStream(false), m_Sound(nullptr), m_LoadState(3)
{
}

AudioClip::~AudioClip()
{
    ReleaseSounds();
    if (m_WWW != nullptr)
    {
        m_WWW->Release();
        m_WWW = nullptr;
    }
}

template<class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_Format, "m_Format");
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_3D, "m_3D");
    transfer.Transfer(m_UseHardware, "m_UseHardware");
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream");
    if constexpr (std::is_same<TransferFunction, StreamReadTransfer>::value)
    {
        ResourceImage* streamed = transfer.GetCachedReader().GetResourceImage(kResourceImageStreamed);
        if (m_Stream == 2 && streamed != nullptr)
        {
            // Size, then offset, in the side file that the serialized file comes with.
            transfer.Transfer(m_StreamSize, "size");
            transfer.Transfer(m_StreamOffset, "offset");
            m_StreamPath = streamed->GetPath();
            m_AudioData.clear();
            return;
        }
    }
    if constexpr (std::is_same<TransferFunction, StreamWriteTransfer>::value)
    {
        if (m_WriteStreamedRange)
        {
            transfer.Transfer(m_StreamSize, "size");
            transfer.Transfer(m_StreamOffset, "offset");
            return;
        }
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}

void AudioClip::SetAudioData(const std::vector<uint8_t>& bytes, int type, int format, int loadMode)
{
    m_AudioData = bytes;
    m_Type = type;
    m_Format = format;
    m_Stream = loadMode;
}

void AudioClip::MoveDataToStreamedFile(std::vector<uint8_t>& sideFile)
{
    if (m_Stream != 2 || m_AudioData.empty() || sideFile.size() + m_AudioData.size() > 0xFFFFFFFFu)
        return;
    m_StreamOffset = (uint32_t)sideFile.size();
    m_StreamSize = (uint32_t)m_AudioData.size();
    sideFile.insert(sideFile.end(), m_AudioData.begin(), m_AudioData.end());
    m_WriteStreamedRange = true;
}

void AudioClip::SetStreamingInfo(const std::string& path, uint32_t offset, uint32_t size)
{
    m_StreamPath = path;
    m_StreamOffset = offset;
    m_StreamSize = size;
    m_Stream = 2;
}

void AudioClip::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if ((mode & kDidLoadThreaded) == 0)
        LoadSound();
}

void AudioClip::ThreadAwake()
{
    LoadSound();
}

int AudioClip::GetMemoryFootprint() const
{
    unsigned int used = 0;
    switch (m_Stream)
    {
    case 0:
        if (m_Sound)
            m_Sound->getMemoryInfo(0xFFFFFFFFu, 0, &used);
        return (int)sizeof(AudioClip) + (int)used;
    case 1:
        if (m_Type == 9 || m_Type == 22)
            return (int)(sizeof(AudioClip) + m_AudioData.capacity());
        if (m_Sound)
            m_Sound->getMemoryInfo(0xFFFFFFFFu, 0, &used);
        return (int)(sizeof(AudioClip) + used + (m_Type == FMOD::kTypeOggVorbis ? m_AudioData.capacity() : 0));
    case 2:
    {
        AudioManager* manager = GetAudioManagerPtr();
        if (manager && manager->GetSystem())
            manager->GetSystem()->getStreamBufferSize(&used, nullptr);
        return (int)sizeof(AudioClip) + (int)used;
    }
    default: return (int)sizeof(AudioClip);
    }
}

uint32_t AudioClip::GetSoundMode() const
{
    uint32_t mode = FMOD::kModeLoopNormal | FMOD::kModeSoftware | FMOD::kMode3DCustomRolloff | FMOD::kModeMpegSearch |
                    (m_3D ? FMOD::kMode3D : FMOD::kMode2D);
    if (m_Type == FMOD::kTypeIT || m_Type == FMOD::kTypeMOD || m_Type == FMOD::kTypeMPEG || m_Type == FMOD::kTypeS3M ||
        m_Type == FMOD::kTypeXM)
        mode |= FMOD::kModeAccurateTime;
    if (m_WebClip)
        return mode | FMOD::kModeCreateStream;
    if (m_UserClip)
        return mode | FMOD::kModeOpenUser | (m_UserStream ? (uint32_t)FMOD::kModeCreateStream : 0u);
    if (!m_StreamPath.empty())
        return mode | FMOD::kModeCreateStream;
    if (m_Stream == 1)
    {
        static const int kCompressed[] = {2, 9, 10, 12, 13, 17, 20, 21, 22};
        const bool compressed = std::find(std::begin(kCompressed), std::end(kCompressed), m_Type) != std::end(kCompressed);
        return mode | FMOD::kModeOpenMemory | (compressed ? FMOD::kModeCreateCompressedSample : FMOD::kModeCreateStream);
    }
    return mode | FMOD::kModeOpenMemory;
}

bool AudioClip::IsStreamSound() const
{
    return (GetSoundMode() & FMOD::kModeCreateStream) != 0;
}

FMOD::Sound* AudioClip::CreateKitSound()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetSystem() == nullptr)
        return nullptr;
    FMOD::CreateSoundExInfo ex;
    std::memset(&ex, 0, sizeof(ex));
    if (m_WebClip)
    {
        if (m_WWW == nullptr || (m_WWW->GetProgress() < 1.0f && !m_RealTimeStream))
            return nullptr;
        ex.decodeBufferSize = 16384;
        ex.suggestedSoundType = m_Type;
        ex.format = m_Format;
        ex.defaultFrequency = m_Frequency;
        ex.numChannels = m_Channels;
        ex.userOpen = &WWWOpen;
        ex.userClose = &WWWClose;
        ex.userRead = &WWWRead;
        ex.userSeek = &WWWSeek;
        ex.userData = m_WWW;
        uint32_t mode = FMOD::kModeLoopNormal | FMOD::kMode3DCustomRolloff | FMOD::kModeSoftware |
                        (m_3D ? FMOD::kMode3D : FMOD::kMode2D);
        if (m_Type == FMOD::kTypeRaw)
            mode |= FMOD::kModeOpenRaw;
        mode |= m_Type == FMOD::kTypeMPEG ? (uint32_t)FMOD::kModeMpegSearch : (uint32_t)FMOD::kModeIgnoreTags;
        mode |= m_RealTimeStream ? (uint32_t)FMOD::kModeCreateStream : (uint32_t)FMOD::kModeCreateSample;
        FMOD::Sound* sound = manager->CreateSound(m_WWW->GetUrl(), mode, &ex);
        if (sound)
        {
            sound->setMode(FMOD::kModeLoopOff);
            sound->setUserData(this);
        }
        return sound;
    }
    const char* name = nullptr;
    if (m_UserClip)
    {
        ex.length = (unsigned)m_Channels * m_UserLengthFrames * 4;
        ex.numChannels = m_Channels;
        ex.defaultFrequency = m_Frequency;
        ex.format = FMOD::kFormatFloat;
        ex.pcmReadCallback = &PCMReadCallback;
        ex.pcmSetPositionCallback = &PCMSetPositionCallback;
        ex.userData = this;
    }
    else
    {
        if (!m_StreamPath.empty())
        {
            // The range must lie inside the side file.
            FILE* file = std::fopen(m_StreamPath.c_str(), "rb");
            long size = -1;
            if (file != nullptr)
            {
                std::fseek(file, 0, SEEK_END);
                size = std::ftell(file);
                std::fclose(file);
            }
            if (size < 0 || (uint64_t)m_StreamOffset + m_StreamSize > (uint64_t)size || m_StreamSize == 0)
            {
                ErrorStringObject("The audio clip's data lies outside its resource file: " + m_StreamPath,
                                  GetInstanceID());
                return nullptr;
            }
            ex.length = m_StreamSize;
            ex.fileOffset = m_StreamOffset;
            name = m_StreamPath.c_str();
        }
        else
        {
            if (m_AudioData.empty())
                return nullptr;
            ex.length = (unsigned)m_AudioData.size();
            name = reinterpret_cast<const char*>(m_AudioData.data());
        }
        ex.suggestedSoundType = m_Type;
        ex.format = m_Format;
        ex.defaultFrequency = m_Frequency;
        ex.numChannels = m_Channels;
        ex.userData = this;
    }
    uint32_t mode = GetSoundMode();
    const bool stream = (mode & FMOD::kModeCreateStream) != 0;
    if (stream && ex.suggestedSoundType == FMOD::kTypeMPEG)
    {
        ex.suggestedSoundType = FMOD::kTypeAudioQueue;
        ex.audioQueuePolicy = m_UseHardware ? 0 : 1;
    }
    FMOD::Sound* sound = manager->CreateSound(name, mode, &ex);
    if (sound == nullptr && manager->GetLastErrorCode() == FMOD::kUnsupportedFormat &&
        ex.suggestedSoundType == FMOD::kTypeAudioQueue)
    {
        ex.suggestedSoundType = FMOD::kTypeMPEG;
        sound = manager->CreateSound(name, mode, &ex);
    }
    if (sound == nullptr)
        return nullptr;
    sound->setMode(FMOD::kModeLoopOff);
    sound->setUserData(this);
    if (!stream && !m_UserClip && m_StreamPath.empty())
    {
        std::vector<uint8_t>().swap(m_AudioData);
    }
    return sound;
}

bool AudioClip::LoadSound()
{
    ReleaseSounds();
    m_Sound = CreateKitSound();
    if (m_Sound == nullptr)
    {
        m_LoadState = 3;
        return false;
    }
    m_LoadState = 0;
    if (IsStreamSound() && !m_UseHardware && !m_RealTimeStream)
        m_StreamPool.push_back(std::make_pair(m_Sound, (FMOD::Channel*)nullptr));
    int type = 0, format = 0, channels = 0, bits = 0;
    m_Sound->getFormat(&type, &format, &channels, &bits);
    if (m_Type == 0)
        m_Type = type;
    if (m_Format == 0)
        m_Format = format;
    if (m_UserClip)
    {
        m_Format = FMOD::kFormatFloat;
        bits = 32;
    }
    m_Channels = channels;
    m_BitsPerSample = bits;
    float frequency = 0;
    m_Sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    m_Frequency = (int)frequency;
    uint32_t mode = 0;
    m_Sound->getMode(&mode);
    m_3D = (mode & FMOD::kMode3D) != 0;
    if (IsStreamSound() && m_UseHardware)
    {
        m_Sound->release();
        m_Sound = nullptr;
    }
    return true;
}

void AudioClip::ReleaseSounds()
{
    for (auto& entry : m_StreamPool)
    {
        if (entry.second)
            entry.second->stop();
        if (entry.first && entry.first != m_Sound)
            entry.first->release();
    }
    m_StreamPool.clear();
    if (m_Sound)
        m_Sound->release();
    m_Sound = nullptr;
}

FMOD::Channel* AudioClip::PlayClip(AudioSource* source)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    FMOD::Channel* channel = nullptr;
    const bool stream = IsStreamSound();
    if (!stream)
        channel = manager->PlaySound(m_Sound, true);
    else if (m_WebClip && m_RealTimeStream)
    {
        if (m_Sound)
            m_Sound->release();
        m_Sound = CreateKitSound();
        channel = manager->PlaySound(m_Sound, true);
    }
    else if (m_UseHardware)
    {
        if (m_Sound)
            m_Sound->release();
        m_Sound = CreateKitSound();
        channel = manager->PlaySound(m_Sound, true);
    }
    else
    {
        for (auto& entry : m_StreamPool)
        {
            bool busy = false;
            if (entry.second != nullptr)
            {
                bool playing = false, paused = false;
                busy = entry.second->isPlaying(&playing) == FMOD::kOk && entry.second->getPaused(&paused) == FMOD::kOk;
            }
            if (busy)
                continue;
            if (AudioSource* owner = SourceOfChannel(entry.second))
                owner->OnChannelLost(entry.second);
            channel = manager->PlaySound(entry.first, true);
            entry.second = channel;
            if (channel != nullptr)
            {
                m_Sound = entry.first;
                break;
            }
        }
        if (channel == nullptr)
        {
            FMOD::Sound* sound = CreateKitSound();
            if (sound != nullptr)
            {
                channel = manager->PlaySound(sound, true);
                m_StreamPool.push_back(std::make_pair(sound, channel));
                m_Sound = sound;
            }
        }
    }
    if (channel != nullptr)
        channel->setMode(m_3D ? FMOD::kMode3D : FMOD::kMode2D);
    return channel;
}

bool AudioClip::ReadyToPlay()
{
    if (!m_WebClip)
        return true;
    if (m_LoadState == 0)
        return true;
    m_LoadState = LoadSound() ? 0 : 3;
    return m_LoadState == 0;
}

float AudioClip::GetLength() const
{
    unsigned int ms = 0;
    if (m_Sound == nullptr || m_Sound->getLength(&ms, FMOD::kTimeUnitMs) != FMOD::kOk)
        return 0;
    return (float)ms / 1000.0f;
}

unsigned int AudioClip::GetSampleCount() const
{
    unsigned int frames = 0;
    if (m_Sound == nullptr || m_Sound->getLength(&frames, FMOD::kTimeUnitPCM) != FMOD::kOk)
        return 0;
    return frames;
}

void AudioClip::GetData(float* data, unsigned int frames, unsigned int offset) const
{
    if (m_Sound == nullptr)
        return;
    uint32_t mode = 0;
    m_Sound->getMode(&mode);
    if (mode & FMOD::kModeCreateStream)
    {
        ErrorStringObject("Cannot get data from streamed sample", GetInstanceID());
        return;
    }
    const unsigned int count = GetSampleCount();
    if (frames > count)
    {
        char text[512];
        std::snprintf(text, sizeof(text), "Data longer than the AudioClip: %s. %i sample(s) copied", GetName(), (int)count);
        WarningStringObject(text, GetInstanceID());
        frames = count;
    }
    const uint64_t frameSize = (uint64_t)m_Channels * (uint64_t)m_BitsPerSample / 8;
    void* p1 = nullptr;
    void* p2 = nullptr;
    unsigned int l1 = 0, l2 = 0;
    if (!LockFrames(*m_Sound, offset, count, frameSize, frames, p1, p2, l1, l2, GetInstanceID()))
        return;
    if (l1 + (uint64_t)l2 > frames * frameSize)
    {
        char text[128];
        std::snprintf(text, sizeof(text), "Array can not hold the number of samples (%d)",
                      (int)(l1 + (uint64_t)l2 - frames * frameSize));
        WarningStringObject(text, GetInstanceID());
    }
    else
    {
        float* out = data;
        for (int region = 0; region < 2; ++region)
        {
            const uint8_t* bytes = static_cast<const uint8_t*>(region == 0 ? p1 : p2);
            const unsigned int length = region == 0 ? l1 : l2;
            if (bytes == nullptr || length == 0)
                continue;
            switch (m_BitsPerSample == 32 && m_Format == FMOD::kFormatFloat ? 0 : m_BitsPerSample)
            {
            case 8:
                for (unsigned i = 0; i < length; ++i)
                    *out++ = (float)(int8_t)bytes[i] * (1.0f / 128.0f);
                break;
            case 16:
                for (unsigned i = 0; i + 1 < length; i += 2)
                {
                    int16_t v;
                    std::memcpy(&v, bytes + i, 2);
                    *out++ = (float)v * (1.0f / 32768.0f);
                }
                break;
            case 24:
                for (unsigned i = 0; i + 2 < length; i += 3)
                {
                    const int32_t v =
                        (int32_t)((uint32_t)bytes[i] << 8 | (uint32_t)bytes[i + 1] << 16 | (uint32_t)bytes[i + 2] << 24) >> 8;
                    *out++ = (float)v * (1.0f / 8388608.0f);
                }
                break;
            case 32:
                for (unsigned i = 0; i + 3 < length; i += 4)
                {
                    int32_t v;
                    std::memcpy(&v, bytes + i, 4);
                    *out++ = (float)((double)v * (1.0 / 2147483648.0));
                }
                break;
            case 0:
                std::memcpy(out, bytes, length & ~3u);
                out += length / 4;
                break;
            default: ErrorStringObject("Conversion from this format NOT supported", GetInstanceID()); break;
            }
        }
    }
    m_Sound->unlock(p1, p2, l1, l2);
}

void AudioClip::SetData(const float* data, unsigned int frames, unsigned int offset)
{
    if (m_Sound == nullptr)
        return;
    uint32_t mode = 0;
    m_Sound->getMode(&mode);
    if (mode & FMOD::kModeCreateStream)
    {
        ErrorStringObject("Cannot set data on streamed sample", GetInstanceID());
        return;
    }
    const unsigned int count = GetSampleCount();
    if (frames > count)
    {
        char text[512];
        std::snprintf(text, sizeof(text), "Data too long to fit the audioclip: %s. %i sample(s) discarded", GetName(),
                      (int)(frames - count));
        WarningStringObject(text, GetInstanceID());
        frames = count;
    }
    const uint64_t frameSize = (uint64_t)m_Channels * (uint64_t)m_BitsPerSample / 8;
    void* p1 = nullptr;
    void* p2 = nullptr;
    unsigned int l1 = 0, l2 = 0;
    if (!LockFrames(*m_Sound, offset, count, frameSize, frames, p1, p2, l1, l2, GetInstanceID()))
        return;
    const float* in = data;
    for (int region = 0; region < 2; ++region)
    {
        uint8_t* bytes = static_cast<uint8_t*>(region == 0 ? p1 : p2);
        const unsigned int length = region == 0 ? l1 : l2;
        if (bytes == nullptr || length == 0)
            continue;
        switch (m_BitsPerSample == 32 && m_Format == FMOD::kFormatFloat ? 0 : m_BitsPerSample)
        {
        case 8:
            for (unsigned i = 0; i < length; ++i)
                bytes[i] = (uint8_t)(int8_t)(int)(*in++ * 128.0f);
            break;
        case 16:
            for (unsigned i = 0; i + 1 < length; i += 2)
            {
                const int16_t v = (int16_t)(int)(*in++ * 32768.0f);
                std::memcpy(bytes + i, &v, 2);
            }
            break;
        case 32:
            for (unsigned i = 0; i + 3 < length; i += 4)
            {
                const int32_t v = (int32_t)(int64_t)((double)*in++ * 2147483648.0);
                std::memcpy(bytes + i, &v, 4);
            }
            break;
        case 0:
            std::memcpy(bytes, in, length & ~3u);
            in += length / 4;
            break;
        default: break; // 24-bit and other formats stay unchanged
        }
    }
    m_Sound->unlock(p1, p2, l1, l2);
}

bool AudioClip::InitUserClip(const char* name, unsigned int lengthFrames, int channels, int frequency, bool is3D,
                             bool stream)
{
    ReleaseSounds();
    m_UserClip = true;
    m_UserLengthFrames = lengthFrames;
    m_UserStream = stream;
    m_Channels = channels;
    m_Frequency = frequency;
    m_3D = is3D;
    m_Format = FMOD::kFormatFloat;
    m_BitsPerSample = 32;
    SetName(name);
    return LoadSound();
}

bool AudioClip::InitStream(WWW* download, bool stream, int type)
{
    const std::string url = download && download->GetUrl() ? download->GetUrl() : "";
    if (type == 0)
        type = AudioTypeFromExtension(AudioExtensionOfURL(url));
    if (type == 0)
    {
        ErrorStringObject("Unable to determine the audio type from the URL (" + url + ") . Please specify the type.",
                          GetInstanceID());
        return false;
    }
    if (stream && IsTrackerType(type))
    {
        ErrorStringObject("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded "
                          "before they can play.",
                          GetInstanceID());
        return false;
    }
    if (type == FMOD::kTypeOggVorbis)
    {
        std::string extension = AudioExtensionOfURL(url);
        for (char& c : extension)
            c = (char)std::tolower((unsigned char)c);
        ErrorStringObject("Streaming of '" + extension + "' on this platform is not supported", GetInstanceID());
        return false;
    }
    m_Type = type;
    download->Retain();
    m_WWW = download;
    m_WebClip = true;
    m_RealTimeStream = stream;
    LoadSound();
    return true;
}

bool AudioClip::InitFromMemory(const uint8_t* bytes, size_t length, bool is3D, bool useHardware, int loadMode, int type,
                               int format)
{
    m_3D = is3D;
    m_UseHardware = useHardware;
    m_Stream = loadMode;
    m_Type = type;
    m_Format = format;
    m_AudioData.assign(bytes, bytes + length);
    return LoadSound();
}

FMOD::RESULT AudioClip::PCMReadCallback(FMOD::Sound* sound, void* data, unsigned int byteLength)
{
    void* userData = nullptr;
    sound->getUserData(&userData);
    AudioClip* clip = static_cast<AudioClip*>(userData);
    if (clip == nullptr)
        return FMOD::kOk;
    InvokeClipReadCallback(*clip, static_cast<float*>(data), byteLength / 4);
    return FMOD::kOk;
}

FMOD::RESULT AudioClip::PCMSetPositionCallback(FMOD::Sound* sound, int, unsigned int position, unsigned int)
{
    void* userData = nullptr;
    sound->getUserData(&userData);
    AudioClip* clip = static_cast<AudioClip*>(userData);
    if (clip != nullptr)
        InvokeClipSetPositionCallback(*clip, (int)position);
    return FMOD::kOk;
}

FMOD::RESULT AudioClip::WWWOpen(const char*, int, unsigned int* fileSize, void** handle, void** userData)
{
    WWW* download = static_cast<WWW*>(*userData);
    if (download == nullptr)
        return FMOD::kNoHandle;
    download->LockPartialData();
    const size_t arrived = download->GetPartialSize();
    const float progress = download->GetProgress();
    download->UnlockPartialData();
    if (arrived == 0)
        return FMOD::kNotReady;
    WWWFileHandle* record = VEXIL_NEW(WWWFileHandle, kMemAudio)();
    record->download = download;
    record->position = 0;
    const double estimate = progress > 0 ? (double)arrived / progress : (double)arrived;
    record->fileSize = (uint32_t)std::min<double>(estimate, 0xFFFFFFFFu);
    *fileSize = record->fileSize;
    *handle = record;
    return FMOD::kOk;
}

FMOD::RESULT AudioClip::WWWClose(void* handle, void*)
{
    if (handle != nullptr)
        VEXIL_DELETE(static_cast<WWWFileHandle*>(handle), kMemAudio);
    return FMOD::kOk;
}

FMOD::RESULT AudioClip::WWWRead(void* handle, void* buffer, unsigned int size, unsigned int* read, void*)
{
    *read = 0;
    if (handle == nullptr)
        return FMOD::kNoHandle;
    WWWFileHandle& record = *static_cast<WWWFileHandle*>(handle);
    record.download->LockPartialData();
    const size_t arrived = record.download->GetPartialSize();
    const uint8_t* bytes = record.download->GetPartialData();
    FMOD::RESULT result;
    if (arrived < record.position)
        result = FMOD::kNotReady;
    else
    {
        const size_t count = std::min<size_t>(arrived - record.position, size);
        if (count)
            std::memcpy(buffer, bytes + record.position, count);
        record.position += (uint32_t)count;
        *read = (unsigned)count;
        result = count < size ? FMOD::kEndOfFile : FMOD::kOk;
    }
    record.download->UnlockPartialData();
    return result;
}

FMOD::RESULT AudioClip::WWWSeek(void* handle, unsigned int position, void*)
{
    if (handle == nullptr)
        return FMOD::kNoHandle;
    WWWFileHandle& record = *static_cast<WWWFileHandle*>(handle);
    // The clip whose download this is: a real-time stream cannot seek.
    if (position > record.fileSize)
        return FMOD::kCannotSeek;
    record.position = position;
    return FMOD::kOk;
}
