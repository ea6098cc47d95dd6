// A global singleton of the game, created and initialised once at boot.
public class GlobalQuest
{
    // The progress counter of the quest catalogue's first group, against which chip effect windows are read.
    public int ReferenceCounter;

    public void Initialize() { }
}
