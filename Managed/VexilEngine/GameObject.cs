namespace VexilEngine
{
    public sealed class GameObject : Object
    {
    }
}
