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

    // The battle system's per-frame routine.
    public void FrameUpdate() { }
}
