using VexilEngine;

// One named table of sound cues: the clips in the level data.
public class AudioClipSet : MonoBehaviour
{
    public string setName = "";
    public AudioClip[] clips;

    public AudioClip[] GetClips() { return clips; }

    // Whether every clip is ready to play (an empty set is).
    public bool IsAllReady()
    {
        foreach (AudioClip clip in clips)
            if (!clip.isReadyToPlay)
                return false;
        return true;
    }

    public float GetLength(int k) { return clips[k].length; }
    public int GetSamples(int k) { return clips[k].samples; }
    public int GetChannels(int k) { return clips[k].channels; }
    public int GetFrequency(int k) { return clips[k].frequency; }
    public bool IsReady(int k) { return clips[k].isReadyToPlay; }
}
