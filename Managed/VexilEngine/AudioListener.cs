namespace VexilEngine
{
    // The ear of the scene (no operations of its own).
    public sealed class AudioListener : Behaviour
    {
    }
}
