using VexilEngine;

// The position indicator of a scrolling list: a thumb moving along a track (the thumb's initial scale), as long as
// the visible share of the content, and two optional markers shown while content lies before or after the view.
public class ScrollIndicator : MonoBehaviour
{
    public MeshPart thumb;
    public Component headMarker;
    public Component tailMarker;
    public int moveAxis;
    public int scaleAxis;
    public float minLength;
    public bool initialized;
    public float trackLength;
    public float trackStart;
    public float trackEnd;

    public void Init()
    {
        if (initialized)
            return;
        Vector3 scale = thumb.transform.localScale;
        trackLength = scaleAxis == 0 ? scale.x : scale.y;
        trackStart = scaleAxis == 0 ? -trackLength / 2f : trackLength / 2f;
        trackEnd = -trackStart;
        initialized = true;
    }

    // Scroll values run from −1 (start) to 1 (end); the offsets are taken off the view before the visible share.
    public void SetScroll(float offsetX, float offsetY, float scrollX, float scrollY, float viewWidth, float viewHeight,
                          float contentWidth, float contentHeight)
    {
        Transform t = thumb.transform;
        if (!initialized)
        {
            Vector3 s = t.localScale;
            trackLength = scaleAxis == 0 ? s.x : s.y;
            trackStart = moveAxis == 0 ? -trackLength / 2f : trackLength / 2f;
            trackEnd = -trackStart;
            initialized = true;
        }
        float scroll = moveAxis == 0 ? scrollX : scrollY;
        if (headMarker != null)
            headMarker.gameObject.SetActive(scroll > -1f);
        if (tailMarker != null)
            tailMarker.gameObject.SetActive(scroll < 1f);
        float length, position;
        ThumbLayout(moveAxis, trackLength, trackStart, trackEnd, minLength, offsetX, offsetY, scroll, viewWidth,
                    viewHeight, contentWidth, contentHeight, out length, out position);
        Vector3 p = t.localPosition;
        t.localPosition = moveAxis == 0 ? new Vector3(position, p.y, p.z) : new Vector3(p.x, position, p.z);
        Vector3 scale = t.localScale;
        float old = scaleAxis == 0 ? scale.x : scale.y;
        if (old != length)
        {
            t.localScale = scaleAxis == 0 ? new Vector3(length, scale.y, scale.z) : new Vector3(scale.x, length, scale.z);
            thumb.Refresh();
        }
    }

    // The thumb's length and its centre along the move axis.
    public static void ThumbLayout(int moveAxis, float trackLength, float trackStart, float trackEnd, float minLength,
                                   float offsetX, float offsetY, float scroll, float viewWidth, float viewHeight,
                                   float contentWidth, float contentHeight, out float length, out float position)
    {
        contentWidth = System.Math.Max(contentWidth, viewWidth);
        contentHeight = System.Math.Max(contentHeight, viewHeight);
        float ratio = moveAxis == 0 ? (viewWidth - offsetX) / contentWidth : (viewHeight - offsetY) / contentHeight;
        if (ratio > 1f)
            ratio = 1f;
        length = ratio * trackLength;
        if (length < minLength)
            length = minLength;
        float a, b;
        if (moveAxis == 0)
        {
            a = trackStart + length / 2f;
            b = trackEnd - length / 2f;
        }
        else
        {
            a = trackStart - length / 2f;
            b = trackEnd + length / 2f;
        }
        scroll = Mathf.Clamp(scroll, -1f, 1f);
        float t = (scroll + 1f) / 2f;
        position = t * b + (1f - t) * a;
    }
}
