using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // The base of data-only script objects; the constructor creates and binds the native object.
    public class ScriptableObject : Object
    {
        public ScriptableObject()
        {
            Internal_CreateScriptableObject(this);
        }

        // An object of managed data only, without its native object (the GUI's stand-in skin).
        internal ScriptableObject(bool withNativeObject)
        {
            if (withNativeObject)
                Internal_CreateScriptableObject(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_CreateScriptableObject(ScriptableObject self);
    }
}
