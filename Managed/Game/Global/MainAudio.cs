using VexilEngine;

// The game's sound facade: a table player whose channel 0 plays the built-in music, channels 1 to 3 music tracks
// loaded into the asset cache and channel 4 the sound effects (clip set 1; set 2 holds a few title sounds).
//
// The facade owns the cache handle of each track it plays: a track's handle sits in its channel's slot until the
// track is stopped, and the audio source lets go of the clip before the handle is released.
public class MainAudio : AudioTablePlayer
{
    public enum Channel
    {
        Music = 0,
        Track1 = 1,
        Track2 = 2,
        Track3 = 3,
        Se = 4,
    }

    const int kMusicChannel = 0;
    const int kSeChannel = 4;
    const int kSeSet = 1;
    const int kTitleSeSet = 2;
    const int kTitleSet = 2;
    // The title's music, a clip of the built-in resources, looped on the music channel.
    public const string TitleMusicName = "Sound/title";
    const string kBuiltInMusicB = "Sound/title2";
    // The sound the start sequence keeps ready in its player.
    public const string StartSoundName = "Sound/start";

    public AssetHandle[] trackSlots = new AssetHandle[5];

    static AssetCache Cache { get { return GameRoot.Cache; } }

    bool HasChannel(int c) { return channels != null && channels.Length > c; }

    // The music group is channels 0 to 3 (those the player has), the effects channel 4.
    public void SetMusicVolume(float volume)
    {
        for (int c = 0; c <= 3 && HasChannel(c); ++c)
            SetChannelVolume(c, volume);
    }

    public void SetSeVolume(float volume)
    {
        if (HasChannel(kSeChannel))
            SetChannelVolume(kSeChannel, volume);
    }

    public bool IsTrackSlotFree(Channel channel)
    {
        AssetHandle slot = trackSlots[(int)channel];
        return slot == null || slot.IsEmpty();
    }

    public bool IsTrackPlaying(Channel channel) { return IsPlaying((int)channel); }

    // Starts a track whose clip the handle holds; on true the facade owns the handle, on false the caller keeps it.
    // A handle whose load has not finished is refused as well: it holds no clip yet.
    public bool PlayTrack(Channel channel, AssetHandle handle)
    {
        if (handle == null || handle.IsEmpty())
            return false;
        AssetCache cache = Cache;
        if (cache == null || !cache.IsLoaded(handle))
            return false;
        if (!IsTrackSlotFree(channel))
            return false;
        trackSlots[(int)channel] = handle;
        AudioClip clip = cache.GetAudioClip(handle);
        PlayAssigned((int)channel, clip);
        return true;
    }

    public bool RestartTrack(Channel channel)
    {
        if (IsTrackSlotFree(channel))
            return false;
        AudioClip clip = SourceOf((int)channel).clip;
        PlayAssigned((int)channel, clip);
        return true;
    }

    public void StopTrack(Channel channel)
    {
        int c = (int)channel;
        Stop(c);
        SourceOf(c).clip = null;
        if (IsTrackSlotFree(channel))
            return;
        AssetHandle slot = trackSlots[c];
        if (Cache != null)
            Cache.Release(slot);
        trackSlots[c] = null;
    }

    AudioSource SourceOf(int c) { return channels[c].GetComponent<AudioSource>(); }

    // Plays a clip in a loop from its start; no clip leaves the channel silent with nothing assigned.
    void PlayAssigned(int c, AudioClip clip)
    {
        if (clip == null)
        {
            Stop(c);
            SourceOf(c).clip = null;
            return;
        }
        PlayClipLooped(c, clip, true, 0);
    }

    public bool IsMusicPlaying() { return HasChannel(kMusicChannel) && IsTrackPlaying(Channel.Music); }

    public void PlayTitleMusic()
    {
        var clip = Resources.Load(TitleMusicName) as AudioClip;
        if (clip != null && HasChannel(kMusicChannel))
            PlayClipLooped(kMusicChannel, clip, true, 0);
    }

    public void LoadStartSound()
    {
        if (!HasChannel(kSeChannel))
            return;
        var clip = Resources.Load(StartSoundName) as AudioClip;
        if (clip != null)
            channels[kSeChannel].GetComponent<AudioSource>().clip = clip;
    }
    public void PlayBuiltInMusicA() { PlayAssigned(kMusicChannel, (AudioClip)Resources.Load(TitleMusicName, typeof(AudioClip))); }
    public void PlayBuiltInMusicB() { PlayAssigned(kMusicChannel, (AudioClip)Resources.Load(kBuiltInMusicB, typeof(AudioClip))); }
    public void HaltMusic() { Stop(kMusicChannel); }

    public void StopMusic()
    {
        Stop(kMusicChannel);
        SourceOf(kMusicChannel).clip = null;
    }

    public bool IsTrack1Playing() { return IsTrackPlaying(Channel.Track1); }
    public bool PlayTrack1(AssetHandle handle) { return PlayTrack(Channel.Track1, handle); }
    public void ResumeTrack1() { Replay(1); }
    public void HaltTrack1() { Stop(1); }
    public void StopTrack1() { StopTrack(Channel.Track1); }

