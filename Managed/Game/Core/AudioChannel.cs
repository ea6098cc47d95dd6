using VexilEngine;

// One sound channel: the audio source of its game object with two volume factors (its own and the owner's master
// volume); the source always plays at their product.
public class AudioChannel : MonoBehaviour
{
    public float volume = 1.0f;
    public float masterVolume = 1.0f;

    // The clip last started with Play and the clip last played with PlayOneShot, on any channel.
    public static string LastPlayedName;
    public static string LastOneShotName;

    static AudioChannel()
    {
        LastPlayedName = "";
        LastOneShotName = "";
    }

    // The game object's audio source (a missing one fails every operation).
    AudioSource Source
    {
        get { return (AudioSource)audio; }
    }

    public void Play(AudioClip clip, ulong delay)
    {
        AudioSource source = Source;
        source.clip = clip;
        source.Play(delay);
        LastPlayedName = clip.name;
    }

    public void PlayOneShot(AudioClip clip)
    {
        Source.PlayOneShot(clip, 1.0f);
        LastOneShotName = clip.name;
    }

    // Plays the source's clip again, once anything was played with Play.
    public void Replay()
    {
        AudioSource source = Source;
        if (source.clip != null && LastPlayedName != "")
            source.Play(0);
    }

    public void Stop() { Source.Stop(); }
    public void Pause() { Source.Pause(); }
    public bool IsPlaying() { return Source.isPlaying; }
    public void SetLoop(bool loop) { Source.loop = loop; }
    public bool GetLoop() { return Source.loop; }
    public void SetMute(bool mute) { Source.mute = mute; }
    public bool GetMute() { return Source.mute; }

    public void SetDistance(int min, int max)
    {
        AudioSource source = Source;
        source.minDistance = min;
        source.maxDistance = max;
    }

    public void SetVolume(float v)
    {
        volume = v;
        Source.volume = volume * masterVolume;
    }

    public void SetMasterVolume(float v)
    {
        masterVolume = v;
        Source.volume = volume * masterVolume;
    }

    public void ApplyVolume() { SetVolume(volume); }
    public float GetTime() { return Source.time; }
    public void SetTime(float t) { Source.time = t; }
}
