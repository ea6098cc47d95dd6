using System.Globalization;
using VexilEngine;

// Paints one row of the title's character list on the slot object it is given; it keeps nothing of its own.
public class CharaSlotView : MonoBehaviour
{
    public VexilEngine.Object unused;

    public const string FrameChild = "SlotFrame";
    public const string BodyChild = "Body";
    public const string NameChild = "Plate/Name";
    public const string SecondLineChild = "Plate/SubName";
    public const string KindChild = "Kind";
    public const string NoticeChild = "Notice";
    public const string SetupNoticeChild = "SetupNotice";
    public const string ClassIconChild = "ClassIcon";
    public const string IconFrameChild = "IconFrame";
    public const string LevelChild = "Level";
    public const string FilledCell = "slot_filled";
    public const string EmptyCell = "slot_empty";
    public const string LockedText = "LOCKED";
    public const string SetupNoticeKey = "TITLE_SLOT_SETUP";
    public const string Class7Key = "class_name_7";
    public static readonly string[] KindTexts = { "A", "B", "C", "D" };
    public static readonly string[] ClassTexts = { "Hu", "Ra", "Fo", "Fi", "Gu", "Te", "Br" };

    static Transform Find(GameObject slot, string path)
    {
        Transform body = slot.transform.Find(BodyChild);
        return body != null ? body.Find(path) : null;
    }

    static void SetText(GameObject slot, string path, string text, Color colour, bool setColour)
    {
        Transform t = Find(slot, path);
        TextMesh mesh = t != null ? t.GetComponent<TextMesh>() : null;
        if (mesh == null)
            return;
        mesh.text = text;
        if (setColour)
            mesh.color = colour;
    }

    static void Show(GameObject slot, string path, bool show)
    {
        Transform t = Find(slot, path);
        if (t != null)
            t.gameObject.SetActive(show);
    }

    // The class label and emblem of a class number; outside 0..7 no label and class 0's emblem.
    public static string ClassLabel(int classId)
    {
        if (classId >= 0 && classId < ClassTexts.Length)
            return ClassTexts[classId];
        return classId == 7 ? ContentsDatabase.GetText(Class7Key) : "";
    }

    public static string LevelText(int level)
    {
        return level >= 1 ? TitleClassArt.LevelPrefix + level.ToString(CultureInfo.InvariantCulture) : "";
    }

    public void Setup(GameObject slot, bool exists, bool locked, bool needsSetup, string name, int kind, int classId, int level)
    {
        if (slot == null)
            return;
        if (locked)
            exists = false;
        Transform frame = slot.transform.Find(FrameChild);
        AtlasSprite frameSprite = frame != null ? frame.GetComponent<AtlasSprite>() : null;
        if (frameSprite != null)
            frameSprite.SetCellName(exists ? FilledCell : EmptyCell);
        Color nameColour = locked ? Color.gray : Color.white;
        SetText(slot, NameChild, name, nameColour, true);
        Transform second = Find(slot, SecondLineChild);
        TextMesh secondMesh = second != null ? second.GetComponent<TextMesh>() : null;
        if (secondMesh != null)
            secondMesh.color = nameColour;
        SetText(slot, KindChild, kind >= 0 && kind < KindTexts.Length ? KindTexts[kind] : "", Color.white, false);
        Show(slot, NoticeChild, false);
        Show(slot, SetupNoticeChild, false);
        if (locked)
        {
            Show(slot, NoticeChild, true);
            SetText(slot, NoticeChild, LockedText, Color.yellow, true);
            Show(slot, ClassIconChild, false);
            Show(slot, IconFrameChild, false);
        }
        else if (needsSetup)
        {
            Show(slot, SetupNoticeChild, true);
            SetText(slot, SetupNoticeChild, ContentsDatabase.GetText(SetupNoticeKey), Color.white, true);
            Show(slot, ClassIconChild, false);
            Show(slot, IconFrameChild, false);
            level = 0;
        }
        else
        {
            Show(slot, NoticeChild, true);
            SetText(slot, NoticeChild, ClassLabel(classId), Color.white, true);
            Transform icon = Find(slot, ClassIconChild);
            AtlasSprite iconSprite = icon != null ? icon.GetComponent<AtlasSprite>() : null;
            if (iconSprite != null)
                iconSprite.SetCellName(TitleClassArt.Emblem(classId));
            Show(slot, ClassIconChild, true);
            Show(slot, IconFrameChild, true);
        }
        SetText(slot, LevelChild, LevelText(level), Color.white, false);
    }
}
