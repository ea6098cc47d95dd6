using VexilEngine;

// The table-driven sound player: cue k of clip set s played on channel c, and timed sequences of callbacks. The
// game's sound facades derive from it and route the two volume hooks to their channels.
public class AudioTablePlayer : MonoBehaviour
{
    public GameObject[] channelObjects;
    public GameObject clipRoot;
    public AudioChannel[] channels;
    public AudioClipSet[] clipSets;
    public AudioScheduler scheduler;

    public virtual void OnVolumeA(float volume) { }
    public virtual void OnVolumeB(float volume) { }

    // The start message: builds the channel and clip tables and runs the scheduler. The returned value is only
    // informative (an error text or the scheduler's coroutine).
    object Start()
    {
        if (channelObjects == null)
            return "AudioTablePlayer: no channel objects";
        if (clipRoot == null)
            return "AudioTablePlayer: no clip root";
        scheduler = new AudioScheduler();
        channels = new AudioChannel[channelObjects.Length];
        // An object without an AudioChannel leaves its slot null (quietly): that channel's operations fail.
        for (int i = 0; i < channelObjects.Length; ++i)
            channels[i] = channelObjects[i].GetComponent<AudioChannel>();
        AttachClipRoot(clipRoot);
        return StartCoroutine(scheduler.TickRoutine());
    }

    // Checks the indices in the order channel, set, cue before anything is played.
    AudioChannel Channel(int c)
    {
        if (c < 0 || c >= channels.Length)
            throw new System.IndexOutOfRangeException();
        return channels[c];
    }

    AudioClipSet Set(int s)
    {
        if (s < 0 || s >= clipSets.Length)
            throw new System.IndexOutOfRangeException();
        return clipSets[s];
    }

    AudioClip Cue(int s, int k)
    {
        AudioClip[] clips = Set(s).clips;
        if (k < 0 || k >= clips.Length)
            throw new System.IndexOutOfRangeException();
        return clips[k];
    }

    public void Play(int c, int s, int k) { PlayDelayed(c, s, k, 0); }

    public void PlayDelayed(int c, int s, int k, ulong delay)
    {
        AudioChannel channel = Channel(c);
        channel.Play(Cue(s, k), delay);
    }

    public void PlayClip(int c, AudioClip clip, ulong delay) { Channel(c).Play(clip, delay); }

    public void PlayLooped(int c, int s, int k, bool loop, ulong delay)
    {
        PlayDelayed(c, s, k, delay);
        SetLoop(c, loop);
    }

    public void PlayClipLooped(int c, AudioClip clip, bool loop, ulong delay)
    {
        PlayClip(c, clip, delay);
        SetLoop(c, loop);
    }

    public void PlayOneShot(int c, int s, int k)
    {
        AudioChannel channel = Channel(c);
        channel.PlayOneShot(Cue(s, k));
    }

    public void Replay(int c) { Channel(c).Replay(); }
    public void Stop(int c) { Channel(c).Stop(); }
    public void Pause(int c) { Channel(c).Pause(); }
    public bool IsPlaying(int c) { return Channel(c).IsPlaying(); }
    public void SetLoop(int c, bool loop) { Channel(c).SetLoop(loop); }
    public bool GetLoop(int c) { return Channel(c).GetLoop(); }
    public void SetMute(int c, bool mute) { Channel(c).SetMute(mute); }
    public bool GetMute(int c) { return Channel(c).GetMute(); }
    public void SetDistance(int c, int min, int max) { Channel(c).SetDistance(min, max); }
    public void SetChannelVolume(int c, float volume) { Channel(c).SetVolume(volume); }
    public void SetChannelMasterVolume(int c, float volume) { Channel(c).SetMasterVolume(volume); }
    public float GetTime(int c) { return Channel(c).GetTime(); }
    public void SetTime(int c, float t) { Channel(c).SetTime(t); }

    public bool IsSetReady(int s) { return Set(s).IsAllReady(); }

    public float GetClipLength(int s, int k) { return Set(s).GetLength(k); }
    public int GetClipSamples(int s, int k) { return Set(s).GetSamples(k); }
    public int GetClipChannels(int s, int k) { return Set(s).GetChannels(k); }
    public int GetClipFrequency(int s, int k) { return Set(s).GetFrequency(k); }
    public bool IsClipReady(int s, int k) { return Set(s).IsReady(k); }

    public void Schedule(string key, AudioScheduleStep[] steps) { scheduler.Add(key, steps); }
    public void Unschedule(string key) { scheduler.Remove(key); }

    // Parents the object under this component's object and takes its clip sets as the clip table.
    public void AttachClipRoot(GameObject root)
    {
        root.transform.parent = transform;
        clipSets = root.GetComponents<AudioClipSet>();
    }
}
