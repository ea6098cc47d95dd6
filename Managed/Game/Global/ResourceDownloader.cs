using System;
using System.Collections;
using System.Collections.Generic;
using VexilEngine;

// Brings the bundles a scene is about to need into the engine's download cache: a batch is a list of entry lists,
// one download type each, worked through in order, one entry at a time. An entry whose bundle is available is
// skipped; any other is loaded through the asset cache, reported, released at once and the unused assets unloaded.
// A failed load or a cancel request stops the batch; the end callback comes exactly once, after which the caller
// reads the result flags. The one instance is also the game's asset cache.
public partial class ResourceDownloader : AssetCache
{
    public const int DLTypeCount = 43;

    public List<Action<DLInfoList, Action<DLInfo>>> DLStarters;
    public byte TypeDone;
    public byte TypeError;
    public byte TypeCancelRequest;
    public byte TypeCanceled;
    public byte AllDone;
    public byte AllFailed;
    public int TotalCount;
    public int LoadedCount;
    public byte Abort;
    public byte TypeReady;
    public byte CancelRequest;
    public byte Canceled;

    public ResourceDownloader()
    {
        TypeReady = 1;
        DLStarters = new List<Action<DLInfoList, Action<DLInfo>>>();
    }

    void Start()
    {
        Init();
    }

    public void Init()
    {
        typeOps = BuildTypeOps();
        var starters = new List<Action<DLInfoList, Action<DLInfo>>>(DLTypeCount);
        for (int t = 0; t < DLTypeCount; ++t)
        {
            int type = t;
            starters.Add((list, onItem) => RequestType(type, list, onItem));
        }
        DLStarters = starters;
    }

    public void DownloadAll(List<DLInfoList> lists, Action onEnd, Action<DLInfo> onItem)
    {
        if (typeOps == null)
            Init();
        AllDone = 0;
        AllFailed = 0;
        CancelRequest = 0;
        Canceled = 0;
        TotalCount = CountInfos(lists);
        LoadedCount = 0;
        StartCoroutine(DownloadAllRoutine(lists, onEnd, onItem));
    }

    public void SetCancel(bool cancel)
    {
        CancelRequest = cancel ? (byte)1 : (byte)0;
        TypeCancelRequest = CancelRequest;
    }

    public static int CountInfos(List<DLInfoList> lists)
    {
        int count = 0;
        if (lists == null)
            return 0;
        foreach (DLInfoList list in lists)
        {
            if (list != null && list.Infos != null)
                count += list.Infos.Count;
        }
        return count;
    }

    public void UnloadUnused() { Resources.UnloadUnusedAssets(); }

    public bool IsTypeDone() { return TypeDone != 0; }
    public bool IsTypeSucceeded() { return TypeError == 0; }
    public bool IsTypeFailed() { return TypeError != 0; }
    public bool IsTypeCancelRequested() { return TypeCancelRequest != 0; }
    public bool IsTypeCanceled() { return TypeCanceled != 0; }
    public bool IsAllDone() { return AllDone != 0; }
    public bool IsAllSucceeded() { return AllFailed == 0; }
    public bool IsAllFailed() { return AllFailed != 0; }
    public bool IsCanceled() { return Canceled != 0; }
    public int GetTotalCount() { return TotalCount; }
    public int GetLoadedCount() { return LoadedCount; }

    IEnumerator DownloadAllRoutine(List<DLInfoList> lists, Action onEnd, Action<DLInfo> onItem)
    {
        Abort = 0;
        TypeReady = 1;
        if (lists != null)
        {
            foreach (DLInfoList list in lists)
            {
                if (list == null)
                    continue;
                if (list.Type != DLType.None)
                {
                    int type = (int)list.Type;
                    if (type < 0 || type >= DLStarters.Count)
                    {
                        // Not a download type: the batch cannot go on.
                        Abort = 1;
                    }
                    else
                    {
                        DLStarters[type](list, onItem);
                    }
                }
                while (TypeReady == 0)
                    yield return null;
                if (CancelRequest != 0)
                {
                    Abort = 1;
                    Canceled = 1;
                }
                if (Abort != 0)
                {
                    AllDone = 1;
                    AllFailed = 1;
                    if (TypeCanceled != 0)
                        Canceled = 1;
                    if (onEnd != null)
                        onEnd();
                    yield break;
                }
            }
        }
        AllDone = 1;
        if (onEnd != null)
            onEnd();
    }

    // The starter of one type: the batch waits (TypeReady 0) until the type's routine has finished.
    public void RequestType(int type, DLInfoList list, Action<DLInfo> onItem)
    {
        TypeReady = 0;
        var context = new TypeRequestContext(this, onItem);
        StartType(type, list, context.OnTypeFinished, context.OnItemLoaded);
    }

    public void StartType(int type, DLInfoList list, Action onFinished, Action<DLInfo> onItem)
    {
        TypeDone = 0;
        TypeError = 0;
        TypeCancelRequest = 0;
        TypeCanceled = 0;
        StartCoroutine(DownloadTypeRoutine(type, list, onFinished, onItem));
    }

    IEnumerator DownloadTypeRoutine(int type, DLInfoList list, Action onFinished, Action<DLInfo> onItem)
    {
        TypeOps ops = typeOps[type];
        foreach (DLInfo info in list.Infos)
        {
            if (info == null || !ops.entryType.IsInstanceOfType(info))
            {
                // An entry of another type cannot be loaded by this one.
                FailType(onFinished);
                yield break;
            }
            info.Type = (DLType)type;
            if (!ops.available(info))
            {
                AssetHandle handle = ops.load(info);
                if (handle.IsEmpty())
                {
                    // No master entry for it: nothing can be loaded, so the batch stops.
                    FailType(onFinished);
                    yield break;
                }
                while (true)
                {
                    if (IsLoaded(handle))
                    {
                        if (onItem != null)
                            onItem(info);
                        Release(handle);
                        UnloadUnused();
                        break;
                    }
                    if (IsFailed(handle))
                    {
                        Release(handle);
                        FailType(onFinished);
                        yield break;
                    }
                    yield return null;
                }
            }
            if (TypeCancelRequest != 0 || CancelRequest != 0)
            {
                TypeCancelRequest = 0;
                TypeCanceled = 1;
                TypeError = 1;
                onFinished();
                yield break;
            }
        }
        TypeDone = 1;
        onFinished();
    }

    void FailType(Action onFinished)
    {
        TypeDone = 1;
        TypeError = 1;
        onFinished();
    }

    // One use of a starter: the caller's item callback and the downloader.
    public class TypeRequestContext
    {
        readonly ResourceDownloader downloader;
        readonly Action<DLInfo> onItem;

        public TypeRequestContext(ResourceDownloader downloader, Action<DLInfo> onItem)
        {
            this.downloader = downloader;
            this.onItem = onItem;
        }

        public void OnTypeFinished()
        {
            if (downloader.TypeError != 0)
                downloader.Abort = 1;
            downloader.TypeReady = 1;
        }

        public void OnItemLoaded(DLInfo info)
        {
            downloader.LoadedCount += 1;
            if (onItem != null)
                onItem(info);
        }
    }
}
