// The build's debug and environment settings, created once at boot.
public class GlobalDebug
{
    public GlobalDebug()
    {
        ServerEnvironment = 0;
        DebugFlagB = false;
    }

    // Where content comes from: 0 decides by platform (the Windows editor reads local data), 2 local data under the
    // application's data folder, any other value the content server; 1 to 7 also choose the bundles' platform suffix.
    public int ServerEnvironment { get; set; }

    // While set, one battle display routine skips a call on the player's battle object.
    public bool DebugFlagB { get; set; }
}
