using System.Collections.Generic;
using VexilEngine;

// A pop-up that plays a queue of texts one by one and grows with each text's lines; a new queue hides its extra
// object.
public class QueuedMessagePopup : MonoBehaviour
{
    public MeshPart background;
    public TextMesh text;
    public GameObject extraObject;
    public Queue<string> queue = new Queue<string>();
    public float baseScaleY;
    public float extraHeight;
    public float basePositionY;
    public float offset;

    protected void Awake()
    {
        if (background != null)
        {
            baseScaleY = background.transform.localScale.y;
            basePositionY = background.transform.localPosition.y;
        }
        extraHeight = offset = 0f;
    }

    public void SetMessages(string[] texts)
    {
        queue.Clear();
        if (texts != null)
            foreach (string t in texts)
                queue.Enqueue(t);
        SetExtraVisible(false);
        ShowNext();
    }

    public bool ShowNext()
    {
        if (queue.Count == 0)
            return false;
        QueuedMessageLayout.Show(queue.Dequeue(), background, text, baseScaleY, basePositionY, out extraHeight,
                                 out offset);
        return true;
    }

    public bool HasMessages() { return queue.Count > 0; }

    public void SetExtraVisible(bool visible)
    {
        if (extraObject != null)
            extraObject.SetActive(visible);
    }
}
