using Parameter.Item;

// The item service: looks the player's items up and builds items from server records.
public partial class GlobalItem
{
    // The item filed under an id in the player's box; none (after report 159) for an id of 0 or less.
    public static CommonData GetItem(long uniqueId)
    {
        if (GameRoot.ReportErrorOnce(uniqueId > 0, 159, "item id " + uniqueId, false))
            return null;
        CommonData item;
        GlobalPlayer player = GameRoot.Player;
        if (player == null || player.Holdings == null || player.Holdings.Box == null ||
            !player.Holdings.Box.Items.TryGetValue(uniqueId, out item))
            return null;
        return item;
    }

    // The master tables of the weapons' records by sub-type 1 to 12.
    static readonly int[] s_WeaponTables = { 0, 1012, 1005, 1006, 1007, 1008, 1009, 1013, 1011, 1015, 1016, 1014, 1010 };

    // The weapon's master record (by the low 32 bits of its serial in its sub-type's table), or none.
    public static KeyedRecord FindWeaponRecord(Parameter.Item.Weapon.BaseData weapon)
    {
        if (weapon == null || weapon.KeySub < 1 || weapon.KeySub >= s_WeaponTables.Length)
            return null;
        var category = (ContentsDatabase.Category)s_WeaponTables[weapon.KeySub];
        return ContentsDatabase.FindTable<ContentsTable>(category) is KeyedRecordTable
                   ? ContentsDatabase.FindByNumberKey(category, unchecked((int)weapon.Serial))
                   : null;
    }

    // The item a server record describes, built by its kind's builder; kinds 60 and 254 give a display record of
    // the key and the record's text.
    public static CommonData CreateItemFromKey(ItemParamBase record)
    {
        ItemKey key = ItemKeyUtil.Unpack(record.ItemKey);
        CommonData item;
        switch (key.Kind)
        {
            case 1:
                if (GameRoot.ReportErrorOnce(record.Detail32 != null, 604, "no detail", false))
                    return null;
                item = Kind1ItemBuilder.Build(record, record.Detail32 as ItemKind00Param, true);
                return GameRoot.ReportErrorOnce(item != null, 603, "not built", false) ? null : item;
            case 2:
                if (GameRoot.ReportErrorOnce(record.Detail32 != null, 606, "no detail", false))
                    return null;
                item = Kind2ItemBuilder.Build(record, record.Detail32 as ItemKind02Param, true);
                return GameRoot.ReportErrorOnce(item != null, 605, "not built", false) ? null : item;
            case 3:
                item = Kind3ItemBuilder.Build(record, true);
                return GameRoot.ReportErrorOnce(item != null, 607, "not built", false) ? null : item;
            case 5:
                if (GameRoot.ReportErrorOnce(record.Detail32 != null, 609, "no detail", false))
                    return null;
                item = ItemKeyUtil.BuildKind5Item(record, record.Detail32 as ItemKind01Param, true);
                return GameRoot.ReportErrorOnce(item != null, 608, "not built", false) ? null : item;
            case 6:
                if (GameRoot.ReportErrorOnce(record.Detail32 != null, 611, "no detail", false))
                    return null;
                item = Kind6ItemBuilder.Build(record, record.Detail32 as ItemKind03Param, true);
                return GameRoot.ReportErrorOnce(item != null, 610, "not built", false) ? null : item;
            case 9:
                item = Kind9ItemBuilder.Build(record, true);
                return GameRoot.ReportErrorOnce(item != null, 612, "not built", false) ? null : item;
            case 10:
                item = Kind10ItemBuilder.Build(record, true);
                return GameRoot.ReportErrorOnce(item != null, 613, "not built", false) ? null : item;
            case 51:
                if (GameRoot.ReportErrorOnce(record.Detail32 != null, 615, "no detail", false))
                    return null;
                item = ItemKeyUtil.BuildChipItem(record, record.Detail32 as ItemKind17Param, true);
                return GameRoot.ReportErrorOnce(item != null, 614, "not built", false) ? null : item;
            case 60:
            case 254:
                return new CommonData
                {
                    KeyType = key.Kind, KeySub = key.Type, KeyThird = key.Variant, KeyFourth = key.Id,
                    Name = record.Text4,
                };
            default:
                return null;
        }
    }
}
