#include "Runtime/Particles/RenderModules.h"

#include "Runtime/Allocator/dynamic_array.h"
#include "Runtime/IMGUI/Gradient.h"
#include "Runtime/Particles/ParticleHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The per-channel blend of two packed colours by f in [0, 256], as the gradients compute it (kept here so that the
// per-particle loops inline it).
inline uint32_t BlendPacked(uint32_t a, uint32_t b, uint32_t f)
{
    const uint32_t rb0 = a & 0x00FF00FFu, rb1 = b & 0x00FF00FFu;
    const uint32_t rb = (rb0 + (((rb1 - rb0) * f) >> 8)) & 0x00FF00FFu;
    const uint32_t ga0 = (a >> 8) & 0x00FF00FFu, ga1 = (b >> 8) & 0x00FF00FFu;
    const uint32_t ga = ((ga1 - ga0) * f + (a & 0xFF00FF00u)) & 0xFF00FF00u;
    return rb | ga;
}

// A baked gradient with its keys packed once, sampled per particle.
struct PackedGradient
{
    uint32_t colors[BakedGradient::kMaxEntries];
    uint32_t times[BakedGradient::kMaxEntries];
    uint32_t reciprocalLengths[BakedGradient::kMaxEntries];
    int count = 0;

    void Prepare(const Gradient& gradient)
    {
        BakedGradient baked;
        BakeGradient(gradient, baked);
        count = baked.count;
        for (int k = 0; k < count; ++k)
        {
            const Gradient::Key32& c = baked.colors[k];
            colors[k] = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
            times[k] = baked.times[k];
            reciprocalLengths[k] = baked.reciprocalLengths[k];
        }
    }

    uint32_t Sample(float t) const
    {
        if (count <= 0)
            return 0xFFFFFFFFu;
        uint32_t key = t > 1.0f ? 65535u : (t > 0.0f ? uint32_t(t * 65535.0f + 0.5f) : 0u);
        key = std::max(key, times[0]);
        key = std::min(key, times[count - 1]);
        for (int k = 0; k + 1 < count; ++k)
            if (times[k + 1] >= key)
            {
                const uint32_t frac = ((key - times[k]) * reciprocalLengths[k + 1]) >> 16;
                return BlendPacked(colors[k], colors[k + 1], std::min<uint32_t>(frac, 256u));
            }
        return count == 1 ? colors[0] : 0xFFFFFFFFu;
    }
};

// The gradient colour of one particle at key position t (0 to 1) with its random weight.
struct PreparedGradient
{
    const MinMaxGradient& source;
    PackedGradient maxPacked;
    PackedGradient minPacked;

    explicit PreparedGradient(const MinMaxGradient& gradient) : source(gradient)
    {
        if (gradient.minMaxState == kMMGGradient || gradient.minMaxState == kMMGTwoGradients)
            maxPacked.Prepare(gradient.maxGradient);
        if (gradient.minMaxState == kMMGTwoGradients)
            minPacked.Prepare(gradient.minGradient);
    }

    // Whether the colour depends on the particle's random weight.
    bool UsesWeight() const
    {
        return source.minMaxState == kMMGTwoColors || source.minMaxState == kMMGTwoGradients;
    }

