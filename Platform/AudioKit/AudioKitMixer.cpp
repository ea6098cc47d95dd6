// One block of the mixer: every voice into its group, groups into their parents through their effect chains, the
// zone reverb beside them, the master group to the output.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/AudioKit/AudioKitInternal.h"

namespace FMOD
{
namespace kit
{
namespace
{
struct Vec
{
    float x, y, z;
};
Vec Sub(const Vector& a, const Vector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float Dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(const Vec& a, const Vec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const Vec& a)
{
    return std::sqrt(Dot(a, a));
}
Vec ToVec(const Vector& v)
{
    return {v.x, v.y, v.z};
}

struct VoiceGains
{
    float left, right;
    double step;
};

// Gains and resampling step of a voice for this block.
VoiceGains ComputeGains(SystemImpl& s, Channel::Impl& v)
{
    float gain = v.mute ? 0.0f : v.volume;
    float pan = v.pan;
    double frequency = v.frequency;
    if (v.mode & kMode3D)
    {
        const Vec rel = (Sub(v.position3D, s.listenerPosition));
        const float distance = Length(rel);
        float attenuation;
        if (s.rolloff != nullptr && ((v.sound != nullptr && (v.sound->mode & kMode3DCustomRolloff)) || v.dsp != nullptr))
            attenuation = s.rolloff(&v.handle, distance);
        else
        {
            const float minimum = std::max(v.minDistance, 1e-6f);
            const float d = std::min(std::max(distance, minimum), std::max(v.maxDistance, minimum));
            attenuation = minimum / (minimum + s.rolloffScale * (d - minimum));
        }
        if (!std::isfinite(attenuation))
            attenuation = 0;
        gain *= std::max(0.0f, std::min(1.0f, attenuation));
        float right3D = 0;
        if (distance > 1e-6f)
        {
            const Vec forward = ToVec(s.listenerForward), up = ToVec(s.listenerUp);
            Vec right = Cross(up, forward);
            const float rightLength = Length(right);
            if (rightLength > 1e-6f)
            {
                right = {right.x / rightLength, right.y / rightLength, right.z / rightLength};
                right3D = Dot(rel, right) / distance;
            }
            // Doppler: the listener's and the source's speeds along the line between them.
            const float level = v.dopplerLevel * s.dopplerScale;
            if (level > 0)
            {
                const Vec dir = {rel.x / distance, rel.y / distance, rel.z / distance};
                const double c = 340.0 * std::max(1e-3f, s.distanceFactor);
                const double listenerSpeed = Dot(ToVec(s.listenerVelocity), dir);
                const double sourceSpeed = Dot(ToVec(v.velocity3D), dir);
                double factor = (c + listenerSpeed) / std::max(1e-3, c + sourceSpeed);
                factor = 1.0 + (factor - 1.0) * level;
                frequency *= std::max(0.1, std::min(10.0, factor));
            }
        }
        right3D *= 1.0f - v.spread / 360.0f;
        pan = pan * (1.0f - v.panLevel) + right3D * v.panLevel;
        pan = std::max(-1.0f, std::min(1.0f, pan));
    }
    VoiceGains g;
    g.left = gain * std::min(1.0f, 1.0f - pan);
    g.right = gain * std::min(1.0f, 1.0f + pan);
    g.step = frequency / kOutputRate;
    return g;
}

// Makes the user stream's window hold the frame: reading on keeps the window's last frame (for interpolation) and
// asks the callback for the next chunk; any other frame is a seek, told to the set-position callback first.
void EnsureStreamFrame(Sound::Impl& snd, int64_t index)
{
    if (snd.windowFrames > 0 && index >= snd.windowStart && index < snd.windowStart + snd.windowFrames)
        return;
    const int64_t chunk = std::max<int64_t>(1, 4096 / snd.channels);
    std::vector<float> kept;
    int64_t newStart = index;
    if (snd.windowFrames > 0 && index == snd.windowStart + snd.windowFrames)
    {
        kept.assign(snd.streamWindow.end() - snd.channels, snd.streamWindow.end());
        newStart = index - 1;
    }
    else if (snd.pcmSetPosition != nullptr && !(snd.windowFrames == 0 && index == snd.windowStart))
        snd.pcmSetPosition(&snd.handle, 0, (unsigned)index, kTimeUnitPCM);
    const int64_t keptFrames = (int64_t)kept.size() / snd.channels;
    snd.streamWindow.assign((size_t)(keptFrames + chunk) * snd.channels, 0.0f);
    std::copy(kept.begin(), kept.end(), snd.streamWindow.begin());
    if (snd.pcmRead != nullptr)
        snd.pcmRead(&snd.handle, snd.streamWindow.data() + keptFrames * snd.channels,
                    (unsigned)(chunk * snd.channels * 4));
    snd.windowStart = newStart;
    snd.windowFrames = keptFrames + chunk;
}

inline float StreamSample(Sound::Impl& snd, int64_t frame, int channel)
{
    EnsureStreamFrame(snd, frame);
    return snd.streamWindow[(size_t)((frame - snd.windowStart) * snd.channels + channel)];
}

// Adds a voice's sound into the buffer (frames [offset, kBlockFrames)). Ends the voice when a non-looping sound
// runs out.
void MixSoundVoice(SystemImpl& s, Channel::Impl& v, const VoiceGains& g, float* buffer, int outChannels, int offset)
{
    Sound::Impl& snd = *v.sound;
    const int64_t length = snd.lengthFrames;
    const bool loop = (v.mode & kModeLoopNormal) != 0;
    const int srcChannels = snd.channels;
    const bool stereo = srcChannels >= 2;
    double pos = v.position;
    const double step = g.step;
    int frame = offset;
    const float gl = g.left, gr = g.right;
    // Fast path: 16-bit, pitch 1, whole-frame position, no loop wrap inside the block.
    if (!snd.userStream && snd.format == kFormatPCM16 && step == 1.0 && pos == std::floor(pos) && outChannels >= 2 &&
        (int64_t)pos + (kBlockFrames - offset) <= length)
    {
        const int16_t* src = reinterpret_cast<const int16_t*>(snd.pcm.data) + (size_t)pos * srcChannels;
        const float k = 1.0f / 32768.0f;
        const float kl = gl * k, kr = gr * k;
        float* out = buffer + (size_t)offset * outChannels;
        const int n = kBlockFrames - offset;
        if (stereo && outChannels == 2 && srcChannels == 2)
            for (int i = 0; i < n; ++i)
            {
                out[2 * i] += src[2 * i] * kl;
                out[2 * i + 1] += src[2 * i + 1] * kr;
            }
        else
            for (int i = 0; i < n; ++i)
            {
                const int16_t* f = src + (size_t)i * srcChannels;
                out[i * outChannels] += f[0] * kl;
                out[i * outChannels + 1] += f[stereo ? 1 : 0] * kr;
            }
        v.position = pos + n;
        if (!loop && (int64_t)v.position >= length)
            StopVoice(s, &v);
        return;
    }
    for (; frame < kBlockFrames; ++frame)
    {
        if (pos >= (double)length)
        {
            if (!loop || length == 0)
            {
                v.position = pos;
                StopVoice(s, &v);
                return;
            }
            pos = std::fmod(pos, (double)length);
        }
        const int64_t i0 = (int64_t)pos;
        const float frac = (float)(pos - (double)i0);
        int64_t i1 = i0 + 1;
        if (i1 >= length)
            i1 = loop ? 0 : i0;
        float l, r;
        if (snd.userStream)
        {
            const float a = StreamSample(snd, i0, 0), b = i1 == i0 ? a : StreamSample(snd, i0 + 1 < length ? i0 + 1 : i0, 0);
            l = a + (b - a) * frac;
            if (stereo)
            {
                const float c = StreamSample(snd, i0, 1);
                const float d = i1 == i0 ? c : StreamSample(snd, i0 + 1 < length ? i0 + 1 : i0, 1);
                r = c + (d - c) * frac;
            }
            else
                r = l;
        }
        else
        {
            const float a = ReadSample(snd.pcm.data, snd.format, (size_t)i0 * srcChannels);
            const float b = frac != 0 ? ReadSample(snd.pcm.data, snd.format, (size_t)i1 * srcChannels) : a;
            l = a + (b - a) * frac;
            if (stereo)
            {
                const float c = ReadSample(snd.pcm.data, snd.format, (size_t)i0 * srcChannels + 1);
                const float d = frac != 0 ? ReadSample(snd.pcm.data, snd.format, (size_t)i1 * srcChannels + 1) : c;
                r = c + (d - c) * frac;
            }
            else
                r = l;
        }
        float* out = buffer + (size_t)frame * outChannels;
        if (outChannels == 1)
            out[0] += (l * gl + r * gr) * 0.5f;
        else
        {
            out[0] += l * gl;
            out[1] += r * gr;
        }
        pos += step;
    }
    if (pos >= (double)length)
    {
        if (loop && length > 0)
            pos = std::fmod(pos, (double)length);
        else
        {
            v.position = pos;
            StopVoice(s, &v);
            return;
        }
    }
    v.position = pos;
}

// A unit played as a sound: its read callback fills the block from silence.
void MixDSPVoice(SystemImpl& s, Channel::Impl& v, const VoiceGains& g, float* buffer, int outChannels, int offset)
{
    DSP::Impl& d = *v.dsp;
    const int n = kBlockFrames - offset;
    d.input.assign((size_t)n * outChannels, 0.0f);
    d.scratch.assign((size_t)n * outChannels, 0.0f);
    if (!d.bypass && d.read != nullptr)
    {
        DSPState state = {&d.handle};
        d.read(&state, d.input.data(), d.scratch.data(), (unsigned)n, outChannels, outChannels);
    }
    for (int i = 0; i < n; ++i)
    {
        float* out = buffer + (size_t)(offset + i) * outChannels;
        const float* in = d.scratch.data() + (size_t)i * outChannels;
        if (outChannels == 1)
            out[0] += in[0] * (g.left + g.right) * 0.5f;
        else
        {
            out[0] += in[0] * g.left;
            out[1] += in[1] * g.right;
            for (int c = 2; c < outChannels; ++c)
                out[c] += in[c] * g.left;
        }
    }
}

void RunChain(SystemImpl& s, ChannelGroup::Impl& g, float* buffer, int channels)
{
    for (DSP::Impl* d : g.chain)
    {
        if (d->bypass)
            continue;
        if (d->type != kDSPUnknown)
            ProcessEffect(d->state, d->type, d->params, buffer, kBlockFrames, channels, kOutputRate);
        else if (d->read != nullptr)
        {
            // The block as it arrives stays in place unless the callback writes it.
            d->input.assign(buffer, buffer + (size_t)kBlockFrames * channels);
            DSPState state = {&d->handle};
            d->read(&state, d->input.data(), buffer, kBlockFrames, channels, channels);
        }
    }
}

float ReverbSend(const Channel::Impl& v)
{
    if (v.reverb.room <= -10000)
        return 0;
    return std::pow(10.0f, (float)v.reverb.room / 2000.0f);
}

void MixGroup(SystemImpl& s, ChannelGroup::Impl& g, int channels, uint64_t blockStart)
{
    g.buffer.assign((size_t)kBlockFrames * channels, 0.0f);
    // Voices may end while mixing: iterate over a copy.
    std::vector<Channel::Impl*> voices;
    for (Channel::Impl* v : s.voices)
        if (v->group == &g)
            voices.push_back(v);
    for (Channel::Impl* v : voices)
    {
        if (v->ended || v->paused)
            continue;
        if (v->startClock >= blockStart + kBlockFrames)
            continue;
        const int offset = v->startClock > blockStart ? (int)(v->startClock - blockStart) : 0;
        const VoiceGains gains = ComputeGains(s, *v);
        if (v->sound != nullptr)
        {
            const float send = ReverbSend(*v);
            if (send > 0 && !s.reverbInput.empty())
            {
                s.voiceScratch.assign((size_t)kBlockFrames * channels, 0.0f);
                MixSoundVoice(s, *v, gains, s.voiceScratch.data(), channels, offset);
                for (size_t i = 0; i < s.voiceScratch.size(); ++i)
                {
                    g.buffer[i] += s.voiceScratch[i];
                    s.reverbInput[i] += s.voiceScratch[i] * send;
                }
            }
            else
                MixSoundVoice(s, *v, gains, g.buffer.data(), channels, offset);
        }
        else if (v->dsp != nullptr)
            MixDSPVoice(s, *v, gains, g.buffer.data(), channels, offset);
    }
    for (ChannelGroup::Impl* child : std::vector<ChannelGroup::Impl*>(g.children))
    {
        MixGroup(s, *child, channels, blockStart);
        if (child->disconnected)
            continue;
        for (size_t i = 0; i < g.buffer.size(); ++i)
            g.buffer[i] += child->buffer[i];
    }
    RunChain(s, g, g.buffer.data(), channels);
    if (g.volume != 1.0f)
        for (float& sample : g.buffer)
            sample *= g.volume;
}

// The zone reverb the listener stands in: the strongest weight among the active zones.
const Reverb::Impl* ListenerZone(const SystemImpl& s, float& weight)
{
    const Reverb::Impl* best = nullptr;
    weight = 0;
    for (const Reverb::Impl* r : s.reverbs)
    {
        if (!r->active || r->properties.room <= -10000)
            continue;
        const float d = Length((Sub(s.listenerPosition, r->position)));
        float w;
        if (d <= r->minDistance)
            w = 1;
        else if (d >= r->maxDistance || r->maxDistance <= r->minDistance)
            w = 0;
        else
            w = (r->maxDistance - d) / (r->maxDistance - r->minDistance);
        if (w > weight)
        {
            weight = w;
            best = r;
        }
    }
    return best;
}
} // namespace

void MixBlock(SystemImpl& s, float* out)
{
    const int channels = s.outputChannels;
    const size_t samples = (size_t)kBlockFrames * channels;
    if (s.master == nullptr)
    {
        std::fill(out, out + samples, 0.0f);
        s.clock += kBlockFrames;
        return;
    }
    float weight = 0;
    const Reverb::Impl* zone = ListenerZone(s, weight);
    if (zone != nullptr)
        s.reverbInput.assign(samples, 0.0f);
    else
        s.reverbInput.clear();
    MixGroup(s, *s.master, channels, s.clock);
    std::copy(s.master->buffer.begin(), s.master->buffer.end(), out);
    if (zone != nullptr)
    {
        float params[16] = {};
        ReverbPropertiesToParams(zone->properties, params);
        params[0] = -10000; // the send carries no dry signal
        ProcessEffect(s.zoneReverb, kDSPSfxReverb, params, s.reverbInput.data(), kBlockFrames, channels, kOutputRate);
        for (size_t i = 0; i < samples; ++i)
            out[i] += s.reverbInput[i] * weight;
    }
    s.clock += kBlockFrames;
}
} // namespace kit
} // namespace FMOD
