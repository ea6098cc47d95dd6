using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using VexilEngine;

// Loads the small item pictures of the menus in the background, one at a time through the asset cache; urgent
// requests go first. Screens add requests, poll GetIcon until a copy of the icon comes back (they own and destroy
// every copy they get, the fallback included) and release them; ClearAll gives everything back when the screen
// closes.
public class ItemIconManager : MonoBehaviour
{
    public enum SeqID
    {
        Wait = 0,
        Done = 1,
    }

    const string kKeySeparator = ":";
    const string kFallbackPath = "UI/ItemIconFallback";

    readonly Dictionary<string, IconRequest> requests = new Dictionary<string, IconRequest>();
    readonly List<string> queue = new List<string>();
    Action errorCallback;
    Texture2D fallback;
    bool cleared;
    bool loaderStopped;
    bool stopRequested;
    bool error;

    public static string MakeKey(int itemKind, long itemId)
    {
        return itemKind.ToString(CultureInfo.InvariantCulture) + kKeySeparator + itemId.ToString(CultureInfo.InvariantCulture);
    }

    static AssetCache Cache { get { return GameRoot.Cache; } }

    public int QueuedCount { get { return queue.Count; } }
    public int RequestCount { get { return requests.Count; } }

    public void ResetState()
    {
        cleared = false;
        loaderStopped = false;
        stopRequested = false;
        error = false;
    }

    public void RequestIcon(Action onError)
    {
        ResetState();
        errorCallback = onError;
        StartCoroutine(RunLoader());
    }

    public void StartLoader()
    {
        ResetState();
        StartCoroutine(RunLoader());
    }

    public void AddIcon(int itemKind, long itemId, bool urgent, ushort category, ushort subcategory)
    {
        string key = MakeKey(itemKind, itemId);
        if (requests.ContainsKey(key))
            return;
        requests[key] = new IconRequest { urgent = urgent ? 1 : 0, itemKind = itemKind, itemId = itemId,
                                          category = category, subcategory = subcategory };
        queue.Add(key);
    }

    public Texture2D GetIcon(int itemKind, long itemId)
    {
        IconRequest request;
        if (requests.TryGetValue(MakeKey(itemKind, itemId), out request))
        {
            if (request.handle == null || Cache == null || !Cache.IsLoaded(request.handle))
                return null;
            return Cache.InstantiateTexture(request.handle);
        }
        if (fallback == null)
            fallback = (Texture2D)Resources.Load(kFallbackPath, typeof(Texture2D));
        // A copy like every icon handed out: callers destroy what they get, and the shared one must survive.
        return fallback != null ? (Texture2D)Instantiate(fallback) : null;
    }

    public void ReleaseIcon(int itemKind, long itemId)
    {
        string key = MakeKey(itemKind, itemId);
        IconRequest request;
        if (!requests.TryGetValue(key, out request))
            return;
        if (request.handle == null)
        {
            // Also a request whose load is running: the pass sees release requested and gives the handle back.
            request.releaseRequested = true;
            requests.Remove(key);
            queue.Remove(key);
            return;
        }
        if (Cache == null || !Cache.IsLoaded(request.handle))
        {
            request.releaseRequested = true;
            return;
        }
        Cache.Release(request.handle);
        requests.Remove(key);
        queue.Remove(key);
    }

    public void ClearAll()
    {
        stopRequested = true;
        StartCoroutine(ClearAllRoutine());
    }

    public bool IsCleared() { return cleared; }
    public bool HasError() { return error; }

    IEnumerator RunLoader()
    {
        while (true)
        {
            // An empty queue ends a pass at once: the idle loader makes no pass object.
            IEnumerator pass = queue.Count > 0 ? LoadNextIcon() : null;
            while (pass != null && pass.MoveNext())
            {
                var step = (SeqID)pass.Current;
                if (step == SeqID.Wait)
                    yield return null;
                else if (step == SeqID.Done)
                    break;
            }
            if (stopRequested)
            {
                loaderStopped = true;
                yield break;
            }
            yield return null;
        }
    }

