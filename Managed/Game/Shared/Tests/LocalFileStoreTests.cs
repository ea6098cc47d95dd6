using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using NUnit.Framework;

[TestFixture]
public class LocalFileStoreTests
{
    string root;
    readonly List<string> logged = new List<string>();

    // Stops a write at one of its steps: 0 before the temporary file, 1 with half of it written, 2 before the
    // rename, 3 before the folder is flushed.
    class FailingLayer : LocalFileLayer
    {
        public int failAt;

        public override void WriteDurable(string path, byte[] bytes)
        {
            if (failAt == 0)
                throw new IOException("stopped");
            if (failAt == 1)
            {
                File.WriteAllBytes(path, new ArraySegment<byte>(bytes, 0, bytes.Length / 2).ToArray());
                throw new IOException("stopped");
            }
            base.WriteDurable(path, bytes);
        }

        public override void Replace(string source, string target)
        {
            if (failAt == 2)
                throw new IOException("stopped");
            base.Replace(source, target);
        }

        public override void SyncFolder(string path)
        {
            if (failAt == 3)
                throw new IOException("stopped");
            base.SyncFolder(path);
        }
    }

    [SetUp]
    public void SetUp()
    {
        root = Path.Combine(Path.GetTempPath(), "vexil-store-" + Guid.NewGuid().ToString("N"));
        Directory.CreateDirectory(Path.Combine(root, "p"));
        Directory.CreateDirectory(Path.Combine(root, "c"));
        GameRoot.System = new GlobalSystem(Path.Combine(root, "p"), Path.Combine(root, "c"));
        LocalFileStore.FileLayer = new LocalFileLayer();
        logged.Clear();
        LocalFileStore.Logger = logged.Add;
    }

    [TearDown]
    public void TearDown()
    {
        LocalFileStore.FileLayer = new LocalFileLayer();
        Directory.Delete(root, true);
    }

    static FigureSectionB Record(int n, string text)
    {
        return new FigureSectionB { Value1 = n, Value2 = text, Value5 = -n, Value11 = "eleven" };
    }

    static void AssertSame(FigureSectionB expected, object actual)
    {
        var r = actual as FigureSectionB;
        Assert.IsNotNull(r);
        Assert.AreEqual(expected.Value1, r.Value1);
        Assert.AreEqual(expected.Value2, r.Value2);
        Assert.AreEqual(expected.Value5, r.Value5);
        Assert.AreEqual(expected.Value11, r.Value11);
    }

    string SavePath(string name, bool persistent) { return Path.Combine(root, persistent ? "p" : "c") + "/Save/" + name; }

    [TestCase(true)]
    [TestCase(false)]
    public void BothFormsRoundTrip(bool asXml)
    {
        var record = Record(42, new string('x', 300) + "é");
        Assert.IsTrue(LocalFileStore.Write("rec", record, typeof(FigureSectionB), asXml, asXml, true));
        AssertSame(record, LocalFileStore.Read("rec", typeof(FigureSectionB), asXml, true, asXml));
        Assert.AreEqual(LocalFileReadStatus.Read, LocalFileStore.LastReadStatus);
        Assert.IsFalse(File.Exists(SavePath("rec", asXml) + ".tmp"));
    }

    [Test]
    public void ProtoBufFileIsTheScrambledMessage()
    {
        var record = Record(7, new string('a', 400));
        LocalFileStore.Write("pb", record, typeof(FigureSectionB), false, false, true);
        byte[] file = File.ReadAllBytes(SavePath("pb", false));
        var stream = new MemoryStream();
        new ContentsTypeModel().Serialize(stream, record);
        byte[] message = stream.ToArray();
        Assert.AreEqual(message.Length, file.Length);
        Assert.AreEqual(message[256], (byte)(file[256] ^ LocalFileStore.ScrambleEntry(0)));
        Assert.AreEqual(message[3], (byte)(file[3] ^ LocalFileStore.ScrambleEntry(3)));
    }

    [TestCase(0)]
    [TestCase(5000)]
    public void XmlReadsWhateverZerosFollowTheDocument(int zeros)
    {
        var record = Record(3, "three");
        var text = new StringWriter();
        new System.Xml.Serialization.XmlSerializer(typeof(FigureSectionB)).Serialize(text, record);
        string document = text.ToString().Replace("encoding=\"utf-16\"", "encoding=\"utf-8\"");
        var plain = new List<byte> { 0xEF, 0xBB, 0xBF };
        plain.AddRange(Encoding.UTF8.GetBytes(document));
        plain.AddRange(new byte[zeros]);
        Directory.CreateDirectory(Path.GetDirectoryName(SavePath("x", true)));
        File.WriteAllBytes(SavePath("x", true), LocalFileStore.EncryptBytes(plain.ToArray()));
        object got = LocalFileStore.Read("x", typeof(FigureSectionB), true, true, true);
        AssertSame(record, got);
    }

