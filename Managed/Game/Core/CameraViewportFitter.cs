using VexilEngine;

// Fits its own camera into the screen rectangle a UI frame covers as the UI camera sees it: viewport, position and
// orthographic size, so that the camera draws exactly into the frame at the UI camera's scale.
public class CameraViewportFitter : MonoBehaviour
{
    public const string UICameraObjectName = "UICamera";

    public Component target;
    public bool dirty;

    protected void Start() { Refresh(); }

    public void Refresh()
    {
        if (Application.isPlaying)
            Fit();
    }

    protected void Update()
    {
        if (Application.isPlaying || !dirty)
            return;
        dirty = false;
        Fit();
    }

    static Camera FindUICamera()
    {
        if (Application.isPlaying)
            return TouchDispatcher.UICamera();
        GameObject found = GameObject.Find(UICameraObjectName);
        return found != null ? found.camera : null;
    }

    public void Fit()
    {
        Camera own = camera;
        if (target == null || own == null)
            return;
        Camera ui = FindUICamera();
        if (ui == null)
            return;
        Transform t = target.transform;
        Transform frame = t.parent != null ? t.parent : t;
        Matrix4x4 m = frame.localToWorldMatrix;
        Vector3 origin = m.MultiplyPoint(new Vector3(0f, 0f, 0f));
        Vector3 corner = m.MultiplyPoint(t.localScale);
        float halfX = (corner.x - origin.x) / 2f, halfY = (corner.y - origin.y) / 2f;
        Vector3 centre = t.position;
        Vector3 topLeft = ui.WorldToScreenPoint(new Vector3(centre.x - halfX, centre.y + halfY, centre.z));
        Vector3 bottomRight = ui.WorldToScreenPoint(new Vector3(centre.x + halfX, centre.y - halfY, centre.z));
        Rect r = ui.pixelRect;
        float left = Mathf.Clamp(topLeft.x, r.x, r.x + ui.pixelWidth);
        float top = Mathf.Clamp(topLeft.y, r.y, r.y + ui.pixelHeight);
        float right = Mathf.Clamp(bottomRight.x, r.x, r.x + ui.pixelWidth);
        float bottom = Mathf.Clamp(bottomRight.y, r.y, r.y + ui.pixelHeight);
        float w = right - left, h = top - bottom;
        float sw = Screen.width, sh = Screen.height;
        var viewport = new Rect(left / sw, bottom / sh, w / sw, h / sh);
        Vector3 world = ui.ScreenToWorldPoint(new Vector3(left + w / 2f, top - h / 2f, 0f));
        Vector3 p = own.transform.position;
        own.transform.position = new Vector3(world.x, world.y, p.z);
        if (own.rect != viewport)
            own.rect = viewport;
        if (own.orthographicSize != h / sh)
            own.orthographicSize = h / sh;
    }
}
