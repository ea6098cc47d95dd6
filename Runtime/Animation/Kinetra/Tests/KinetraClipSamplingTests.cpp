#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Animation/Kinetra/ClipBuilding.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"

namespace kinetratest
{
using namespace kinetra;

namespace
{
struct Key
{
    uint32_t curve;
    float a, b, c, d;
};
struct Frame
{
    float time;
    std::vector<Key> keys;
};

uint32_t FloatWord(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    return word;
}

template<class T>
T* Copy(memory::Allocator& allocator, const std::vector<T>& values)
{
    T* array = allocator.ConstructArray<T>(values.size());
    if (array)
        std::memcpy(array, values.data(), sizeof(T) * values.size());
    return array;
}

// A clip with two streamed curves (linear 0 -> 1 and 10 -> 30 over a second, then constant), two dense curves at
// 30 frames per second (frame k holds k and -k) and three constant values.
struct SampleClipFixture
{
    memory::ChainedAllocator allocator;
    ClipMuscleConstant muscle;
    Clip* clip;

    explicit SampleClipFixture(int denseFrames = 31)
    {
        clip = allocator.Construct<Clip>();
        muscle.m_Clip.Set(clip);
        SetStream({{0.0f, {{0, 0, 0, 1, 0}, {1, 0, 0, 20, 10}}},
                   {1.0f, {{0, 0, 0, 0, 1}, {1, 0, 0, 0, 30}}},
                   {std::numeric_limits<float>::infinity(), {}}},
                  2);
        std::vector<float> samples;
        for (int k = 0; k < denseFrames; ++k)
        {
            samples.push_back(float(k));
            samples.push_back(-float(k));
        }
        DenseClip& dense = clip->m_DenseClip;
        dense.m_FrameCount = denseFrames;
        dense.m_CurveCount = 2;
        dense.m_SampleRate = 30;
        dense.m_BeginTime = 0;
        dense.m_SampleArray.Set(Copy(allocator, samples));
        dense.m_SampleArraySize = uint32_t(samples.size());
        const std::vector<float> constants = {7, 8, 9};
        clip->m_ConstantClip.data.Set(Copy(allocator, constants));
        clip->m_ConstantClip.m_DataCount = 3;
    }

    void SetStream(const std::vector<Frame>& frames, uint32_t curveCount)
    {
        std::vector<uint32_t> words;
        for (const Frame& frame : frames)
        {
            words.push_back(FloatWord(frame.time));
            words.push_back(uint32_t(frame.keys.size()));
            for (const Key& key : frame.keys)
                for (uint32_t word : {key.curve, FloatWord(key.a), FloatWord(key.b), FloatWord(key.c), FloatWord(key.d)})
                    words.push_back(word);
        }
        clip->m_StreamedClip.data.Set(Copy(allocator, words));
        clip->m_StreamedClip.m_DataCount = uint32_t(words.size());
        clip->m_StreamedClip.curveCount = curveCount;
    }

