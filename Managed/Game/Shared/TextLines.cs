using VexilEngine;

// Line counts and placement helpers shared by the message windows.
public static class TextLines
{
    // 1 plus the number of line feeds.
    public static int Count(string text)
    {
        int n = 1;
        if (text != null)
            foreach (char c in text)
                if (c == '\n')
                    n++;
        return n;
    }

    public static void SetText(TextMesh mesh, string text)
    {
        if (mesh != null)
            mesh.text = text;
    }

    public static void SetXY(Component c, float x, float y)
    {
        if (c == null)
            return;
        Vector3 p = c.transform.localPosition;
        c.transform.localPosition = new Vector3(x, y, p.z);
    }

    public static Vector3 LocalPosition(Component c) { return c != null ? c.transform.localPosition : Vector3.zero; }
}
