using VexilEngine;

namespace VexilShellTests
{
    // What the receivers heard, taken by the native test.
    public static class Log
    {
        static string s_Text = "";

        public static void Add(string entry)
        {
            s_Text += entry + ";";
        }

        public static string Take()
        {
            string text = s_Text;
            s_Text = "";
            return text;
        }
    }

    public class FirstReceiver : MonoBehaviour
    {
        void OnPluginMessage(string text)
        {
            Log.Add("first:" + (text == null ? "null" : "'" + text + "'"));
        }
    }

    public class SecondReceiver : MonoBehaviour
    {
        void OnPluginMessage(string text)
        {
            Log.Add("second:" + (text == null ? "null" : "'" + text + "'"));
        }

        void OnBattery(string text)
        {
            Log.Add("battery:" + text);
        }
    }
}

namespace VexilShellTests
{
    public static class DisplayListener
    {
        public static void Listen()
        {
            VexilEngine.Display.onDisplaysUpdated += () => Log.Add("displays updated");
        }
    }
}
