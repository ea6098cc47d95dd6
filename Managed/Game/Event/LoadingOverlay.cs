using VexilEngine;

// The persistent cover kept across level loads: it takes over the place, scale and layer of a scene's loading
// picture so that the scene can destroy the picture while the cover stays, and hides again once the next scene's
// entry motion has played. (Its picture's texture is copied once the engine's materials are in.)
public class LoadingOverlay : MonoBehaviour
{
    public GameObject overlay;
    public bool isTakenOver;

    protected void Start()
    {
        MathExt.FitObjectToScreen(gameObject, 960, 640);
        if (overlay != null)
            overlay.SetActive(false);
    }

    public void TakeOver(GameObject source, float zOffset)
    {
        if (overlay != null && source != null)
        {
            Transform t = overlay.transform;
            t.position = source.transform.position;
            Vector3 p = t.localPosition;
            t.localPosition = new Vector3(p.x, p.y, p.z + zOffset);
            t.localScale = source.transform.localScale;
            overlay.layer = source.layer;
            overlay.SetActive(false);
        }
        isTakenOver = true;
    }

    public void Show()
    {
        if (overlay != null)
            overlay.SetActive(true);
    }

    public void Hide()
    {
        if (overlay != null)
            overlay.SetActive(false);
        isTakenOver = false;
    }

    public bool IsTakenOver() { return isTakenOver; }
}
