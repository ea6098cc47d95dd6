// The client's settings that the shared code reads: the content platform (0 = chosen from the running platform), the
// master-data refresh flag (while set, the stored master data always counts as outdated) and three player values that
// the content utilities write.
public class ClientSettings
{
    public int contentPlatform;
    public bool refreshMasterData;
    public int playerValueA;
    public int playerValueB;
    public int playerValueC;
}
