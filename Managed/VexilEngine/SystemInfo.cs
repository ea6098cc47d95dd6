using System.Runtime.CompilerServices;

namespace VexilEngine
{
    public sealed class SystemInfo
    {
        public static extern string deviceModel
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }
    }
}
