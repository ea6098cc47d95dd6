using System;
using VexilEngine;

// The base of every step of a sequence. A step that names resources (pictures by text key) loads them one by one
// through the asset cache before the sequence starts; a load that fails asks the player to retry or go back to the
// title, and a retry loads the same name again after 100 updates.
public class SequenceStep
{
    public static readonly Action Nothing = () => { };
    const int kRetryWait = 100;

    protected AssetHandle[] handles;
    protected VexilEngine.Object[] textures;
    protected bool done;
    protected bool started;
    protected bool waiting;
    bool prepared;
    int loadState;
    int loadIndex;
    int retryCounter;
    AssetHandle pending;

    public bool IsDone { get { return done; } }
    public bool IsStarted { get { return started; } }
    public int LoadState { get { return loadState; } }

    public virtual void SetLoadedResources(VexilEngine.Object[] loaded) { }
    public virtual string[] GetResourceNames() { return null; }
    public virtual bool BlocksInput() { return false; }

    public virtual bool Update()
    {
        started = true;
        return done;
    }

    public void ClearWait() { waiting = false; }

    public bool PrepareResources()
    {
        if (prepared)
            return true;
        string[] names = GetResourceNames();
        if (names == null || names.Length == 0)
        {
            prepared = true;
            return true;
        }
        AssetCache cache = GameRoot.Cache;
        switch (loadState)
        {
        case 0:
            handles = new AssetHandle[names.Length];
            textures = new VexilEngine.Object[names.Length];
            loadIndex = 0;
            loadState = 1;
            return false;
        case 1:
            pending = cache != null ? cache.LoadKind20(names[loadIndex]) : null;
            loadState = 2;
            return false;
        case 2:
            if (pending == null || pending.IsEmpty() || cache.IsFailed(pending))
            {
                if (pending != null && !pending.IsEmpty())
                    cache.Release(pending);
                pending = null;
                loadState = 99;
                if (GameRoot.Comm != null)
                    GameRoot.Comm.HidePlacedIndicator(OnLoadFailed);
                else
                    OnLoadFailed();
                return false;
            }
            if (cache.IsLoaded(pending))
                loadState = 3;
            return false;
        case 3:
            handles[loadIndex] = pending;
            textures[loadIndex] = cache.InstantiateTexture(pending);
            pending = null;
            loadIndex += 1;
            if (loadIndex < names.Length)
            {
                loadState = 1;
                return false;
            }
            loadState = 4;
            prepared = true;
            SetLoadedResources(textures);
            return true;
        case 99:
            return false;
        case 100:
            retryCounter += 1;
            if (retryCounter >= kRetryWait)
                loadState = 1;
            return false;
        default:
            return prepared;
        }
    }

    public void OnLoadFailed()
    {
        if (GameRoot.Comm != null)
            GameRoot.Comm.ShowErrorDialogWithChoices(3002, OnRetry, GameRoot.Comm.ResetSessionAndReturn);
    }

    public void OnRetry()
    {
        retryCounter = 0;
        loadState = 100;
        if (GameRoot.Comm != null)
            GameRoot.Comm.ShowPlacedIndicator(0, 0, Nothing);
    }

    public void ReleaseResources()
    {
        AssetCache cache = GameRoot.Cache;
        if (handles != null)
        {
            foreach (AssetHandle handle in handles)
            {
                if (handle != null && !handle.IsEmpty() && cache != null)
                    cache.Release(handle);
            }
            handles = null;
        }
        if (textures != null)
        {
            foreach (VexilEngine.Object texture in textures)
            {
                if (texture != null)
                    VexilEngine.Object.DestroyObject(texture);
            }
            textures = null;
        }
    }
}
