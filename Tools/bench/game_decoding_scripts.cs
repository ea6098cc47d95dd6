using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Threading;

namespace VexilBench
{
    /// <summary>
    /// A frame's worth of main-thread script work (small allocations and arithmetic), and the connection's decoding
    /// of a 2 MB MessagePack answer (a header and 230,000 short texts) on a worker thread of its own.
    /// </summary>
    public static class GameDecodingBench
    {
        static byte[] s_Body;
        static Thread s_Worker;
        static int s_Decoded;

        public static int Load()
        {
            var stream = new MemoryStream();
            stream.WriteByte(0x82);
            WriteText(stream, "head");
            stream.WriteByte(0x81);
            WriteText(stream, "e");
            stream.WriteByte(0x01);
            WriteText(stream, "junk");
            int count = 230000;
            stream.WriteByte(0xDD);
            stream.Write(new[] { (byte)(count >> 24), (byte)(count >> 16), (byte)(count >> 8), (byte)count }, 0, 4);
            for (int i = 0; i < count; ++i)
                WriteText(stream, "abcdefgh");
            s_Body = stream.ToArray();
            return s_Body.Length;
        }

        static void WriteText(Stream stream, string text)
        {
            byte[] bytes = Encoding.ASCII.GetBytes(text);
            stream.WriteByte((byte)(0xA0 | bytes.Length));
            stream.Write(bytes, 0, bytes.Length);
        }

        // One frame of script work.
        public static int Frame()
        {
            var items = new List<float[]>(256);
            float sum = 0;
            for (int i = 0; i < 256; ++i)
            {
                var v = new float[4];
                for (int k = 0; k < 4; ++k)
                    v[k] = (float)Math.Sqrt(i * 4 + k);
                items.Add(v);
            }
            for (int r = 0; r < 40; ++r)
                foreach (float[] v in items)
                    sum += v[0] * v[1] - v[2] * v[3] * 0.5f;
            return (int)sum;
        }

        // Starts one decoding as the connection does; 1 when started, 0 while one runs.
        public static int StartDecode()
        {
            if (s_Worker != null && Volatile.Read(ref s_Decoded) == 0)
                return 0;
            if (s_Worker != null)
                s_Worker.Join();
            Volatile.Write(ref s_Decoded, 0);
            s_Worker = new Thread(() => {
                try
                {
                    bool notAMap;
                    HttpConnection.DecodeBody(null, s_Body, "https://h/api/Unknown", true, out notAMap);
                }
                finally
                {
                    Volatile.Write(ref s_Decoded, 1);
                }
            });
            s_Worker.IsBackground = true;
            s_Worker.Start();
            return 1;
        }

        public static int Decoding() { return s_Worker != null && Volatile.Read(ref s_Decoded) == 0 ? 1 : 0; }

        // Waits for a running decoding to end.
        public static int Settle()
        {
            if (s_Worker != null)
                s_Worker.Join();
            return 0;
        }
    }
}
