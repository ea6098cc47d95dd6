// The built-in effect units: biquad low- and high-pass, echo, distortion, chorus and the SFX reverb.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/AudioKit/AudioKitInternal.h"

namespace FMOD
{
namespace kit
{
namespace
{
struct ParameterInfo
{
    float defaultValue, minimum, maximum;
};
const ParameterInfo kLowPass[] = {{5000, 10, 22000}, {1, 1, 10}};
const ParameterInfo kEcho[] = {{500, 10, 5000}, {0.5f, 0, 1}, {0, 0, 16}, {1, 0, 1}, {1, 0, 1}};
const ParameterInfo kDistortion[] = {{0.5f, 0, 1}};
const ParameterInfo kChorus[] = {{0.5f, 0, 1}, {0.5f, 0, 1}, {0.5f, 0, 1}, {0.5f, 0, 1},
                                 {40, 0, 100},  {0.8f, 0, 20}, {0.03f, 0, 1}};
const ParameterInfo kSfxReverb[] = {
    {0, -10000, 0},      {-10000, -10000, 0}, {0, -10000, 0},   {1, 0.1f, 20},   {0.5f, 0.1f, 2},
    {-10000, -10000, 1000}, {0.02f, 0, 10},  {0, -10000, 2000}, {0.04f, 0, 0.1f}, {100, 0, 100},
    {100, 0, 100},       {5000, 20, 20000},   {0, -10000, 0},   {250, 20, 1000}};

const ParameterInfo* Table(int type, int& count)
{
    switch (type)
    {
    case kDSPLowPass:
    case kDSPHighPass: count = 2; return kLowPass;
    case kDSPEcho: count = 5; return kEcho;
    case kDSPDistortion: count = 1; return kDistortion;
    case kDSPChorus: count = 7; return kChorus;
    case kDSPSfxReverb: count = 14; return kSfxReverb;
    default: count = 0; return nullptr;
    }
}

float MilliBelToGain(float mb)
{
    return mb <= -10000.0f ? 0.0f : std::pow(10.0f, mb / 2000.0f);
}
} // namespace

struct EffectState
{
    // Biquad.
    double x1[kMaxOutputChannels] = {}, x2[kMaxOutputChannels] = {}, y1[kMaxOutputChannels] = {},
           y2[kMaxOutputChannels] = {};
    // Delay lines (echo, chorus): per channel, frames.
    std::vector<float> line[kMaxOutputChannels];
    size_t writeIndex = 0;
    double phase = 0;
    // Reverb: four combs and two all-passes on the mono sum.
    std::vector<float> comb[4];
    size_t combIndex[4] = {};
    float combLow[4] = {};
    std::vector<float> allpass[2];
    size_t allpassIndex[2] = {};
    std::vector<float> predelay;
    size_t predelayIndex = 0;
};

EffectState* CreateEffectState(int type)
{
    return new EffectState();
}

void DestroyEffectState(EffectState* state)
{
    delete state;
}

void ResetEffect(EffectState* state)
{
    if (state != nullptr)
        *state = EffectState();
}

bool EffectParameterInfo(int type, int index, float* defaultValue, float* minimum, float* maximum)
{
    int count = 0;
    const ParameterInfo* table = Table(type, count);
    if (table == nullptr || index < 0 || index >= count)
        return false;
    *defaultValue = table[index].defaultValue;
    *minimum = table[index].minimum;
    *maximum = table[index].maximum;
    return true;
}

namespace
{
void Biquad(EffectState& s, bool highPass, float cutoff, float resonance, float* buffer, int frames, int channels,
            int rate)
{
    const double f = std::min<double>(cutoff, rate * 0.49);
    const double q = std::max(0.1, (double)resonance * 0.70710678);
    const double w = 2.0 * M_PI * f / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    double b0, b1, b2;
    if (highPass)
    {
        b0 = (1 + c) / 2;
        b1 = -(1 + c);
        b2 = (1 + c) / 2;
    }
    else
    {
        b0 = (1 - c) / 2;
        b1 = 1 - c;
        b2 = (1 - c) / 2;
    }
    const double a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
    b0 /= a0, b1 /= a0, b2 /= a0;
    const double ka1 = a1 / a0, ka2 = a2 / a0;
    for (int ch = 0; ch < channels; ++ch)
    {
        double x1 = s.x1[ch], x2 = s.x2[ch], y1 = s.y1[ch], y2 = s.y2[ch];
        for (int i = 0; i < frames; ++i)
        {
            const double x = buffer[i * channels + ch];
            const double y = b0 * x + b1 * x1 + b2 * x2 - ka1 * y1 - ka2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            buffer[i * channels + ch] = (float)y;
        }
        s.x1[ch] = x1, s.x2[ch] = x2, s.y1[ch] = y1, s.y2[ch] = y2;
    }
}

void Echo(EffectState& s, const float* p, float* buffer, int frames, int channels, int rate)
{
    const size_t delay = std::max<size_t>(1, (size_t)std::lround(p[0] * 0.001 * rate));
    for (int ch = 0; ch < channels; ++ch)
        if (s.line[ch].size() != delay)
        {
            s.line[ch].assign(delay, 0.0f);
            s.writeIndex = 0;
        }
    size_t index = s.writeIndex;
    for (int i = 0; i < frames; ++i)
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            float& slot = s.line[ch][index];
            const float in = buffer[i * channels + ch];
            const float delayed = slot;
            slot = (in + delayed) * p[1];
            buffer[i * channels + ch] = in * p[3] + delayed * p[4];
        }
        index = index + 1 == delay ? 0 : index + 1;
    }
    s.writeIndex = index;
}

void Distortion(const float* p, float* buffer, int count)
{
    const float level = std::min(p[0], 0.999f);
    const float k = 2.0f * level / (1.0f - level);
    for (int i = 0; i < count; ++i)
    {
        const float x = buffer[i];
        buffer[i] = (1.0f + k) * x / (1.0f + k * std::fabs(x));
    }
}

void Chorus(EffectState& s, const float* p, float* buffer, int frames, int channels, int rate)
{
    const size_t length = (size_t)(rate * 0.25) + 2;
    for (int ch = 0; ch < channels; ++ch)
        if (s.line[ch].size() != length)
            s.line[ch].assign(length, 0.0f);
    const double base = p[4] * 0.001 * rate;
    const double depth = p[6] * base;
    const double step = 2.0 * M_PI * p[5] / rate;
    for (int i = 0; i < frames; ++i)
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            std::vector<float>& line = s.line[ch];
            const float in = buffer[i * channels + ch];
            line[s.writeIndex] = in;
            float wet = 0;
            for (int tap = 0; tap < 3; ++tap)
            {
                const double d = std::max(1.0, base + depth * std::sin(s.phase + tap * 2.0 * M_PI / 3.0));
                double read = (double)s.writeIndex - d;
                while (read < 0)
                    read += (double)length;
                const size_t i0 = (size_t)read % length, i1 = (i0 + 1) % length;
                const float frac = (float)(read - std::floor(read));
                wet += (line[i0] + (line[i1] - line[i0]) * frac) * p[1 + tap];
            }
            buffer[i * channels + ch] = in * p[0] + wet;
        }
        s.writeIndex = (s.writeIndex + 1) % length;
        s.phase += step;
        if (s.phase > 2.0 * M_PI)
            s.phase -= 2.0 * M_PI;
    }
}

