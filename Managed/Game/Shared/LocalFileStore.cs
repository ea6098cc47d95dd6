using System;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using System.Xml;
using System.Xml.Serialization;
using VexilEngine;

// The whole-file save layer: one record per file, in the persistent or the temporary cache folder, directly in it
// (the older layout) or in the store's subfolder (the current one). The XML form is enciphered; the Protocol
// Buffers form is combined byte by byte with a fixed table.
//
// Writes are atomic: the record is serialised in memory, written to <name>.tmp, flushed, renamed over the file and
// the folder flushed, so a cut write leaves the old record or the new one. A file that cannot be decoded reads as
// null, is logged by name and kept as <name>.corrupt (LastReadStatus says Unreadable), so that a default record
// saved after it cannot destroy it.
public static class LocalFileStore
{
    const string kSeparator = "/";
    const string kSubfolder = "/Save/";
    const string kTemporarySuffix = ".tmp";
    const string kCorruptSuffix = ".corrupt";
    const string kBuiltInKey = "Vx7QmR2pLs9TbW4nKc8YhF3dGj6ZaE1u";

    static readonly byte[] scrambleTable;
    static readonly string keyText;

    public static LocalFileLayer FileLayer = new LocalFileLayer();
    public static Action<string> Logger = message => Debug.LogWarning(message);
    public static LocalFileReadStatus LastReadStatus { get; private set; }

    static LocalFileStore()
    {
        scrambleTable = new byte[256];
        uint s = 0x9E3779B9u;
        for (int i = 0; i < 256; ++i)
        {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            scrambleTable[i] = (byte)(s >> 24);
        }
        string key = GameSettings.Get("VEXIL_SAVE_KEY", kBuiltInKey);
        keyText = Encoding.UTF8.GetByteCount(key) == 32 ? key : kBuiltInKey;
    }

    public static byte ScrambleEntry(int index) { return scrambleTable[index & 255]; }

    static string BaseFolder(bool persistent) { return GameRoot.System.GetBaseFolder(persistent); }

    static string PathOf(string name, bool inSubfolder, bool persistent)
    {
        return BaseFolder(persistent) + (inSubfolder ? kSubfolder : kSeparator) + name;
    }

    public static bool Exists(string name, bool inSubfolder, bool persistent)
    {
        if (inSubfolder)
            EnsureFolder(kSubfolder, persistent);
        if (string.IsNullOrEmpty(name))
            return false;
        return FileLayer.FileExists(PathOf(name, inSubfolder, persistent));
    }

    public static void Delete(string name, bool inSubfolder, bool persistent)
    {
        FileLayer.DeleteFile(PathOf(name, inSubfolder, persistent));
    }

    public static void EnsureFolder(string folder, bool persistent)
    {
        string path = BaseFolder(persistent) + kSeparator + folder;
        if (!FileLayer.FolderExists(path))
            FileLayer.CreateFolder(path);
    }

    public static void DeleteFolder(string folder, bool persistent)
    {
        string path = BaseFolder(persistent) + kSeparator + folder;
        if (FileLayer.FolderExists(path))
            FileLayer.DeleteFolder(path);
    }

    // Writes the record in the current layout; false (the old file untouched) when it could not be written.
    public static bool Write(string name, object record, Type type, bool asXml, bool persistent, bool inSubfolder)
    {
        string target = PathOf(name, true, persistent);
        string temporary = target + kTemporarySuffix;
        try
        {
            EnsureFolder(kSubfolder, persistent);
            byte[] bytes = asXml ? EncodeXml(record, type) : EncodeProtoBuf(record, type);
            FileLayer.WriteDurable(temporary, bytes);
            FileLayer.Replace(temporary, target);
            FileLayer.SyncFolder(BaseFolder(persistent) + kSubfolder);
            return true;
        }
        catch (Exception e)
        {
            Log("local save \"" + name + "\" not written: " + e.GetType().Name);
            try
            {
                if (FileLayer.FileExists(temporary))
                    FileLayer.DeleteFile(temporary);
            }
            catch (Exception)
            {
            }
            return false;
        }
    }

