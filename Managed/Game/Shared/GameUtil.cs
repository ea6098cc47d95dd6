using System;
using Object = VexilEngine.Object;
using Random = VexilEngine.Random;
using VexilEngine;

// Utilities used throughout the game: random numbers on the engine's generator, a destroy that also releases unused
// assets, and vector helpers taking their arguments by reference. No state.
public static class GameUtil
{
    public const float FramesPerSecond = 50f;
    const float kRadToDeg = 57.29578f;

    public static float RandomRange(float min, float max) { return Random.Range(min, max); }
    public static float RandomValue() { return Random.value; }
    public static int RandomInt23() { return (int)(Random.value * 8388607f); }
    public static int RandomRangeInt(int a, int b) { return PickInRange(a, b, RandomInt23()); }
    public static float RandomAngle() { return RandomRange(-180f, 180f); }

    // lo + r mod (hi − lo + 1), both bounds included; the span is counted in 64 bits, so the whole int range has no
    // division by zero.
    public static int PickInRange(int a, int b, int r)
    {
        long lo = Math.Min(a, b), hi = Math.Max(a, b);
        long span = hi - lo + 1;
        return (int)(lo + (long)r % span);
    }

    // Destroys every component of the tree and the objects delayFrames / 50 seconds from now, then unloads the assets
    // nothing references any more.
    public static void DestroyDeep(GameObject root) { DestroyDeep(root, 1.0f); }

    public static void DestroyDeep(GameObject root, float delayFrames)
    {
        if (root == null)
            return;
        float t = DeepDestroyDelay(delayFrames);
        foreach (Component child in root.GetComponentsInChildren(typeof(Transform), true))
        {
            GameObject go = child.gameObject;
            DestroyIfPresent(go.GetComponent<Rigidbody>(), t);
            DestroyIfPresent(go.GetComponent<Camera>(), t);
            DestroyIfPresent(go.GetComponent<Light>(), t);
            Animation animation = go.GetComponent<Animation>();
            if (animation != null)
            {
                RemoveAllClips(animation);
                Object.Destroy(animation, t);
            }
            DestroyIfPresent(go.GetComponent<ConstantForce>(), t);
            DestroyIfPresent(go.renderer, t);
            DestroyIfPresent(go.GetComponent<AudioSource>(), t);
            DestroyIfPresent(go.GetComponent<GUITexture>(), t);
            DestroyIfPresent(go.GetComponent<Collider>(), t);
            Object.Destroy(go, t);
        }
        Object.Destroy(root, t);
        Resources.UnloadUnusedAssets();
    }

    // Takes every clip of every state out of the animation, so nothing it played keeps its clip loaded.
    static void RemoveAllClips(Animation animation)
    {
        var clips = new System.Collections.Generic.List<AnimationClip>();
        foreach (AnimationState state in animation)
            if (state != null && state.clip != null && !clips.Contains(state.clip))
                clips.Add(state.clip);
        foreach (AnimationClip clip in clips)
            animation.RemoveClip(clip);
    }

    public static float DeepDestroyDelay(float delayFrames) { return delayFrames / FramesPerSecond; }

    static void DestroyIfPresent(Object component, float t)
    {
        if (component != null)
            Object.Destroy(component, t);
    }

    // Cross-fades to a clip over fadeFrames frames of 50 a second and starts it from its beginning; wrap mode 1 plays
    // it clamped for ever. None when the animation has no state for the clip.
    public static AnimationState CrossFadeAnimation(Animation animation, string clip, float fadeFrames, int wrapMode)
    {
        AnimationState state = animation != null ? animation[clip] : null;
        if (state == null)
            return null;
        state.wrapMode = wrapMode == 1 ? WrapMode.ClampForever : (WrapMode)wrapMode;
        animation.CrossFade(clip, fadeFrames / FramesPerSecond, PlayMode.StopSameLayer);
        state.time = 0f;
        return state;
    }

    // A looping state always plays; otherwise an enabled state plays until its time reaches its length (a time that
    // is not a number counts as playing).
    public static bool IsAnimationPlaying(AnimationState state)
    {
        if (state == null)
            return false;
        if (state.wrapMode == WrapMode.Loop)
            return true;
        if (!state.enabled)
            return false;
        return !(state.time >= state.length);
    }

    // The suffix the engine gives a material it instanced for one renderer.
    public const string InstanceSuffix = " (Instance)";

