namespace ProtoBuf
{
    // How a field's value is laid out on the wire (the low three bits of a field header).
    public enum WireType
    {
        None = -1,
        Variant = 0,
        Fixed64 = 1,
        String = 2,
        StartGroup = 3,
        EndGroup = 4,
        Fixed32 = 5,
    }
}
