using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Net;
using System.Text;

namespace GameEngineTests
{
    // The local game server (Tools/GameServer) run for engine-hosted tests: started once per test process on a
    // free port, stopped when the process ends (it watches its standard input). Its request log is the oracle.
    public sealed class LocalGameServer
    {
        public sealed class Entry
        {
            public string Method;
            public string Path;
            public string Operation;
            public List<KeyValuePair<string, string>> Fields = new List<KeyValuePair<string, string>>();
            public List<KeyValuePair<string, string>> Headers = new List<KeyValuePair<string, string>>();
            public string Status;
            public string Fault;
            // The session the server answered with, and the digest of the one the request sent.
            public string Session;
            public string SentSessionDigest;

            public static string Digest(string session)
            {
                using (var sha = System.Security.Cryptography.SHA256.Create())
                {
                    byte[] hash = sha.ComputeHash(System.Text.Encoding.UTF8.GetBytes(session));
                    return BitConverter.ToString(hash).Replace("-", "").ToLowerInvariant().Substring(0, 16);
                }
            }
            // The date-time fields as the server read them (ISO text, or null when it could not).
            public List<KeyValuePair<string, string>> Times = new List<KeyValuePair<string, string>>();

            public string FieldText()
            {
                var parts = new List<string>();
                foreach (var pair in Fields)
                    parts.Add(pair.Key + "=" + pair.Value);
                return string.Join(" ", parts.ToArray());
            }
        }

        static LocalGameServer s_Shared;
        readonly Process process;

        public string Folder { get; private set; }
        public int Port { get; private set; }
        public string BaseUrl { get { return "http://127.0.0.1:" + Port.ToString(CultureInfo.InvariantCulture); } }

        public static LocalGameServer Shared
        {
            get
            {
                if (s_Shared == null)
                    s_Shared = new LocalGameServer();
                return s_Shared;
            }
        }

