using System.Collections.Generic;

// The master-data database: the text tables of the application package.
public static partial class ContentsDatabase
{
    static readonly Dictionary<string, string> s_SystemTexts = new Dictionary<string, string>();

    public static void LoadSystemTexts() { }
    public static void LoadLabelTexts() { }
    public static void LoadMessageTexts() { }

    // The system text of a key, or the key itself when none is stored.
    public static string GetSystemText(string key)
    {
        string text;
        return key != null && s_SystemTexts.TryGetValue(key, out text) ? text : key;
    }
}
