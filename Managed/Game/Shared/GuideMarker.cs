using VexilEngine;

// A pointer marker of a guide step: three parts switched by mode, shown once enough texts of the step were shown.
public class GuideMarker : MonoBehaviour
{
    const int kCentreAnchor = 4;
    // Object C's clips: the first for mode 2, the second for the other modes.
    public const string ClipMode2 = "marker_pulse";
    public const string ClipOther = "marker_bounce";

    public GameObject objectA;
    public GameObject objectB;
    public GameObject objectC;
    public int mode;
    public int threshold;

    // Which of A, B, C each mode shows.
    static readonly bool[][] kModeParts = {
        new[] { true, false, true }, new[] { true, false, false }, new[] { false, false, true },
        new[] { false, true, true }, new[] { false, true, false } };

    public void Setup(Vector3 position, int markerMode, bool flipped, int markerThreshold, Vector3[] scales,
                      int anchorKind)
    {
        Transform t = transform;
        t.position = position;
        Vector3 local = t.localPosition;
        t.localPosition = new Vector3(local.x, local.y, 0f);
        if (anchorKind != kCentreAnchor)
        {
            Transform parent = t.parent;
            if (parent != null)
            {
                Vector3 p = parent.localPosition;
                local = t.localPosition;
                t.localPosition = new Vector3(local.x + p.x, local.y + p.y, local.z);
                ScreenAnchor anchor = parent.parent != null ? parent.parent.GetComponent<ScreenAnchor>() : null;
                if (anchor != null)
                {
                    anchor.anchor = anchorKind;
                    anchor.lastWidth = anchor.lastHeight = -1;
                    anchor.UpdateAnchor();
                }
            }
        }
        mode = markerMode;
        threshold = markerThreshold;
        if (mode >= 0 && mode < kModeParts.Length)
        {
            SetActive(objectA, kModeParts[mode][0]);
            SetActive(objectB, kModeParts[mode][1]);
            SetActive(objectC, kModeParts[mode][2]);
        }
        MeshPart part = objectB != null ? objectB.GetComponent<MeshPart>() : null;
        if (scales != null && scales.Length > 0 && part != null)
        {
            objectB.transform.localScale = scales[0];
            part.Refresh();
        }
        t.localRotation = Quaternion.Euler(0f, 0f, flipped ? 180f : 0f);
        UpdateForCount(1);
    }

    static void SetActive(GameObject go, bool active)
    {
        if (go != null)
            go.SetActive(active);
    }

    public void UpdateForCount(int shownCount)
    {
        gameObject.SetActive(shownCount >= threshold);
        Animation animation = objectC != null ? objectC.GetComponent<Animation>() : null;
        if (animation != null)
            animation.Play(mode == 2 ? ClipMode2 : ClipOther);
    }
}
