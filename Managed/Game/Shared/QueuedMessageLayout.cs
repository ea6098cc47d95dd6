using VexilEngine;

// The growth rule of the queued message windows: 20 units more per line past two, the background moved down by half.
public static class QueuedMessageLayout
{
    const float kLineHeight = 20f;

    public static void Show(string message, MeshPart background, TextMesh text, float baseScaleY, float basePositionY,
                            out float extraHeight, out float offset)
    {
        int n = TextLines.Count(message);
        extraHeight = n >= 3 ? kLineHeight * (n - 2) : 0f;
        offset = extraHeight / 2f;
        if (background != null)
        {
            Transform t = background.transform;
            Vector3 s = t.localScale;
            t.localScale = new Vector3(s.x, baseScaleY + extraHeight, s.z);
            background.Refresh();
            Vector3 p = t.localPosition;
            t.localPosition = new Vector3(p.x, basePositionY - offset, p.z);
        }
        TextLines.SetText(text, message);
    }
}
