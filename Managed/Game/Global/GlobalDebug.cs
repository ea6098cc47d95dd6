// A global singleton of the game, created once at boot.
public class GlobalDebug
{
    // Where content comes from: 0 decides by platform (the Windows editor reads local data), 2 local data under the
    // application's data folder, any other value the content server.
    public int ServerEnvironment { get; set; }
}
