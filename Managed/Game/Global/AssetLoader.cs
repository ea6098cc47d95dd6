using System;
using System.IO;
using VexilEngine;

// Loads the asset of one cache entry, from the built-in resources at once or from an asset bundle over many frames
// through the shared bundle loader (queued by the cache, which starts one transfer at a time).
//
// Folder and file-name texts come from master data: each must be '/'-joined segments of letters, digits, '_', '.'
// and '-' (the folder may end in '/'), none of them "." or ".."; anything else fails the load before an address or a
// local path is built. A load that finishes without an asset fails as well.
public class AssetLoader
{
    const string kDefaultSuffix = ".vexil3d";
    const string kSuffixA = "_a.v3d";
    const string kSuffixB = "_b.v3d";
    const string kSuffixC = "_c.v3d";
    const string kSuffixD = "_d.v3d";
    const string kLocalFilePrefix = "file://";

    WWW transfer;
    AssetBundle bundle;
    string folder = "";
    string fileName = "";
    VexilEngine.Object asset;
    AssetLoadState state = AssetLoadState.Idle;
    AssetSource source = AssetSource.None;
    int key1 = -1;
    int version;
    int key2 = -1;
    bool transferDone;
    // Counts begins and resets, so a transfer that ends after its load was given up is told apart.
    int generation;
    AssetCache owner;

    public AssetLoader() { }
    public AssetLoader(AssetCache owner) { this.owner = owner; }

    public string GetFolder() { return folder; }
    public void SetFolder(string value) { folder = value; }
    public string GetFileName() { return fileName; }
    public void SetFileName(string value) { fileName = value; }
    public VexilEngine.Object GetAsset() { return asset; }
    public void SetAsset(VexilEngine.Object value) { asset = value; }
    public AssetLoadState GetState() { return state; }
    public void SetState(AssetLoadState value) { state = value; }
    public AssetSource GetSource() { return source; }
    public void SetSource(AssetSource value) { source = value; }
    public int GetKey1() { return key1; }
    public void SetKey1(int value) { key1 = value; }
    public int GetKey2() { return key2; }
    public void SetKey2(int value) { key2 = value; }
    public int GetVersion() { return version; }
    public void SetVersion(int value) { version = value; }
    public bool GetTransferDone() { return transferDone; }
    public void SetTransferDone(bool value) { transferDone = value; }

    public bool IsIdle() { return state == AssetLoadState.Idle; }
    public bool IsLoading() { return state == AssetLoadState.Loading; }
    // The state as it stands, without polling.
    internal AssetLoadState CurrentState { get { return state; } }

    public bool IsLoaded() { return state == AssetLoadState.Loaded; }
    public bool IsFailed() { return state == AssetLoadState.Failed; }
    public void MarkFailed() { state = AssetLoadState.Failed; }
    public bool Matches(int k1, int k2) { return key1 == k1 && key2 == k2; }

    // Starts the load; false (and the load failed) when the description cannot be loaded.
    public bool Begin(int source, string folder, string fileName, int key1, int key2, int version)
    {
        if (state != AssetLoadState.Idle)
            return false;
        if (IsInvalid(folder, fileName, key1, key2) || !IsSafePath(folder, true) || !IsSafePath(fileName, false))
        {
            state = AssetLoadState.Failed;
            return false;
        }
        this.source = (AssetSource)source;
        this.folder = folder;
        this.fileName = fileName;
        this.key1 = key1;
        this.version = version;
        this.key2 = key2;
        state = AssetLoadState.Loading;
        transferDone = false;
        generation += 1;
        if (this.source == AssetSource.Bundle)
            StartBundleTransfer();
        Poll();
        return true;
    }

    void StartBundleTransfer()
    {
        transfer = null;
        string url = BuildBundleUrl(folder, fileName);
        if (owner != null)
            owner.QueueTransfer(this, url, version);
        else
            StartTransferNow(url, version);
    }

    // Hands the transfer to the shared bundle loader; false when it cannot take it now.
    internal bool StartTransferNow(string url, int version)
    {
        AssetBundleLoader shared = GameRoot.BundleLoader;
        if (shared == null)
        {
            transferDone = true;
            return true;
        }
        if (shared.IsBusy())
            return false;
        int started = generation;
        shared.Download(url, version, () => OnTransferDone(shared, started));
        return true;
    }

    void OnTransferDone(AssetBundleLoader shared, int started)
    {
        WWW finished = shared.IsSucceeded() ? shared.GetFinishedWWW() : null;
        shared.Reset();
        if (started == generation && state == AssetLoadState.Loading)
        {
            transfer = finished;
            transferDone = true;
        }
        else if (finished != null)
        {
            // The load was given up meanwhile: nothing will take this bundle.
            AssetBundle orphan = finished.assetBundle;
            if (orphan != null)
                orphan.Unload(true);
            finished.Dispose();
        }
        if (owner != null)
            owner.OnTransferEnded(this);
    }

