// A global singleton of the game, created and initialised once at boot.
public class GlobalAccount
{
    public void Initialize() { }
}