void SfxReverb(EffectState& s, const float* p, float* buffer, int frames, int channels, int rate)
{
    static const double kCombSeconds[4] = {0.0297, 0.0371, 0.0411, 0.0437};
    static const double kAllpassSeconds[2] = {0.005, 0.0017};
    for (int c = 0; c < 4; ++c)
        if (s.comb[c].empty())
            s.comb[c].assign((size_t)(kCombSeconds[c] * rate), 0.0f);
    for (int a = 0; a < 2; ++a)
        if (s.allpass[a].empty())
            s.allpass[a].assign((size_t)(kAllpassSeconds[a] * rate), 0.0f);
    const size_t predelay = std::max<size_t>(1, (size_t)((p[6] + p[8]) * rate));
    if (s.predelay.size() != predelay)
    {
        s.predelay.assign(predelay, 0.0f);
        s.predelayIndex = 0;
    }
    const float dry = MilliBelToGain(p[0]);
    const float wet = MilliBelToGain(p[1]) * MilliBelToGain(p[7] * 0.5f);
    const float hfDamp = 1.0f - std::min(1.0f, MilliBelToGain(p[2]) * p[4] / 2.0f);
    float feedback[4];
    for (int c = 0; c < 4; ++c)
        feedback[c] = (float)std::pow(10.0, -3.0 * kCombSeconds[c] / std::max(0.1f, p[3]));
    for (int i = 0; i < frames; ++i)
    {
        float mono = 0;
        for (int ch = 0; ch < channels; ++ch)
            mono += buffer[i * channels + ch];
        mono /= (float)channels;
        float delayed = s.predelay[s.predelayIndex];
        s.predelay[s.predelayIndex] = mono;
        s.predelayIndex = (s.predelayIndex + 1) % predelay;
        float sum = 0;
        for (int c = 0; c < 4; ++c)
        {
            float& slot = s.comb[c][s.combIndex[c]];
            const float out = slot;
            s.combLow[c] = out * (1.0f - hfDamp) + s.combLow[c] * hfDamp;
            slot = delayed + s.combLow[c] * feedback[c];
            s.combIndex[c] = (s.combIndex[c] + 1) % s.comb[c].size();
            sum += out;
        }
        for (int a = 0; a < 2; ++a)
        {
            float& slot = s.allpass[a][s.allpassIndex[a]];
            const float buffered = slot;
            slot = sum + buffered * 0.5f;
            sum = buffered - sum * 0.5f;
            s.allpassIndex[a] = (s.allpassIndex[a] + 1) % s.allpass[a].size();
        }
        for (int ch = 0; ch < channels; ++ch)
            buffer[i * channels + ch] = buffer[i * channels + ch] * dry + sum * 0.25f * wet;
    }
}
} // namespace

