namespace VexilEngine
{
    public sealed class Camera : Behaviour
    {
    }
}
