using VexilEngine;

// Fits a 2D layout made for a 960 x 640 reference screen to the device's screen and frames it: four border bars
// cover exactly the margins the screen's aspect leaves around the reference area. It sits on a layout's root object
// with the bars as children and runs once, when the component starts.
public class GameDefine : MonoBehaviour
{
    public GameObject leftBar;
    public GameObject rightBar;
    public GameObject topBar;
    public GameObject bottomBar;

    public const int ReferenceWidth = 960;
    public const int ReferenceHeight = 640;
    const double kReferenceAspect = 2.0 / 3.0;
    const int kColumnWidth = 128;
    const int kColumnHeight = 512;
    const float kBarDepth = -500f;

    static readonly Color s_FrameBlack = new Color(0f, 0f, 0f, 1f);
    static readonly Color s_FrameTint = new Color(20f / 255f, 120f / 255f, 150f / 255f, 1f);

    // Where the bars go for a screen of W x H pixels, in the layout's units.
    public struct Frame
    {
        public Vector3 Left;
        public Vector3 Right;
        public Vector3 Top;
        public Vector3 Bottom;
        public Vector3 SideScale;
        public Vector3 EdgeScale;
        public int Column;
    }

    public static Frame ComputeFrame(int width, int height)
    {
        double w = width;
        double h = height;
        double aspect = h / w;
        double r = aspect > kReferenceAspect ? aspect : kReferenceAspect;
        double virtualHeight = ReferenceHeight * (r / kReferenceAspect);
        double s = virtualHeight / h;
        double vw = w * s;
        double vh = h * s;
        double mx = (vw - ReferenceWidth) / 2.0;
        double my = (vh - ReferenceHeight) / 2.0;
        double hx = mx / 2.0;
        double hy = my / 2.0;
        double t = mx / kColumnWidth;
        t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
        return new Frame
        {
            Left = new Vector3((float)(-480.0 - hx), 0f, kBarDepth),
            Right = new Vector3((float)(480.0 + hx), 0f, kBarDepth),
            Top = new Vector3(0f, (float)(320.0 + hy), kBarDepth),
            Bottom = new Vector3(0f, (float)(-320.0 - hy), kBarDepth),
            SideScale = new Vector3((float)mx, (float)vh, 1f),
            EdgeScale = new Vector3((float)vw, (float)my, 1f),
            Column = (int)(kColumnWidth * (1.0 - t)),
        };
    }

    void Start() { FitToScreen(); }

    public void FitToScreen()
    {
        MathExt.FitObjectToScreen(gameObject, ReferenceWidth, ReferenceHeight);
        if (Screen.width > 0 && Screen.height > 0)
            PlaceBars(Screen.width, Screen.height);
    }

    // Places, scales and colours the four bars for a screen of that many pixels.
    public void PlaceBars(int width, int height)
    {
        Frame frame = ComputeFrame(width, height);
        Place(leftBar, frame.Left, frame.SideScale);
        Place(rightBar, frame.Right, frame.SideScale);
        Place(topBar, frame.Top, frame.EdgeScale);
        Place(bottomBar, frame.Bottom, frame.EdgeScale);
        if (rightBar != null)
            rightBar.transform.localEulerAngles = new Vector3(0f, 0f, 180f);

        var rect = new IntRect();
        rect.Set(frame.Column, 0, kColumnWidth, kColumnHeight);
        Color[] white = { Color.white, Color.white, Color.white, Color.white };
        Paint(leftBar, rect, white);
        Paint(rightBar, rect, white);
        Paint(topBar, null, new[] { s_FrameBlack, s_FrameBlack, s_FrameTint, s_FrameTint });
        Paint(bottomBar, null, new[] { s_FrameTint, s_FrameTint, s_FrameBlack, s_FrameBlack });
    }

    static void Place(GameObject bar, Vector3 position, Vector3 scale)
    {
        if (bar == null)
            return;
        Transform t = bar.transform;
        t.localPosition = position;
        t.localScale = scale;
    }

    static void Paint(GameObject bar, IntRect? rect, Color[] colors)
    {
        MeshPart part = bar != null ? bar.GetComponent<MeshPart>() : null;
        if (part == null)
            return;
        if (rect.HasValue)
            part.SetRectFrom(rect.Value);
        part.SetColors(colors);
    }
}
