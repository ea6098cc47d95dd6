using System;
using System.Collections;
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

    // Stretches a window's background to a size, keeping its depth scale at 1.
    public static void Resize(MeshPart background, Vector2 size)
    {
        if (background == null)
            return;
        background.transform.localScale = new Vector3(size.x, size.y, 1f);
        background.Refresh();
    }

    // Shows the four cells in turn, each for the given seconds of game time, while the window keeps animating.
    public static IEnumerator CycleCells(AtlasSprite sprite, string[] cells, float seconds, Func<bool> animating)
    {
        if (sprite == null)
            yield break;
        float timer = 0f;
        for (int i = 0; animating(); i++)
        {
            sprite.SetCellName(cells[i % cells.Length]);
            while (timer < seconds)
            {
                timer += Time.deltaTime;
                yield return null;
            }
            timer = 0f;
        }
    }
}
