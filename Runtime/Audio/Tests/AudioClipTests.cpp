#include "Runtime/Audio/Tests/AudioTestSupport.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Tests/FakeDownload.h"

using namespace audiotest;
using testobjects::ErrorCapture;

namespace
{
struct ClipFixture : AudioFixture
{
};

// A file written by libsndfile with a sine of the given frames, rate and channels; its bytes.
std::vector<uint8_t> WriteWithSndfile(int format, int frames, int rate, int channelCount)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vexil-audio-" + std::to_string(format) + "-" + std::to_string(getpid())))
                                 .string();
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = channelCount;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (file == nullptr)
        return {};
    std::vector<float> samples((size_t)frames * channelCount);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channelCount; ++c)
            samples[(size_t)i * channelCount + c] = 0.5f * (float)std::sin(i * 0.05);
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    FILE* in = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> bytes;
    int c;
    while ((c = std::fgetc(in)) != EOF)
        bytes.push_back((uint8_t)c);
    std::fclose(in);
    std::remove(path.c_str());
    return bytes;
}

// A four-channel ProTracker module of one pattern with one short sample played on the first row.
std::vector<uint8_t> HandMadeMod()
{
    std::vector<uint8_t> mod(20 + 31 * 30 + 2 + 128 + 4 + 1024, 0);
    std::memcpy(mod.data(), "vexil test", 10);
    uint8_t* sample = mod.data() + 20;
    std::memcpy(sample, "square", 6);
    sample[22] = 0;
    sample[23] = 32; // 64 bytes, in words
    sample[25] = 64; // volume
    sample[29] = 1;  // repeat length 1 word: no loop
    mod[950] = 1;    // song length
    mod[951] = 127;
    std::memcpy(mod.data() + 1080, "M.K.", 4);
    uint8_t* note = mod.data() + 1084;
    note[0] = 0x01; // sample 1, period 0x1AC (C-3)
    note[1] = 0xAC;
    note[2] = 0x10;
    for (int i = 0; i < 64; ++i)
        mod.push_back(i < 32 ? 0x40 : 0xC0);
    return mod;
}

TEST_F(ClipFixture, WrittenFilesReportTheirFormat)
{
    struct Case
    {
        int format, type, frames, rate, channels;
    } cases[] = {
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, FMOD::kTypeWAV, 4410, 22050, 1},
        {SF_FORMAT_OGG | SF_FORMAT_VORBIS, FMOD::kTypeOggVorbis, 44100, 44100, 2},
        {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, FMOD::kTypeMPEG, 44100, 44100, 1},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = WriteWithSndfile(c.format, c.frames, c.rate, c.channels);
        AudioClip* clip = MakeClip(bytes, false, 0);
        ASSERT_NE(clip->GetSound(), nullptr) << c.type;
        EXPECT_EQ(clip->GetType(), c.type);
        EXPECT_EQ(clip->GetFrequency(), c.rate);
        EXPECT_EQ(clip->GetChannelCount(), c.channels);
        if (c.type == FMOD::kTypeMPEG)
            EXPECT_NEAR((double)clip->GetSampleCount(), c.frames, 1152 * 2) << "an MPEG stream pads whole frames";
        else
            EXPECT_EQ(clip->GetSampleCount(), (unsigned)c.frames);
    }
    AudioClip* mod = MakeClip(HandMadeMod(), false, FMOD::kTypeMOD);
    ASSERT_NE(mod->GetSound(), nullptr);
    EXPECT_EQ(mod->GetChannelCount(), 2);
    EXPECT_EQ(mod->GetFrequency(), 44100);
    EXPECT_GT(mod->GetSampleCount(), 0u);
}

TEST_F(ClipFixture, SampleConversions)
{
    // A 32-bit sample of 2^30 reads as 0.5.
    std::vector<int32_t> raw = {1 << 30, -(1 << 30)};
    AudioClip* clip = CreateObjectFromCode<AudioClip>(kMemAudio);
    clips.push_back(clip);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(raw.data());
    std::vector<uint8_t> data(bytes, bytes + raw.size() * 4);
    clip->SetAudioData(data, FMOD::kTypeRaw, FMOD::kFormatPCM32, 0);
    clip->LoadSound();
    ASSERT_NE(clip->GetSound(), nullptr);
    float out[2] = {};
    clip->GetData(out, 2, 0);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
    // Asking for more frames than the clip holds copies what it has and warns with the count.
    AudioClip* pcm16 = MakeClip(Wav16(std::vector<int16_t>(1000, 16384)), false);
    pcm16->SetName("short");
    ErrorCapture errors;
    std::vector<float> many(1500, -1.0f);
    pcm16->GetData(many.data(), 1500, 0);
    EXPECT_FLOAT_EQ(many[999], 0.5f);
    EXPECT_EQ(many[1000], -1.0f);
    EXPECT_TRUE(errors.Contains("Data longer than the AudioClip: short. 1000 sample(s) copied"));
}

