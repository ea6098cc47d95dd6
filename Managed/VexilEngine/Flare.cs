namespace VexilEngine
{
    public sealed class Flare : Object
    {
    }
}