        LocalGameServer()
        {
            string script = Environment.GetEnvironmentVariable("VEXIL_GAMESERVER");
            if (string.IsNullOrEmpty(script))
                throw new InvalidOperationException("VEXIL_GAMESERVER names no game server");
            Folder = Path.Combine(Path.GetTempPath(), "vexil-gameserver-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(Folder);
            var start = new ProcessStartInfo("/usr/bin/python3",
                                             "\"" + script + "\" --state \"" + Folder + "\" --port 0 --watch-stdin") {
                UseShellExecute = false, RedirectStandardOutput = true, RedirectStandardInput = true
            };
            process = Process.Start(start);
            string line = process.StandardOutput.ReadLine();
            if (line == null || !line.StartsWith("port ", StringComparison.Ordinal))
                throw new InvalidOperationException("the game server did not start: " + line);
            Port = int.Parse(line.Substring(5), CultureInfo.InvariantCulture);
            AppDomain.CurrentDomain.ProcessExit += (sender, args) => Stop();
        }

        void Stop()
        {
            try
            {
                process.StandardInput.Close();
                process.WaitForExit(5000);
                Directory.Delete(Folder, true);
            }
            catch (Exception)
            {
            }
        }

        public List<Entry> Log()
        {
            var entries = new List<Entry>();
            string path = Path.Combine(Folder, "requests.log");
            if (!File.Exists(path))
                return entries;
            // The server may be writing its next line: only lines that end in a line feed are complete.
            string text = File.ReadAllText(path);
            string[] lines = text.Split('\n');
            for (int i = 0; i < lines.Length - 1; ++i)
            {
                string line = lines[i];
                if (line.Length == 0)
                    continue;
                var map = (List<KeyValuePair<string, object>>)new Json(line).Value();
                var entry = new Entry();
                foreach (var pair in map)
                {
                    switch (pair.Key)
                    {
                    case "method": entry.Method = (string)pair.Value; break;
                    case "path": entry.Path = (string)pair.Value; break;
                    case "operation": entry.Operation = (string)pair.Value; break;
                    case "status": entry.Status = pair.Value as string; break;
                    case "fault": entry.Fault = pair.Value as string; break;
                    case "session": entry.Session = pair.Value as string; break;
                    case "sentSessionDigest": entry.SentSessionDigest = pair.Value as string; break;
                    case "fields":
                        foreach (object field in (List<object>)pair.Value)
                        {
                            var kv = (List<object>)field;
                            entry.Fields.Add(new KeyValuePair<string, string>((string)kv[0], (string)kv[1]));
                        }
                        break;
                    case "times":
                        foreach (var time in (List<KeyValuePair<string, object>>)pair.Value)
                            entry.Times.Add(new KeyValuePair<string, string>(time.Key, time.Value as string));
                        break;
                    case "headers":
                        foreach (var header in (List<KeyValuePair<string, object>>)pair.Value)
                            entry.Headers.Add(new KeyValuePair<string, string>(header.Key, (string)header.Value));
                        break;
                    }
                }
                entries.Add(entry);
            }
            return entries;
        }

        // The server's stored state (accounts, devices, characters) as parsed JSON: objects are lists of pairs.
        public List<KeyValuePair<string, object>> State()
        {
            return (List<KeyValuePair<string, object>>)new Json(File.ReadAllText(Path.Combine(Folder, "state.json"))).Value();
        }

        public void Fault(string operation, string kind, int count = 1)
        {
            using (var client = new WebClient())
                client.UploadString(BaseUrl + "/__fault", "{\"operation\": \"" + operation + "\", \"kind\": \"" + kind +
                                                          "\", \"count\": " + count.ToString(CultureInfo.InvariantCulture) + "}");
        }

        public void WriteContent(string relativePath, byte[] bytes)
        {
            string path = Path.Combine(Path.Combine(Folder, "contents"), relativePath);
            Directory.CreateDirectory(Path.GetDirectoryName(path));
            File.WriteAllBytes(path, bytes);
        }

        // A small reader of the log's JSON lines: objects keep their key order.
        sealed class Json
        {
            readonly string text;
            int at;

            public Json(string text) { this.text = text; }

            public object Value()
            {
                Skip();
                char c = text[at];
                if (c == '{')
                {
                    ++at;
                    var map = new List<KeyValuePair<string, object>>();
                    Skip();
                    if (text[at] == '}') { ++at; return map; }
                    while (true)
                    {
                        Skip();
                        string key = (string)Value();
                        Skip();
                        Expect(':');
                        map.Add(new KeyValuePair<string, object>(key, Value()));
                        Skip();
                        if (text[at++] == '}')
                            return map;
                    }
                }
                if (c == '[')
                {
                    ++at;
                    var list = new List<object>();
                    Skip();
                    if (text[at] == ']') { ++at; return list; }
                    while (true)
                    {
                        list.Add(Value());
                        Skip();
                        if (text[at++] == ']')
                            return list;
                    }
                }
                if (c == '"')
                    return String();
                if (text.Substring(at).StartsWith("null", StringComparison.Ordinal)) { at += 4; return null; }
                if (text.Substring(at).StartsWith("true", StringComparison.Ordinal)) { at += 4; return true; }
                if (text.Substring(at).StartsWith("false", StringComparison.Ordinal)) { at += 5; return false; }
                int start = at;
                while (at < text.Length && "-+.eE0123456789".IndexOf(text[at]) >= 0)
                    ++at;
                return double.Parse(text.Substring(start, at - start), CultureInfo.InvariantCulture);
            }

            string String()
            {
                Expect('"');
                var builder = new StringBuilder();
                while (text[at] != '"')
                {
                    char c = text[at++];
                    if (c != '\\')
                    {
                        builder.Append(c);
                        continue;
                    }
                    char e = text[at++];
                    switch (e)
                    {
                    case 'n': builder.Append('\n'); break;
                    case 't': builder.Append('\t'); break;
                    case 'r': builder.Append('\r'); break;
                    case 'b': builder.Append('\b'); break;
                    case 'f': builder.Append('\f'); break;
                    case 'u':
                        builder.Append((char)int.Parse(text.Substring(at, 4), NumberStyles.HexNumber));
                        at += 4;
                        break;
                    default: builder.Append(e); break;
                    }
                }
                ++at;
                return builder.ToString();
            }

            void Skip()
            {
                while (at < text.Length && char.IsWhiteSpace(text[at]))
                    ++at;
            }

            void Expect(char c)
            {
                if (text[at++] != c)
                    throw new FormatException("expected " + c + " at " + at);
            }
        }
    }
}
