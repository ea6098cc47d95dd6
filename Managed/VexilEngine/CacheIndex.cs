namespace VexilEngine
{
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct CacheIndex
    {
        internal string name;
        internal int bytesUsed;
        internal int expires;
    }
}