    // The first material, renderers and their materials in order, named name with or without instance suffixes.
    public static Material FindMaterial(Renderer[] renderers, string name)
    {
        if (renderers == null)
            return null;
        foreach (Renderer renderer in renderers)
        {
            if (renderer == null)
                continue;
            foreach (Material material in renderer.materials)
            {
                if (material == null)
                    continue;
                string own = material.name;
                if (own == name || own.Replace(InstanceSuffix, "") == name)
                    return material;
            }
        }
        return null;
    }

    public static void SetRenderQueueOfObject(GameObject go, int queue)
    {
        if (go != null)
            SetRenderQueue(go.GetComponentsInChildren<Renderer>(), queue);
    }

    public static void SetRenderQueue(Renderer[] renderers, int queue)
    {
        if (renderers != null)
            foreach (Renderer renderer in renderers)
                SetRenderQueue(renderer, queue);
    }

    public static void SetRenderQueue(Renderer renderer, int queue)
    {
        if (renderer != null)
            foreach (Material material in renderer.materials)
                SetRenderQueue(material, queue);
    }

    public static void SetRenderersColor(Renderer[] renderers, Color color)
    {
        if (renderers != null)
            foreach (Renderer renderer in renderers)
                SetRendererColor(renderer, color);
    }

    public static void SetRendererColor(Renderer renderer, Color color)
    {
        if (renderer != null)
            foreach (Material material in renderer.materials)
                SetMaterialColor(material, color);
    }

    public static void SetRenderersEnabled(Renderer[] renderers, bool enabled)
    {
        if (renderers != null)
            foreach (Renderer renderer in renderers)
                SetRendererEnabled(renderer, enabled);
    }

    public static void SetRendererEnabled(Renderer renderer, bool enabled)
    {
        if (renderer != null)
            renderer.enabled = enabled;
    }

    // The colour property the colour helpers set.
    public const string ColorProperty = "_Color";

    public static void SetMaterialColor(Material material, Color color)
    {
        if (material != null)
            material.SetColor(ColorProperty, color);
    }

    public static void SetRenderQueue(Material material, int queue)
    {
        if (material != null)
            material.renderQueue = queue;
    }

    // The object's first component of type TFirst, its selector, and the first of its TSecond components whose
    // match test answers false for that selector (none when every one matches or there is none).
    public static TFirst FindComponentPair<TFirst, TSecond>(out TSecond second, out int selector, GameObject go)
        where TFirst : Component, IComponentSelector where TSecond : Component, IComponentSelectorMatch
    {
        second = null;
        selector = 0;
        var first = go.GetComponent<TFirst>();
        if (first != null)
            selector = first.Selector;
        foreach (TSecond candidate in go.GetComponents<TSecond>())
            if (!candidate.MatchesSelector(selector))
            {
                second = candidate;
                break;
            }
        return first;
    }

    public static Vector2 Normalized2(ref Vector2 v)
    {
        float m = GetMagnitude2(ref v);
        return m > 1e-5f ? new Vector2(v.x / m, v.y / m) : new Vector2(0f, 0f);
    }

    public static Vector3 Normalized3(ref Vector3 v)
    {
        float m = GetMagnitude(ref v);
        return m > 1e-5f ? new Vector3(v.x / m, v.y / m, v.z / m) : new Vector3(0f, 0f, 0f);
    }

