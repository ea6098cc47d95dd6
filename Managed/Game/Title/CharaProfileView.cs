using VexilEngine;

// The character information panel's four labels: name, race, sex and class name.
public class CharaProfileView : MonoBehaviour
{
    public TextMesh nameLabel;
    public TextMesh raceLabel;
    public TextMesh sexLabel;
    public TextMesh classLabel;

    public static readonly string[] RaceKeys = { "race_name_0", "race_name_1", "race_name_2", "race_name_3" };
    public static readonly string[] SexKeys = { "sex_name_0", "sex_name_1" };

    static string Lookup(string[] keys, int index)
    {
        return index >= 0 && index < keys.Length ? ContentsDatabase.GetText(keys[index]) : "";
    }

    public void SetInfo(string name, int race, int sex, int classId)
    {
        if (nameLabel != null)
            nameLabel.text = name;
        if (raceLabel != null)
            raceLabel.text = Lookup(RaceKeys, race);
        if (sexLabel != null)
            sexLabel.text = Lookup(SexKeys, sex);
        if (classLabel != null)
            classLabel.text = CharacterRecord.GetClassNameOf(classId);
    }
}
