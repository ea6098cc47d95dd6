using VexilEngine;

// The notice window fitted to its line count n: three lines fit the window as built; each further line (n - 3, or 0
// for n below 1) makes the two frame meshes 40 units taller with their centres 20 lower, moves the two parts below
// them 40 lower, the eight anchored parts 20 higher and the edge part 2 higher (plus 2 once); fewer lines shrink and
// raise them the same way. The frame meshes are refreshed afterwards.
public static class NoticeFrameLayout
{
    public const float LineHeight = 40f;
    public const int BaseLines = 3;

    public static int ExtraLines(int lineCount) { return lineCount >= 1 ? lineCount - BaseLines : 0; }

    public static void Fit(GameObject frame, int lineCount)
    {
        if (frame == null)
            return;
        int extra = ExtraLines(lineCount);
        foreach (string name in DialogManager.NoticeFrameParts)
        {
            GameObject part = DialogManager.Child(frame, name);
            if (part == null)
                continue;
            Transform t = part.transform;
            Vector3 scale = t.localScale;
            t.localScale = new Vector3(scale.x, scale.y + LineHeight * extra, scale.z);
            Move(part, -LineHeight / 2 * extra);
        }
        foreach (string name in DialogManager.NoticeLowerParts)
            Move(DialogManager.Child(frame, name), -LineHeight * extra);
        foreach (string name in DialogManager.NoticeAnchoredParts)
            Move(DialogManager.Child(frame, name), LineHeight / 2 * extra);
        Move(DialogManager.Child(frame, DialogManager.NoticeEdgePart), 2 * extra + 2);
        foreach (string name in DialogManager.NoticeFrameParts)
        {
            GameObject part = DialogManager.Child(frame, name);
            MeshPart mesh = part != null ? part.GetComponent<MeshPart>() : null;
            if (mesh != null)
                mesh.Refresh();
        }
    }

    static void Move(GameObject part, float dy)
    {
        if (part == null)
            return;
        Vector3 position = part.transform.localPosition;
        part.transform.localPosition = new Vector3(position.x, position.y + dy, position.z);
    }
}
