namespace VexilEngine
{
    public sealed class Avatar : Object
    {
    }
}
