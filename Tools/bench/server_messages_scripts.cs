using System;
using System.Collections.Generic;
using System.IO;
using Krel.Common.O.Response;
using MsgPack;

namespace VexilBench
{
    public static class ServerMessagesBench
    {
        static byte[] s_Body;
        static byte[] s_Copy;
        static object s_Kept;
        public static long HeapBytes;

        public static int Load(string path)
        {
            s_Body = File.ReadAllBytes(path);
            s_Copy = new byte[s_Body.Length];
            return s_Body.Length;
        }

        // The baseline: the body copied a byte at a time.
        public static int Copy()
        {
            byte[] from = s_Body;
            byte[] to = s_Copy;
            for (int i = 0; i < from.Length; ++i)
                to[i] = from[i];
            return to[to.Length - 1];
        }

        public static int Unpack()
        {
            var map = (Dictionary<string, object>)new BoxingPacker().Unpack(s_Body);
            return map.Count;
        }

        // Unpacks and builds the response; returns the number of records made.
        public static int UnpackAndBuild()
        {
            var map = (Dictionary<string, object>)new BoxingPacker().Unpack(s_Body);
            var response = (GetCharaInfoResponse)ResponseParser.BuildResponse("GetCharaInfo", map);
            CharaInfoParam info = response.charaInfo;
            int records = 3 + info.List3.Count + info.List6.Count + info.List14.Count +
                          (info.List18 == null ? 0 : info.List18.Count);
            foreach (ItemParam item in info.List13)
                records += item.Detail32 == null ? 1 : 2;
            return records;
        }

        // The managed heap that one unpacked and built response holds.
        public static void MeasureMemory()
        {
            long before = GC.GetTotalMemory(true);
            var map = (Dictionary<string, object>)new BoxingPacker().Unpack(s_Body);
            s_Kept = ResponseParser.BuildResponse("GetCharaInfo", map);
            HeapBytes = GC.GetTotalMemory(true) - before;
            GC.KeepAlive(map);
            s_Kept = null;
        }
    }
}
