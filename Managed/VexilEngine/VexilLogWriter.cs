using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace VexilEngine
{
    // Sends the class library's console output to the engine log.
    internal sealed class VexilLogWriter : TextWriter
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void WriteStringToVexilLog(string s);

        public static void Init()
        {
            Console.SetOut(new VexilLogWriter());
        }

        public override Encoding Encoding
        {
            get { return Encoding.UTF8; }
        }

        public override void Write(char value)
        {
            WriteStringToVexilLog(value.ToString());
        }

        public override void Write(string s)
        {
            WriteStringToVexilLog(s);
        }
    }
}
