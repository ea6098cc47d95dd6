using System;
using VexilEngine;

// The companions: three records per slot (20 slots) and the records of the companion on the companion pages.
// Created and initialised once at boot.
public class GlobalMag
{
    public const int SlotCount = 20;

    public CompanionBaseRecord DefaultBase;
    public CompanionStatusRecord DefaultStatus;
    public CompanionExtraRecord DefaultExtra;
    public CompanionBaseRecord[] BaseRecords = new CompanionBaseRecord[SlotCount];
    public CompanionStatusRecord[] StatusRecords = new CompanionStatusRecord[SlotCount];
    public CompanionExtraRecord[] ExtraRecords = new CompanionExtraRecord[SlotCount];
    public CompanionBaseRecord CurrentBase;
    public CompanionStatusRecord CurrentStatus;
    public CompanionExtraRecord CurrentExtra;
    // Companions held; slots from Count on are not meaningful.
    public int Count;
    // Local time of the last timer advance that changed anything (unset until the first one), and its span.
    public DateTime LastTimerUpdate;
    public TimeSpan LastElapsed;

    // The item the last GetColor looked up.
    class ItemHolder
    {
        public Parameter.Item.CommonData Item;
    }

    static readonly ItemHolder s_LastColorItem = new ItemHolder();

    public static Parameter.Item.CommonData GetLastColorItem() { return s_LastColorItem.Item; }

    public static Parameter.Item.Costume.BaseData GetLastColorCostume()
    {
        return s_LastColorItem.Item as Parameter.Item.Costume.BaseData;
    }

    public static Parameter.Item.Parts.BaseData GetLastColorParts()
    {
        return s_LastColorItem.Item as Parameter.Item.Parts.BaseData;
    }

    // The colour a companion is drawn in: its own tint, else the colours of what the player's character wears.
    // Nothing worn (or a costume slot holding another kind) keeps white.
    public Color GetColor(int slot)
    {
        var colour = new Color(1f, 1f, 1f, 1f);
        CompanionBaseRecord info = BaseRecords[slot];
        if (info != null && info.OwnColour)
            return ColorPicker.GetTintColor(info.ColourValue1, info.ColourValue2, info.ColourValue3, 0);
        GlobalPlayer player = GameRoot.Player;
        if (player == null || player.Character == null || player.Holdings == null)
            return colour;
        CharacterRecord character = player.Character;
        if (character.LookGroup == 2)
        {
            EquipSlot parts = player.Holdings.BodySlot;
            if (parts == null || !parts.Equipped || parts.ItemId <= 0)
                return colour;
            s_LastColorItem.Item = GlobalItem.GetItem(parts.ItemId);
            ColorPicker.Indexer own = character.Colours[0] ?? new ColorPicker.Indexer();
            int type = ColorPicker.GetPaletteType(character.Kind, character.LookGroup, 1);
            return ColorPicker.GetColor(own.X, own.Y, own.Blend, type);
        }
        EquipSlot costumeSlot = player.Holdings.CostumeSlot;
        if (costumeSlot == null || !costumeSlot.Equipped || costumeSlot.ItemId <= 0)
            return colour;
        s_LastColorItem.Item = GlobalItem.GetItem(costumeSlot.ItemId);
        var costume = s_LastColorItem.Item as Parameter.Item.Costume.BaseData;
        if (costume == null || costume.DynamicData == null)
            return colour;
        int paletteType = ColorPicker.GetPaletteType(character.Kind, character.LookGroup, 0);
        return ColorPicker.GetColor(costume.DynamicData.ValueA, costume.DynamicData.ValueB, costume.DynamicData.ValueC,
                                    paletteType);
    }

    // Counts the held companions' countdowns down by the whole seconds passed since the last advance. The first
    // call only records the time; a clock set back changes nothing.
    public void AdvanceTimers()
    {
        DateTime now = GameClock.Now;
        if (LastTimerUpdate == default(DateTime))
        {
            LastTimerUpdate = now;
            return;
        }
        if (LastTimerUpdate == now)
            return;
        LastElapsed = now - LastTimerUpdate;
        double seconds = LastElapsed.TotalSeconds;
        if (seconds < 1)
            return;
        int passed = seconds >= int.MaxValue ? int.MaxValue : (int)seconds;
        for (int i = 0; i < Count && i < SlotCount; i++)
        {
            CompanionStatusRecord status = StatusRecords[i];
            if (status == null)
                continue;
            long left = (long)status.Countdown - passed;
            status.Countdown = left < 0 ? 0 : (int)left;
        }
        LastTimerUpdate = GameClock.Now;
    }

    public void Initialize()
    {
        DefaultBase = CharaSlotBuilder.CreateDefaultInfo();
        DefaultStatus = CharaSlotBuilder.CreateDefaultStatus();
        DefaultExtra = CharaSlotBuilder.CreateDefaultLook();
        for (int i = 0; i < SlotCount; i++)
        {
            BaseRecords[i] = DefaultBase;
            StatusRecords[i] = DefaultStatus;
            ExtraRecords[i] = DefaultExtra;
        }
        CurrentBase = DefaultBase;
        CurrentStatus = DefaultStatus;
        CurrentExtra = DefaultExtra;
        Count = 0;
    }
}
