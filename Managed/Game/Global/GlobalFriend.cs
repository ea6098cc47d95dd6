// A global singleton of the game, created and initialised once at boot.
public class GlobalFriend
{
    // The partner's slot assignment and item box, and its current character.
    public EquipmentRecord Equipment = new EquipmentRecord();
    public CharacterRecord Character = new CharacterRecord();
    // The two friend summary lists of the last summary request.
    public System.Collections.Generic.List<Krel.Common.O.Friend.FriendSummary> SummariesA =
        new System.Collections.Generic.List<Krel.Common.O.Friend.FriendSummary>();
    public System.Collections.Generic.List<Krel.Common.O.Friend.FriendSummary> SummariesB =
        new System.Collections.Generic.List<Krel.Common.O.Friend.FriendSummary>();

    public void Initialize() { }
}