    IEnumerator LoadNextIcon()
    {
        if (queue.Count == 0)
            yield break;
        string key = queue[0];
        foreach (string k in queue)
        {
            IconRequest r;
            if (requests.TryGetValue(k, out r) && r.urgent != 0)
            {
                key = k;
                break;
            }
        }
        IconRequest request = requests[key];
        AssetHandle handle = StartIconLoad(request.itemKind, request.itemId, request.category, request.subcategory);
        if (handle == null || handle.IsEmpty())
        {
            queue.Remove(key);
            requests.Remove(key);
            yield return SeqID.Done;
            yield break;
        }
        while (true)
        {
            if (Cache.IsLoaded(handle))
            {
                queue.Remove(key);
                request.handle = handle;
                if (request.releaseRequested)
                {
                    Cache.Release(handle);
                    request.handle = null;
                    requests.Remove(key);
                }
                yield return SeqID.Done;
                yield break;
            }
            if (Cache.IsFailed(handle))
            {
                Cache.Release(handle);
                stopRequested = true;
                error = true;
                if (errorCallback != null)
                    errorCallback();
                yield break;
            }
            yield return SeqID.Wait;
        }
    }

    static bool FirstTable()
    {
        GlobalSystem system = GameRoot.System;
        if (system == null || system.SystemStorage == null)
            return false;
        SaveData.SystemStorage record = system.SystemStorage.Record;
        return record != null && (record.ExtraDataA || record.ExtraDataB);
    }

    public AssetHandle StartIconLoad(int itemKind, long itemId, ushort category, ushort subcategory)
    {
        AssetCache cache = Cache;
        if (cache == null)
            return null;
        uint id = (uint)itemId;
        bool first = FirstTable();
        switch (itemKind)
        {
        case 0: return AssetCache.HasKind5Table100Entry(id) ? cache.LoadKind5Table100(id) : null;
        case 1: return AssetCache.HasKind5Table101Entry(id) ? cache.LoadKind5Table101(id) : null;
        case 2:
            return first && AssetCache.HasKind5Table104Entry(id) ? cache.LoadKind5Table104(id) : Generic(category, subcategory);
        case 3: return Generic(1, subcategory);
        case 4:
            return first && AssetCache.HasKind5Table106Entry(id) ? cache.LoadKind5Table106(id) : Generic(category, subcategory);
        case 5:
            return first && AssetCache.HasKind5Table107Entry(id) ? cache.LoadKind5Table107(id) : Generic(category, subcategory);
        case 6:
            return first && AssetCache.HasKind5Table108Entry(id) ? cache.LoadKind5Table108(id) : Generic(category, subcategory);
        case 7: return AssetCache.HasKind5Table111Entry(id) ? cache.LoadKind5Table111(id) : null;
        case 8: return AssetCache.HasKind5ByKeyBEntry(id) ? cache.LoadKind5ByKeyB(id) : null;
        case 9: return AssetCache.HasKind5Table110Entry(id) ? cache.LoadKind5Table110(id) : null;
        case 10: return AssetCache.HasKind5ByKeyAEntry(id) ? cache.LoadKind5ByKeyA(id) : null;
        case 11: return cache.LoadKind7Table112(id);
        case 12: return cache.LoadKind7Table114(id);
        default: return null;
        }
    }

    AssetHandle Generic(int category, int subcategory)
    {
        return Cache.LoadKind6Table115((uint)GetGenericIconNumber(category, subcategory));
    }

    public static int GetGenericIconNumber(int category, int subcategory)
    {
        switch (category)
        {
        case 1:
            if (subcategory >= 1 && subcategory <= 15)
                return subcategory + 3;
            if (subcategory == 16)
                return 24;
            if (subcategory == 17)
                return 25;
            return 0;
        case 5:
            return subcategory >= 1 && subcategory <= 4 ? subcategory + 19 : 0;
        case 6:
            return subcategory >= 1 && subcategory <= 6 ? (subcategory + 1) / 2 : 0;
        default:
            return 0;
        }
    }

    IEnumerator ClearAllRoutine()
    {
        while (!loaderStopped)
            yield return null;
        foreach (IconRequest request in requests.Values)
        {
            if (request.handle != null && !request.handle.IsEmpty())
                Cache.Release(request.handle);
        }
        queue.Clear();
        requests.Clear();
        fallback = null;
        cleared = true;
    }
}
