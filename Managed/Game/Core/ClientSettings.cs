// The client's settings that the shared code reads: the content platform (0 = chosen from the running platform).
public class ClientSettings
{
    public int contentPlatform;
}
