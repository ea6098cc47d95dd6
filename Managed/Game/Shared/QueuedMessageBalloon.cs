using System.Collections.Generic;
using VexilEngine;

// A balloon that plays a queue of texts one by one, grows with each text's lines, can be placed at the top, middle
// or bottom of the screen and counts the texts it has shown.
public class QueuedMessageBalloon : MonoBehaviour
{
    public MeshPart background;
    public TextMesh text;
    public Queue<string> queue = new Queue<string>();
    public float baseScaleY;
    public float extraHeight;
    public float basePositionY;
    public float offset;
    public int shownCount;

    static readonly float[] kPlacementY = { 160f, 0f, -160f };

    protected void Awake()
    {
        if (background != null)
        {
            baseScaleY = background.transform.localScale.y;
            basePositionY = background.transform.localPosition.y;
        }
        extraHeight = offset = 0f;
    }

    public void SetMessages(string[] texts, int placement)
    {
        queue.Clear();
        if (texts != null)
            foreach (string t in texts)
                queue.Enqueue(t);
        if (placement >= 0 && placement < kPlacementY.Length)
        {
            Vector3 p = transform.localPosition;
            transform.localPosition = new Vector3(p.x, kPlacementY[placement], p.z);
        }
        ShowNext();
    }

    public bool ShowNext()
    {
        if (queue.Count == 0)
            return false;
        string next = queue.Dequeue();
        QueuedMessageLayout.Show(next, background, text, baseScaleY, basePositionY, out extraHeight, out offset);
        shownCount++;
        return true;
    }

    public bool HasMessages() { return queue.Count > 0; }
    public int GetShownCount() { return shownCount; }
}
