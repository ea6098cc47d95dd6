// What a load needs: where the asset lives, where it comes from, the key pair that names it in the cache and the
// bundle version.
public class AssetLoadInfo
{
    public string folder;
    public string fileName;
    public int source = (int)AssetSource.None;
    public int key1;
    public int key2;
    public int version;

    public void Set(int source, string folder, string fileName, int key1, int key2, int version)
    {
        this.source = source;
        this.folder = folder;
        this.fileName = fileName;
        this.key1 = key1;
        this.key2 = key2;
        this.version = version;
    }

    public void SetWithSource(int source, string folder, string fileName, int key1, int key2, int version)
    {
        Set(source, folder, fileName, key1, key2, version);
    }

    // The kind's source; when the kind allows it, the debug environment chooses: 1 built-in resources, 2 to 7 bundles.
    public void SetFromSetting(AssetKindSetting setting, string folder, string fileName, int key1, int key2, int version)
    {
        int chosen = setting.GetSource();
        if (setting.GetOverrideAllowed())
        {
            int environment = GameRoot.Debug != null ? GameRoot.Debug.ServerEnvironment : 0;
            if (environment == 1)
                chosen = (int)AssetSource.Resources;
            else if (environment >= 2 && environment <= 7)
                chosen = (int)AssetSource.Bundle;
        }
        Set(chosen, folder, fileName, key1, key2, version);
    }
}
