namespace VexilEngine
{
    public sealed class ConstantForce : Behaviour
    {
    }
}
