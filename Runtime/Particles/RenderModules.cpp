#include "Runtime/Particles/RenderModules.h"

#include "Runtime/IMGUI/Gradient.h"
#include "Runtime/Particles/ParticleHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{
// The gradient colour g of one particle at key position t (0 to 1) with its random weight.
struct PreparedGradient
{
    const MinMaxGradient& source;
    BakedGradient maxBaked;
    BakedGradient minBaked;

    explicit PreparedGradient(const MinMaxGradient& gradient) : source(gradient)
    {
        if (gradient.minMaxState == kMMGGradient || gradient.minMaxState == kMMGTwoGradients)
            BakeGradient(gradient.maxGradient, maxBaked);
        if (gradient.minMaxState == kMMGTwoGradients)
            BakeGradient(gradient.minGradient, minBaked);
    }

    static uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) { return BlendPackedColors(a, b, f); }

    static uint32_t Packed(const Gradient::Key32& k)
    {
        return uint32_t(k.r) | uint32_t(k.g) << 8 | uint32_t(k.b) << 16 | uint32_t(k.a) << 24;
    }

    static uint32_t Sample(const BakedGradient& baked, float t)
    {
        if (baked.count <= 0)
            return 0xFFFFFFFFu;
        uint32_t key = t > 1.0f ? 65535u : (t > 0.0f ? uint32_t(t * 65535.0f + 0.5f) : 0u);
        key = std::max(key, baked.times[0]);
        key = std::min(key, baked.times[baked.count - 1]);
        for (int k = 0; k + 1 < baked.count; ++k)
            if (baked.times[k + 1] >= key)
            {
                const uint32_t frac = ((key - baked.times[k]) * baked.reciprocalLengths[k + 1]) >> 16;
                return Lerp(Packed(baked.colors[k]), Packed(baked.colors[k + 1]), std::min<uint32_t>(frac, 256u));
            }
        return baked.count == 1 ? Packed(baked.colors[0]) : 0xFFFFFFFFu;
    }

    uint32_t At(float t, uint32_t weight) const
    {
        switch (source.minMaxState)
        {
        case kMMGTwoColors:
            return Lerp(source.minColor.GetUInt32(), source.maxColor.GetUInt32(), weight);
        case kMMGGradient:
            return Sample(maxBaked, t);
        case kMMGTwoGradients:
            return Lerp(Sample(minBaked, t), Sample(maxBaked, t), weight);
        default:
            return source.maxColor.GetUInt32();
        }
    }
};

uint32_t ColorWeight(uint32_t seed)
{
    ParticleRandom r;
    r.Seed(seed);
    return (r.Next() & 0x7FFFFFu) >> 15;
}

void Tint(ColorRGBA32& c, uint32_t g)
{
    c.r = uint8_t((((g & 0xFFu) + 1u) * c.r) >> 8);
    c.g = uint8_t(((((g >> 8) & 0xFFu) + 1u) * c.g) >> 8);
    c.b = uint8_t(((((g >> 16) & 0xFFu) + 1u) * c.b) >> 8);
    c.a = uint8_t((((g >> 24) + 1u) * c.a) >> 8);
}
} // namespace

void ColorModule::Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end) const
{
    const PreparedGradient prepared(gradient);
    for (size_t i = first; i < end; ++i)
    {
        const float t = (particles.startLifetime[i] - particles.lifetime[i]) / particles.startLifetime[i];
        Tint(colors[i], prepared.At(t, ColorWeight(particles.randomSeed[i] + 0x591BC05Cu)));
    }
}

void ColorBySpeedModule::Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end) const
{
    const PreparedGradient prepared(gradient);
    const float scale = 1.0f / (range.y - range.x);
    const float offset = -range.x * scale;
    for (size_t i = first; i < end; ++i)
    {
        const float speed = Magnitude(particles.velocity[i] + particles.animatedVelocity[i]);
        float t = speed * scale + offset;
        t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
        Tint(colors[i], prepared.At(t, ColorWeight(particles.randomSeed[i] + 0x40EB95E4u)));
    }
}

void UVModule::CheckConsistency()
{
    animationType = std::max(0, std::min(animationType, 1));
    tilesX = std::max(tilesX, 1);
    tilesY = std::max(tilesY, 1);
    // NaN and values below 2 become 1; larger ones are truncated to a whole number.
    cycles = cycles >= 2.0f ? std::trunc(std::min(cycles, 1e9f)) : 1.0f;
    rowIndex = std::max(0, std::min(rowIndex, tilesY - 1));
    const float s = frameOverTime.scalar;
    frameOverTime.SetScalar(s > 0.0f ? std::min(s, 1.0f) : 0.0f);
}

void UVModule::Update(const ParticleArrays& particles, float* frames, size_t first, size_t end) const
{
    if (animationType != 0 && animationType != 1)
        return;
    const float h = float(tilesX) * (1.0f / float(int64_t(tilesX) * int64_t(tilesY)));
    const float fixedRowStart = h * std::floor(float(rowIndex) * h * float(tilesY));
    for (size_t i = first; i < end; ++i)
    {
        const float t = (particles.startLifetime[i] - particles.lifetime[i]) / particles.startLifetime[i];
        const float r = ParticleRandom01(particles.randomSeed[i] + 326370691u);
        const float p = cycles * EvaluateMinMaxCurve(frameOverTime, t, r);
        const float frac = p - std::floor(p);
        if (animationType == 0)
            frames[i] = frac;
        else if (!randomRow)
            frames[i] = (fixedRowStart + h) * frac + fixedRowStart * (1.0f - frac);
        else
        {
            const float q = ParticleRandom01(particles.randomSeed[i] - 1353703356u);
            const float rowStart = h * std::floor(q * float(tilesY));
            frames[i] = rowStart * (1.0f - frac) + (rowStart + h) * frac;
        }
    }
}
