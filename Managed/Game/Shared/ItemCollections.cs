using Parameter.Item;

// Filing server items in a collection: one adder per item kind with its duplicate rule and report numbers, and the
// collections built from a server list, from a character's default outfit and from a friend's displayed items.
public static partial class ItemKeyUtil
{
    public const long FriendEquipmentId = 1000;
    public const long FriendChipId = 1001;
    const long kFriendOutfitId = 1002;
    const long kPlayerOutfitId = 2002;

    delegate CommonData Builder(ItemParamBase record);

    static bool Fails(bool ok, int number, string detail)
    {
        return GameRoot.ReportErrorOnce(ok, number, detail, false);
    }

    static string Describe(ItemParamBase record)
    {
        ItemKey key = Unpack(record.ItemKey);
        return string.Format("{0} id {1} key ({2},{3},{4},{5})", record.Text4, record.UniqueId, key.Kind, key.Type,
                             key.Variant, key.Id);
    }

    // Files one server item; returns its key whether or not the item was filed.
    public static ItemKey AddItem(ref ItemBox collection, ItemParamBase record)
    {
        ItemKey key = Unpack(record.ItemKey);
        if (Fails(IsDefinedKind(key.Kind), 221, "item kind"))
            return key;
        switch (key.Kind)
        {
            case 1: AddKind1Item(ref collection, record); break;
            case 2: AddKind2Item(ref collection, record); break;
            case 3: AddKind3Item(ref collection, record); break;
            case 5: AddKind5Item(ref collection, record); break;
            case 6: AddKind6Item(ref collection, record); break;
            case 7: AddKind7Item(ref collection, record); break;
            case 9: AddKind9Item(ref collection, record); break;
            case 10: AddKind10Item(ref collection, record); break;
            case 51: AddChipItem(ref collection, record); break;
            default: Fails(false, 222, Describe(record)); break;
        }
        return key;
    }

    // The shared steps of the owned-form adders; noDetail 0 means the kind carries no detail.
    static void AddOwned(ItemBox collection, ItemParamBase record, Builder build, int noDetail, int notBuilt,
                         int placeholderNotBuilt, int duplicate)
    {
        if (noDetail != 0 && Fails(record.Detail32 != null, noDetail, "no detail"))
            return;
        CommonData item = build(record);
        if (Fails(item != null, notBuilt, "not built"))
            return;
        if (item.MasterMissing)
        {
            item = Kind3ItemBuilder.CreateUnknown(record);
            if (Fails(item != null, placeholderNotBuilt, "placeholder not built"))
                return;
        }
        if (Fails(!collection.Items.ContainsKey(record.UniqueId), duplicate, "duplicate"))
            return;
        collection.Items.Add(record.UniqueId, item);
    }

    public static void AddKind1Item(ref ItemBox collection, ItemParamBase record)
    {
        AddOwned(collection, record, r => Kind1ItemBuilder.Build(r, r.Detail32 as ItemKind00Param, false), 226, 223,
                 224, 225);
    }

    // A displayed kind-1 item of another player, filed under its record's id.
    public static void AddEquippedKind1Item(ref ItemBox collection, FriendItemParam record)
    {
        if (Fails(record.Detail12 != null, 229, "no detail"))
            return;
        CommonData item = Kind1ItemBuilder.BuildEquipped(record, record.Detail12 as FriendItemKindBParam, false);
        if (Fails(item != null, 227, "not built"))
            return;
        if (Fails(!collection.Items.ContainsKey(record.Long6), 228, "duplicate"))
            return;
        collection.Items.Add(record.Long6, item);
    }

    public static void AddKind2Item(ref ItemBox collection, ItemParamBase record)
    {
        AddOwned(collection, record, r => Kind2ItemBuilder.Build(r, r.Detail32 as ItemKind02Param, false), 233, 230,
                 231, 232);
    }

    public static void AddKind5Item(ref ItemBox collection, ItemParamBase record)
    {
        AddOwned(collection, record, r => BuildKind5Item(r, r.Detail32 as ItemKind01Param, false), 239, 236, 237, 238);
    }

    public static void AddChipItem(ref ItemBox collection, ItemParamBase record)
    {
        AddOwned(collection, record, r => BuildChipItem(r, r.Detail32 as ItemKind17Param, false), 258, 255, 256, 257);
    }

    // A displayed chip of another player, filed under its record's id.
    public static void AddEquippedChipItem(ref ItemBox collection, FriendItemParam record)
    {
        if (Fails(record.Detail12 != null, 261, "no detail"))
            return;
        CommonData item = BuildEquippedChipItem(record, record.Detail12 as FriendItemKindAParam);
        if (Fails(item != null, 259, "not built"))
            return;
        if (Fails(!collection.Items.ContainsKey(record.Long6), 260, "duplicate"))
            return;
        collection.Items.Add(record.Long6, item);
    }

    public static void AddKind6Item(ref ItemBox collection, ItemParamBase record)
    {
        AddOwned(collection, record, r => Kind6ItemBuilder.Build(r, r.Detail32 as ItemKind03Param, true), 243, 240,
                 241, 242);
    }

    public static void AddKind7Item(ref ItemBox collection, ItemParamBase record)
    {
        AddOwned(collection, record, r => Kind7ItemBuilder.Build(r, false), 0, 574, 575, 576);
    }

    public static void AddKind9Item(ref ItemBox collection, ItemParamBase record)
    {
        AddOwned(collection, record, r => Kind9ItemBuilder.Build(r, false), 0, 246, 247, 248);
    }

