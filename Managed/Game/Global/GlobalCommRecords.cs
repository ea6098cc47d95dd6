// A global singleton of the game, created and initialised once at boot.
public class GlobalCommRecords
{
    public void Initialize() { }
}
