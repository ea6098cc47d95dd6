// The client's settings that the shared code reads: the content platform (0 = chosen from the running platform) and
// the master-data refresh flag (while set, the stored master data always counts as outdated).
public class ClientSettings
{
    public int contentPlatform;
    public bool refreshMasterData;
}