    std::vector<float> Sample(ClipMemory& memory, float time)
    {
        ClipOutput* output = CreateClipOutput(GetClipCurveCount(*clip), allocator);
        SampleClip(*clip, time, memory, *output);
        return std::vector<float>(output->m_Values, output->m_Values + GetClipCurveCount(*clip));
    }
};
} // namespace

TEST(ClipSampling, StreamedCurvesReadForwardAndRewind)
{
    SampleClipFixture f;
    EXPECT_EQ(GetClipCurveCount(f.muscle), 7u);
    ClipMemory* memory = CreateClipMemory(*f.clip, 7, f.allocator);
    EXPECT_EQ(memory->m_StreamedCache.m_LastTime, -std::numeric_limits<float>::infinity());
    f.Sample(*memory, 0.5f);
    f.Sample(*memory, 0.7f);
    const std::vector<float> rewound = f.Sample(*memory, 0.2f);
    ClipMemory* fresh = CreateClipMemory(*f.clip, 7, f.allocator);
    EXPECT_EQ(rewound, f.Sample(*fresh, 0.2f));
    EXPECT_FLOAT_EQ(rewound[0], 0.2f);
    EXPECT_FLOAT_EQ(rewound[1], 14.0f);
    // At exactly a frame's time that frame's keys apply; after the last key the curves hold.
    const std::vector<float> atOne = f.Sample(*memory, 1.0f);
    EXPECT_EQ(atOne[0], 1.0f);
    EXPECT_EQ(atOne[1], 30.0f);
    EXPECT_EQ(f.Sample(*memory, 5.0f)[1], 30.0f);
    EXPECT_EQ(atOne[4], 7.0f);
    EXPECT_EQ(atOne[6], 9.0f);
}

TEST(ClipSampling, DenseFramesAroundTheSampledTime)
{
    SampleClipFixture f;
    ClipMemory* memory = CreateClipMemory(*f.clip, 7, f.allocator);
    struct Case
    {
        float time;
        float expected;
    };
    const Case cases[] = {
        {0.05f, 1.5f},           // halfway between frames 1 and 2
        {2.0f, 30.0f},           // after the last frame: the last frame
        {-0.1f, 0.0f},           // more than one frame before the start: frame 0
        {-1.0f / 60.0f, -0.5f},  // less than one frame before: extrapolated from frames 0 and 1
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(f.Sample(*memory, c.time)[2], c.expected, 1e-4f) << c.time;
        EXPECT_NEAR(SampleClipCurve(*f.clip, c.time, *memory, 3), -c.expected, 1e-4f) << c.time;
    }
    // Times without a frame of their own still read inside the samples.
    for (float time : {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f})
        EXPECT_TRUE(std::isfinite(f.Sample(*memory, time)[2]) || std::isnan(time));
}

TEST(ClipSampling, ConstantCountFollowsTheMemoryAndConstantsTouchNoCache)
{
    SampleClipFixture f;
    const std::pair<uint32_t, uint32_t> counts[] = {{7, 3}, {5, 1}, {4, 0}, {2, 0}, {100, 3}};
    for (auto [curves, constants] : counts)
        EXPECT_EQ(CreateClipMemory(*f.clip, curves, f.allocator)->m_ConstantCount, constants) << curves;

    ClipMemory* memory = CreateClipMemory(*f.clip, 5, f.allocator);
    ClipOutput* output = CreateClipOutput(7, f.allocator);
    output->m_Values[5] = -1;
    SampleClip(*f.clip, 0.1f, *memory, *output);
    EXPECT_EQ(output->m_Values[4], 7.0f);
    EXPECT_EQ(output->m_Values[5], -1.0f);

    ClipMemory* untouched = CreateClipMemory(*f.clip, 7, f.allocator);
    EXPECT_EQ(SampleClipCurve(*f.clip, 0.3f, *untouched, 5), 8.0f);
    EXPECT_EQ(untouched->m_StreamedCache.m_LastTime, -std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(SampleClipCurve(*f.clip, 0.3f, *untouched, 1), 16.0f);
}

TEST(ClipSampling, MuscleClipCheckNamesEachFault)
{
    struct Case
    {
        const char* name;
        std::function<void(SampleClipFixture&)> mutate;
        uint32_t bindingCurves;
    };
    const Case cases[] = {
        {"sound", [](SampleClipFixture&) {}, 7},
        {"frames out of order",
         [](SampleClipFixture& f) { f.SetStream({{1.0f, {{0, 0, 0, 0, 1}}}, {0.5f, {{1, 0, 0, 0, 1}}}}, 2); }, 0},
        {"frame past the end",
         [](SampleClipFixture& f) { f.clip->m_StreamedClip.m_DataCount -= 1; }, 0},
        {"key count past the end",
         [](SampleClipFixture& f) { f.clip->m_StreamedClip.data[1] = 0x7fffffff; }, 0},
        {"key of a curve beyond the stream", [](SampleClipFixture& f) { f.clip->m_StreamedClip.data[2] = 2; }, 0},
        {"more streamed curves than keys", [](SampleClipFixture& f) { f.clip->m_StreamedClip.curveCount = 1000000; },
         0},
        {"dense samples short", [](SampleClipFixture& f) { f.clip->m_DenseClip.m_FrameCount = 40; }, 0},
        {"dense frames negative", [](SampleClipFixture& f) { f.clip->m_DenseClip.m_FrameCount = -31; }, 0},
        {"dense curves without frames",
         [](SampleClipFixture& f) {
             f.clip->m_DenseClip.m_FrameCount = 0;
             f.clip->m_DenseClip.m_SampleArraySize = 0;
         },
         0},
        {"index beyond the curves", [](SampleClipFixture& f) { f.muscle.m_IndexArray[10] = 7; }, 0},
        {"index below -1", [](SampleClipFixture& f) { f.muscle.m_IndexArray[0] = -2; }, 0},
        {"bindings beyond the curves", [](SampleClipFixture&) {}, 8},
        {"no clip", [](SampleClipFixture& f) { f.muscle.m_Clip.Set(nullptr); }, 0},
    };
    for (const Case& c : cases)
    {
        SampleClipFixture f;
        c.mutate(f);
        std::string error;
        const bool sound = CheckClipMuscleConstant(f.muscle, c.bindingCurves, error);
        EXPECT_EQ(sound, std::string(c.name) == "sound") << c.name;
        EXPECT_EQ(error.empty(), sound) << c.name;
    }
}

TEST(ClipSampling, TheStreamReaderStopsAtTheEndOfItsData)
{
    SampleClipFixture f;
    ClipMemory* memory = CreateClipMemory(*f.clip, 7, f.allocator);
    // The last frame's header claims keys that are not there: reading stops at the end.
    f.clip->m_StreamedClip.data[f.clip->m_StreamedClip.m_DataCount - 2] = FloatWord(50.0f);
    f.clip->m_StreamedClip.data[f.clip->m_StreamedClip.m_DataCount - 1] = 1000;
    const std::vector<float> values = f.Sample(*memory, 100.0f);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(memory->m_StreamedCache.m_Position, f.clip->m_StreamedClip.m_DataCount);
}

TEST(ClipSampling, BuiltStoresAgreeWithTheKeyframedCurves)
{
    memory::ChainedAllocator allocator;
    std::vector<ClipBuildCurve> curves;
    for (int c = 0; c < 5; ++c)
    {
        ClipBuildCurve curve;
        // Curves keyed at different times, one of them starting late.
        for (int k = 0; k < 6 + c; ++k)
        {
            ClipBuildKey key;
            key.time = (c == 3 ? 0.4f : 0.0f) + float(k) * (0.9f + 0.1f * float(c)) / float(5 + c);
            key.value = std::sin(float(k + c));
            key.inSlope = std::cos(float(k * c));
            key.outSlope = c == 2 ? key.inSlope * 0.5f : key.inSlope;
            curve.push_back(key);
        }
        curves.push_back(curve);
    }
    ClipMuscleConstant muscle;
    Clip* clip = allocator.Construct<Clip>();
    muscle.m_Clip.Set(clip);
    BuildClipStores(*clip, curves, curves, 30.0f, 0.0f, 1.0f, {2.5f}, allocator);
    std::string error;
    ASSERT_TRUE(CheckClipMuscleConstant(muscle, 11, error)) << error;
    ClipMemory* memory = CreateClipMemory(*clip, GetClipCurveCount(*clip), allocator);
    ClipOutput* output = CreateClipOutput(GetClipCurveCount(*clip), allocator);
    for (int i = 0; i < 100; ++i)
    {
        const float time = float(i) / 99.0f;
        SampleClip(*clip, time, *memory, *output);
        for (size_t c = 0; c < curves.size(); ++c)
        {
            if (c == 3 && time < 0.4f)
                continue; // nothing keys this curve before its first key
            EXPECT_NEAR(output->m_Values[c], EvaluateClipBuildCurve(curves[c], time), 1e-5f) << c << " at " << time;
        }
        EXPECT_EQ(output->m_Values[10], 2.5f);
    }
    for (int frame = 0; frame <= 30; ++frame)
    {
        const float time = float(frame) / 30.0f;
        SampleClip(*clip, time, *memory, *output);
        for (size_t c = 0; c < curves.size(); ++c)
            EXPECT_NEAR(output->m_Values[5 + c], EvaluateClipBuildCurve(curves[c], time), 1e-5f) << c;
    }
}
} // namespace kinetratest
