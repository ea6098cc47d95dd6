// The class emblems of the title's character views, one atlas cell per class 0 to 7.
public static class TitleClassArt
{
    public static readonly string[] EmblemCells = {
        "emblem_class0", "emblem_class1", "emblem_class2", "emblem_class3", "emblem_class4", "emblem_class5",
        "emblem_class6", "emblem_class7",
    };

    public const string LevelPrefix = "Lv.";

    public static string Emblem(int classId)
    {
        return EmblemCells[classId >= 0 && classId < EmblemCells.Length ? classId : 0];
    }
}
