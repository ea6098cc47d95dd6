using Parameter.Item;
using Checks = ItemBuildSteps.Checks;
using Weapon = Parameter.Item.Weapon;

// Kind 1 (weapon) items: built from the server's item record or its equipped form with the kind-1 detail; the
// abilities come from the three packed words, the status from the detail scaled by the grade's growth.
public static class Kind1ItemBuilder
{
    const string kDefaultName = "Weapon";
    const ushort kSpecialId = 65534;
    const string kSpecialNameKey = "WEAPON_SPECIAL";
    const ContentsDatabase.Category kSpecialNames = (ContentsDatabase.Category)397;

    static bool ValidType(ItemKey key) { return key.Type >= 1 && key.Type <= 17; }

    static readonly Checks s_Build = new Checks
    {
        NotDefined = 424, WrongKind = 425, BadType = 426, Kind = 1, ValidType = ValidType, Missing = 427,
        ClassCheck = 428, ClassLow = 0, ClassHigh = 0, IdCheck = 429, GradeCheck = 430,
    };

    static readonly Checks s_Equipped = new Checks
    {
        NotDefined = 436, WrongKind = 437, BadType = 438, Kind = 1, ValidType = ValidType, Missing = 439,
        ClassCheck = 440, ClassLow = 0, ClassHigh = 0, IdCheck = 441, GradeCheck = 442,
    };

    // The master record's name: the special id takes its name from a text record.
    static string MasterName(Weapon.BaseData item, ItemKey key, Checks checks, out bool special)
    {
        special = key.Id == kSpecialId;
        if (special)
        {
            QuadKeyRecord text = null;
            if (ContentsDatabase.FindTable<ContentsTable>(kSpecialNames) is QuadKeyTable)
                text = ContentsDatabase.FindByNameKeyExact(kSpecialNames, kSpecialNameKey);
            if (text != null)
                return text.Text;
            GameRoot.ReportErrorOnce(false, checks.Missing, null, true);
            item.MasterMissing = true;
            return null;
        }
        QuadKeyRecord master = ItemBuildSteps.FindMaster(item, key, ContentsDatabase.MapTypeA(key.Type, null), checks);
        return master != null ? master.Text : null;
    }

    public static Weapon.BaseData Build(ItemParamBase record, ItemKind00Param detail, bool allowZeroId)
    {
        var item = new Weapon.BaseData();
        ItemKey key = ItemBuildSteps.CheckKey(item, record.ItemKey, record.UniqueId, s_Build);
        if (key == null)
            return null;
        bool special;
        string name = MasterName(item, key, s_Build, out special);
        if (item.MasterMissing)
            return item;
        if (!ItemBuildSteps.FillCommon(item, record, key, name, allowZeroId, s_Build, special))
            return null;
        CheckSeries(item);
        item.StaticData = TypeIndexFromRecord(record, key.Type);
        item.DynamicData = DecodeAbilities(record);
        item.Extension = ItemKeyUtil.DecodeUseFlags(record);
        item.SpecData = BuildStatus(detail, item.Count, item.DynamicData.Level);
        if (ItemBuildSteps.Missing(item.SpecData, 435, record.UniqueId))
            return null;
        return item;
    }

    // The equipped form: key, id, grade and number only; the other common fields stay zero.
    public static Weapon.BaseData BuildEquipped(FriendItemParam record, FriendItemKindBParam detail, bool allowZeroId)
    {
        var item = new Weapon.BaseData();
        ItemKey key = ItemBuildSteps.CheckKey(item, record.Long1, record.Long6, s_Equipped);
        if (key == null)
            return null;
        bool special;
        string name = MasterName(item, key, s_Equipped, out special);
        if (item.MasterMissing)
            return item;
        item.Name = name;
        item.Category = ItemKeyUtil.GetItemClass(key);
        item.UniqueId = record.Long6;
        item.Count = record.Byte4;
        long number;
        if (!ItemBuildSteps.TryParseNumber(record.Text3, out number))
            return null;
        item.Serial = number;
        GameRoot.ReportErrorOnce(item.Category == 0, 440, null, true);
        GameRoot.ReportErrorOnce(item.UniqueId != 0 || allowZeroId, 441, null, true);
        GameRoot.ReportErrorOnce(item.Count > 0 || special, 442, null, true);
        CheckSeries(item);
        item.StaticData = TypeIndexFromEquipped(record, key.Type);
        item.DynamicData = DecodeEquippedAbilities(record);
        item.Extension = ItemKeyUtil.CreateDefaultUseFlags();
        item.SpecData = BuildEquippedStatus(detail, item.Count, item.DynamicData.Level);
        if (ItemBuildSteps.Missing(item.SpecData, 447, record.Long6))
            return null;
        return item;
    }

    static void CheckSeries(CommonData item)
    {
        ulong series = unchecked((ulong)item.Serial) / 10000UL;
        GameRoot.ReportErrorOnce(series >= 101 && series <= 117, 431, null, true);
    }

    public static Weapon.BaseData CreateDefault(int uniqueId)
    {
        var item = new Weapon.BaseData();
        ItemBuildSteps.FillDefault(item, kDefaultName, 0, 1, 1, uniqueId);
        item.Count = 1;
        item.Value1 = 1;
        item.Serial = 1010001;
        item.Value2 = 800;
        item.Value3 = 400;
        item.StaticData = CreateTypeIndex(1);
        item.DynamicData = CreateDefaultAbilities();
        item.Extension = ItemKeyUtil.CreateDefaultUseFlags();
        item.SpecData = CreateDefaultStatus();
        return item;
    }

