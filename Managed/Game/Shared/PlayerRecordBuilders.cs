using System.Collections.Generic;

// The records of the player's character built from the character record and the character detail: profile,
// figure, equipment, class records and boosts, with their defaults.
public static partial class DataRecordBuilder
{
    const long kOutfitId = 2002;

    // A slot of a server id: equipped when the id is not 0.
    internal static void SetSlot(EquipSlot slot, long itemId)
    {
        slot.Set(itemId != 0, itemId);
    }

    public static PlayerProfile CreateDefaultProfile() { return ItemKeyUtil.CreateDefaultProfile(); }

    public static ClassLevelRecord CreateDefaultClassRecord() { return new ClassLevelRecord(); }

    public static ClassProgressRecord CreateDefaultStateRecord() { return new ClassProgressRecord(); }

    public static ClassValueSet CreateDefaultClassValues()
    {
        return new ClassValueSet { Values = new[] { 1000, 100, 100, 100, 10, 100, 100 } };
    }

    public static StatusSetB CreateDefaultRateValues() { return new StatusSetB { Values = new float[6] }; }

    public static EquipmentRecord CreateDefaultEquipmentSet() { return new EquipmentRecord(); }

    public static CharacterRecord CreateDefaultFigure() { return new CharacterRecord(); }

    public static List<BoostEntry> CreateDefaultBoostList() { return new List<BoostEntry>(); }

    public static int ToClassIndex(byte value) { return value <= 7 ? value : -1; }

    public static int ClassOrZero(int value) { return value >= 0 && value <= 7 ? value : 0; }

    public static int ToModeIndex(byte value) { return value <= 2 ? value : value == 3 ? 0 : -1; }

    public static PlayerProfile BuildProfile(int playerId, string text, CharaLookParam chara)
    {
        return ItemKeyUtil.BuildFriendProfile(playerId, text, chara);
    }

    // The friend form's figure plus the extra part's shape.
    public static CharacterRecord BuildFigure(CharaLookParam chara)
    {
        CharacterRecord figure = ItemKeyUtil.BuildFriendFigure(chara);
        if (figure.HasExtraPart && chara.STriple53 != null)
        {
            figure.ExtraValue1 = chara.STriple53.Short1;
            figure.ExtraValue2 = chara.STriple53.Short2;
            figure.ExtraValue3 = chara.STriple53.Short3;
        }
        return figure;
    }

    // The player figure's build record of a character record (the figure editor's record).
    public static PlayerFigure.BuildInfo BuildPlayerFigureInfo(CharaLookParam chara) { return ItemKeyUtil.BuildEditFigure(chara); }

    // Whether a slot's item is in the box; a slot whose item is missing is cleared.
    public static bool ValidateSlot(ItemBox box, EquipSlot slot)
    {
        if (!slot.Equipped)
            return false;
        if (box.Items.ContainsKey(slot.ItemId))
            return true;
        slot.Equipped = false;
        slot.ItemId = 0;
        return false;
    }

    public static EquipmentRecord BuildStartingEquipmentSet(int unused, CharaLookParam chara)
    {
        ItemBox box = ItemKeyUtil.BuildDefaultOutfitCollection(chara);
        if (GameRoot.ReportErrorOnce(box != null, 481, "starting outfit", false))
            return null;
        var set = new EquipmentRecord { Box = box };
        PlaceOutfit(set, CharaLookFields.BodyType(chara) == 2, kOutfitId);
        return set;
    }

    static void PlaceOutfit(EquipmentRecord set, bool alternativeBody, long firstId)
    {
        if (alternativeBody)
        {
            SetSlot(set.BodySlot, firstId);
            SetSlot(set.PartsSlot2, firstId + 1);
            SetSlot(set.PartsSlot3, firstId + 2);
        }
        else
        {
            SetSlot(set.CostumeSlot, firstId);
        }
    }

