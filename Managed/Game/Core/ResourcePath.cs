using System.Globalization;

// Path texts under which the game loads its resources, one folder per resource category.
public static class ResourcePath
{
    const string kPrefix = "Game/";
    const string kSeparator = "/";
    const string kExtension = "";
    const string kHexPrefix = "Game/Id";
    const string kNumberPrefix = "Game/Number";
    const string kNumberSuffix = "";
    const string kWrap1Prefix = "Game/Prefabs/";
    const string kWrap1Suffix = "_prefab";
    const string kWrap2Prefix = "Game/Textures/";
    const string kWrap2Suffix = "_tex";

    public static readonly string[] Folders;

    static ResourcePath()
    {
        Folders = new[] {
            "System", "Ui", "Font", "Sound", "Bgm", "Effect", "Chara", "CharaFace", "CharaHair", "Costume",
            "Weapon", "Shield", "Mag", "Enemy", "Boss", "Field", "Stage", "Item", "Chip", "Icon", "Event", "Movie",
        };
    }

    public static string Build(string name, int category) { return BuildInFolder(name, Folders[category]); }

    public static string BuildInFolder(string name, string folder)
    {
        return kPrefix + folder + kSeparator + name + kExtension;
    }

    public static string BuildWithHexId(string name, int id)
    {
        return kHexPrefix + id.ToString("x", CultureInfo.InvariantCulture) + kSeparator + name + kExtension;
    }

    public static string BuildWithNumber(string name, int number)
    {
        return kNumberPrefix + number.ToString(CultureInfo.InvariantCulture) + kSeparator + name + kNumberSuffix;
    }

    public static string Wrap1(string name) { return kWrap1Prefix + name + kWrap1Suffix; }
    public static string Wrap2(string name) { return kWrap2Prefix + name + kWrap2Suffix; }

    public static string Describe(int a, int b, double c, double d, double e, double f)
    {
        return string.Format(CultureInfo.InvariantCulture, "[{0},{1}]({2},{3},{4},{5})", a, b, c, d, e, f);
    }
}
