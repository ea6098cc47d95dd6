using System.Collections.Generic;

// A process-wide table of texts by key.
public class StringTable
{
    public static readonly StringTable Instance = new StringTable();

    readonly Dictionary<string, string> entries = new Dictionary<string, string>();

    // A key added again takes the new value.
    public StringTable Add(string key, string value)
    {
        entries[key] = value;
        return this;
    }

    public string Get(string key)
    {
        string value;
        return key != null && entries.TryGetValue(key, out value) ? value : null;
    }
}
