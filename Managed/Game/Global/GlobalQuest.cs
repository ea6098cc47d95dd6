// A global singleton of the game, created and initialised once at boot.
public class GlobalQuest
{
    public void Initialize() { }
}
