using System.Globalization;
using Checks = ItemBuildSteps.Checks;
using Gear = Parameter.Item.Gear;

// Kind 5 (gear) items: up to eight abilities from two packed words and a status block whose scales grow with the
// item's grade and level.
public static partial class ItemKeyUtil
{
    const string kDefaultGearName = "Gear";
    const string kDefaultModelText = "0";

    static bool ValidGearType(ItemKey key) { return key.Type >= 1 && key.Type <= 4; }

    static readonly Checks s_Kind5 = new Checks
    {
        NotDefined = 262, WrongKind = 263, BadType = 264, Kind = 5, ValidType = ValidGearType, ClassLow = 17,
        ClassHigh = 17,
    };

    public static Gear.BaseData CreateDefaultKind5Item(int uniqueId, ushort type)
    {
        var item = new Gear.BaseData();
        ItemBuildSteps.FillDefault(item, kDefaultGearName, 17, 5, type, uniqueId);
        item.Serial = 2010017;
        item.StaticData = CreateKind5Extra();
        item.DynamicData = CreateDefaultKind5Abilities();
        item.Extension = CreateDefaultUseFlags();
        item.SpecData = CreateDefaultKind5Status();
        return item;
    }

    public static Gear.BaseData BuildKind5Item(ItemParamBase record, ItemKind01Param detail, bool flag)
    {
        var item = new Gear.BaseData();
        ItemKey key = ItemBuildSteps.CheckKey(item, record.ItemKey, record.UniqueId, s_Kind5);
        if (key == null)
            return null;
        QuadKeyRecord master = ItemBuildSteps.FindMaster(item, key, ContentsDatabase.MapTypeE(key.Type, null), s_Kind5);
        if (master == null)
            return item;
        if (!ItemBuildSteps.FillCommon(item, record, key, master.Text, true, s_Kind5))
            return null;
        item.StaticData = CreateKind5Extra();
        item.DynamicData = DecodeKind5Abilities(record);
        item.Extension = DecodeUseFlags(record);
        item.SpecData = BuildKind5Status(detail, item.Count, item.DynamicData.Level);
        return item.SpecData != null ? item : null;
    }

    public static Gear.Static CreateKind5Extra() { return new Gear.Static(); }

    public static Gear.Dynamic CreateDefaultKind5Abilities() { return new Gear.Dynamic(); }

    public static Gear.Dynamic DecodeKind5Abilities(ItemParamBase record)
    {
        var set = new Gear.Dynamic();
        ulong a = unchecked((ulong)record.Long17);
        ulong b = unchecked((ulong)record.Long18);
        int position = 0;
        set.Marked = MathUtil.TakeBits(a, 1, ref position) != 0;
        set.Level = (byte)MathUtil.TakeBits(a, 7, ref position);
        position += 8;
        var codes = new ulong[8];
        for (int i = 0; i < 4; i++)
            codes[i] = MathUtil.TakeBits(a, 12, ref position);
        position = 0;
        for (int i = 4; i < 8; i++)
            codes[i] = MathUtil.TakeBits(b, 12, ref position);
        set.ExtraByte = record.Byte29;
        foreach (ulong code in codes)
        {
            AbilityInfo ability = AbilityBuilder.Build(code);
            if (ability != null)
                set.Entries.Add(ability);
        }
        return set;
    }

    public static Gear.Spec CreateDefaultKind5Status() { return new Gear.Spec { ModelText = kDefaultModelText }; }

    // None when the item has no kind-5 detail.
    public static Gear.Spec BuildKind5Status(ItemKind01Param detail, int grade, int level)
    {
        if (detail == null)
            return null;
        int sum = 0;
        if (grade != 0 && ContentsDatabase.FindTable<ContentsTable>(ContentsDatabase.Category.Table225) is Table225)
            sum = ContentsDatabase.SumBracketValues(1, (uint)grade, (uint)level);
        float m = (float)(1.0 + (float)((float)sum / 100.0));
        return new Gear.Spec
        {
            ModelText = detail.Int15.ToString(CultureInfo.InvariantCulture), ValueA = detail.Int1, ValueB = 0,
            StatA = detail.Int3, StatAScale = m, StatB = detail.Int4, StatBScale = m, StatC = detail.Int5, StatCScale = m,
            Rates = new float[] { detail.Int6, detail.Int7, detail.Int8, detail.Int9, detail.Int10, detail.Int11,
                                  detail.Int12, detail.Int13, detail.Int14 },
            ValueC = detail.Int18,
        };
    }
}
