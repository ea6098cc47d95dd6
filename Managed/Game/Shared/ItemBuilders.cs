using Parameter.Item;
using Costume = Parameter.Item.Costume;
using Stack = Parameter.Item.Stack;
using Parts = Parameter.Item.Parts;
using Disc = Parameter.Item.Disc;
using Token = Parameter.Item.Token;
using Checks = ItemBuildSteps.Checks;

// Kind 2 (costume) items: built from the server's item record and its kind-2 detail, or from a character's default
// outfit.
public static class Kind2ItemBuilder
{
    const string kDefaultName = "Costume";
    static readonly int[] s_DefaultDetailValues = { 1, 10620 };

    static bool ValidType(ItemKey key) { return key.Type == 1 || key.Type == 2; }

    static readonly Checks s_Build = new Checks
    {
        NotDefined = 336, WrongKind = 337, BadType = 338, Kind = 2, ValidType = ValidType, Missing = 339,
        ClassCheck = 340, ClassLow = 1, ClassHigh = 1, IdCheck = 341, GradeCheck = 342,
    };

    static readonly Checks s_Rebuild = new Checks
    {
        NotDefined = 357, WrongKind = 358, BadType = 359, Kind = 2, ValidType = ValidType, Missing = 360,
        ClassCheck = 361, ClassLow = 1, ClassHigh = 1, GradeCheck = 362,
    };

    public static Costume.BaseData Build(ItemParamBase record, ItemKind02Param detail, bool allowZeroId)
    {
        return BuildWith(record, detail, allowZeroId, s_Build, new[] { 344, 345, 346, 347 });
    }

    public static Costume.BaseData Rebuild(ItemParamBase record, ItemKind02Param detail)
    {
        return BuildWith(record, detail, true, s_Rebuild, new[] { 364, 365, 366, 367 });
    }

    static Costume.BaseData BuildWith(ItemParamBase record, ItemKind02Param detail, bool allowZeroId, Checks checks,
                                      int[] reports)
    {
        var item = new Costume.BaseData();
        ItemKey key = ItemBuildSteps.CheckKey(item, record.ItemKey, record.UniqueId, checks);
        if (key == null)
            return null;
        QuadKeyRecord master = ItemBuildSteps.FindMaster(item, key, ContentsDatabase.MapTypeC(key.Type, null), checks);
        if (master == null)
            return item;
        if (!ItemBuildSteps.FillCommon(item, record, key, master.Text, allowZeroId, checks))
            return null;
        item.StaticData = CreateExtra();
        if (ItemBuildSteps.Missing(item.StaticData, reports[0], record.UniqueId))
            return null;
        item.DynamicData = DecodeBits(record);
        if (ItemBuildSteps.Missing(item.DynamicData, reports[1], record.UniqueId))
            return null;
        item.Extension = ItemKeyUtil.DecodeUseFlags(record);
        if (ItemBuildSteps.Missing(item.Extension, reports[2], record.UniqueId))
            return null;
        item.SpecData = CopyDetail(record, detail);
        if (ItemBuildSteps.Missing(item.SpecData, reports[3], record.UniqueId))
            return null;
        return item;
    }

    // A character's default outfit: no master lookup, the colour record's values as its bits.
    public static Costume.BaseData BuildOutfit(long uniqueId, long packedKey, ushort outfitNumber,
                                               UShortTripleParam colour)
    {
        var checks = new Checks { NotDefined = 348, WrongKind = 349, BadType = 350, Kind = 2, ValidType = ValidType };
        var item = new Costume.BaseData();
        ItemKey key = ItemBuildSteps.CheckKey(item, packedKey, uniqueId, checks);
        if (key == null)
            return null;
        item.Category = ItemKeyUtil.GetItemClass(key);
        item.UniqueId = uniqueId;
        GameRoot.ReportErrorOnce(item.Category == 1, 351, null, true);
        GameRoot.ReportErrorOnce(uniqueId != 0, 352, null, true);
        item.StaticData = CreateExtra();
        item.DynamicData = BitsFromColour(colour);
        item.Extension = ItemKeyUtil.CreateDefaultUseFlags();
        item.SpecData = DetailFromOutfitNumber(outfitNumber);
        return item;
    }