void ProcessEffect(EffectState* state, int type, const float* params, float* buffer, int frames, int channels,
                   int rate)
{
    if (state == nullptr)
        return;
    switch (type)
    {
    case kDSPLowPass: Biquad(*state, false, params[0], params[1], buffer, frames, channels, rate); break;
    case kDSPHighPass: Biquad(*state, true, params[0], params[1], buffer, frames, channels, rate); break;
    case kDSPEcho: Echo(*state, params, buffer, frames, channels, rate); break;
    case kDSPDistortion: Distortion(params, buffer, frames * channels); break;
    case kDSPChorus: Chorus(*state, params, buffer, frames, channels, rate); break;
    case kDSPSfxReverb: SfxReverb(*state, params, buffer, frames, channels, rate); break;
    default: break;
    }
}

void ReverbPropertiesToParams(const ReverbProperties& r, float* p)
{
    p[0] = 0;
    p[1] = (float)r.room;
    p[2] = (float)r.roomHF;
    p[3] = r.decayTime;
    p[4] = r.decayHFRatio;
    p[5] = (float)r.reflections;
    p[6] = std::min(0.3f, std::max(0.0f, r.reflectionsDelay));
    p[7] = (float)r.reverb;
    p[8] = std::min(0.1f, std::max(0.0f, r.reverbDelay));
    p[9] = r.diffusion;
    p[10] = r.density;
    p[11] = r.hfReference;
    p[12] = (float)r.roomLF;
    p[13] = r.lfReference;
}
} // namespace kit
} // namespace FMOD
