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

    // Battle time runs at this rate of game time (0 pauses it).
    public float TimeScale = 1f;

    // This frame's time in seconds, and in 50-per-second frames, scaled to battle time.
    public static float GetDeltaTime() { return FrameTime.Instance.GetDeltaSeconds() * Instance.TimeScale; }
    public static float GetFrameStep() { return FrameTime.Instance.GetFrameStep() * Instance.TimeScale; }

    // Pause kinds in effect, one bit each, and the battle mode (0 before any battle).
    public int PauseBits;
    public int Mode;

    // No battle state survives: the title calls this as it opens.
    public void Reset()
    {
        PauseBits = 0;
        TimeScale = 1f;
        Mode = 0;
    }

    // The battle system's per-frame routine.
    public void FrameUpdate() { }
}
