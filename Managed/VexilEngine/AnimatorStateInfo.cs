namespace VexilEngine
{
    // A layer's current state: name and full-path hashes, normalized time, length, tag hash and loop flag.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct AnimatorStateInfo
    {
        internal int m_Name;
        internal int m_Path;
        internal float m_NormalizedTime;
        internal float m_Length;
        internal int m_Tag;
        internal int m_Loop;

        public bool IsName(string name)
        {
            int hash = Animator.StringToHash(name);
            return hash == m_Name || hash == m_Path;
        }

        public int nameHash { get { return m_Path; } }
        public float normalizedTime { get { return m_NormalizedTime; } }
        public float length { get { return m_Length; } }
        public int tagHash { get { return m_Tag; } }
        public bool IsTag(string tag) { return Animator.StringToHash(tag) == m_Tag; }
        public bool loop { get { return m_Loop != 0; } }
    }
}
