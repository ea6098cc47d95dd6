using System.Runtime.CompilerServices;

namespace VexilEngine
{
    public sealed class Gyroscope
    {
        readonly int m_GyroIndex;

        internal Gyroscope(int index)
        {
            m_GyroIndex = index;
        }

        static Vector3 rotationRate_Internal(int idx)
        {
            Vector3 value;
            INTERNAL_CALL_rotationRate_Internal(idx, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_rotationRate_Internal(int idx, out Vector3 value);

        static Quaternion attitude_Internal(int idx)
        {
            Quaternion value;
            INTERNAL_CALL_attitude_Internal(idx, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_attitude_Internal(int idx, out Quaternion value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool getEnabled_Internal(int idx);

        public Vector3 rotationRate
        {
            get { return rotationRate_Internal(m_GyroIndex); }
        }

        public Quaternion attitude
        {
            get { return attitude_Internal(m_GyroIndex); }
        }

        public bool enabled
        {
            get { return getEnabled_Internal(m_GyroIndex); }
        }
    }
}
