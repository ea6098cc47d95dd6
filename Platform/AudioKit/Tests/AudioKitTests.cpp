#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"

namespace
{
using namespace FMOD;

// A kit on the silent output whose mixed blocks are kept.
struct KitFixture : ::testing::Test
{
    System* system = nullptr;
    std::vector<float> mixed;
    int channels = 0;

    static void Tap(const float* frames, int count, int channelCount, void* context)
    {
        KitFixture& self = *static_cast<KitFixture*>(context);
        self.channels = channelCount;
        self.mixed.insert(self.mixed.end(), frames, frames + count * channelCount);
    }
    void SetUp() override
    {
        setenv("VEXIL_AUDIO_OUTPUT", "null", 1);
        ASSERT_EQ(System_Create(&system), kOk);
        ASSERT_EQ(system->init(100, 0, nullptr), kOk);
        system->setOutputTap(&Tap, this);
    }
    void TearDown() override { system->release(); }

    Sound* RawSound(const std::vector<int16_t>& samples, int channelCount, uint32_t mode = kModeDefault)
    {
        CreateSoundExInfo ex;
        std::memset(&ex, 0, sizeof(ex));
        ex.length = (unsigned)(samples.size() * 2);
        ex.numChannels = channelCount;
        ex.defaultFrequency = 44100;
        ex.format = kFormatPCM16;
        Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(samples.data()),
                                      mode | kModeOpenMemory | kModeOpenRaw, &ex, &sound),
                  kOk);
        return sound;
    }
    float Left(size_t frame) const { return mixed[frame * channels]; }
    float Right(size_t frame) const { return mixed[frame * channels + 1]; }
};

TEST_F(KitFixture, CentredMonoReachesBothSidesAndPanSilencesOneSide)
{
    Sound* sound = RawSound(std::vector<int16_t>(4096, 16384), 1);
    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(-1, sound, false, &channel), kOk);
    ASSERT_EQ(system->mixBlocks(1), kOk);
    EXPECT_FLOAT_EQ(Left(10), 0.5f);
    EXPECT_FLOAT_EQ(Right(10), 0.5f);
    channel->setPan(-1);
    channel->setVolume(0.5f);
    mixed.clear();
    system->mixBlocks(1);
    EXPECT_FLOAT_EQ(Left(10), 0.25f);
    EXPECT_FLOAT_EQ(Right(10), 0.0f);
}

TEST_F(KitFixture, EndedChannelAnswersInvalidHandle)
{
    Sound* sound = RawSound(std::vector<int16_t>(100, 1000), 1);
    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(-1, sound, false, &channel), kOk);
    bool playing = false;
    EXPECT_EQ(channel->isPlaying(&playing), kOk);
    system->mixBlocks(1);
    EXPECT_EQ(channel->isPlaying(&playing), kInvalidHandle);
    EXPECT_STREQ(ResultText(kInvalidHandle), "An invalid object handle was used.");
    EXPECT_STREQ(ResultText(12345), "Unknown error.");
}

TEST_F(KitFixture, PitchResamplesLinearly)
{
    std::vector<int16_t> ramp(8192);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (int16_t)i;
    Sound* sound = RawSound(ramp, 1);
    Channel* fast = nullptr;
    ASSERT_EQ(system->playSound(-1, sound, false, &fast), kOk);
    fast->setFrequency(88200);
    system->mixBlocks(1);
    for (size_t i : {0, 1, 7, 500})
        EXPECT_FLOAT_EQ(Left(i), (float)(2 * i) / 32768.0f);
    fast->stop();
    mixed.clear();
    Channel* slow = nullptr;
    ASSERT_EQ(system->playSound(-1, sound, false, &slow), kOk);
    slow->setFrequency(22050);
    system->mixBlocks(1);
    for (size_t i : {0, 1, 2, 3, 301})
        EXPECT_FLOAT_EQ(Left(i), (float)(i * 0.5) / 32768.0f);
}

TEST_F(KitFixture, DelayedChannelStartsAtItsClock)
{
    Sound* sound = RawSound(std::vector<int16_t>(8192, 16384), 1);
    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(-1, sound, true, &channel), kOk);
    channel->setDelay(kDelayDSPClockStart, 0, 1500);
    channel->setPaused(false);
    system->mixBlocks(2);
    EXPECT_EQ(Left(1499), 0.0f);
    EXPECT_FLOAT_EQ(Left(1500), 0.5f);
    unsigned hi = 0, lo = 0;
    system->getDSPClock(&hi, &lo);
    EXPECT_EQ(lo, 2048u);
}

