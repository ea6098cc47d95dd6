// One position of the asset cache: the loader of its asset and the number of handles given out for it.
public class AssetCacheEntry
{
    public readonly AssetLoader loader;
    public int count = 1;

    public AssetCacheEntry(AssetLoader loader) { this.loader = loader; }
}
