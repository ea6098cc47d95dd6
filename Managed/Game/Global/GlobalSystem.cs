using System.Collections.Generic;
using VexilEngine;

// The system singleton, created first at boot: the application's two storage folders and the switches that every
// decoded server response refreshes.
public class GlobalSystem
{
    readonly string persistentFolder;
    readonly string cacheFolder;

    // Refreshed from every decoded server response, on the decoding thread.
    volatile bool headerSwitchA;
    volatile bool headerSwitchB;
    volatile bool headerSwitchC;

    public bool HeaderSwitchA { get { return headerSwitchA; } set { headerSwitchA = value; } }
    public bool HeaderSwitchB { get { return headerSwitchB; } set { headerSwitchB = value; } }
    public bool HeaderSwitchC { get { return headerSwitchC; } set { headerSwitchC = value; } }

    public GlobalSystem() : this(Application.persistentDataPath, Application.temporaryCachePath) { }

    public GlobalSystem(string persistentFolder, string cacheFolder)
    {
        this.persistentFolder = persistentFolder;
        this.cacheFolder = cacheFolder;
    }

    // Content packages are copied by the middleware's installer before they are loaded.
    public bool UseInstallerDownloads { get; set; }

    // Server answers are asked for as MessagePack (an operation may still force the XML form).
    public bool UseMessagePack { get; set; } = true;

    // The installation's identifier, sent by the install notice.
    public string InstallId { get; set; } = "";

    // Downloaded content kept for the run: the character settings, and figure and system files by name.
    public byte[] CharacterSettings { get; set; }
    public Dictionary<string, byte[]> FigureFiles { get; } = new Dictionary<string, byte[]>();
    public Dictionary<string, byte[]> SystemFiles { get; } = new Dictionary<string, byte[]>();

    public string PersistentFolder { get { return persistentFolder; } }
    public string CacheFolder { get { return cacheFolder; } }

    public string GetBaseFolder(bool persistent) { return persistent ? persistentFolder : cacheFolder; }

    // Entries the device already holds for the account; their count is taken off the server's pending count.
    public List<object> HeldEntries;

    // A flag of the start-up settings response.
    public byte SettingsFlag;

    public void Init() { }
}