TEST_F(ClipFixture, UserClipDeclaresItsBytes)
{
    AudioClip* clip = CreateObjectFromCode<AudioClip>(kMemAudio);
    clips.push_back(clip);
    ASSERT_TRUE(clip->InitUserClip("user", 44100, 2, 44100, false, false));
    unsigned int bytes = 0;
    clip->GetSound()->getLength(&bytes, FMOD::kTimeUnitPCMBytes);
    EXPECT_EQ(bytes, 352800u);
}

TEST_F(ClipFixture, DownloadsPickTheirTypeAndRefuseWhatCannotStream)
{
    AudioModule module;
    ErrorCapture errors;
    std::vector<uint8_t> wav = Wav16(std::vector<int16_t>(2000, 1000));
    FakeDownload* mp3 = VEXIL_NEW(FakeDownload, kMemNetwork)("http://host/sound.MP3", wav, wav.size(), 1.0f);
    AudioClip* clip = CreateObjectFromCode<AudioClip>(kMemAudio);
    clip->InitStream(mp3, false, 0);
    EXPECT_EQ(clip->GetType(), FMOD::kTypeMPEG);
    DeleteObjectNow(clip);
    mp3->Release();

    FakeDownload* ogg = VEXIL_NEW(FakeDownload, kMemNetwork)("http://host/music.ogg", wav, wav.size(), 1.0f);
    EXPECT_EQ(module.CreateAudioClipFromWWW(*ogg, false, false, 0), nullptr);
    EXPECT_TRUE(errors.Contains("Streaming of 'ogg' on this platform is not supported"));
    ogg->Release();

    std::vector<uint8_t> mod = HandMadeMod();
    FakeDownload* xm = VEXIL_NEW(FakeDownload, kMemNetwork)("http://host/tune.mod", mod, mod.size(), 1.0f);
    EXPECT_EQ(module.CreateAudioClipFromWWW(*xm, false, true, FMOD::kTypeXM), nullptr);
    EXPECT_TRUE(errors.Contains("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully "
                                "downloaded before they can play."));
    AudioClip* complete = module.CreateAudioClipFromWWW(*xm, false, false, FMOD::kTypeMOD);
    ASSERT_NE(complete, nullptr);
    EXPECT_TRUE(complete->ReadyToPlay());
    EXPECT_NE(complete->PlayClip(nullptr), nullptr);
    DeleteObjectNow(complete);
    xm->Release();
}

TEST_F(ClipFixture, DownloadFileCallbacksFollowTheArrivedBytes)
{
    FakeDownload* partial =
        VEXIL_NEW(FakeDownload, kMemNetwork)("http://host/a.wav", std::vector<uint8_t>(1000, 7), 1000, 0.25f);
    void* userData = partial;
    void* handle = nullptr;
    unsigned int size = 0;
    ASSERT_EQ(AudioClip::WWWOpen("a", 0, &size, &handle, &userData), FMOD::kOk);
    EXPECT_EQ(size, 4000u);
    uint8_t buffer[600];
    unsigned int read = 0;
    EXPECT_EQ(AudioClip::WWWRead(handle, buffer, 600, &read, userData), FMOD::kOk);
    EXPECT_EQ(AudioClip::WWWRead(handle, buffer, 600, &read, userData), FMOD::kEndOfFile);
    EXPECT_EQ(read, 400u);
    EXPECT_EQ(AudioClip::WWWSeek(handle, 5000, userData), FMOD::kCannotSeek);
    EXPECT_EQ(AudioClip::WWWSeek(nullptr, 0, userData), FMOD::kNoHandle);
    AudioClip::WWWClose(handle, userData);
    partial->Release();
    FakeDownload* empty = VEXIL_NEW(FakeDownload, kMemNetwork)("http://host/b.wav", std::vector<uint8_t>(), 0, 0.0f);
    userData = empty;
    EXPECT_EQ(AudioClip::WWWOpen("b", 0, &size, &handle, &userData), FMOD::kNotReady);
    empty->Release();
}

TEST(AudioTypes, ExtensionsAndSupport)
{
    EXPECT_EQ(AudioTypeFromExtension("MP3"), FMOD::kTypeMPEG);
    EXPECT_EQ(AudioTypeFromExtension("Ogg"), FMOD::kTypeOggVorbis);
    EXPECT_EQ(AudioTypeFromExtension("s3m"), FMOD::kTypeS3M);
    EXPECT_EQ(AudioTypeFromExtension("flac"), 0);
    EXPECT_EQ(AudioExtensionOfURL("http://a/b/c.Mp3?x=1.wav"), "Mp3");
    EXPECT_TRUE(IsAudioFormatSupported("wav"));
    EXPECT_FALSE(IsAudioFormatSupported("ogg"));
    EXPECT_FALSE(IsAudioFormatSupported("txt"));
}
} // namespace
