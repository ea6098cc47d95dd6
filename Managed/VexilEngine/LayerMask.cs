using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // A 32-bit layer mask: bit n set includes layer n.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct LayerMask
    {
        internal int m_Mask;

        public int value
        {
            get { return m_Mask; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int NameToLayer(string layerName);

        public static implicit operator int(LayerMask mask)
        {
            return mask.m_Mask;
        }

        public static implicit operator LayerMask(int intVal)
        {
            LayerMask mask;
            mask.m_Mask = intVal;
            return mask;
        }
    }
}
