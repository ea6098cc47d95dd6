using VexilEngine;

// The game's sound facade: a table player whose channel 0 plays the music, channels 1 to 3 the sound tracks and
// channel 4 the sound effects of clip set 1.
public class MainAudio : AudioTablePlayer
{
    const int kMusicChannel = 0;
    const int kSeChannel = 4;
    const int kSeSet = 1;

    public void PlaySe(int cue) { PlayOneShot(kSeChannel, kSeSet, cue); }

    // Cancel 0, confirm 3, refusal 4, dialog open 5 and dialog close 6, among others.
    public void PlaySeCue0() { PlaySe(0); }
    public void PlaySeCue1() { PlaySe(1); }
    public void PlaySeCue3() { PlaySe(3); }
    public void PlaySeCue4() { PlaySe(4); }
    public void PlaySeCue5() { PlaySe(5); }
    public void PlaySeCue6() { PlaySe(6); }
    public void PlaySeCue7() { PlaySe(7); }

    public void StopMusic() { StopAndClear(kMusicChannel); }

    // The title's music, a clip of the built-in resources, looped on the music channel.
    public const string TitleMusicName = "Sound/title";
    // The sound the start sequence keeps ready in its player.
    public const string StartSoundName = "Sound/start";

    public bool IsMusicPlaying() { return channels != null && channels.Length > kMusicChannel && IsPlaying(kMusicChannel); }

    public void PlayTitleMusic()
    {
        var clip = Resources.Load(TitleMusicName) as AudioClip;
        if (clip != null && channels != null)
            PlayClipLooped(kMusicChannel, clip, true, 0);
    }

    public void LoadStartSound()
    {
        if (channels == null || channels.Length <= kSeChannel)
            return;
        var clip = Resources.Load(StartSoundName) as AudioClip;
        if (clip != null)
            channels[kSeChannel].GetComponent<AudioSource>().clip = clip;
    }

    public void SetMusicVolume(float volume)
    {
        if (channels != null && channels.Length > kMusicChannel)
            SetChannelMasterVolume(kMusicChannel, volume);
    }

    public void SetSeVolume(float volume)
    {
        if (channels != null && channels.Length > kSeChannel)
            SetChannelMasterVolume(kSeChannel, volume);
    }
    public void StopTrack1() { StopAndClear(1); }
    public void StopTrack2() { StopAndClear(2); }
    public void StopTrack3() { StopAndClear(3); }

    void StopAndClear(int c)
    {
        Stop(c);
        channels[c].GetComponent<AudioSource>().clip = null;
    }
}
