using System.Collections.Generic;
using VexilEngine;

// Plays a queue of texts in a message balloon, each titled by one of three title texts, with an optional icon and
// an optional position per text. Later calls append to what is still queued.
public class QueuedDialog : MonoBehaviour
{
    public enum TitleKind { First = 0, Second = 1, Third = 2 }

    public static readonly string[] TitleKeys = { "GUIDE_TITLE_1", "GUIDE_TITLE_2", "GUIDE_TITLE_3" };
    public const string IconCellA = "guideA";
    public const string IconCellB = "guideB";

    public MessageBalloon balloon;
    public AtlasSprite icon;
    public Queue<string> texts = new Queue<string>();
    public Queue<TitleKind> titleKinds = new Queue<TitleKind>();
    public Queue<Vector3> positions = new Queue<Vector3>();
    public bool shown;

    public void Show(string[] newTexts, int iconKind, int titleMode, TitleKind[] newTitleKinds, Vector3[] newPositions)
    {
        shown = true;
        if (newTexts != null)
            foreach (string t in newTexts)
                texts.Enqueue(t);
        if (texts.Count == 0)
            return;
        if (newTitleKinds != null)
            foreach (TitleKind k in newTitleKinds)
                titleKinds.Enqueue(k);
        if (newPositions != null)
            foreach (Vector3 p in newPositions)
                positions.Enqueue(p);
        ShowQueued(titleMode);
        if (iconKind != 0 && icon != null)
            icon.SetCellName(iconKind == 2 ? IconCellB : IconCellA);
    }

    public string ShowNext(int titleMode)
    {
        if (texts.Count == 0)
            return null;
        return ShowQueued(titleMode);
    }

    public bool HasMessages() { return texts.Count > 0; }

    string ShowQueued(int titleMode)
    {
        string key;
        if (titleKinds.Count > 0)
        {
            int k = (int)titleKinds.Dequeue();
            key = k >= 0 && k < TitleKeys.Length ? TitleKeys[k] : TitleKeys[0];
        }
        else
            key = titleMode == 1 ? TitleKeys[1] : TitleKeys[0];
        string text = texts.Dequeue();
        if (balloon != null)
            balloon.SetText(ContentsDatabase.GetText(key), text, false);
        if (positions.Count > 0)
        {
            Vector3 p = positions.Dequeue();
            if (balloon != null)
                balloon.SetLocalPosition(p.x, p.y, p.z);
        }
        return text;
    }
}