    public static void AddKind10Item(ref ItemBox collection, ItemParamBase record)
    {
        AddOwned(collection, record, r => Kind10ItemBuilder.Build(r, false), 0, 249, 250, 251);
    }

    // Stackable items: a second record of a held id adds its count to the held stack, up to the maximum stack.
    public static void AddKind3Item(ref ItemBox collection, ItemParamBase record)
    {
        CommonData built = Kind3ItemBuilder.Build(record, false);
        if (Fails(built != null, 252, "not built"))
            return;
        if (built.MasterMissing)
        {
            built = Kind3ItemBuilder.CreateUnknown(record);
            if (Fails(built != null, 253, "placeholder not built"))
                return;
        }
        CommonData held;
        if (!collection.Items.TryGetValue(record.UniqueId, out held))
        {
            collection.Items.Add(record.UniqueId, built);
            return;
        }
        var oldStack = held as Parameter.Item.Stack.BaseData;
        var newStack = (Parameter.Item.Stack.BaseData)built;
        if (Fails(oldStack != null && oldStack.DynamicData != null, 254, "stack"))
            return;
        int sum = oldStack.DynamicData.Count + newStack.DynamicData.Count;
        int maximum = newStack.SpecData != null ? newStack.SpecData.MaxStack : short.MaxValue;
        if (Fails(sum <= maximum && sum <= short.MaxValue, 254, "stack"))
            return;
        newStack.DynamicData.Count = (short)sum;
        collection.Items.Remove(record.UniqueId);
        collection.Items.Add(record.UniqueId, newStack);
    }

    public static void AddOutfitItem(ref ItemBox collection, long uniqueId, long packedKey,
                                     ushort outfitNumber, UShortTripleParam colour)
    {
        CommonData item = Kind2ItemBuilder.BuildOutfit(uniqueId, packedKey, outfitNumber, colour);
        if (Fails(item != null, 234, "outfit not built"))
            return;
        if (Fails(!collection.Items.ContainsKey(uniqueId), 235, "duplicate outfit"))
            return;
        collection.Items.Add(uniqueId, item);
    }

    public static void AddBodyPartItem(ref ItemBox collection, long uniqueId, long packedKey,
                                       ushort partNumber)
    {
        CommonData item = Kind6ItemBuilder.BuildBodyPart(uniqueId, packedKey, partNumber);
        if (Fails(item != null, 244, "body part not built"))
            return;
        if (Fails(!collection.Items.ContainsKey(uniqueId), 245, "duplicate body part"))
            return;
        collection.Items.Add(uniqueId, item);
    }

    // The collection of a server item list with its stated counts; none when the counts are missing or an item's
    // kind is not defined.
    public static ItemBox BuildCollection(CharaInfoParam list)
    {
        var collection = new ItemBox();
        if (Fails(list.List13 != null, 212, "no item list"))
            return collection;
        if (Fails(list.Byte15 != 0 && list.Int16 != 0, 210, "counts " + list.Byte15 + " " + list.Int16))
            return null;
        collection.Capacity = list.Byte15;
        collection.ChipCapacity = list.Int16;
        int items = 0;
        int chips = 0;
        foreach (ItemParam record in list.List13)
        {
            if (record == null)
                continue;
            ItemKey key = AddItem(ref collection, record);
            if (Fails(IsDefinedKind(key.Kind), 211, "item kind"))
                return null;
            if (key.Kind == 51)
                chips++;
            else
                items++;
        }
        collection.ItemsOver = items > collection.Capacity;
        collection.ItemsWithin = items < collection.Capacity;
        collection.ChipsOver = chips > collection.ChipCapacity;
        return collection;
    }

    public static ItemBox BuildDefaultOutfitCollection(CharaLookParam chara)
    {
        var collection = new ItemBox();
        return AddDefaultOutfit(collection, chara, kPlayerOutfitId, 214, 213) < 0 ? null : collection;
    }

    // Adds a character's default outfit (and for body type 2 its two body parts) under three fixed ids; answers
    // the number of default items, or -1 after a report when a key cannot be made.
    static int AddDefaultOutfit(ItemBox collection, CharaLookParam chara, long firstId, int alternativeError,
                                int plainError)
    {
        ushort outfit = CharaLookFields.OutfitNumber(chara);
        int added;
        if (CharaLookFields.BodyType(chara) == 2)
        {
            ushort second = CharaLookFields.ThirdBodyPart(chara);
            ushort third = CharaLookFields.SecondBodyPart(chara);
            ItemKey outfitKey = MakeOutfitKey(outfit, true);
            ItemKey secondKey = MakeSecondPartKey(second);
            ItemKey thirdKey = MakeThirdPartKey(third);
            if (Fails(outfitKey != null && secondKey != null && thirdKey != null, alternativeError, "body parts"))
                return -1;
            if (outfitKey.Kind == 2)
                AddOutfitItem(ref collection, firstId, Pack(outfitKey), outfit, CharaLookFields.FirstColour(chara));
            else
                AddBodyPartItem(ref collection, firstId, Pack(outfitKey), outfit);
            AddBodyPartItem(ref collection, firstId + 1, Pack(secondKey), second);
            AddBodyPartItem(ref collection, firstId + 2, Pack(thirdKey), third);
            added = 3;
        }
        else
        {
            ItemKey outfitKey = MakeOutfitKey(outfit, false);
            if (Fails(outfitKey != null, plainError, "outfit"))
                return -1;
            AddOutfitItem(ref collection, firstId, Pack(outfitKey), outfit, CharaLookFields.FirstColour(chara));
            added = 1;
        }
        collection.Capacity = added;
        collection.ChipCapacity = 0;
        return added;
    }
}
