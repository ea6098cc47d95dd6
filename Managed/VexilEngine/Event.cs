namespace VexilEngine
{
    public sealed class Event
    {
        internal System.IntPtr m_Ptr;

        static Event s_Current;
        static Event s_MasterEvent;

        static void Internal_MakeMasterEventCurrent()
        {
            if (s_MasterEvent == null)
                s_MasterEvent = new Event();
            s_Current = s_MasterEvent;
        }

        public static Event current
        {
            get { return s_Current; }
        }
    }
}
