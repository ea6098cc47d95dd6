using System.Collections.Generic;

// The player's data, created and initialised once at boot.
public class GlobalPlayer
{
    // The player's equipment and item box.
    public EquipmentRecord Holdings = new EquipmentRecord();

    // The current character's look and class, and the current class's progress (ValueC is the chip cost limit).
    public CharacterRecord Character = new CharacterRecord();
    public ClassProgressRecord ClassProgress = new ClassProgressRecord();

    // The unique ids of the items filed from rewards, in the order they were filed.
    public List<long> RecordList = new List<long>();

    // The active boosts, replaced with each player-data refresh.
    public List<BoostEntry> Boosts = new List<BoostEntry>();

    public void Initialize() { }
}

// The slot assignment of a player, with the held items. Every slot is its own object.
public class EquipmentRecord
{
    public const int CharacterCount = 3;

    public List<CharacterEquipSet> EquipSets = new List<CharacterEquipSet>
    {
        new CharacterEquipSet(), new CharacterEquipSet(), new CharacterEquipSet(),
    };
    public EquipSlot GearSlot1 = new EquipSlot();
    public EquipSlot GearSlot2 = new EquipSlot();
    public EquipSlot GearSlot3 = new EquipSlot();
    // The costume of a character whose look group is not 2.
    public EquipSlot CostumeSlot = new EquipSlot();
    // The first parts slot; a character of look group 2 also wears its costume here.
    public EquipSlot BodySlot = new EquipSlot();
    public EquipSlot PartsSlot2 = new EquipSlot();
    public EquipSlot PartsSlot3 = new EquipSlot();
    public ItemBox Box = new ItemBox();
    public int CurrentCharacter;
}

// One character's main weapon and its six chip slots.
public class CharacterEquipSet
{
    public const int SubSlotCount = 6;

    public EquipSlot MainSlot = new EquipSlot();
    public EquipSlot[] SubSlots;

    public CharacterEquipSet()
    {
        SubSlots = new EquipSlot[SubSlotCount];
        for (int i = 0; i < SubSlotCount; i++)
            SubSlots[i] = new EquipSlot();
    }
}

// A slot: whether something is equipped, and the unique id of the item there.
public class EquipSlot
{
    public bool Equipped;
    public long ItemId;

    public void Set(bool equipped, long itemId)
    {
        Equipped = equipped;
        ItemId = itemId;
    }
}

// A timed boost of the player.
public class BoostEntry
{
    public long BoostKey;
    public int BoostKind;
    public float Rate;
    public System.DateTime StartTime;
    public int EndTime;
    public int Value;
}