    // The record, or null when the file is missing (LastReadStatus Missing) or cannot be decoded (Unreadable: the
    // file is moved aside as <name>.corrupt).
    public static object Read(string name, Type type, bool asXml, bool inSubfolder, bool persistent)
    {
        string path = PathOf(name, inSubfolder, persistent);
        if (!Exists(name, inSubfolder, persistent))
        {
            LastReadStatus = LocalFileReadStatus.Missing;
            return null;
        }
        byte[] bytes;
        try
        {
            bytes = FileLayer.ReadAll(path);
        }
        catch (Exception e)
        {
            Log("local save \"" + name + "\" not readable: " + e.GetType().Name);
            LastReadStatus = LocalFileReadStatus.Missing;
            return null;
        }
        try
        {
            object record = asXml ? DecodeXml(bytes, type, inSubfolder) : DecodeProtoBuf(bytes, type);
            LastReadStatus = LocalFileReadStatus.Read;
            return record;
        }
        catch (Exception e)
        {
            Log("local save \"" + name + "\" cannot be decoded and is kept as \"" + name + kCorruptSuffix + "\": " +
                e.GetType().Name);
            LastReadStatus = LocalFileReadStatus.Unreadable;
            try
            {
                FileLayer.Replace(path, path + kCorruptSuffix);
            }
            catch (Exception)
            {
            }
            return null;
        }
    }

    static void Log(string message)
    {
        Action<string> logger = Logger;
        if (logger != null)
            logger(message);
    }

    // The XML form: the whole backing buffer of a memory stream holding the byte-order mark, the indented document
    // and zero bytes up to the buffer's capacity, enciphered.
    internal static byte[] EncodeXml(object record, Type type)
    {
        using (var stream = new MemoryStream())
        {
            var writer = new XmlTextWriter(stream, new UTF8Encoding(true)) { Formatting = Formatting.Indented };
            new XmlSerializer(type).Serialize(writer, record);
            writer.Flush();
            return EncryptBytes(stream.GetBuffer());
        }
    }

    internal static byte[] EncryptBytes(byte[] plain)
    {
        return CipherUtil.Encrypt(plain, keyText, keyText, CipherMode.CBC, PaddingMode.PKCS7);
    }

    internal static object DecodeXml(byte[] bytes, Type type, bool inSubfolder)
    {
        if (bytes.Length == 0)
            throw new InvalidDataException("empty file");
        byte[] plain = CipherUtil.Decrypt(bytes, keyText, keyText, CipherMode.CBC, PaddingMode.PKCS7);
        var settings = new XmlReaderSettings { DtdProcessing = DtdProcessing.Prohibit, XmlResolver = null };
        using (var stream = new MemoryStream(plain, 0, DocumentLength(plain), false))
        {
            // The current layout's documents are UTF-8 after a byte-order mark; the older layout lets the reader
            // find the encoding.
            XmlReader reader = inSubfolder ? XmlReader.Create(new StreamReader(stream, new UTF8Encoding(false), true),
                                                              settings)
                                           : XmlReader.Create(stream, settings);
            using (reader)
                return new XmlSerializer(type).Deserialize(reader);
        }
    }

    // The document ends before the zero bytes that fill the rest of the buffer (a UTF-16 document keeps whole
    // characters).
    static int DocumentLength(byte[] plain)
    {
        int length = plain.Length;
        while (length > 0 && plain[length - 1] == 0)
            --length;
        bool utf16 = plain.Length >= 2 && (plain[0] == 0xFF && plain[1] == 0xFE || plain[0] == 0xFE && plain[1] == 0xFF);
        if (utf16 && (length & 1) != 0)
            ++length;
        return length;
    }

    internal static byte[] EncodeProtoBuf(object record, Type type)
    {
        using (var stream = new MemoryStream())
        {
            new ContentsTypeModel().Serialize(stream, record);
            byte[] bytes = stream.ToArray();
            Scramble(bytes);
            return bytes;
        }
    }

    internal static object DecodeProtoBuf(byte[] bytes, Type type)
    {
        byte[] plain = (byte[])bytes.Clone();
        Scramble(plain);
        using (var stream = new MemoryStream(plain, false))
            return new ContentsTypeModel().Deserialize(stream, null, type);
    }

    static void Scramble(byte[] bytes)
    {
        for (int i = 0; i < bytes.Length; ++i)
            bytes[i] ^= scrambleTable[i & 255];
    }
}
