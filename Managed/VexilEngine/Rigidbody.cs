namespace VexilEngine
{
    public sealed class Rigidbody : Component
    {
    }
}