    public static Costume.BaseData CreateDefault(int uniqueId, ushort type, int detailIndex)
    {
        var item = new Costume.BaseData();
        ItemBuildSteps.FillDefault(item, kDefaultName, 1, 2, type, uniqueId);
        item.StaticData = CreateExtra();
        item.DynamicData = CreateDefaultBits();
        item.Extension = ItemKeyUtil.CreateDefaultUseFlags();
        item.SpecData = CreateDefaultDetail(detailIndex);
        return item;
    }

    public static Costume.Static CreateExtra() { return new Costume.Static(); }

    public static Costume.Dynamic CreateDefaultBits() { return new Costume.Dynamic(); }

    public static Costume.Dynamic DecodeBits(ItemParamBase record)
    {
        ulong word = unchecked((ulong)record.Long17);
        int position = 0;
        var bits = new Costume.Dynamic();
        bits.Flag = MathUtil.TakeBits(word, 1, ref position) != 0;
        bits.ValueA = (int)MathUtil.TakeBits(word, 16, ref position);
        bits.ValueB = (int)MathUtil.TakeBits(word, 16, ref position);
        bits.ValueC = (int)MathUtil.TakeBits(word, 16, ref position);
        bits.ExtraByte = record.Byte29;
        return bits;
    }

    public static Costume.Dynamic BitsFromColour(UShortTripleParam colour)
    {
        var bits = new Costume.Dynamic();
        if (colour != null)
        {
            bits.ValueA = colour.UShort1;
            bits.ValueB = colour.UShort2;
            bits.ValueC = colour.UShort3;
        }
        return bits;
    }

    // The first value comes from a two-entry table; an index past its end takes the last entry.
    public static Costume.Spec CreateDefaultDetail(int index)
    {
        int clamped = index < 0 ? 0 : index >= s_DefaultDetailValues.Length ? s_DefaultDetailValues.Length - 1 : index;
        return new Costume.Spec { Value1 = s_DefaultDetailValues[clamped] };
    }

    public static Costume.Spec CopyDetail(ItemParamBase record, ItemKind02Param detail)
    {
        if (detail == null)
            return null;
        return new Costume.Spec { Value1 = detail.Int1, Value2 = detail.Int2, Value3 = detail.Int3, Value4 = detail.Int4 };
    }

    public static Costume.Spec DetailFromOutfitNumber(ushort outfitNumber)
    {
        return new Costume.Spec { Value1 = outfitNumber };
    }
}

// Kind 3 (stackable) items. The effect record is chosen by the item's class code and copies its detail's values.
public static class Kind3ItemBuilder
{
    const string kDefaultName = "Item";
    const string kUnknownNameKey = "ITEM_UNKNOWN";

    static bool ValidType(ItemKey key) { return key.Type >= 1 && key.Type <= 31 && key.Type != 4 && key.Type != 22; }

    static readonly Checks s_Build = new Checks
    {
        NotDefined = 405, WrongKind = 406, BadType = 407, Kind = 3, ValidType = ValidType, Missing = 408,
        ClassCheck = 410, ClassLow = 2, ClassHigh = 16, IdCheck = 411, GradeCheck = 412,
    };

    static readonly Checks s_Rebuild = new Checks
    {
        NotDefined = 414, WrongKind = 415, BadType = 416, Kind = 3, ValidType = ValidType, Missing = 417,
        ClassCheck = 419, ClassLow = 2, ClassHigh = 16, GradeCheck = 421,
    };

    public static Stack.BaseData Build(ItemParamBase record, bool allowZeroId)
    {
        return BuildWith(record, allowZeroId, s_Build, 409);
    }

    public static Stack.BaseData Rebuild(ItemParamBase record)
    {
        return BuildWith(record, true, s_Rebuild, 418);
    }

    static Stack.BaseData BuildWith(ItemParamBase record, bool allowZeroId, Checks checks, int numberReport)
    {
        var item = new Stack.BaseData();
        ItemKey key = ItemBuildSteps.CheckKey(item, record.ItemKey, record.UniqueId, checks);
        if (key == null)
            return null;
        QuadKeyRecord master = ItemBuildSteps.FindMaster(item, key, ContentsDatabase.MapTypeD(key.Type, null), checks);
        if (master == null)
            return item;
        if (!ItemBuildSteps.FillCommon(item, record, key, master.Text, allowZeroId, checks))
        {
            GameRoot.ReportErrorOnce(false, numberReport, record.UniqueId + " " + record.SerialText, false);
            return null;
        }
        item.StaticData = CreateExtra();
        item.DynamicData = DecodeStack(record);
        item.Extension = ItemKeyUtil.DecodeUseFlags(record);
        if (record.Detail32 != null)
        {
            item.SpecData = BuildEffect(record, item.Category, item.DynamicData.Count);
            if (item.SpecData == null)
                return null;
        }
        return item;
    }

