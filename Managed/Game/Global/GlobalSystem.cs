using VexilEngine;

// The system singleton, created first at boot: the application's two storage folders and the switches that every
// decoded server response refreshes.
public class GlobalSystem
{
    readonly string persistentFolder;
    readonly string cacheFolder;

    public bool HeaderSwitchA { get; set; }
    public bool HeaderSwitchB { get; set; }
    public bool HeaderSwitchC { get; set; }

    public GlobalSystem() : this(Application.persistentDataPath, Application.temporaryCachePath) { }

    public GlobalSystem(string persistentFolder, string cacheFolder)
    {
        this.persistentFolder = persistentFolder;
        this.cacheFolder = cacheFolder;
    }

    public string PersistentFolder { get { return persistentFolder; } }
    public string CacheFolder { get { return cacheFolder; } }

    public string GetBaseFolder(bool persistent) { return persistent ? persistentFolder : cacheFolder; }

    public void Init() { }
}
