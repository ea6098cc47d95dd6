using VexilEngine;

// The legacy animation of a scene object, played by clip name; an object without one is left as it is and counts as
// not playing.
public static class ObjectAnimation
{
    public static void PlayDefault(GameObject go)
    {
        Animation animation = go != null ? go.animation : null;
        if (animation != null)
            animation.Play();
    }

    public static void Play(GameObject go, string clip)
    {
        Animation animation = go != null ? go.animation : null;
        if (animation != null)
            animation.Play(clip);
    }

    public static bool IsPlaying(GameObject go)
    {
        Animation animation = go != null ? go.animation : null;
        return animation != null && animation.isPlaying;
    }
}
