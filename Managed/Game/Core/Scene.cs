using VexilEngine;

// Base class of every game scene.
public class Scene : MonoBehaviour
{
    // This frame's time step in whole sixtieths of a second.
    public static float FrameStep { get; set; }

    public static float StepFor(float deltaTime) { return (float)(Mathf.Round((float)(deltaTime * 60.0)) / 60.0); }
}
