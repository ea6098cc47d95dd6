using VexilEngine;

// The application's build information: its version numbers.
public class BuildInfo : ScriptableObject
{
    public GameVersion version = new GameVersion();
}
