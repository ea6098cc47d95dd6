using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // The base of the screen-space pictures and texts a camera's GUI layer draws.
    public class GUIElement : Behaviour
    {
    }
}
