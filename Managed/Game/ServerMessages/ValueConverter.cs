using System;

/// <summary>
/// The integer conversions of the record decoders. Each takes an unpacked integer (int or uint for the 32-bit
/// kinds, long or ulong for the 64-bit ones) and keeps its low bits, or extends it, without a range check; the
/// narrow conversions refuse the 64-bit kinds. Any value they do not accept (a float, bool, text, list, map or nil)
/// fails with a plain Exception.
/// </summary>
public static class ValueConverter
{
    public static byte ToByte(object value)
    {
        if (value is int)
            return (byte)(int)value;
        if (value is uint)
            return (byte)(uint)value;
        throw new Exception();
    }

    public static short ToInt16(object value)
    {
        if (value is int)
            return (short)(int)value;
        if (value is uint)
            return (short)(uint)value;
        throw new Exception();
    }

    public static ushort ToUInt16(object value)
    {
        if (value is int)
            return (ushort)(int)value;
        if (value is uint)
            return (ushort)(uint)value;
        throw new Exception();
    }

    public static int ToInt32(object value)
    {
        if (value is int)
            return (int)value;
        if (value is uint)
            return (int)(uint)value;
        throw new Exception();
    }

    public static uint ToUInt32(object value)
    {
        if (value is int)
            return (uint)(int)value;
        if (value is uint)
            return (uint)value;
        throw new Exception();
    }

    public static long ToInt64(object value)
    {
        if (value is int)
            return (int)value;
        if (value is uint)
            return (uint)value;
        if (value is long)
            return (long)value;
        if (value is ulong)
            return (long)(ulong)value;
        throw new Exception();
    }

    public static ulong ToUInt64(object value)
    {
        if (value is int)
            return (ulong)(long)(int)value;
        if (value is uint)
            return (uint)value;
        if (value is long)
            return (ulong)(long)value;
        if (value is ulong)
            return (ulong)value;
        throw new Exception();
    }
}
