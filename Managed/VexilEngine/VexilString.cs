namespace VexilEngine
{
    internal sealed class VexilString
    {
        public static string Format(string fmt, params object[] args)
        {
            return string.Format(fmt, args);
        }
    }
}