    public static Weapon.Static CreateTypeIndex(int type)
    {
        return new Weapon.Static { Index = type >= 1 && type <= 17 ? type - 1 : 0 };
    }

    static Weapon.Static TypeIndex(int type, int check)
    {
        bool valid = type >= 1 && type <= 17;
        GameRoot.ReportErrorOnce(valid, check, null, true);
        return new Weapon.Static { Index = valid ? type - 1 : -1 };
    }

    public static Weapon.Static TypeIndexFromRecord(ItemParamBase record, int type) { return TypeIndex(type, 448); }

    public static Weapon.Static TypeIndexFromEquipped(FriendItemParam record, int type) { return TypeIndex(type, 449); }

    public static Weapon.Dynamic CreateDefaultAbilities() { return new Weapon.Dynamic(); }

    public static Weapon.Dynamic DecodeAbilities(ItemParamBase record)
    {
        Weapon.Dynamic set = Decode(record.Long17, record.Long18, record.Long19);
        set.ExtraByte = record.Byte29;
        return set;
    }

    public static Weapon.Dynamic DecodeEquippedAbilities(FriendItemParam record)
    {
        return Decode(record.Long7, record.Long8, record.Long9);
    }

    static Weapon.Dynamic Decode(long packedA, long packedB, long packedC)
    {
        var set = new Weapon.Dynamic();
        ulong a = unchecked((ulong)packedA);
        ulong b = unchecked((ulong)packedB);
        int position = 0;
        set.Marked = MathUtil.TakeBits(a, 1, ref position) != 0;
        int grade = (int)MathUtil.TakeBits(a, 4, ref position);
        set.GradeIndex = grade >= 1 && grade <= 6 ? grade - 1 : -1;
        set.ValueA = (byte)MathUtil.TakeBits(a, 7, ref position);
        set.Level = (byte)MathUtil.TakeBits(a, 7, ref position);
        position += 8;
        var codes = new ulong[8];
        for (int i = 0; i < 3; i++)
            codes[i] = MathUtil.TakeBits(a, 12, ref position);
        position = 0;
        for (int i = 3; i < 8; i++)
            codes[i] = MathUtil.TakeBits(b, 12, ref position);
        foreach (ulong code in codes)
        {
            AbilityInfo ability = AbilityBuilder.Build(code);
            if (ability != null)
                set.Attributes.Add(ability);
        }
        uint special = unchecked((uint)packedC);
        if (special != 0)
            set.Attachment = AbilityBuilder.BuildSpecial(special);
        return set;
    }

    public static Weapon.Spec CreateDefaultStatus() { return new Weapon.Spec(); }

    // The growth multiplier of a grade at a level: 1 + the bracket sum / 100.
    static float GrowthMultiplier(int grade, int level)
    {
        int sum = 0;
        if (grade != 0 && ContentsDatabase.FindTable<ContentsTable>(ContentsDatabase.Category.Table225) is Table225)
            sum = ContentsDatabase.SumBracketValues(0, (uint)grade, (uint)level);
        return (float)(1.0 + (float)sum / 100.0);
    }

    public static Weapon.Spec BuildStatus(ItemKind00Param detail, int grade, int level)
    {
        if (detail == null)
            return null;
        Weapon.Spec spec = Status(GrowthMultiplier(grade, level), detail.Int1, detail.Int2, detail.Int3, detail.Int4,
                                  detail.Int5, detail.Int6, detail.Int7, detail.Int8, detail.Int9, detail.Int10,
                                  detail.Int11, detail.Int12, detail.Int13, detail.Int14, detail.Int15, detail.Int16,
                                  detail.Int17, detail.Int18);
        spec.ValueJ = detail.Int19;
        return spec;
    }

    public static Weapon.Spec BuildEquippedStatus(FriendItemKindBParam detail, int grade, int level)
    {
        if (detail == null)
            return null;
        return Status(GrowthMultiplier(grade, level), detail.Int1, detail.Int2, detail.Int3, detail.Int4, detail.Int5,
                      detail.Int6, detail.Int7, detail.Int8, detail.Int9, detail.Int10, detail.Int11, detail.Int12,
                      detail.Int13, detail.Int14, detail.Int15, detail.Int16, detail.Int17, detail.Int18);
    }

    static Weapon.Spec Status(float m, params int[] f)
    {
        return new Weapon.Spec
        {
            StatA = f[0], StatA2 = f[1], StatAScale = m, StatA2Scale = m, StatB = f[2], StatB2 = f[3], StatBScale = m,
            StatB2Scale = m, StatC = f[4], StatC2 = f[5], StatCScale = m, StatC2Scale = m, RateA = f[6], RateB = f[7],
            SlotIndex = f[8] >= 0 && f[8] <= 5 ? f[8] : -1, ValueD = f[9], RateC = f[10], RateD = f[11],
            ValueE = f[12], RateE = f[13], ValueF = f[14], ValueG = f[15], ValueH = f[16], ValueI = f[17],
        };
    }
}
