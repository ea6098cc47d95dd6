using System;
using Definition.Item;

// Item keys: packing, the item class of a key, the keys of a character's default outfit and body parts, chip names
// and the use flags of server items. The collection operations are in ItemCollections.cs.
public static partial class ItemKeyUtil
{
    const string kUnknownChipName = "----";
    const ushort kDefaultPartId = 9999;

    public static long Pack(ItemKey key)
    {
        return unchecked((long)((ulong)key.Kind | (ulong)key.Type << 16 | (ulong)key.Variant << 32 |
                                (ulong)key.Id << 48));
    }

    public static ItemKey Unpack(long packed)
    {
        ulong bits = unchecked((ulong)packed);
        return new ItemKey((ushort)bits, (ushort)(bits >> 16), (ushort)(bits >> 32), (ushort)(bits >> 48));
    }

    public static bool IsDefinedKind(ushort kind)
    {
        return Enum.IsDefined(typeof(KindID), kind);
    }

    // The item class code of a key; -1 for the kinds that have none.
    public static int GetItemClass(ItemKey key)
    {
        switch (key.Kind)
        {
            case 1: return 0;
            case 2: return 1;
            case 3: return StackClass(key.Type);
            case 5: return 17;
            case 6: return 18;
            case 7: return 22;
            case 9: return 19;
            case 10: return 20;
            case 51: return 21;
            default: return -1;
        }
    }

    static int StackClass(ushort type)
    {
        switch (type)
        {
            case 1: return 2;
            case 2: return 3;
            case 7: return 4;
            case 9: return 6;
            case 10: return 7;
            case 11: return 8;
            case 12: return 9;
            case 13: return 10;
            case 14: return 11;
            case 20: return 12;
            case 21: return 13;
            case 24: return 14;
            case 5: return 15;
            default: return 16;
        }
    }

    static ItemKey DefaultPartKey(ushort kind, ushort type)
    {
        return new ItemKey(kind, type, 0, kDefaultPartId);
    }

    // The key of a character's default outfit; none for a part number of another category.
    public static ItemKey MakeOutfitKey(int partNumber, bool alternativeBody)
    {
        switch (partNumber / 10000)
        {
            case 0: return DefaultPartKey(2, 1);
            case 1: return DefaultPartKey(2, 2);
            case 4: return DefaultPartKey(alternativeBody ? (ushort)6 : (ushort)2, 1);
            case 5: return DefaultPartKey(alternativeBody ? (ushort)6 : (ushort)2, 2);
            default: return null;
        }
    }

    public static ItemKey MakeSecondPartKey(int partNumber)
    {
        switch (partNumber / 10000)
        {
            case 4: return DefaultPartKey(6, 3);
            case 5: return DefaultPartKey(6, 4);
            default: return null;
        }
    }

    public static ItemKey MakeThirdPartKey(int partNumber)
    {
        switch (partNumber / 10000)
        {
            case 4: return DefaultPartKey(6, 5);
            case 5: return DefaultPartKey(6, 6);
            default: return null;
        }
    }

    // The display name of a chip's master record; a placeholder (after a report) when there is none.
    public static string GetChipName(ushort type, int id)
    {
        ContentsDatabase.Category category = ContentsDatabase.MapTypeB(type, null);
        KeyedRecord record = null;
        if (ContentsDatabase.FindTable<ContentsTable>(category) is KeyedRecordTable)
            record = ContentsDatabase.FindByNumberKey(category, id);
        if (record == null)
        {
            GameRoot.ReportErrorOnce(false, 326, "chip name", false);
            return kUnknownChipName;
        }
        return record.Text;
    }

    public static ItemExtension CreateDefaultUseFlags()
    {
        var flags = new ItemExtension { Mode = 0, Count = 1, SwitchA = true, SwitchB = true };
        for (int i = 0; i < flags.FlagsA.Length; i++)
            flags.FlagsA[i] = true;
        for (int i = 0; i < flags.FlagsB.Length; i++)
            flags.FlagsB[i] = true;
        return flags;
    }

    public static ItemExtension DecodeUseFlags(ItemParamBase record)
    {
        var flags = new ItemExtension();
        for (int i = 0; i < flags.FlagsA.Length; i++)
            flags.FlagsA[i] = (record.Int26 >> (15 - i) & 1) != 0;
        for (int i = 0; i < flags.FlagsB.Length; i++)
            flags.FlagsB[i] = (record.Int27 >> (15 - i) & 1) != 0;
        flags.Mode = record.Byte22 >= 1 && record.Byte22 <= 7 ? record.Byte22 - 1 : -1;
        flags.Count = record.Int23;
        flags.SwitchA = record.Byte24 != 0;
        flags.SwitchB = record.Byte25 != 0;
        return flags;
    }
}
