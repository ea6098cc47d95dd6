using System.Collections.Generic;
using VexilEngine;

// The game's store of assets loaded at run time. A caller describes an asset (AssetLoadInfo), gets a handle at once,
// polls it until the asset is loaded or failed, takes the asset out and releases the handle. Entries are shared by
// key pair and counted; the last release unloads the asset. Handles address entries by position, positions are
// reused and trailing empty ones trimmed, so live handles never move.
//
// The shared bundle loader takes one transfer at a time: bundle loads wait in a first-in first-out queue and the
// next starts when one ends, so every load gets its answer.
public partial class AssetCache : MonoBehaviour
{
    public const int KindCount = 21;

    readonly AssetKindSetting[] kindSettings = new AssetKindSetting[KindCount];
    // Positions 0..entryCount-1; the loaders array mirrors each position's loader for the per-frame poll, so the
    // poll reads one array and one field per position.
    AssetCacheEntry[] entries = new AssetCacheEntry[16];
    AssetLoader[] loaders = new AssetLoader[16];
    int entryCount;
    bool errorFlag;

    struct PendingTransfer
    {
        public AssetLoader loader;
        public int generation;
        public string url;
        public int version;
    }

    readonly List<PendingTransfer> pendingTransfers = new List<PendingTransfer>();
    AssetLoader transferring;

    public AssetCache()
    {
        for (int i = 0; i < KindCount; ++i)
            kindSettings[i] = new AssetKindSetting();
    }

    public AssetKindSetting GetKindSetting(int kind) { return kindSettings[kind]; }
    public int EntryCount { get { return entryCount; } }

    // The entry at a position, or null when the position holds nothing.
    public AssetCacheEntry GetEntry(int index)
    {
        return index >= 0 && index < entryCount ? entries[index] : null;
    }

    public AssetHandle Load(AssetLoadInfo info)
    {
        var handle = new AssetHandle();
        if (info == null)
            return handle;
        errorFlag = false;
        for (int i = 0; i < entryCount; ++i)
        {
            AssetCacheEntry entry = entries[i];
            if (entry != null && entry.loader.Matches(info.key1, info.key2))
            {
                entry.count += 1;
                handle.index = i;
                return handle;
            }
        }
        handle.index = AddEntry(info);
        return handle;
    }

    int AddEntry(AssetLoadInfo info)
    {
        var entry = new AssetCacheEntry(new AssetLoader(this));
        int index = System.Array.IndexOf(entries, null, 0, entryCount);
        if (index < 0)
        {
            index = entryCount;
            if (entryCount == entries.Length)
            {
                System.Array.Resize(ref entries, entryCount * 2);
                System.Array.Resize(ref loaders, entryCount * 2);
            }
            ++entryCount;
        }
        entries[index] = entry;
        loaders[index] = entry.loader;
        entry.loader.Begin(info.source, info.folder, info.fileName, info.key1, info.key2, info.version);
        return index;
    }

    public void Release(AssetHandle handle)
    {
        int index = handle.index;
        handle.Clear();
        AssetCacheEntry entry = GetEntry(index);
        if (entry == null)
            return;
        entry.count -= 1;
        if (entry.count < 1)
        {
            entry.loader.Unload();
            entries[index] = null;
            loaders[index] = null;
        }
        TrimEntries();
    }

    void TrimEntries()
    {
        while (entryCount > 0 && entries[entryCount - 1] == null)
            --entryCount;
    }

    AssetLoader LoaderOf(AssetHandle handle)
    {
        AssetCacheEntry entry = GetEntry(handle.index);
        return entry != null ? entry.loader : null;
    }

    public bool IsHandleEmpty(AssetHandle handle) { return handle.IsEmpty(); }

    public bool IsLoaded(AssetHandle handle)
    {
        AssetLoader loader = LoaderOf(handle);
        return loader != null && loader.IsLoaded();
    }

    public bool IsFailed(AssetHandle handle)
    {
        AssetLoader loader = LoaderOf(handle);
        return loader != null && loader.IsFailed();
    }

    public bool IsHandleTaken(AssetHandle handle) { return !handle.IsEmpty() && handle.GetTaken(); }

    public GameObject InstantiateGameObject(AssetHandle handle)
    {
        handle.SetTaken(true);
        return LoaderOf(handle).InstantiateGameObject();
    }

    public Texture2D InstantiateTexture(AssetHandle handle)
    {
        handle.SetTaken(true);
        return LoaderOf(handle).InstantiateTexture();
    }

    public AudioClip GetAudioClip(AssetHandle handle)
    {
        handle.SetTaken(true);
        AssetLoader loader = LoaderOf(handle);
        return loader != null ? loader.GetAudioClip() : null;
    }

    public static void MoveHandle(AssetHandle source, AssetHandle destination)
    {
        destination.CopyFrom(source);
        source.Clear();
    }

    public static void ClearHandle(AssetHandle handle) { handle.Clear(); }

    public static bool IsLoadInfoInvalid(string folder, string fileName, int key1, int key2)
    {
        return AssetLoader.IsInvalid(folder, fileName, key1, key2);
    }

    public bool HasError() { return errorFlag; }
    public void SetError() { errorFlag = true; }
    public void ClearError() { errorFlag = false; }

    public void Update()
    {
        if (transferring == null && pendingTransfers.Count > 0)
            StartNextTransfer();
        AssetLoader[] polled = loaders;
        int count = entryCount;
        for (int i = 0; i < count; ++i)
        {
            AssetLoader loader = polled[i];
            if (loader == null)
                continue;
            AssetLoadState state = loader.CurrentState;
            // Only a loading entry has anything to poll.
            if (state == AssetLoadState.Loading)
                state = loader.Poll();
            if (state == AssetLoadState.Failed)
                errorFlag = true;
        }
    }

    internal void QueueTransfer(AssetLoader loader, string url, int version)
    {
        pendingTransfers.Add(new PendingTransfer { loader = loader, generation = loader.Generation, url = url,
                                                       version = version });
        StartNextTransfer();
    }

    internal void OnTransferEnded(AssetLoader loader)
    {
        if (transferring == loader)
            transferring = null;
        StartNextTransfer();
    }

    void StartNextTransfer()
    {
        while (transferring == null && pendingTransfers.Count > 0)
        {
            PendingTransfer next = pendingTransfers[0];
            pendingTransfers.RemoveAt(0);
            if (!next.loader.WantsTransfer(next.generation))
                continue;
            transferring = next.loader;
            if (!next.loader.StartTransferNow(next.url, next.version))
            {
                // The shared loader is busy with someone else's transfer: try again next frame.
                transferring = null;
                pendingTransfers.Insert(0, next);
                return;
            }
            if (transferring == next.loader && next.loader.GetTransferDone())
                transferring = null;
        }
    }
}
