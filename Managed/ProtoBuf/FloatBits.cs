using System.Runtime.InteropServices;

namespace ProtoBuf
{
    // The bits of a float or double, without unsafe code or an allocation.
    [StructLayout(LayoutKind.Explicit)]
    struct FloatBits
    {
        [FieldOffset(0)] public float Single;
        [FieldOffset(0)] public uint UInt32;
        [FieldOffset(0)] public double Double;
        [FieldOffset(0)] public ulong UInt64;
    }
}
