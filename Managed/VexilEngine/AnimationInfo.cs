using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // A clip an animator plays, with its weight.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct AnimationInfo
    {
        internal int m_ClipInstance;
        internal float m_Weight;

        public AnimationClip clip
        {
            get { return m_ClipInstance != 0 ? ClipInstanceToScriptingObject(m_ClipInstance) : null; }
        }

        public float weight { get { return m_Weight; } }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern AnimationClip ClipInstanceToScriptingObject(int instanceID);
    }
}
