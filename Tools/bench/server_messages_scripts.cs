using System;
using System.Collections.Generic;
using System.IO;
using Krel.Common.O.Response;
using MsgPack;

namespace VexilBench
{
    public static class ServerMessagesBench
    {
        // One answer body with the operation that builds it.
        sealed class Body
        {
            public byte[] Bytes;
            public byte[] Copy;
            public string Operation;
            public Func<Response, int> CountRecords;
        }

        static Body s_Chara;
        static Body s_Lobby;
        public static long HeapBytes;

        static Body Read(string path, string operation, Func<Response, int> countRecords)
        {
            byte[] bytes = File.ReadAllBytes(path);
            return new Body { Bytes = bytes, Copy = new byte[bytes.Length], Operation = operation, CountRecords = countRecords };
        }

        public static int Load(string path)
        {
            s_Chara = Read(path, "GetCharaInfo", CountCharaRecords);
            return s_Chara.Bytes.Length;
        }

        public static int LoadLobby(string path)
        {
            s_Lobby = Read(path, "GetLobbyInfo", CountLobbyRecords);
            return s_Lobby.Bytes.Length;
        }

        // The baseline: the body copied a byte at a time.
        static int CopyOf(Body body)
        {
            byte[] from = body.Bytes;
            byte[] to = body.Copy;
            for (int i = 0; i < from.Length; ++i)
                to[i] = from[i];
            return to[to.Length - 1];
        }

        static int UnpackOf(Body body)
        {
            var map = (Dictionary<string, object>)new BoxingPacker().Unpack(body.Bytes);
            return map.Count;
        }

        // Unpacks and builds the response; returns the number of records made.
        static int BuildOf(Body body)
        {
            var map = (Dictionary<string, object>)new BoxingPacker().Unpack(body.Bytes);
            return body.CountRecords(ResponseParser.BuildResponse(body.Operation, map));
        }

        // The managed heap that one unpacked and built response holds.
        static void MeasureOf(Body body)
        {
            long before = GC.GetTotalMemory(true);
            var map = (Dictionary<string, object>)new BoxingPacker().Unpack(body.Bytes);
            Response kept = ResponseParser.BuildResponse(body.Operation, map);
            HeapBytes = GC.GetTotalMemory(true) - before;
            GC.KeepAlive(map);
            GC.KeepAlive(kept);
        }

        public static int Copy() { return CopyOf(s_Chara); }
        public static int Unpack() { return UnpackOf(s_Chara); }
        public static int UnpackAndBuild() { return BuildOf(s_Chara); }
        public static void MeasureMemory() { MeasureOf(s_Chara); }
        public static int CopyLobby() { return CopyOf(s_Lobby); }
        public static int UnpackLobby() { return UnpackOf(s_Lobby); }
        public static int UnpackAndBuildLobby() { return BuildOf(s_Lobby); }
        public static void MeasureLobbyMemory() { MeasureOf(s_Lobby); }

        static int Count<T>(List<T> list)
        {
            return list == null ? 0 : list.Count;
        }

        static int CountCharaRecords(Response response)
        {
            CharaInfoParam info = ((GetCharaInfoResponse)response).charaInfo;
            int records = 3 + info.List3.Count + info.List6.Count + info.List14.Count + Count(info.List18);
            foreach (ItemParam item in info.List13)
                records += item.Detail32 == null ? 1 : 2;
            return records;
        }

        static int CountLobbyRecords(Response response)
        {
            var lobby = (GetLobbyInfoResponse)response;
            int records = 2 + Count(lobby.banners) + Count(lobby.infoEntries) + Count(lobby.textEntries) +
                          Count(lobby.list31) + Count(lobby.timedRates);
            foreach (var units in new[] { lobby.list23, lobby.list24 })
                if (units != null)
                    foreach (UnitInfoParam unit in units)
                        records += 1 + (unit.detail == null ? 0 : 1) + Count(unit.details) + Count(unit.notes);
            if (lobby.list25 != null)
                foreach (ExtendedItemParam item in lobby.list25)
                    records += item.Detail32 == null ? 1 : 2;
            return records;
        }
    }
}
