// The life of one asset-cache entry's load.
public enum AssetLoadState
{
    Idle = 0,
    Loading = 1,
    Loaded = 2,
    Failed = 3,
}
