using System;
using System.Collections.Generic;
using VexilEngine;

// The screen fades of a scene: fade entries by index (entry 0 is the default of the short forms), parented under the
// manager, scaled to cover the whole screen in the 960 x 640 reference layout and rescaled when the screen changes.
public class FadeManager : MonoBehaviour
{
    public const int ReferenceWidth = 960;
    public const int ReferenceHeight = 640;

    public Texture defaultTexture;
    public GameObject[] fadeObjects;
    public Dictionary<int, FadeObject> entries = new Dictionary<int, FadeObject>();
    public ScreenSizeWatcher watcher = new ScreenSizeWatcher();

    protected void Start()
    {
        MathExt.FitObjectToScreen(gameObject, ReferenceWidth, ReferenceHeight);
        if (fadeObjects != null)
            for (int i = 0; i < fadeObjects.Length; i++)
                AddEntry(i, fadeObjects[i]);
        StartCoroutine(watcher.WatchRoutine(Refit));
    }

    // The entry under the index; an index without one gets a fresh overlay (a mesh part with its fade object) in the
    // entries' container (made when the manager has none), so a request for an entry the level does not have still
    // fades and calls back.
    FadeObject Entry(int index)
    {
        FadeObject entry;
        if (entries.TryGetValue(index, out entry) && entry != null)
            return entry;
        if (transform.childCount == 0)
            new GameObject("Fades").transform.parent = transform;
        var overlay = new GameObject("Fade" + index);
        overlay.SetActive(false);
        overlay.AddComponent<MeshPart>();
        overlay.AddComponent<FadeObject>();
        AddEntry(index, overlay);
        return entries[index];
    }

    public void AddEntry(int index, GameObject target)
    {
        Transform parent = transform.childCount > 0 ? transform.GetChild(0) : transform;
        target.transform.parent = parent;
        entries[index] = target.GetComponent<FadeObject>();
        FitEntryToScreen(index, true);
    }

    public void RemoveEntry(int index)
    {
        FadeObject entry;
        if (!entries.TryGetValue(index, out entry))
            return;
        if (entry != null)
            Destroy(entry.gameObject);
        entries.Remove(index);
    }

    public void SetEntryPosition(float x, float y, float z) { SetEntryPosition(0, x, y, z); }
    public void SetEntryPosition(int index, float x, float y, float z)
    {
        Entry(index).transform.localPosition = new Vector3(x, y, z);
    }

    public void SetEntryRotation(Quaternion rotation) { SetEntryRotation(0, rotation); }
    public void SetEntryRotation(int index, Quaternion rotation) { Entry(index).transform.localRotation = rotation; }

    // A scale set by hand stays when the screen changes.
    public void SetEntryScale(float x, float y, float z) { SetEntryScale(0, x, y, z); }
    public void SetEntryScale(int index, float x, float y, float z)
    {
        FadeObject entry = Entry(index);
        entry.transform.localScale = new Vector3(x, y, z);
        entry.fitToScreen = false;
    }

    public void FitEntryToScreen(bool follow) { FitEntryToScreen(0, follow); }
    public void FitEntryToScreen(int index, bool follow)
    {
        FadeObject entry = Entry(index);
        float s = MathExt.GetFitScale(ReferenceWidth, ReferenceHeight);
        Vector3 scale = entry.transform.localScale;
        entry.transform.localScale = new Vector3(Screen.width * s, Screen.height * s, scale.z);
        entry.fitToScreen = follow;
    }

    public void ShowSolidAt(float r, float g, float b, float a, Texture texture) { ShowSolidAt(0, r, g, b, a, texture); }
    public void ShowSolidAt(int index, float r, float g, float b, float a, Texture texture)
    {
        Entry(index).ShowSolid(new Color(r, g, b, a), texture ?? defaultTexture);
    }

    public void HideAt() { HideAt(0); }
    public void HideAt(int index) { Entry(index).HideNow(); }

    public void StartFadeAt(Color color, double duration, Typedefine.timer start, Action callback, Texture texture)
    {
        StartFadeAt(0, color, duration, start, callback, texture);
    }
    public void StartFadeAt(int index, Color color, double duration, Typedefine.timer start, Action callback,
                            Texture texture)
    {
        Entry(index).StartFade(color, duration, start.value, texture ?? defaultTexture, callback);
    }

    public void StartFadeRgbaAt(float r, float g, float b, float a, double duration, Typedefine.timer start,
                                Action callback, Texture texture)
    {
        StartFadeRgbaAt(0, r, g, b, a, duration, start, callback, texture);
    }
    public void StartFadeRgbaAt(int index, float r, float g, float b, float a, double duration, Typedefine.timer start,
                                Action callback, Texture texture)
    {
        Entry(index).StartFadeRgba(r, g, b, a, duration, start.value, texture ?? defaultTexture, callback);
    }

    public bool IsIdle(int index) { return Entry(index).IsFinished(); }

    public void Refit()
    {
        MathExt.FitObjectToScreen(gameObject, ReferenceWidth, ReferenceHeight);
        for (int i = 0; i < entries.Count; i++)
        {
            FadeObject entry;
            if (entries.TryGetValue(i, out entry) && entry != null && entry.fitToScreen)
                FitEntryToScreen(i, true);
        }
    }
}
