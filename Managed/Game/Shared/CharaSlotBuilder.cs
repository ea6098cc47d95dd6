// The three records of a character slot built from the server's slot record (MagParam), and their store update.
public static class CharaSlotBuilder
{
    const string kDefaultName = "----";
    const ContentsDatabase.Category kSlotNames = (ContentsDatabase.Category)1002;

    public static CompanionBaseRecord CreateDefaultInfo() { return new CompanionBaseRecord { NameText = kDefaultName }; }

    public static CompanionStatusRecord CreateDefaultStatus() { return new CompanionStatusRecord(); }

    public static CompanionExtraRecord CreateDefaultLook() { return new CompanionExtraRecord(); }

    public static CompanionBaseRecord BuildInfo(MagParam record)
    {
        if (GameRoot.ReportErrorOnce(record != null, 473, "no slot record", false))
            return null;
        var info = new CompanionBaseRecord
        {
            Factor = 1.0f, CompanionId = record.Long1, MasterKeyHigh = (short)(record.Int2 >> 16),
            MasterKeyLow = (short)record.Int2, OwnColour = record.Byte33 != 0, ColourValue1 = record.Int29,
            ColourValue2 = record.Int30, ColourValue3 = record.Int31, FlagB = record.Byte35 != 0,
        };
        KeyedRecord name = null;
        if (ContentsDatabase.FindTable<ContentsTable>(kSlotNames) is KeyedRecordTable)
            name = ContentsDatabase.FindByPairKey(kSlotNames, info.MasterKeyHigh, info.MasterKeyLow);
        if (GameRoot.ReportErrorOnce(name != null, 474, "no slot name", false))
            return null;
        info.NameText = name.Text;
        return info;
    }

    public static CompanionStatusRecord BuildStatus(MagParam record)
    {
        if (GameRoot.ReportErrorOnce(record != null, 475, "no slot record", false))
            return null;
        if (record.Int18 < 0)
        {
            GameRoot.ReportErrorOnce(false, 476, "negative countdown", true);
            record.Int18 = 0;
        }
        var status = new CompanionStatusRecord();
        int[] v = status.Values;
        v[0] = record.Int18;
        v[1] = record.Byte3;
        v[2] = record.Byte4;
        v[3] = record.Byte5;
        v[4] = record.Byte9;
        v[5] = record.Byte6;
        v[6] = record.Byte7;
        v[7] = record.Byte8;
        v[8] = record.Short10;
        v[9] = record.Short11;
        v[10] = record.Short12;
        v[11] = record.Short16;
        v[12] = record.Short13;
        v[13] = record.Short14;
        v[14] = record.Short15;
        return status;
    }

    public static CompanionExtraRecord BuildLook(MagParam record)
    {
        var look = new CompanionExtraRecord();
        look.HighNibble = record.Byte17 == 255 ? -1 : record.Byte17 >> 4;
        look.LowNibble = record.Byte17 == 255 ? -1 : record.Byte17 & 15;
        look.ValueA = 0;
        look.TopBits = record.Byte19 >> 5;
        look.LowBits = record.Byte19 & 31;
        look.ListA.Clear();
        look.ListB.Clear();
        look.ListC.Clear();
        int[] words =
        {
            record.Int20, record.Int21, record.Int22, record.Int23, record.Int24, record.Int25, record.Int26,
            record.Int27,
        };
        foreach (int word in words)
        {
            look.ListA.Add((sbyte)word);
            look.ListB.Add((short)(word >> 16));
            look.ListC.Add((sbyte)(word >> 8));
        }
        return look;
    }

    // Rebuilds the records of one slot; the slot's previous records become the current ones, and the previous
    // status's countdown goes up by one.
    public static void StoreSlot(int index, MagParam record)
    {
        if (record == null)
            return;
        GlobalMag store = GameRoot.Mag;
        store.CurrentBase = store.BaseRecords[index];
        store.CurrentStatus = store.StatusRecords[index];
        store.CurrentExtra = store.ExtraRecords[index];
        if (store.CurrentStatus != null)
            store.CurrentStatus.Values[0]++;
        store.BaseRecords[index] = BuildInfo(record);
        store.StatusRecords[index] = BuildStatus(record);
        store.ExtraRecords[index] = BuildLook(record);
    }

    // Sets the stack count of a stack item of the player's box.
    public static void SetStackCount(long uniqueId, int count)
    {
        Parameter.Item.CommonData item = GlobalItem.GetItem(uniqueId);
        if (item == null || count == 0 && item.KeyType != 3)
            return;
        var stack = item as Parameter.Item.Stack.BaseData;
        if (stack != null && stack.DynamicData != null)
            stack.DynamicData.Count = unchecked((short)count);
    }
}