    public static EquipmentRecord BuildEquipmentSet(int bodyType, CharaInfoParam detail)
    {
        ItemBox box = ItemKeyUtil.BuildCollection(detail);
        if (GameRoot.ReportErrorOnce(box != null, 482, "item box", false))
            return null;
        var set = new EquipmentRecord { Box = box, CurrentCharacter = detail.Byte5 };
        for (int i = 0; i < 3; i++)
        {
            CharaJobParam palette = detail.List6 != null && i < detail.List6.Count ? detail.List6[i] : null;
            if (palette == null)
                continue;
            CharacterEquipSet equip = set.EquipSets[i];
            SetSlot(equip.MainSlot, unchecked((long)palette.ULong1));
            ulong[] subs = { palette.ULong2, palette.ULong3, palette.ULong4, palette.ULong5, palette.ULong6 };
            for (int s = 0; s < subs.Length; s++)
                SetSlot(equip.SubSlots[s], unchecked((long)subs[s]));
            ValidateSlot(box, equip.MainSlot);
            for (int s = 0; s < subs.Length; s++)
                ValidateSlot(box, equip.SubSlots[s]);
        }
        CharaWordsParam gear = detail.Words4 ?? new CharaWordsParam();
        SetSlot(set.GearSlot1, unchecked((long)gear.ULong1));
        SetSlot(set.GearSlot2, unchecked((long)gear.ULong2));
        SetSlot(set.GearSlot3, unchecked((long)gear.ULong3));
        if (bodyType == 2)
        {
            SetSlot(set.BodySlot, unchecked((long)gear.ULong4));
            SetSlot(set.PartsSlot2, unchecked((long)gear.ULong5));
            SetSlot(set.PartsSlot3, unchecked((long)gear.ULong6));
        }
        else
        {
            SetSlot(set.CostumeSlot, unchecked((long)gear.ULong4));
        }
        foreach (EquipSlot slot in new[] { set.GearSlot1, set.GearSlot2, set.GearSlot3, set.CostumeSlot, set.BodySlot,
                                           set.PartsSlot2, set.PartsSlot3 })
            ValidateSlot(box, slot);
        return set;
    }

    // The class entry of a class index (0 for indexes outside 0..7). A list that does not reach it gives an empty
    // entry (logged), so a short server list cannot fail the build.
    static CharaStatusParam ClassEntry(int classIndex, CharaInfoParam detail)
    {
        int index = ClassOrZero(classIndex);
        if (detail.List3 != null && index < detail.List3.Count && detail.List3[index] != null)
            return detail.List3[index];
        Logger("no class entry " + index + " in the character detail");
        return new CharaStatusParam();
    }

    public static ClassLevelRecord BuildClassRecord(int classIndex, CharaInfoParam detail)
    {
        CharaStatusParam entry = ClassEntry(classIndex, detail);
        GameRoot.ReportErrorOnce(entry.UShort5 > 0, 588, null, true);
        return new ClassLevelRecord { Level = entry.UShort5, LevelValue2 = entry.UShort6, CapacityA = detail.UShort9 };
    }

    public static ClassLevelRecord BuildClassRecordEx(int classIndex, CharaInfoParam detail)
    {
        CharaStatusParam entry = ClassEntry(classIndex, detail);
        GameRoot.ReportErrorOnce(entry.UShort5 > 0, 589, null, true);
        return new ClassLevelRecord
        {
            Level = entry.UShort5, LevelValue2 = entry.UShort6, CapacityA = detail.UShort10, CapacityB = detail.UShort12,
        };
    }

    public static ClassLevelRecord ClassRecordFromEntry(CharaStatusParam entry, ushort value)
    {
        GameRoot.ReportErrorOnce(entry.UShort5 > 0, 591, null, true);
        return new ClassLevelRecord { Level = entry.UShort5, LevelValue2 = entry.UShort6, CapacityA = value };
    }

    public static ClassProgressRecord BuildStateRecord(int classIndex, CharaInfoParam detail)
    {
        ClassProgressRecord state = StateRecordFromEntry(ClassEntry(classIndex, detail), detail.Long1);
        state.ValueC = detail.Int16;
        return state;
    }

    public static ClassProgressRecord StateRecordFromEntry(CharaStatusParam entry, long total)
    {
        return new ClassProgressRecord
        {
            ValueA = entry.Int2, ValueB = entry.Short1, Amount = total, ValueC = 0, ValueD = entry.Int3,
            ValueE = entry.Int4, ValueF = entry.Int14, ValueG = entry.Int15,
        };
    }