    // What the collection files in place of an item whose master record is missing.
    public static Stack.BaseData CreateUnknown(ItemParamBase record)
    {
        GameRoot.ReportErrorOnce(record.UniqueId != 0, 404, null, true);
        var item = new Stack.BaseData
        {
            KeyType = 3, Category = -1, UniqueId = record.UniqueId, Name = ContentsDatabase.GetText(kUnknownNameKey),
        };
        ItemBuildSteps.CopyFlags(item, record);
        item.Flags[2] = true;
        item.OverCapacity = record.OverCapacity != 0;
        item.StaticData = CreateExtra();
        item.DynamicData = CreateDefaultStack();
        item.Extension = ItemKeyUtil.CreateDefaultUseFlags();
        item.SpecData = CreateDefaultEffect();
        return item;
    }

    public static Stack.BaseData CreateDefault(int uniqueId, ushort type)
    {
        var item = new Stack.BaseData();
        ItemBuildSteps.FillDefault(item, kDefaultName, 2, 3, type, uniqueId);
        item.MasterMissing = true;
        item.StaticData = CreateExtra();
        item.DynamicData = CreateDefaultStack();
        item.Extension = ItemKeyUtil.CreateDefaultUseFlags();
        item.SpecData = CreateDefaultEffect();
        return item;
    }

    public static Stack.Static CreateExtra() { return new Stack.Static(); }

    public static Stack.Dynamic CreateDefaultStack() { return new Stack.Dynamic(); }

    public static Stack.Dynamic DecodeStack(ItemParamBase record)
    {
        return DecodeStack(unchecked((ulong)record.Long17));
    }

    // The low 16 bits are the signed stack count, the next bit the flag.
    public static Stack.Dynamic DecodeStack(ulong word)
    {
        int position = 0;
        var stack = new Stack.Dynamic();
        stack.Count = unchecked((short)MathUtil.TakeBits(word, 16, ref position));
        stack.Flag = MathUtil.TakeBits(word, 1, ref position) != 0;
        return stack;
    }

    public static Stack.Spec CreateDefaultEffect() { return new Stack.Spec(); }

    // The effect record of a class code, its values copied from the record's detail. None when the detail is not
    // of the class the code asks for.
    public static Stack.Spec BuildEffect(ItemParamBase record, int classCode, int defaultMaximum)
    {
        object detail = record.Detail32;
        if (detail == null)
        {
            GameRoot.ReportErrorOnce(false, 423, null, true);
            return new Stack.Spec { MaxStack = defaultMaximum, ValueB = 0, ValueC = 0 };
        }
        Stack.Spec effect;
        int[] values;
        switch (classCode)
        {
            case 2: effect = new StackSpecA(); values = Values(detail as ItemKind05Param); break;
            case 3: effect = new StackSpecB(); values = Values(detail as ItemKind06Param); break;
            case 4:
            case 5: effect = new StackSpecC(); values = Values(detail as ItemKind07Param); break;
            case 6: effect = new StackSpecD(); values = Values(detail as ItemKind08Param); break;
            case 7: effect = new StackSpecE(); values = Values(detail as ItemKind09Param); break;
            case 8: effect = new StackSpecF(); values = Values(detail as ItemKind10Param); break;
            case 9: effect = new StackSpecG(); values = Values(detail as ItemKind11Param); break;
            case 10: effect = new StackSpecH(); values = Values(detail as ItemKind12Param); break;
            case 11: effect = new StackSpecI(); values = Values(detail as ItemKind13Param); break;
            case 12: effect = new StackSpecJ(); values = Values(detail as ItemKind14Param); break;
            case 13: effect = new StackSpecK(); values = Values(detail as ItemKind15Param); break;
            case 15: effect = new StackSpecM(); values = Values(detail as ItemKind18Param); break;
            default: effect = new StackSpecN(); values = Values(detail as ItemKind04Param); break;
        }
        if (values == null)
            return null;
        effect.CopyFrom(values);
        return effect;
    }

    static int[] Shared(ItemKindSharedBase d, params int[] own)
    {
        var values = new int[3 + own.Length];
        values[0] = d.Shared1;
        values[1] = d.Shared2;
        values[2] = d.Shared3;
        own.CopyTo(values, 3);
        return values;
    }

