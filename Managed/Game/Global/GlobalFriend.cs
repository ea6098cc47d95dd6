// A global singleton of the game, created and initialised once at boot.
public class GlobalFriend
{
    // The partner's slot assignment and item box, and its current character.
    public EquipmentRecord Equipment = new EquipmentRecord();
    public CharacterRecord Character = new CharacterRecord();

    public void Initialize() { }
}
