// The device copy of the accepted master-data package: its version text and one stored entry per table, kept as one
// record in the cache folder's sub-folder (byte form of the local store).
public class ContentStampHolder
{
    const string kStampName = "MasterData.bin";
    const string kOldStampName = "MasterData.dat";

    public string Stamp { get; set; }
    public StoredTableEntry[] Entries { get; set; }

    public ContentStampHolder()
    {
        Reset();
    }

    public void Reset()
    {
        Stamp = "";
        Entries = null;
    }

    public static bool Exists()
    {
        return LocalFileStore.Exists(kStampName, true, false);
    }

    // Takes the stored version and entries; resets when the file is missing or cannot be read back. The stamp of the
    // older layout, kept in the cache folder itself, is removed.
    public void Load()
    {
        object read = Exists() ? LocalFileStore.Read(kStampName, typeof(StoredMasterData), false, true, false) : null;
        if (read is StoredMasterData)
        {
            var stored = (StoredMasterData)read;
            Stamp = stored.Version ?? "";
            Entries = stored.Entries;
        }
        else
        {
            Reset();
        }
        if (LocalFileStore.Exists(kOldStampName, false, false))
            LocalFileStore.Delete(kOldStampName, false, false);
    }

    // False when the file could not be written (an existing one is then left as it was).
    public bool Save()
    {
        var record = new StoredMasterData { Version = Stamp, Entries = Entries };
        return LocalFileStore.Write(kStampName, record, typeof(StoredMasterData), false, false, true);
    }

    public static void Delete()
    {
        if (LocalFileStore.Exists(kStampName, true, false))
            LocalFileStore.Delete(kStampName, true, false);
    }
}