    static int[] Values(ItemKind05Param d)
    {
        return d == null ? null : Shared(d, d.Int1, d.Int2, d.Int3, d.Int4, d.Int5, d.Int6, d.Int7);
    }

    static int[] Values(ItemKind06Param d)
    {
        return d == null ? null : Shared(d, d.Int1, d.Int2, d.Int3, d.Int4, d.Int5, d.Int6, d.Int7, d.Int8, d.Int9,
                                         d.Int10, d.Int11, d.Int12, d.Int13, d.Int14, d.Int15, d.Int16, d.Int17,
                                         d.Int18, d.Int19, d.Int20, d.Int21, d.Int22, d.Int23, d.Int24, d.Int25);
    }

    static int[] Values(ItemKind07Param d) { return d == null ? null : Shared(d); }
    static int[] Values(ItemKind08Param d) { return d == null ? null : Shared(d, d.Int1, d.Int2); }
    static int[] Values(ItemKind09Param d) { return d == null ? null : Shared(d, d.Int1, d.Int2); }
    static int[] Values(ItemKind10Param d) { return d == null ? null : Shared(d, d.Int1, d.Int2, d.Int3); }
    static int[] Values(ItemKind11Param d) { return d == null ? null : Shared(d, d.Int1, d.Int2); }
    static int[] Values(ItemKind12Param d) { return d == null ? null : Shared(d, d.Int1, d.Int2); }
    static int[] Values(ItemKind13Param d) { return d == null ? null : Shared(d, d.Int1, d.Int2); }
    static int[] Values(ItemKind14Param d) { return d == null ? null : Shared(d, d.Int1, d.Int2, d.Int3); }
    static int[] Values(ItemKind15Param d) { return d == null ? null : Shared(d, d.Int1, d.Int2, d.Int3); }
    static int[] Values(ItemKind18Param d) { return d == null ? null : Shared(d, d.Int1, d.Int2); }
    static int[] Values(ItemKind04Param d) { return d == null ? null : new[] { d.Int1, d.Int2, d.Int3 }; }
}

// Kind 6 (body part) items: built from the server's item record and its kind-6 detail, or from a character's
// default body part.
public static class Kind6ItemBuilder
{
    const string kDefaultName = "Part";

    static bool ValidType(ItemKey key) { return key.Type >= 1 && key.Type <= 6; }

    static readonly Checks s_Build = new Checks
    {
        NotDefined = 381, WrongKind = 382, BadType = 383, Kind = 6, ValidType = ValidType, Missing = 384,
        ClassCheck = 385, ClassLow = 18, ClassHigh = 18, IdCheck = 386, GradeCheck = 387,
    };

    public static Parts.BaseData Build(ItemParamBase record, ItemKind03Param detail, bool allowZeroId)
    {
        var item = new Parts.BaseData();
        ItemKey key = ItemBuildSteps.CheckKey(item, record.ItemKey, record.UniqueId, s_Build);
        if (key == null)
            return null;
        QuadKeyRecord master = ItemBuildSteps.FindMaster(item, key, ContentsDatabase.MapTypeF(key.Type, null), s_Build);
        if (master == null)
            return item;
        if (!ItemBuildSteps.FillCommon(item, record, key, master.Text, allowZeroId, s_Build))
            return null;
        item.StaticData = CreateExtra();
        item.DynamicData = DecodeBits(record);
        item.Extension = ItemKeyUtil.DecodeUseFlags(record);
        item.SpecData = CodeFromDetail(record, detail);
        if (ItemBuildSteps.Missing(item.SpecData, 392, record.UniqueId))
            return null;
        return item;
    }

    public static Parts.BaseData BuildBodyPart(long uniqueId, long packedKey, ushort partNumber)
    {
        var checks = new Checks { NotDefined = 393, WrongKind = 394, BadType = 395, Kind = 6, ValidType = ValidType };
        var item = new Parts.BaseData();
        ItemKey key = ItemBuildSteps.CheckKey(item, packedKey, uniqueId, checks);
        if (key == null)
            return null;
        item.Category = ItemKeyUtil.GetItemClass(key);
        item.UniqueId = uniqueId;
        GameRoot.ReportErrorOnce(item.Category == 18, 396, null, true);
        GameRoot.ReportErrorOnce(uniqueId != 0, 397, null, true);
        item.StaticData = CreateExtra();
        item.DynamicData = CreateZeroBits();
        item.Extension = ItemKeyUtil.CreateDefaultUseFlags();
        item.SpecData = CodeFromPartNumber(uniqueId, partNumber);
        return item;
    }