    [TestCase(true)]
    [TestCase(false)]
    public void AWriteStoppedAtAnyStepLeavesTheOldOrTheNewRecord(bool asXml)
    {
        var old = Record(1, "old");
        var fresh = Record(2, "new");
        for (int step = 0; step < 4; ++step)
        {
            Assert.IsTrue(LocalFileStore.Write("f", old, typeof(FigureSectionB), asXml, true, true));
            LocalFileStore.FileLayer = new FailingLayer { failAt = step };
            bool written = LocalFileStore.Write("f", fresh, typeof(FigureSectionB), asXml, true, true);
            LocalFileStore.FileLayer = new LocalFileLayer();
            object read = LocalFileStore.Read("f", typeof(FigureSectionB), asXml, true, true);
            Assert.AreEqual(LocalFileReadStatus.Read, LocalFileStore.LastReadStatus, "step " + step);
            AssertSame(step < 3 ? old : fresh, read);
            Assert.IsFalse(written, "step " + step);
            Assert.IsFalse(File.Exists(SavePath("f", true) + ".tmp"), "step " + step);
        }
    }

    [Test]
    public void EveryTruncationOfAnXmlFileIsUnreadableAndKept()
    {
        LocalFileStore.Write("t", Record(5, "five"), typeof(FigureSectionB), true, true, true);
        string path = SavePath("t", true);
        byte[] whole = File.ReadAllBytes(path);
        for (int length = 0; length < whole.Length; ++length)
        {
            byte[] cut = new byte[length];
            Array.Copy(whole, cut, length);
            File.WriteAllBytes(path, cut);
            Assert.IsNull(LocalFileStore.Read("t", typeof(FigureSectionB), true, true, true), "length " + length);
            Assert.AreEqual(LocalFileReadStatus.Unreadable, LocalFileStore.LastReadStatus);
            Assert.IsFalse(File.Exists(path));
            CollectionAssert.AreEqual(cut, File.ReadAllBytes(path + ".corrupt"));
        }
        Assert.IsNotEmpty(logged);
        foreach (string line in logged)
            StringAssert.DoesNotContain("five", line);
    }

    [Test]
    public void EmptyProtoBufFileIsTheDefaultRecord()
    {
        Directory.CreateDirectory(Path.GetDirectoryName(SavePath("e", false)));
        File.WriteAllBytes(SavePath("e", false), new byte[0]);
        var read = LocalFileStore.Read("e", typeof(FigureSectionB), false, true, false) as FigureSectionB;
        Assert.IsNotNull(read);
        Assert.AreEqual(0, read.Value1);
        Assert.IsNull(read.Value2);
        Assert.AreEqual(LocalFileReadStatus.Read, LocalFileStore.LastReadStatus);
    }

    [Test]
    public void MissingFilesAndFolders()
    {
        Assert.IsNull(LocalFileStore.Read("none", typeof(FigureSectionB), true, true, true));
        Assert.AreEqual(LocalFileReadStatus.Missing, LocalFileStore.LastReadStatus);
        Assert.IsTrue(Directory.Exists(Path.Combine(root, "p") + "/Save/"));
        Assert.IsFalse(LocalFileStore.Exists("none", false, false));
        Assert.IsFalse(Directory.Exists(Path.Combine(root, "c") + "/Save/"));
        LocalFileStore.DeleteFolder("nothing", true);
        LocalFileStore.EnsureFolder("box/inner", true);
        File.WriteAllText(Path.Combine(root, "p/box/inner/f"), "x");
        LocalFileStore.DeleteFolder("box", true);
        Assert.IsFalse(Directory.Exists(Path.Combine(root, "p/box")));
    }

    [Test]
    public void OlderLayoutXmlIsReadWithItsOwnEncoding()
    {
        var record = Record(9, "ü");
        byte[] file = LocalFileStore.EncodeXml(record, typeof(FigureSectionB));
        File.WriteAllBytes(Path.Combine(root, "p") + "/old", file);
        AssertSame(record, LocalFileStore.Read("old", typeof(FigureSectionB), true, false, true));
    }

    [TestCase("<FigureSectionB><Value1>1</Value1>")]
    [TestCase("not xml at all")]
    [TestCase("<?xml version=\"1.0\"?><!DOCTYPE FigureSectionB [<!ENTITY e SYSTEM \"SECRET\">]>" +
              "<FigureSectionB><Value2>&e;</Value2></FigureSectionB>")]
    public void MalformedOrEntityDocumentsAreRefused(string document)
    {
        string secret = Path.Combine(root, "secret.txt");
        File.WriteAllText(secret, "the secret");
        byte[] plain = Encoding.UTF8.GetBytes(document.Replace("SECRET", "file://" + secret));
        Directory.CreateDirectory(Path.GetDirectoryName(SavePath("m", true)));
        File.WriteAllBytes(SavePath("m", true), LocalFileStore.EncryptBytes(plain));
        Assert.IsNull(LocalFileStore.Read("m", typeof(FigureSectionB), true, true, true));
        Assert.AreEqual(LocalFileReadStatus.Unreadable, LocalFileStore.LastReadStatus);
    }

    [Test]
    public void AFailedSerializationKeepsTheOldFile()
    {
        LocalFileStore.Write("s", Record(1, "one"), typeof(FigureSectionB), true, true, true);
        Assert.IsFalse(LocalFileStore.Write("s", new object(), typeof(FigureSectionB), true, true, true));
        AssertSame(Record(1, "one"), LocalFileStore.Read("s", typeof(FigureSectionB), true, true, true));
    }
}
