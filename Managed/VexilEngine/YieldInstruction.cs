namespace VexilEngine
{
    // The base of what a coroutine yields to be resumed later by the engine.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public class YieldInstruction
    {
    }
}