    public static Parts.BaseData CreateDefault(int uniqueId, ushort type)
    {
        var item = new Parts.BaseData();
        ItemBuildSteps.FillDefault(item, kDefaultName, 18, 6, type, uniqueId);
        item.StaticData = CreateExtra();
        item.DynamicData = CreateDefaultBits();
        item.Extension = ItemKeyUtil.CreateDefaultUseFlags();
        item.SpecData = CreateDefaultCode();
        return item;
    }

    public static Parts.Static CreateExtra() { return new Parts.Static(); }

    public static Parts.Dynamic CreateDefaultBits() { return new Parts.Dynamic(); }

    public static Parts.Dynamic CreateZeroBits() { return new Parts.Dynamic(); }

    public static Parts.Dynamic DecodeBits(ItemParamBase record)
    {
        Costume.Dynamic costume = Kind2ItemBuilder.DecodeBits(record);
        return new Parts.Dynamic
        {
            Flag = costume.Flag, ValueA = costume.ValueA, ValueB = costume.ValueB, ValueC = costume.ValueC,
            ExtraByte = costume.ExtraByte,
        };
    }

    public static Parts.Spec CreateDefaultCode() { return new Parts.Spec(); }

    public static Parts.Spec CodeFromDetail(ItemParamBase record, ItemKind03Param detail)
    {
        if (detail == null)
            return null;
        GameRoot.ReportErrorOnce(detail.Int1 / 10000 == 4 || detail.Int1 / 10000 == 5, 402, null, true);
        return new Parts.Spec { Code = detail.Int1 };
    }

    public static Parts.Spec CodeFromPartNumber(long uniqueId, int partNumber)
    {
        GameRoot.ReportErrorOnce(partNumber / 10000 == 4 || partNumber / 10000 == 5, 403, null, true);
        return new Parts.Spec { Code = partNumber };
    }
}

// Kind 7 items: the common part only, always from master table 404.
public static class Kind7ItemBuilder
{
    const string kDefaultName = "Plain item";
    const ContentsDatabase.Category kMasterTable = ContentsDatabase.Category.Keyed404;

    static readonly Checks s_Build = new Checks
    {
        NotDefined = 577, WrongKind = 578, Kind = 7, Missing = 580, ClassCheck = 581, ClassLow = 22, ClassHigh = 22,
        IdCheck = 582, GradeCheck = 583,
    };

    public static Plain Build(ItemParamBase record, bool allowZeroId)
    {
        var item = new Plain();
        ItemKey key = ItemBuildSteps.CheckKey(item, record.ItemKey, record.UniqueId, s_Build);
        if (key == null)
            return null;
        QuadKeyRecord master = ItemBuildSteps.FindMaster(item, key, kMasterTable, s_Build);
        if (master == null)
            return item;
        return ItemBuildSteps.FillCommon(item, record, key, master.Text, allowZeroId, s_Build) ? item : null;
    }

    public static Plain CreateDefault(int uniqueId, ushort type)
    {
        var item = new Plain();
        ItemBuildSteps.FillDefault(item, kDefaultName, 22, 7, type, uniqueId);
        return item;
    }
}

// Kind 9 items: the bits of the first packed word must hold a non-zero value.
public static class Kind9ItemBuilder
{
    const string kDefaultName = "Disc";

    static bool ValidType(ItemKey key) { return key.Type >= 1 && key.Type <= 3; }

    static readonly Checks s_Build = new Checks
    {
        NotDefined = 370, WrongKind = 371, BadType = 372, Kind = 9, ValidType = ValidType, Missing = 373,
        ClassCheck = 374, ClassLow = 19, ClassHigh = 19, IdCheck = 375, GradeCheck = 376,
    };

    public static Disc.BaseData Build(ItemParamBase record, bool allowZeroId)
    {
        var item = new Disc.BaseData();
        ItemKey key = ItemBuildSteps.CheckKey(item, record.ItemKey, record.UniqueId, s_Build);
        if (key == null)
            return null;
        QuadKeyRecord master = ItemBuildSteps.FindMaster(item, key,
                                                         ContentsDatabase.MapTypeG(key.Type, key.Variant, null),
                                                         s_Build);
        if (master == null)
            return item;
        if (!ItemBuildSteps.FillCommon(item, record, key, master.Text, allowZeroId, s_Build))
            return null;
        item.StaticData = CreateExtra();
        item.DynamicData = DecodeBits(record);
        if (ItemBuildSteps.Missing(item.DynamicData, 379, record.UniqueId))
            return null;
        return item;
    }

