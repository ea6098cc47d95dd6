using System;
using System.Collections;
using System.Collections.Generic;
using VexilEngine;

// The screen fades of a scene: fade entries by index (entry 0 is the default of the short forms). Fading out goes
// from the colour to transparent and deactivates the entry; fading in activates it and goes from transparent to
// the colour; both run their callback at the end.
public class FadeManager : MonoBehaviour
{
    public const double DefaultDuration = 0.3;

    public sealed class FadeEntry
    {
        public bool active;
        public bool fading;
        public Color from;
        public Color to;
        public Vector3 position;
        public bool fitToScreen;
    }

    public Dictionary<int, FadeEntry> entries = new Dictionary<int, FadeEntry>();

    FadeEntry Entry(int index)
    {
        FadeEntry entry;
        if (!entries.TryGetValue(index, out entry))
            entries[index] = entry = new FadeEntry();
        return entry;
    }

    public void SetEntryPosition(int index, float x, float y, float z) { Entry(index).position = new Vector3(x, y, z); }
    public void FitEntryToScreen(int index, bool follow) { Entry(index).fitToScreen = follow; }

    public void StartFadeAt(Color color, double duration, Typedefine.timer start, Action callback, Texture texture)
    {
        StartFadeAt(0, color, duration, start, callback, texture);
    }

    public void StartFadeAt(int index, Color color, double duration, Typedefine.timer start, Action callback,
                            Texture texture)
    {
        FadeEntry entry = Entry(index);
        entry.from = color;
        entry.to = new Color(color.r, color.g, color.b, 0);
        StartCoroutine(Run(entry, duration, start.value, false, callback));
    }

    public void StartFadeRgbaAt(float r, float g, float b, float a, double duration, Typedefine.timer start,
                                Action callback, Texture texture)
    {
        StartFadeRgbaAt(0, r, g, b, a, duration, start, callback, texture);
    }

    public void StartFadeRgbaAt(int index, float r, float g, float b, float a, double duration, Typedefine.timer start,
                                Action callback, Texture texture)
    {
        FadeEntry entry = Entry(index);
        entry.from = new Color(r, g, b, 0);
        entry.to = new Color(r, g, b, a);
        StartCoroutine(Run(entry, duration, start.value, true, callback));
    }

    public bool IsIdle(int index) { return !Entry(index).fading; }

    IEnumerator Run(FadeEntry entry, double duration, double delay, bool fadingIn, Action callback)
    {
        entry.active = true;
        entry.fading = true;
        if (duration <= 0)
            duration = DefaultDuration;
        if (delay > 0)
            yield return new WaitForSeconds((float)delay);
        float begin = Time.time;
        while (Time.time - begin < duration)
            yield return null;
        entry.fading = false;
        entry.active = fadingIn;
        if (callback != null)
            callback();
    }
}
