using System.Collections.Generic;

// The player's data, created and initialised once at boot.
public class GlobalPlayer
{
    // The player's equipment and item box.
    public EquipmentRecord Holdings = new EquipmentRecord();

    // The unique ids of the items filed from rewards, in the order they were filed.
    public List<long> RecordList = new List<long>();

    public void Initialize() { }
}

// The slot assignment of a player, with the held items.
public class EquipmentRecord
{
    public ItemBox Box = new ItemBox();
}
