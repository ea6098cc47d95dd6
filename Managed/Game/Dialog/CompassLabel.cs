using VexilEngine;

// A label whose brightness follows the device's heading: white facing north, mid grey facing south. When it starts it
// switches the compass on and the held component with it.
public class CompassLabel : MonoBehaviour
{
    // 128/255: how much darker the label is facing south than north.
    const float kSouthDarkening = 0.50196081f;

    public TextMesh label;
    public Behaviour held;

    void Start() { Enable(); }

    public void Enable()
    {
        Input.compass.enabled = true;
        if (held != null)
            held.enabled = true;
    }

    void Update()
    {
        if (label == null)
            return;
        float grey = GreyFor(Input.compass.magneticHeading);
        label.color = new Color(grey, grey, grey, 1f);
    }

    // The label's grey for a heading of 0 to 360 degrees: 1 at north, 1 - 128/255 at south, the same either side.
    public static float GreyFor(float heading)
    {
        float h = heading;
        if (h > 180f)
            h = 360f - h;
        return 1f - h / 180f * kSouthDarkening;
    }
}
