public abstract partial class ItemParamBase
{
    /// <summary>Part 0 to 3 of ItemKey, each 16 bits from the lowest up; part 0 is the item type.</summary>
    public ushort GetItemKeyPart(int part)
    {
        return (ushort)((ulong)ItemKey >> (16 * (part & 3)));
    }
}
