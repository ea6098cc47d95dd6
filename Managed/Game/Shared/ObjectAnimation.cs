using VexilEngine;

// The legacy animation of a scene object, played by clip name; an object without one is left as it is and counts as
// not playing. This build has no legacy animation component yet (GameObject.animation is always none), so every
// object is one without: the calls start playing once the engine's Animation class is in.
public static class ObjectAnimation
{
    public static void PlayDefault(GameObject go) { }
    public static void Play(GameObject go, string clip) { }
    public static bool IsPlaying(GameObject go) { return false; }
}
