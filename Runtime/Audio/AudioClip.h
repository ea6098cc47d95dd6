#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/BaseClasses/NamedObject.h"

class AudioSource;
class WWW;

// The sound asset: the encoded audio (or where it is stored), the kit sound made from it, channels handed to
// sources, length and format queries and float sample access. Besides clips read from files there are clips whose
// samples a script makes through callbacks ("user clips") and clips that play a web download.
class AudioClip : public NamedObject
{
    VEXIL_DECLARE_OBJECT(AudioClip, NamedObject, kClassAudioClip)
public:
    DECLARE_OBJECT_SERIALIZE()

    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;
    void Awake(AwakeFromLoadMode mode) override;
    void ThreadAwake() override;
    int GetMemoryFootprint() const override;

    bool LoadSound();
    void ReleaseSounds();
    FMOD::Channel* PlayClip(AudioSource* source);
    bool ReadyToPlay();
    float GetLength() const;
    float GetLengthSec() const { return GetLength(); }
    unsigned int GetSampleCount() const;
    int GetChannelCount() const { return m_Channels; }
    int GetFrequency() const { return m_Frequency; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    bool Is3D() const { return m_3D; }
    void Set3D(bool is3D) { m_3D = is3D; }
    int GetType() const { return m_Type; }
    int GetFormat() const { return m_Format; }
    int GetLoadState() const { return m_LoadState; }
    FMOD::Sound* GetSound() const { return m_Sound; }
    bool IsUserClip() const { return m_UserClip; }

    void GetData(float* data, unsigned int frames, unsigned int offset) const;
    void SetData(const float* data, unsigned int frames, unsigned int offset);

    bool InitUserClip(const char* name, unsigned int lengthFrames, int channels, int frequency, bool is3D, bool stream);
    bool InitStream(WWW* download, bool stream, int type);
    bool InitFromMemory(const uint8_t* bytes, size_t length, bool is3D, bool useHardware, int loadMode, int type,
                        int format);

    // Settings as the data describes them (tests and tools).
    void SetAudioData(const std::vector<uint8_t>& bytes, int type, int format, int loadMode);
    void SetStreamingInfo(const std::string& path, uint32_t offset, uint32_t size);
    // Tools writing a serialized file: a clip of load mode 2 appends its bytes to the file's side file and its stored
    // form then holds their size and offset there instead of the bytes.
    void MoveDataToStreamedFile(std::vector<uint8_t>& sideFile);

    uint32_t GetSoundMode() const;
    // The user clip's callbacks (called on the kit's threads).
    static FMOD::RESULT PCMReadCallback(FMOD::Sound* sound, void* data, unsigned int byteLength);
    static FMOD::RESULT PCMSetPositionCallback(FMOD::Sound* sound, int subSound, unsigned int position,
                                               unsigned int unit);

    // Download callbacks (the web clip's user file), exposed for tests.
    static FMOD::RESULT WWWOpen(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
    static FMOD::RESULT WWWClose(void* handle, void* userData);
    static FMOD::RESULT WWWRead(void* handle, void* buffer, unsigned int size, unsigned int* read, void* userData);
    static FMOD::RESULT WWWSeek(void* handle, unsigned int position, void* userData);

private:
    FMOD::Sound* CreateKitSound();
    bool IsStreamSound() const;

    int m_Format;
    int m_Type;
    bool m_3D;
    bool m_UseHardware;
    int m_Stream;
    std::vector<uint8_t> m_AudioData;

    int m_Frequency;
    int m_Channels;
    int m_BitsPerSample;
    std::string m_StreamPath;
    uint32_t m_StreamOffset;
    uint32_t m_StreamSize;
    bool m_WriteStreamedRange;
    bool m_UserClip;
    unsigned int m_UserLengthFrames;
    bool m_UserStream;
    WWW* m_WWW;
    bool m_WebClip;
    bool m_RealTimeStream;
    FMOD::Sound* m_Sound;
    int m_LoadState;
    std::vector<std::pair<FMOD::Sound*, FMOD::Channel*>> m_StreamPool;
};

// The container type of a file extension ("ogg" 14, "mp2"/"mp3" 13, "wav" 20, "it" 10, "xm" 21, "s3m" 17,
// "mod" 12), case-insensitive; 0 for anything else.
int AudioTypeFromExtension(const std::string& extension);
// The extension of a URL or path (after the last dot of its last component, query removed).
std::string AudioExtensionOfURL(const std::string& url);
bool IsAudioFormatSupported(const std::string& extension);
