using System;
using System.Collections;
using System.IO;

namespace VexilFuzz
{
    /// <summary>
    /// One fuzzing input: the first byte picks a JSON text (the rest read as UTF-16 code units, or as Latin-1 when
    /// the byte is odd), one of the three record files, written raw or enciphered as the store writes them, which
    /// the record's holder then loads, or one of the two atlas import texts. Unreadable records are reported; the
    /// holder always ends with a record.
    /// </summary>
    public static class SaveRecordsFuzz
    {
        static string s_Root;
        static GlobalSystem s_System;

        static void Start()
        {
            if (s_System != null)
                return;
            s_Root = Path.Combine(Path.GetTempPath(), "vexil-fuzz-saves-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(Path.Combine(s_Root, "p"));
            Directory.CreateDirectory(Path.Combine(s_Root, "c"));
            AppDomain.CurrentDomain.ProcessExit += (sender, e) => {
                try { Directory.Delete(s_Root, true); } catch (Exception) { }
            };
            KeychainAccess.Reader = key => null;
            KeychainAccess.Writer = (key, value) => { };
            LocalFileStore.Logger = message => { };
            s_System = new GlobalSystem(Path.Combine(s_Root, "p"), Path.Combine(s_Root, "c"));
            GameRoot.System = s_System;
            s_System.Init();
            s_System.UserStorage.SetUser(1, 1);
        }

        static string Describe(object value)
        {
            if (value == null) return "null";
            if (value is Hashtable) return "object" + Math.Min(((Hashtable)value).Count, 4);
            if (value is ArrayList) return "array" + Math.Min(((ArrayList)value).Count, 4);
            return value.GetType().Name;
        }

        static readonly AtlasCell[] s_Cells = {
            new AtlasCell { name = "a", width = 10, height = 10 }, new AtlasCell { name = "b", width = 4, height = 40 } };

        // An atlas import text (Latin-1): the frame description or the inner rectangles of two known cells. Only the
        // imports' own errors may end it.
        static string ReadAtlasText(bool frames, byte[] rest)
        {
            var chars = new char[rest.Length];
            for (int i = 0; i < rest.Length; i++)
                chars[i] = (char)rest[i];
            string text = new string(chars);
            try
            {
                if (frames)
                    return "frames" + Math.Min(Atlas.ReadFrames(text).Length, 4);
                Atlas.ApplyInnerRects(s_Cells, text);
                return "inner rects";
            }
            catch (VexilEngine.VexilException)
            {
                return frames ? "frames refused" : "inner rects refused";
            }
        }

        public static int Read(byte[] data, byte[] features)
        {
            if (data.Length == 0)
                return 0;
            Start();
            GameRoot.ErrorRecorded = false;
            int pick = data[0] % 10;
            var rest = new byte[data.Length - 1];
            Array.Copy(data, 1, rest, 0, rest.Length);
            string what;
            if (pick >= 8)
                what = ReadAtlasText(pick == 8, rest);
            else if (pick < 2)
            {
                string text;
                if (pick == 0)
                {
                    var chars = new char[rest.Length / 2];
                    for (int i = 0; i < chars.Length; i++)
                        chars[i] = (char)(rest[2 * i] | rest[2 * i + 1] << 8);
                    text = new string(chars);
                }
                else
                {
                    var chars = new char[rest.Length];
                    for (int i = 0; i < rest.Length; i++)
                        chars[i] = (char)rest[i];
                    text = new string(chars);
                }
                what = Describe(JsonText.Deserialize(text));
            }
            else
            {
                int record = (pick - 2) % 3;
                bool enciphered = pick >= 5;
                string name = record == 0 ? "system.xml" : record == 1 ? "userdat_1.xml" : "account.xml";
                string folder = Path.Combine(s_Root, "p") + "/Save/";
                Directory.CreateDirectory(folder);
                File.WriteAllBytes(folder + name, enciphered ? LocalFileStore.EncryptBytes(rest) : rest);
                object loaded;
                if (record == 0)
                {
                    s_System.SystemStorage.Load();
                    loaded = s_System.SystemStorage.Record;
                }
                else if (record == 1)
                {
                    s_System.UserStorage.Load();
                    s_System.LoginUserId = 1;
                    s_System.ApplyTutorialStorage();
                    s_System.GetTutorialStage();
                    s_System.UserStorage.MarkVisit(3);
                    s_System.UserStorage.IsVisitedToday(3);
                    loaded = s_System.UserStorage.Record;
                }
                else
                {
                    s_System.AccountStorage.Load();
                    loaded = s_System.AccountStorage.Record;
                }
                if (loaded == null)
                    throw new InvalidOperationException("a holder ended without a record");
                foreach (string file in Directory.GetFiles(folder))
                    File.Delete(file);
                what = "record" + record + (enciphered ? " enciphered" : " raw");
            }
            FuzzFeatures.Note(features, "pick" + pick, what + (GameRoot.ErrorRecorded ? " reported" : ""));
            return 0;
        }
    }
}
