namespace VexilEngine
{
    public class Transform : Component
    {
    }
}
