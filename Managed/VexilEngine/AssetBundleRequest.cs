namespace VexilEngine
{
    // Filled by the native side: the bundle, the asset path and the asset type.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public sealed class AssetBundleRequest : AsyncOperation
    {
        internal AssetBundle m_AssetBundle;
        internal string m_Path;
        internal System.Type m_Type;

        public AssetBundleRequest()
        {
        }
    }
}
