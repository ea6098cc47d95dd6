using System;

// The three numbers of the application's version.
[Serializable]
public class GameVersion
{
    public int major;
    public int minor;
    public int build;
}
