using System.Collections.Generic;

// One list of entry records that the request handling and several lobby scenes share; created at boot and given a
// new empty list near the end of it.
public class GlobalEntryList
{
    public List<Entry> EntryRecords;

    public void Initialize() { EntryRecords = new List<Entry>(); }

    // An entry: the item key it stands for.
    public class Entry
    {
        public long ItemKey;
    }
}
