using System.Globalization;
using Parameter.Item;

// The steps every item builder shares: the key checks, the master-data lookup and the common fields copied from
// the server's item record. A report that fails ends the build with none.
internal static class ItemBuildSteps
{
    internal delegate bool TypeTest(ItemKey key);

    // The report numbers and checks of one builder; 0 marks a check the builder does not make.
    internal sealed class Checks
    {
        public int NotDefined;
        public int WrongKind;
        public int BadType;
        public ushort Kind;
        public TypeTest ValidType;
        public int Missing;
        public int ClassCheck;
        public int ClassLow;
        public int ClassHigh;
        public int IdCheck;
        public int GradeCheck;
    }

    static bool Fails(bool ok, int number, long uniqueId)
    {
        return GameRoot.ReportErrorOnce(ok, number, "item " + uniqueId, false);
    }

    static void Check(bool ok, int number)
    {
        GameRoot.ReportErrorOnce(ok, number, null, true);
    }

    // Steps 1 to 5: unpacks the key, checks it and copies it into the item; none after a failed report.
    internal static ItemKey CheckKey(CommonData item, long packed, long uniqueId, Checks checks)
    {
        ItemKey key = ItemKeyUtil.Unpack(packed);
        if (Fails(ItemKeyUtil.IsDefinedKind(key.Kind), checks.NotDefined, uniqueId))
            return null;
        if (Fails(key.Kind == checks.Kind, checks.WrongKind, uniqueId))
            return null;
        if (checks.ValidType != null && Fails(checks.ValidType(key), checks.BadType, uniqueId))
            return null;
        item.KeyType = key.Kind;
        item.KeySub = key.Type;
        item.KeyThird = key.Variant;
        item.KeyFourth = key.Id;
        return key;
    }

    // Steps 6 and 7: the master record of the key, or none after setting MasterMissing. A key whose item table the
    // master data does not hold has no master record either (the server's key never makes the lookup fail).
    internal static QuadKeyRecord FindMaster(CommonData item, ItemKey key, ContentsDatabase.Category category,
                                             Checks checks)
    {
        QuadKeyRecord master = null;
        if (ContentsDatabase.FindTable<ContentsTable>(category) is QuadKeyTable)
            master = ContentsDatabase.FindByQuadKey(category, key.Kind, key.Type, key.Variant, key.Id);
        if (master == null)
        {
            Check(false, checks.Missing);
            item.MasterMissing = true;
        }
        return master;
    }

    internal static bool TryParseNumber(string text, out long number)
    {
        return long.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out number);
    }

    // Steps 8 to 10. False when the catalogue number does not parse: the item is then not built.
    internal static bool FillCommon(CommonData item, ItemParamBase record, ItemKey key, string name,
                                    bool allowZeroId, Checks checks, bool anyGrade = false)
    {
        item.Name = name;
        item.Category = ItemKeyUtil.GetItemClass(key);
        item.UniqueId = record.UniqueId;
        item.Count = record.Count;
        item.Value1 = record.Int6;
        long number;
        if (!TryParseNumber(record.SerialText, out number))
            return false;
        item.Serial = number;
        item.Value2 = record.Long8;
        Check(item.Category >= checks.ClassLow && item.Category <= checks.ClassHigh, checks.ClassCheck);
        if (checks.IdCheck != 0)
            Check(item.UniqueId != 0 || allowZeroId, checks.IdCheck);
        Check(item.Count > 0 || anyGrade, checks.GradeCheck);
        CopyFlags(item, record);
        item.OverCapacity = record.OverCapacity != 0;
        item.Value3 = record.Long30;
        item.Flag9 = record.Int31 == 1;
        return true;
    }

    internal static void CopyFlags(CommonData item, ItemParamBase record)
    {
        byte[] bytes =
        {
            record.FlagByte9, record.FlagByte10, record.FlagByte11, record.FlagByte12, record.FlagByte13,
            record.FlagByte14, record.FlagByte15, record.FlagByte16,
        };
        for (int i = 0; i < bytes.Length; i++)
            item.Flags[i] = bytes[i] != 0;
    }

    // A report of a sub-record factory that answered none.
    internal static bool Missing(object subRecord, int number, long uniqueId)
    {
        return Fails(subRecord != null, number, uniqueId);
    }

    // The fields every default record shares.
    internal static void FillDefault(CommonData item, string name, int category, ushort kind, ushort type, int id)
    {
        item.Name = name;
        item.Category = category;
        item.KeyType = kind;
        item.KeySub = type;
        item.UniqueId = id;
        item.Count = 2;
        item.Serial = 1;
        item.Value2 = 600;
        item.Value3 = 300;
    }
}
