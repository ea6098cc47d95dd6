using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // A text or binary asset.
    public class TextAsset : Object
    {
        public override string ToString()
        {
            return text;
        }

        // The text up to its first zero byte.
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Every byte of the asset.
        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
