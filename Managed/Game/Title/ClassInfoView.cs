using VexilEngine;

// The class panel's emblem and description; only the classes offered at the first set-up have their own, every
// other class shows class 0's.
public class ClassInfoView : MonoBehaviour
{
    public AtlasSprite emblem;
    public TextMesh description;

    public static readonly string[] DescriptionKeys = {
        "class_desc_0", "class_desc_1", "class_desc_2", null, null, null, "class_desc_6", "class_desc_7",
    };

    // The class whose pair is shown.
    public static int PairOf(int classId)
    {
        return classId >= 0 && classId < DescriptionKeys.Length && DescriptionKeys[classId] != null ? classId : 0;
    }

    public void Show(int classId, string label)
    {
        int pair = PairOf(classId);
        if (emblem != null)
            emblem.SetCellName(TitleClassArt.Emblem(pair));
        if (description != null)
            description.text = ContentsDatabase.GetText(DescriptionKeys[pair]);
    }
}