    public static float GetMagnitude2(ref Vector2 v) { return (float)Math.Sqrt(SqrMagnitude2(ref v)); }
    public static float GetMagnitude(ref Vector3 v) { return (float)Math.Sqrt(SqrMagnitude3(ref v)); }
    public static float SqrMagnitude2(ref Vector2 v) { return Dot2(ref v, ref v); }
    public static float SqrMagnitude3(ref Vector3 v) { return Dot3(ref v, ref v); }
    public static float Dot2(ref Vector2 a, ref Vector2 b) { return a.x * b.x + a.y * b.y; }
    public static float Dot3(ref Vector3 a, ref Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

    public static float SqrDistance2(ref Vector2 a, ref Vector2 b)
    {
        var d = new Vector2(a.x - b.x, a.y - b.y);
        return SqrMagnitude2(ref d);
    }

    public static float SqrDistance3(ref Vector3 a, ref Vector3 b)
    {
        var d = new Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
        return SqrMagnitude3(ref d);
    }

    public static float Distance2(ref Vector2 a, ref Vector2 b) { return (float)Math.Sqrt(SqrDistance2(ref a, ref b)); }
    public static float Distance3(ref Vector3 a, ref Vector3 b) { return (float)Math.Sqrt(SqrDistance3(ref a, ref b)); }
    public static Vector2 Lerp2(ref Vector2 a, ref Vector2 b, float t) { return Vector2.Lerp(a, b, t); }
    public static Vector3 Lerp3(ref Vector3 a, ref Vector3 b, float t) { return Vector3.Lerp(a, b, t); }

    public static float AngleRad2(ref Vector2 a, ref Vector2 b)
    {
        return SafeAcos(Dot2(ref a, ref b) / (GetMagnitude2(ref a) * GetMagnitude2(ref b)));
    }

    public static float AngleRad3(ref Vector3 a, ref Vector3 b)
    {
        return SafeAcos(Dot3(ref a, ref b) / (GetMagnitude(ref a) * GetMagnitude(ref b)));
    }

    public static float AngleDeg2(ref Vector2 a, ref Vector2 b) { return AngleRad2(ref a, ref b) * kRadToDeg; }
    public static float AngleDeg3(ref Vector3 a, ref Vector3 b) { return AngleRad3(ref a, ref b) * kRadToDeg; }

    static float SafeAcos(float c)
    {
        float r = (float)Math.Acos(Mathf.Clamp(c, -1f, 1f));
        return float.IsNaN(r) ? 0f : r;
    }

    public static float YawRad(ref Vector3 v) { return (float)Math.Atan2(v.x, v.z); }

    static float CatmullRom(float p0, float p1, float p2, float p3, float t, float t2, float t3)
    {
        return 0.5f * ((2f * t2 - t3 - t) * p0 + (3f * t3 - 5f * t2 + 2f) * p1 + (-3f * t3 + 4f * t2 + t) * p2 +
                       (t3 - t2) * p3);
    }

    static void Powers(float t, out float t2, out float t3)
    {
        t2 = t * t;
        t3 = t2 * t;
    }

    static void NeedFour(int length)
    {
        if (length < 4)
            throw new ArgumentOutOfRangeException("points", "Catmull-Rom needs four points");
    }

    public static float CatmullRom(float[] p, float t)
    {
        NeedFour(p.Length);
        float t2, t3;
        Powers(t, out t2, out t3);
        return CatmullRom(p[0], p[1], p[2], p[3], t, t2, t3);
    }

    public static Vector2 CatmullRom(Vector2[] p, float t)
    {
        NeedFour(p.Length);
        float t2, t3;
        Powers(t, out t2, out t3);
        return new Vector2(CatmullRom(p[0].x, p[1].x, p[2].x, p[3].x, t, t2, t3),
                           CatmullRom(p[0].y, p[1].y, p[2].y, p[3].y, t, t2, t3));
    }

    public static Vector3 CatmullRom(Vector3[] p, float t)
    {
        NeedFour(p.Length);
        float t2, t3;
        Powers(t, out t2, out t3);
        return new Vector3(CatmullRom(p[0].x, p[1].x, p[2].x, p[3].x, t, t2, t3),
                           CatmullRom(p[0].y, p[1].y, p[2].y, p[3].y, t, t2, t3),
                           CatmullRom(p[0].z, p[1].z, p[2].z, p[3].z, t, t2, t3));
    }

    public static Vector4 CatmullRom(Vector4[] p, float t)
    {
        NeedFour(p.Length);
        float t2, t3;
        Powers(t, out t2, out t3);
        return new Vector4(CatmullRom(p[0].x, p[1].x, p[2].x, p[3].x, t, t2, t3),
                           CatmullRom(p[0].y, p[1].y, p[2].y, p[3].y, t, t2, t3),
                           CatmullRom(p[0].z, p[1].z, p[2].z, p[3].z, t, t2, t3),
                           CatmullRom(p[0].w, p[1].w, p[2].w, p[3].w, t, t2, t3));
    }

    public static Quaternion RotationFromMatrix(Matrix4x4 m)
    {
        return Quaternion.LookRotation(new Vector3(m[0, 2], m[1, 2], m[2, 2]), new Vector3(m[0, 1], m[1, 1], m[2, 1]));
    }
}