    public static Disc.BaseData CreateDefault(int uniqueId, ushort type)
    {
        var item = new Disc.BaseData();
        ItemBuildSteps.FillDefault(item, kDefaultName, 19, 9, type, uniqueId);
        item.StaticData = CreateExtra();
        item.DynamicData = CreateDefaultBits();
        return item;
    }

    public static Disc.Static CreateExtra() { return new Disc.Static(); }

    public static Disc.Dynamic CreateDefaultBits() { return new Disc.Dynamic(); }

    // None (after report 380) when the 8-bit value is 0.
    public static Disc.Dynamic DecodeBits(ItemParamBase record)
    {
        ulong word = unchecked((ulong)record.Long17);
        int position = 0;
        var bits = new Disc.Dynamic();
        bits.Flag = MathUtil.TakeBits(word, 1, ref position) != 0;
        bits.Value = (byte)MathUtil.TakeBits(word, 8, ref position);
        if (bits.Value == 0)
        {
            GameRoot.ReportErrorOnce(false, 380, "item " + record.UniqueId, false);
            return null;
        }
        return bits;
    }
}

// Kind 10 items.
public static class Kind10ItemBuilder
{
    const string kDefaultName = "Token";

    static bool ValidType(ItemKey key) { return key.Type >= 1 && key.Type <= 17; }

    static readonly Checks s_Build = new Checks
    {
        NotDefined = 450, WrongKind = 451, BadType = 452, Kind = 10, ValidType = ValidType, Missing = 453,
        ClassCheck = 454, ClassLow = 20, ClassHigh = 20, IdCheck = 455, GradeCheck = 456,
    };

    static readonly Checks s_Rebuild = new Checks
    {
        NotDefined = 462, WrongKind = 463, BadType = 464, Kind = 10, ValidType = ValidType, Missing = 465,
        ClassCheck = 466, ClassLow = 20, ClassHigh = 20, GradeCheck = 467,
    };

    public static Token.BaseData Build(ItemParamBase record, bool allowZeroId)
    {
        return BuildWith(record, allowZeroId, s_Build, 457, new[] { 458, 459, 460, 461 });
    }

    public static Token.BaseData Rebuild(ItemParamBase record)
    {
        return BuildWith(record, true, s_Rebuild, 468, new[] { 469, 470, 471, 472 });
    }

    static Token.BaseData BuildWith(ItemParamBase record, bool allowZeroId, Checks checks, int rangeCheck,
                                    int[] reports)
    {
        var item = new Token.BaseData();
        ItemKey key = ItemBuildSteps.CheckKey(item, record.ItemKey, record.UniqueId, checks);
        if (key == null)
            return null;
        QuadKeyRecord master = ItemBuildSteps.FindMaster(item, key, ContentsDatabase.MapTypeH(key.Type, null), checks);
        if (master == null)
            return item;
        if (!ItemBuildSteps.FillCommon(item, record, key, master.Text, allowZeroId, checks))
            return null;
        ulong series = unchecked((ulong)item.Serial) / 10000UL;
        GameRoot.ReportErrorOnce(series >= 101 && series <= 117, rangeCheck, null, true);
        item.StaticData = CreateExtra();
        item.DynamicData = DecodeBits(record);
        item.Extension = ItemKeyUtil.DecodeUseFlags(record);
        item.SpecData = CreateCount();
        if (ItemBuildSteps.Missing(item.SpecData, reports[3], record.UniqueId))
            return null;
        return item;
    }

    public static Token.BaseData CreateDefault(int uniqueId, ushort type)
    {
        var item = new Token.BaseData();
        ItemBuildSteps.FillDefault(item, kDefaultName, 20, 10, type, uniqueId);
        item.StaticData = CreateExtra();
        item.DynamicData = CreateDefaultBits();
        return item;
    }

    public static Token.Static CreateExtra() { return new Token.Static(); }

    public static Token.Dynamic CreateDefaultBits() { return new Token.Dynamic(); }

    public static Token.Dynamic DecodeBits(ItemParamBase record)
    {
        return new Token.Dynamic { Flag = (record.Long17 & 1) != 0, ExtraByte = record.Byte29 };
    }

    public static Token.Spec CreateCount() { return new Token.Spec { Value = 1 }; }
}