    public static ClassValueSet BuildClassValues(int classIndex, CharaInfoParam detail)
    {
        return ClassValuesFromEntry(ClassEntry(classIndex, detail));
    }

    public static ClassValueSet ClassValuesFromEntry(CharaStatusParam entry)
    {
        return ItemKeyUtil.BuildFriendClassValues(entry);
    }

    // The boost list; an empty list when the server sends none. Stamps the boost list's reference time, the
    // account record's second time, either way.
    public static List<BoostEntry> BuildList(List<TimedEntryParam> source)
    {
        if (GameRoot.Account != null && GameRoot.Account.Account != null)
            GameRoot.Account.Account.StampSecondTime();
        var list = new List<BoostEntry>();
        if (source == null)
            return list;
        foreach (TimedEntryParam entry in source)
        {
            if (entry == null)
                continue;
            list.Add(new BoostEntry
            {
                BoostKey = entry.Long1, BoostKind = entry.Int2 >= 1 && entry.Int2 <= 4 ? entry.Int2 : 0, Rate = entry.Float3,
                StartTime = entry.Time4, EndTime = entry.Int5, Value = entry.Int6,
            });
        }
        return list;
    }
}

// A friend's equipment: the displayed items under fixed ids, then the default outfit.
public static partial class ItemKeyUtil
{
    const long kFriendOutfitFirstId = 1002;

    public static EquipmentRecord CreateDefaultEquipmentSet() { return new EquipmentRecord(); }

    public static ItemBox BuildFriendCollection(CharaLookParam chara, FriendItemParam first, FriendItemParam second)
    {
        var collection = new ItemBox();
        int items = 0;
        int chips = 0;
        if (first != null && first.Long1 > 0)
        {
            ItemKey key = Unpack(first.Long1);
            if (Fails(IsDefinedKind(key.Kind), 215, "first item kind"))
                return null;
            if (key.Kind == 1)
            {
                AddEquippedKind1Item(ref collection, first);
                items++;
            }
            else
            {
                Fails(false, 216, "first item " + first.Long6 + " key " + first.Long1);
            }
        }
        if (second != null && second.Long1 > 0)
        {
            ItemKey key = Unpack(second.Long1);
            if (Fails(IsDefinedKind(key.Kind), 217, "second item kind"))
                return null;
            if (key.Kind == 51)
            {
                AddEquippedChipItem(ref collection, second);
                chips++;
            }
            else
            {
                Fails(false, 218, "second item " + second.Long6 + " key " + second.Long1);
            }
        }
        int added = AddDefaultOutfit(collection, chara, kFriendOutfitFirstId, 220, 219);
        if (added < 0)
            return null;
        collection.Capacity = items + added;
        collection.ChipCapacity = chips;
        return collection;
    }

    public static EquipmentRecord BuildFriendEquipmentSet(CharaLookParam chara, int unused, FriendItemParam first,
                                                          FriendItemParam second)
    {
        bool hasFirst = first != null && first.Long1 > 0;
        bool hasSecond = second != null && second.Long1 > 0;
        if (hasFirst)
            first.Long6 = FriendEquipmentId;
        if (hasSecond)
            second.Long6 = FriendChipId;
        var set = new EquipmentRecord { Box = BuildFriendCollection(chara, first, second) };
        if (hasFirst)
            DataRecordBuilder.SetSlot(set.EquipSets[0].MainSlot, FriendEquipmentId);
        if (hasSecond)
            DataRecordBuilder.SetSlot(set.EquipSets[0].SubSlots[0], FriendChipId);
        if (CharaLookFields.BodyType(chara) == 2)
        {
            DataRecordBuilder.SetSlot(set.BodySlot, kFriendOutfitFirstId);
            DataRecordBuilder.SetSlot(set.PartsSlot2, kFriendOutfitFirstId + 1);
            DataRecordBuilder.SetSlot(set.PartsSlot3, kFriendOutfitFirstId + 2);
        }
        else
        {
            DataRecordBuilder.SetSlot(set.CostumeSlot, kFriendOutfitFirstId);
        }
        return set;
    }
}