    public bool IsTrack2Playing() { return IsTrackPlaying(Channel.Track2); }
    public bool IsTrack2SlotFree() { return IsTrackSlotFree(Channel.Track2); }
    public bool PlayTrack2(AssetHandle handle) { return PlayTrack(Channel.Track2, handle); }
    public bool RestartTrack2() { return RestartTrack(Channel.Track2); }
    public void HaltTrack2() { Stop(2); }
    public void StopTrack2() { StopTrack(Channel.Track2); }

    public bool IsTrack3Playing() { return IsTrackPlaying(Channel.Track3); }
    public bool IsTrack3SlotFree() { return IsTrackSlotFree(Channel.Track3); }
    public bool PlayTrack3(AssetHandle handle) { return PlayTrack(Channel.Track3, handle); }
    public bool RestartTrack3() { return RestartTrack(Channel.Track3); }
    public void HaltTrack3() { Stop(3); }
    public void StopTrack3() { StopTrack(Channel.Track3); }
    public void PauseTrack3() { Pause(3); }

    public void PlaySe(int cue) { PlayOneShot(kSeChannel, kSeSet, cue); }
    public void StopSe() { Stop(kSeChannel); }

    // The log-in sound: effect 2 of the title's sound set.
    public void PlayLoginSound() { PlayOneShot(kSeChannel, kTitleSeSet, 2); }

    public void PlaySeCue0() { PlayOneShot(kSeChannel, kSeSet, 0); }
    public void PlaySeCue1() { PlayOneShot(kSeChannel, kSeSet, 1); }
    public void PlaySeCue2() { PlayOneShot(kSeChannel, kSeSet, 2); }
    public void PlaySeCue3() { PlayOneShot(kSeChannel, kSeSet, 3); }
    public void PlaySeCue4() { PlayOneShot(kSeChannel, kSeSet, 4); }
    public void PlaySeCue5() { PlayOneShot(kSeChannel, kSeSet, 5); }
    public void PlaySeCue6() { PlayOneShot(kSeChannel, kSeSet, 6); }
    public void PlaySeCue7() { PlayOneShot(kSeChannel, kSeSet, 7); }
    public void PlaySeCue8() { PlayOneShot(kSeChannel, kSeSet, 8); }
    public void PlaySeCue9() { PlayOneShot(kSeChannel, kSeSet, 9); }
    public void PlaySeCue10() { PlayOneShot(kSeChannel, kSeSet, 10); }
    public void PlaySeCue11() { PlayOneShot(kSeChannel, kSeSet, 11); }
    public void PlaySeCue12() { PlayOneShot(kSeChannel, kSeSet, 12); }
    public void PlaySeCue13() { PlayOneShot(kSeChannel, kSeSet, 13); }
    public void PlaySeCue14() { PlayOneShot(kSeChannel, kSeSet, 14); }
    public void PlaySeCue15() { PlayOneShot(kSeChannel, kSeSet, 15); }
    public void PlaySeCue16() { PlayOneShot(kSeChannel, kSeSet, 16); }
    public void PlaySeCue17() { PlayOneShot(kSeChannel, kSeSet, 17); }
    public void PlaySeCue18() { PlayOneShot(kSeChannel, kSeSet, 18); }
    public void PlaySeCue19() { PlayOneShot(kSeChannel, kSeSet, 19); }
    public void PlaySeCue20() { PlayOneShot(kSeChannel, kSeSet, 20); }
    public void PlaySeCue30() { PlayOneShot(kSeChannel, kSeSet, 30); }
    public void PlaySeCue31() { PlayOneShot(kSeChannel, kSeSet, 31); }
    public void PlaySeCue40() { PlayOneShot(kSeChannel, kSeSet, 40); }
    public void PlaySeCue41() { PlayOneShot(kSeChannel, kSeSet, 41); }
    public void PlaySeCue46() { PlayOneShot(kSeChannel, kSeSet, 46); }
    public void PlaySeCue47() { PlayOneShot(kSeChannel, kSeSet, 47); }
    public void PlaySeCue48() { PlayOneShot(kSeChannel, kSeSet, 48); }
    public void PlaySeCue49() { PlayOneShot(kSeChannel, kSeSet, 49); }
    public void PlaySeCue53() { PlayOneShot(kSeChannel, kSeSet, 53); }
    public void PlaySeCue54() { PlayOneShot(kSeChannel, kSeSet, 54); }
    public void PlaySeCue55() { PlayOneShot(kSeChannel, kSeSet, 55); }
    public void PlaySeCue56() { PlayOneShot(kSeChannel, kSeSet, 56); }
    public void PlaySeCue58() { PlayOneShot(kSeChannel, kSeSet, 58); }
    public void PlaySeCue59() { PlayOneShot(kSeChannel, kSeSet, 59); }
    public void PlaySeCue60() { PlayOneShot(kSeChannel, kSeSet, 60); }
    public void PlaySeCue61() { PlayOneShot(kSeChannel, kSeSet, 61); }
    public void PlaySeCue62() { PlayOneShot(kSeChannel, kSeSet, 62); }
    public void PlaySeCue63() { PlayOneShot(kSeChannel, kSeSet, 63); }
    public void PlaySe2Cue0() { PlayOneShot(kSeChannel, kTitleSet, 0); }
    public void PlaySe2Cue1() { PlayOneShot(kSeChannel, kTitleSet, 1); }
    public void PlaySe2Cue2() { PlayOneShot(kSeChannel, kTitleSet, 2); }
}