    uint32_t At(float t, uint32_t weight) const
    {
        switch (source.minMaxState)
        {
        case kMMGTwoColors:
            return BlendPacked(source.minColor.GetUInt32(), source.maxColor.GetUInt32(), weight);
        case kMMGGradient:
            return maxPacked.Sample(t);
        case kMMGTwoGradients:
            return BlendPacked(minPacked.Sample(t), maxPacked.Sample(t), weight);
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

// Each channel of c times (that channel of g + 1) / 256, on the packed words.
inline void Tint(ColorRGBA32& c, uint32_t g)
{
    uint32_t v;
    std::memcpy(&v, &c, sizeof v);
    const uint32_t r = ((((g & 0xFFu) + 1u) * (v & 0xFFu)) >> 8);
    const uint32_t gg = (((((g >> 8) & 0xFFu) + 1u) * ((v >> 8) & 0xFFu)) >> 8);
    const uint32_t b = (((((g >> 16) & 0xFFu) + 1u) * ((v >> 16) & 0xFFu)) >> 8);
    const uint32_t a = ((((g >> 24) + 1u) * (v >> 24)) >> 8);
    v = r | gg << 8 | b << 16 | a << 24;
    std::memcpy(&c, &v, sizeof v);
}
} // namespace

void ColorModule::Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end) const
{
    const PreparedGradient prepared(gradient);
    const float* life = particles.lifetime.data();
    const float* start = particles.startLifetime.data();
    if (gradient.minMaxState == kMMGGradient)
    {
        // One gradient: no random weight to draw.
        const PackedGradient& packed = prepared.maxPacked;
        if (packed.count == 2)
        {
            // Two keys, one segment: the blend depends only on its weight (0 to 256), so the 257 colours are made
            // once; the keys are computed in a loop without branches, clamped to the keys' times before rounding
            // down (the same as clamping the rounded key, the times being whole numbers).
            const uint32_t t0 = packed.times[0], length = packed.reciprocalLengths[1];
            uint32_t blended[257];
            for (uint32_t f = 0; f <= 256u; ++f)
                blended[f] = BlendPacked(packed.colors[0], packed.colors[1], f);
            const float lo = float(t0), hi = float(packed.times[1]);
            dynamic_array<int32_t> keys(kMemTempAlloc);
            keys.resize_uninitialized(end - first);
            int32_t* key = keys.data() - first;
            for (size_t i = first; i < end; ++i)
            {
                // The key of Sample: 0 for t <= 0 (and NaN), 65535 above 1, else t x 65535 rounded.
                const float t = (start[i] - life[i]) / start[i];
                const float k = std::min(std::max(0.0f, t * 65535.0f + 0.5f), 65535.0f);
                key[i] = int32_t(std::min(std::max(lo, k), hi));
            }
            uint32_t* tint = reinterpret_cast<uint32_t*>(keys.data());
            for (size_t i = first; i < end; ++i)
                tint[i - first] = blended[std::min<uint32_t>(((uint32_t(key[i]) - t0) * length) >> 16, 256u)];
            // Tint byte by byte (each channel times its tint + 1, over 256), which vectorizes as 16-bit products.
            const uint8_t* g = reinterpret_cast<const uint8_t*>(tint);
            uint8_t* c = reinterpret_cast<uint8_t*>(colors + first);
            const size_t bytes = (end - first) * 4;
            for (size_t j = 0; j < bytes; ++j)
                c[j] = uint8_t((uint16_t(g[j] + 1u) * uint16_t(c[j])) >> 8);
            return;
        }
        for (size_t i = first; i < end; ++i)
            Tint(colors[i], packed.Sample((start[i] - life[i]) / start[i]));
        return;
    }
    const bool weighted = prepared.UsesWeight();
    for (size_t i = first; i < end; ++i)
    {
        const float t = (start[i] - life[i]) / start[i];
        Tint(colors[i], prepared.At(t, weighted ? ColorWeight(particles.randomSeed[i] + 0x591BC05Cu) : 0u));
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
        Tint(colors[i], prepared.At(t, prepared.UsesWeight() ? ColorWeight(particles.randomSeed[i] + 0x40EB95E4u) : 0u));
    }
}

namespace
{
// The curve at t with the random value r; only the scalar for a constant.
inline float SizeFactor(const MinMaxCurve& curve, float t, uint32_t seed)
{
    if (curve.minMaxState == kMMCScalar)
        return curve.scalar;
    return EvaluateMinMaxCurve(curve, t, ParticleRandom01(seed));
}
} // namespace

void SizeModule::Update(const ParticleArrays& particles, float* sizes, size_t first, size_t end) const
{
    for (size_t i = first; i < end; ++i)
    {
        const float t = (particles.startLifetime[i] - particles.lifetime[i]) / particles.startLifetime[i];
        sizes[i] *= std::max(SizeFactor(curve, t, particles.randomSeed[i] - 1926462415u), 0.0f);
    }
}

void SizeBySpeedModule::Update(const ParticleArrays& particles, float* sizes, size_t first, size_t end) const
{
    float scale, offset;
    RangeToScaleOffset(range.x, range.y, scale, offset);
    for (size_t i = first; i < end; ++i)
    {
        const float speed = Magnitude(particles.velocity[i] + particles.animatedVelocity[i]);
        float t = speed * scale + offset;
        t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
        sizes[i] *= std::max(SizeFactor(curve, t, particles.randomSeed[i] - 209354897u), 0.0f);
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
