using VexilEngine;

// The game's frame clock: this frame's time in seconds and in frames of 50 per second.
public class FrameTime
{
    const double kFramesPerSecond = 50.0;
    const double kFramesPerSecond60 = 60.0;

    static FrameTime s_Instance;

    public float FrameStep;
    public float DeltaSeconds;

    public static FrameTime Instance
    {
        get
        {
            if (s_Instance == null)
                s_Instance = new FrameTime();
            return s_Instance;
        }
    }

    public static FrameTime GetInstance() { return s_Instance; }

    public void Update() { SetFrame(Time.deltaTime); }

    // Takes the given frame time as this frame's.
    public void SetFrame(float deltaSeconds)
    {
        DeltaSeconds = deltaSeconds;
        FrameStep = (float)(deltaSeconds * kFramesPerSecond);
    }

    public float GetFrameStep() { return FrameStep; }
    public void SetFrameStep(float step) { FrameStep = step; }
    public float GetDeltaSeconds() { return DeltaSeconds; }
    public void SetDeltaSeconds(float seconds) { DeltaSeconds = seconds; }
    public float Frames60ToSeconds(float frames) { return (float)(frames / kFramesPerSecond60); }
    public float FramesToSeconds(float frames) { return (float)(frames / kFramesPerSecond); }
    public float SecondsToFrames(float seconds) { return (float)(seconds * kFramesPerSecond); }
    public float GetFrameRate() { return (float)(1.0 / DeltaSeconds); }
}
