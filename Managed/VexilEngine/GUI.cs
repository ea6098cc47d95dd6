namespace VexilEngine
{
    public class GUI
    {
        public delegate void WindowFunction(int id);

        static void CallWindowDelegate(WindowFunction func, int id, object skin, int forceRect, float width,
                                       float height, GUIStyle style)
        {
            if (func != null)
                func(id);
        }
    }
}
