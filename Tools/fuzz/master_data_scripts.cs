using System;
using System.Collections.Generic;
using System.IO;

namespace VexilFuzz
{
    /// <summary>
    /// One fuzzing input: the first byte picks what the rest is (0 a stored device copy, 1 a package loaded from
    /// memory, 2 a downloaded package run through the whole download sequence). Every input starts from the same
    /// loaded tables; a load that fails must leave them in use, and only the store's load errors may end it.
    /// </summary>
    public static class MasterDataFuzz
    {
        const string kBaseline = @"
table 2000 TextTable Rows = [ { Key = NameKey { Value = ""fuzz"" } Text = ""baseline"" } ]
table 16 Table16 Rows = [ { Id = 1 Name = ""baseline"" } ]";

        static string s_Folder;
        static MasterDataPackage s_Baseline;

        static void Start()
        {
            if (s_Folder != null)
                return;
            s_Folder = Path.Combine(Path.GetTempPath(), "vexil-fuzz-master-" + System.Diagnostics.Process.GetCurrentProcess().Id);
            Directory.CreateDirectory(s_Folder);
            GameRoot.System = new GlobalSystem(s_Folder, s_Folder);
            LocalFileStore.Logger = message => { };
            ContentsDatabase.ResourceReader = path => null;
            s_Baseline = MasterDataText.Parse(kBaseline);
        }

        public static int Read(byte[] data, byte[] features)
        {
            Start();
            if (data.Length == 0)
                return 0;
            int pick = data[0] % 3;
            var body = new byte[data.Length - 1];
            Array.Copy(data, 1, body, 0, body.Length);
            string where = pick == 0 ? "device copy" : pick == 1 ? "package" : "download";

            ContentsDatabase.LoadPackage(s_Baseline);
            ContentStampHolder.Delete();
            ContentsDatabase.CheckVersion("fuzz");
            bool loaded = false;
            try
            {
                if (pick == 0)
                {
                    for (int i = 0; i < body.Length; ++i)
                        body[i] ^= LocalFileStore.ScrambleEntry(i);
                    LocalFileStore.EnsureFolder("Save", false);
                    File.WriteAllBytes(Path.Combine(s_Folder, "Save", "MasterData.bin"), body);
                    ContentsDatabase.InitializeCache();
                    if (ContentsDatabase.Cache.Entries == null)
                    {
                        FuzzFeatures.Note(features, where, "started empty");
                        return 0;
                    }
                    ContentsDatabase.LoadFromCache();
                }
                else if (pick == 1)
                {
                    ContentsDatabase.LoadPackage(ContentsDatabase.ParsePackage(body));
                }
                else
                {
                    loaded = ContentsDatabase.InstallPackage(body, true);
                    if (!loaded)
                        CheckBaseline(where);
                }
                loaded = true;
                FuzzFeatures.Note(features, where, "loaded " + Math.Min(ContentsDatabase.GetText("fuzz").Length, 8));
            }
            catch (Exception e) when (LoadError(e))
            {
                CheckBaseline(where);
                FuzzFeatures.Note(features, where, e.GetType().Name);
            }
            return loaded ? 1 : 0;
        }

        static void CheckBaseline(string where)
        {
            if (ContentsDatabase.GetText("fuzz") != "baseline" || ContentsDatabase.FindById16(1) == null)
                throw new InvalidOperationException(where + ": a failed load changed the tables in use");
        }

        // The store's own load errors (a bad type index, a text key that is not a name, a duplicate key, a table of
        // another class, an empty entry) and the serializer's refusals; a null reference or a bad index elsewhere is
        // a fault.
        static bool LoadError(Exception e)
        {
            if (e.TargetSite != null && e.TargetSite.DeclaringType == typeof(ContentsDatabase))
                return true;
            if (e is NullReferenceException || e is IndexOutOfRangeException)
                return false;
            return e is ProtoBuf.ProtoException || e is InvalidCastException || e is ArgumentException ||
                   e is EndOfStreamException || e is OverflowException || e is InvalidOperationException ||
                   e is InvalidDataException || e is IOException || e is FormatException;
        }
    }
}
