namespace VexilEngine
{
    public sealed class Rigidbody2D : Component
    {
    }
}
