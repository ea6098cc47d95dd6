namespace VexilEngine
{
    public sealed class Display
    {
        public delegate void DisplaysUpdatedDelegate();

        public static event DisplaysUpdatedDelegate onDisplaysUpdated;

        internal System.IntPtr nativeDisplay;

        public static Display[] displays = new Display[] { new Display() };

        static void RecreateDisplayList(System.IntPtr[] nativeDisplay)
        {
            displays = new Display[nativeDisplay.Length];
            for (int i = 0; i < nativeDisplay.Length; ++i)
            {
                displays[i] = new Display();
                displays[i].nativeDisplay = nativeDisplay[i];
            }
        }

        static void FireDisplaysUpdated()
        {
            if (onDisplaysUpdated != null)
                onDisplaysUpdated();
        }
    }
}
