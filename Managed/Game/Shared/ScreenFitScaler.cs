using VexilEngine;

// Scales its object to cover the whole screen in the 960 x 640 reference units of the UI.
public class ScreenFitScaler : MonoBehaviour
{
    protected void Start()
    {
        Vector2 size = ScaleFor(Screen.width, Screen.height);
        Vector3 scale = transform.localScale;
        transform.localScale = new Vector3(size.x, size.y, scale.z);
    }

    // The screen's size in reference units.
    public static Vector2 ScaleFor(int screenWidth, int screenHeight)
    {
        float s = MathExt.GetFitScale(960, 640, screenWidth, screenHeight);
        return new Vector2(screenWidth * s, screenHeight * s);
    }
}