    internal bool WantsTransfer(int startedGeneration) { return startedGeneration == generation && IsLoading(); }
    internal int Generation { get { return generation; } }

    public AssetLoadState Poll()
    {
        if (state != AssetLoadState.Loading)
            return state;
        if (source == AssetSource.Resources)
        {
            Finish();
        }
        else if (source == AssetSource.Bundle)
        {
            if (!transferDone)
                return state;
            if (transfer == null)
            {
                state = AssetLoadState.Failed;
                return state;
            }
            Finish();
        }
        return state;
    }

    void Finish()
    {
        if (source == AssetSource.Resources)
        {
            asset = Resources.Load(folder + fileName);
        }
        else
        {
            bundle = transfer.assetBundle;
            asset = bundle != null ? bundle.mainAsset : null;
        }
        state = asset != null ? AssetLoadState.Loaded : AssetLoadState.Failed;
    }

    public void Unload()
    {
        if (bundle)
            bundle.Unload(true);
        bundle = null;
        Reset();
    }

    public void Reset()
    {
        if (transfer != null)
            transfer.Dispose();
        transfer = null;
        bundle = null;
        folder = "";
        fileName = "";
        asset = null;
        state = AssetLoadState.Idle;
        source = AssetSource.None;
        key1 = -1;
        version = 0;
        key2 = -1;
        transferDone = false;
        generation += 1;
    }

    public GameObject InstantiateGameObject() { return (GameObject)VexilEngine.Object.Instantiate(asset); }
    public Texture2D InstantiateTexture() { return (Texture2D)VexilEngine.Object.Instantiate(asset); }
    public AudioClip GetAudioClip() { return (AudioClip)asset; }

    public static bool IsInvalid(string folder, string fileName, int key1, int key2)
    {
        return folder == "" || fileName == "" || (key1 == -1 && key2 == -1);
    }

    // A relative path of '/'-joined segments of [A-Za-z0-9_.-], none "." or ".."; a folder may end in '/'.
    public static bool IsSafePath(string text, bool folder)
    {
        if (text == null)
            return false;
        int length = text.Length;
        if (folder && length > 0 && text[length - 1] == '/')
            length -= 1;
        if (length == 0)
            return false;
        int segmentStart = 0;
        for (int i = 0; i <= length; ++i)
        {
            char c = i < length ? text[i] : '/';
            if (c == '/')
            {
                int n = i - segmentStart;
                if (n == 0 || (n == 1 && text[segmentStart] == '.') ||
                    (n == 2 && text[segmentStart] == '.' && text[segmentStart + 1] == '.'))
                    return false;
                segmentStart = i + 1;
                continue;
            }
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '.' || c == '-';
            if (!ok)
                return false;
        }
        return true;
    }

    public static bool IsAvailable(int source, string folder, string fileName, int key1, int key2, int version)
    {
        if (source == (int)AssetSource.Resources)
            return true;
        if (source != (int)AssetSource.Bundle)
            return false;
        if (!IsSafePath(folder, true) || !IsSafePath(fileName, false))
            return false;
        return Caching.IsVersionCached(ToCacheUrl(BuildBundleUrl(folder, fileName)), version);
    }

    public static string BuildBundleUrl(string folder, string fileName)
    {
        int environment = GameRoot.Debug != null ? GameRoot.Debug.ServerEnvironment : 0;
        return ClientInfo.GetContentUrl() + folder + fileName + SuffixFor(environment, (int)Application.platform);
    }

    // The bundle suffix of a debug environment; environment 0 decides by the running platform's code.
    public static string SuffixFor(int environment, int platform)
    {
        switch (environment)
        {
        case 2:
        case 4: return kSuffixA;
        case 5: return kSuffixB;
        case 6: return kSuffixC;
        case 7: return kSuffixD;
        case 0:
            switch (platform)
            {
            case 7:
            case 2: return kSuffixA;
            case 0:
            case 1: return kSuffixB;
            case 11: return kSuffixC;
            case 8: return kSuffixD;
            default: return kDefaultSuffix;
            }
        default: return kDefaultSuffix;
        }
    }

    // The address under which the engine's download cache keeps a bundle: the shared bundle loader fetches
    // content-server bundles through the middleware's installer into the temporary cache folder when the system
    // says so, and the cache then knows them by that local file's address.
    public static string ToCacheUrl(string url)
    {
        GlobalSystem system = GameRoot.System;
        if (url == null || system == null || !system.RewriteResourcePaths || !system.UseInstallerDownloads ||
            ServerUrls.ContentServer == null || !url.StartsWith(ServerUrls.ContentServer, StringComparison.Ordinal))
            return url;
        string name = AssetBundleLoader.LocalName(url);
        if (name == null)
            return url;
        return kLocalFilePrefix + Path.Combine(Application.temporaryCachePath, name);
    }
}
