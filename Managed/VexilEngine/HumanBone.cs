namespace VexilEngine
{
    // The limits of one humanoid bone; only native code interprets them.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct HumanLimit
    {
        internal Vector3 m_Min;
        internal Vector3 m_Max;
        internal Vector3 m_Center;
        internal float m_AxisLength;
        internal int m_UseDefaultValues;
    }

    // One entry of a humanoid description, exchanged with native code by structure marshalling.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct HumanBone
    {
        internal string m_BoneName;
        internal string m_HumanName;
        public HumanLimit limit;

        public string boneName
        {
            get { return m_BoneName; }
            set { m_BoneName = value; }
        }

        public string humanName
        {
            get { return m_HumanName; }
            set { m_HumanName = value; }
        }
    }
}
