using System;
using System.Collections.Generic;
using System.IO;
using NUnit.Framework;

// A fresh master-data store per test: empty tables and texts, an empty device copy, storage folders of its own, no
// error recorded, and system-text files handed in by the test.
public abstract class MasterDataTestBase
{
    protected string root;
    protected readonly Dictionary<string, byte[]> resources = new Dictionary<string, byte[]>();

    [SetUp]
    public void SetUpStore()
    {
        root = Path.Combine(Path.GetTempPath(), "vexil-master-" + Guid.NewGuid().ToString("N"));
        Directory.CreateDirectory(Path.Combine(root, "p"));
        Directory.CreateDirectory(Path.Combine(root, "c"));
        GameRoot.System = new GlobalSystem(Path.Combine(root, "p"), Path.Combine(root, "c"));
        GameRoot.Settings = new ClientSettings();
        GameRoot.ErrorRecorded = false;
        GameRoot.ErrorMessage = null;
        LocalFileStore.FileLayer = new LocalFileLayer();
        LocalFileStore.Logger = message => { };
        resources.Clear();
        ContentsDatabase.ResourceReader = path => resources.ContainsKey(path) ? resources[path] : null;
        ContentsDatabase.ResetForTests();
    }

    [TearDown]
    public void TearDownStore()
    {
        ContentsDatabase.ResetForTests();
        GameRoot.ErrorRecorded = false;
        if (Directory.Exists(root))
            Directory.Delete(root, true);
    }

    // The stored device copy's file.
    protected string StoredCopyPath { get { return Path.Combine(root, "c", "Save", "MasterData.bin"); } }

    // Loads the tables of a description as one package.
    protected static void Load(string description)
    {
        ContentsDatabase.LoadPackage(MasterDataText.Parse(description));
    }

    // The error code of the recorded error message, or 0.
    protected static int RecordedError()
    {
        if (!GameRoot.ErrorRecorded)
            return 0;
        string message = GameRoot.ErrorMessage;
        int open = message.LastIndexOf('(');
        return int.Parse(message.Substring(open + 1, message.Length - open - 2)) - 10000;
    }

    protected static void ClearError()
    {
        GameRoot.ErrorRecorded = false;
        GameRoot.ErrorMessage = null;
    }
}
