using System;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using System.Xml;
using System.Xml.Serialization;

// Content records from bytes (Protocol Buffers through the generated content model) and from XML text, and the
// digest text of byte data.
public static partial class ContentsUtil
{
    const string kHashName = "SHA256";
    const string kHexFormat = "x2";

    // The record of the given content type read from the whole array (one message, no header). The serializer's
    // error reaches the caller.
    public static object Deserialize(byte[] data, Type type)
    {
        using (var stream = new MemoryStream(data, false))
            return new ContentsTypeModel().Deserialize(stream, null, type);
    }

    // The object of the given type read from an XML document. Document type definitions are refused and no external
    // entity is resolved.
    public static object DeserializeXml(string text, Type type)
    {
        byte[] bytes = new UTF8Encoding(false).GetBytes(text);
        var settings = new XmlReaderSettings { DtdProcessing = DtdProcessing.Prohibit, XmlResolver = null };
        using (var stream = new MemoryStream(bytes, false))
        using (var reader = XmlReader.Create(stream, settings))
            return new XmlSerializer(type).Deserialize(reader);
    }

    // The SHA-256 digest of the data as lower-case hexadecimal text; the empty text for null.
    public static string ToHexDigest(byte[] data)
    {
        if (data == null)
            return "";
        byte[] hash;
        using (HashAlgorithm algorithm = HashAlgorithm.Create(kHashName))
            hash = algorithm.ComputeHash(data);
        var builder = new StringBuilder(hash.Length * 2);
        foreach (byte b in hash)
            builder.Append(b.ToString(kHexFormat));
        return builder.ToString();
    }
}
