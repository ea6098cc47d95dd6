using System.Collections.Generic;

// The item records of one owner (the player's item box, a character's equipment, a friend's displayed items), keyed
// by each item's unique id, with the counts the server stated for them: Capacity items and ChipCapacity chips;
// ItemsOver, ItemsWithin and ChipsOver tell whether more or fewer were filed.
public class ItemBox
{
    public Dictionary<long, Parameter.Item.CommonData> Items = new Dictionary<long, Parameter.Item.CommonData>();
    public int Capacity;
    // The two counts of the box that the overflow notice compares with the held items.
    public int HeldCount;
    public int StoredCount;
    public bool ItemsOver;
    public bool ItemsWithin;
    public int ChipCapacity;
    public bool ChipsOver;
}