// Mixes a mono input of the given frames through one unit on the master group.
std::vector<float> ThroughUnit(KitFixture& kit, DSP* unit, const std::vector<int16_t>& input, int blocks)
{
    ChannelGroup* master = nullptr;
    kit.system->getMasterChannelGroup(&master);
    master->addDSP(unit, nullptr);
    Sound* sound = kit.RawSound(input, 1);
    Channel* channel = nullptr;
    kit.system->playSound(-1, sound, false, &channel);
    kit.mixed.clear();
    kit.system->mixBlocks(blocks);
    std::vector<float> left;
    for (size_t i = 0; i < kit.mixed.size() / kit.channels; ++i)
        left.push_back(kit.Left(i));
    sound->release();
    if (unit != nullptr)
        unit->remove();
    return left;
}

std::vector<int16_t> Sine(double hz, int frames, double amplitude = 0.5)
{
    std::vector<int16_t> out(frames);
    for (int i = 0; i < frames; ++i)
        out[i] = (int16_t)std::lround(std::sin(2 * M_PI * hz * i / 44100.0) * amplitude * 32767);
    return out;
}

double Rms(const std::vector<float>& v, size_t from)
{
    double sum = 0;
    for (size_t i = from; i < v.size(); ++i)
        sum += v[i] * v[i];
    return std::sqrt(sum / (double)(v.size() - from));
}

TEST_F(KitFixture, LowPassKeepsLowAndCutsHigh)
{
    const double inputRms = 0.5 / std::sqrt(2.0);
    for (double hz : {100.0, 8000.0})
    {
        DSP* unit = nullptr;
        ASSERT_EQ(system->createDSPByType(kDSPLowPass, &unit), kOk);
        unit->setParameter(0, 1000);
        std::vector<float> out = ThroughUnit(*this, unit, Sine(hz, 44100), 16);
        const double db = 20 * std::log10(Rms(out, 4096) / inputRms);
        if (hz < 1000)
            EXPECT_NEAR(db, 0.0, 1.0);
        else
            EXPECT_LT(db, -20.0);
        unit->release();
    }
}

TEST_F(KitFixture, EchoCopiesAnImpulseAfterItsDelay)
{
    DSP* unit = nullptr;
    ASSERT_EQ(system->createDSPByType(kDSPEcho, &unit), kOk);
    unit->setParameter(0, 100);
    unit->setParameter(1, 0.5f);
    std::vector<int16_t> impulse(8192, 0);
    impulse[0] = 16384;
    std::vector<float> out = ThroughUnit(*this, unit, impulse, 8);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[4410], 0.25f);
    EXPECT_EQ(out[4409], 0.0f);
}

TEST_F(KitFixture, BypassedUnitsAreBitExact)
{
    std::vector<int16_t> noise(8192);
    uint32_t seed = 1;
    for (int16_t& s : noise)
        s = (int16_t)((seed = seed * 1664525u + 1013904223u) >> 16);
    std::vector<float> plain = ThroughUnit(*this, nullptr, noise, 4);
    for (int type : {kDSPLowPass, kDSPHighPass, kDSPEcho, kDSPDistortion, kDSPChorus, kDSPSfxReverb})
    {
        DSP* unit = nullptr;
        ASSERT_EQ(system->createDSPByType(type, &unit), kOk);
        unit->setBypass(true);
        EXPECT_EQ(ThroughUnit(*this, unit, noise, 4), plain) << type;
        unit->release();
    }
}

TEST_F(KitFixture, GroupsNestAndScale)
{
    ChannelGroup* outer = nullptr;
    ChannelGroup* inner = nullptr;
    system->createChannelGroup("outer", &outer);
    system->createChannelGroup("inner", &inner);
    outer->addGroup(inner);
    outer->setVolume(0.5f);
    inner->setVolume(0.5f);
    Sound* sound = RawSound(std::vector<int16_t>(4096, 16384), 1);
    Channel* channel = nullptr;
    system->playSound(-1, sound, false, &channel);
    channel->setChannelGroup(inner);
    system->mixBlocks(1);
    EXPECT_FLOAT_EQ(Left(5), 0.125f);
    ChannelGroup* parent = nullptr;
    inner->getParentGroup(&parent);
    EXPECT_EQ(parent, outer);
}

TEST_F(KitFixture, UndecodableBytesAreUnsupported)
{
    const char junk[] = "definitely not audio data at all";
    for (int type : {0, 2, 10, 12, 13, 14, 17, 20, 21, 22, 24, 9})
    {
        CreateSoundExInfo ex;
        std::memset(&ex, 0, sizeof(ex));
        ex.length = sizeof(junk);
        ex.suggestedSoundType = type;
        Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(junk, kModeOpenMemory, &ex, &sound), kUnsupportedFormat) << type;
        EXPECT_EQ(sound, nullptr);
    }
}
} // namespace
