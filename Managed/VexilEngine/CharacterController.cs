namespace VexilEngine
{
    public sealed class CharacterController : Collider
    {
    }
}
