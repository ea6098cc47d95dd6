namespace VexilEngine
{
    public sealed class AssetBundleCreateRequest : AsyncOperation
    {
    }
}
