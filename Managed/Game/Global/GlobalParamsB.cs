// A global singleton of the game, created and initialised once at boot.
public class GlobalParamsB
{
    public void Initialize() { }
}
