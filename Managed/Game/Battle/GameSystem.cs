// The battle system singleton, created on first use.
public class GameSystem
{
    static GameSystem s_Instance;

    public static GameSystem Instance
    {
        get
        {
            if (s_Instance == null)
                s_Instance = new GameSystem();
            return s_Instance;
        }
    }

    // The battle system's per-frame routine.
    public void FrameUpdate() { }
}
