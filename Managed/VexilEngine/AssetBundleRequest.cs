namespace VexilEngine
{
    public sealed class AssetBundleRequest : AsyncOperation
    {
    }
}
