using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Xml;
using System.Xml.Serialization;
using Krel.Common.O.Response;
using UnpackedMap = System.Collections.Generic.Dictionary<string, object>;

/// <summary>
/// Turns a server answer into its response record: a MessagePack body, once unpacked, by the operation's name; an
/// XML body through the XML serializer.
/// </summary>
public static partial class ResponseParser
{
    // Filled by the static initialiser, so any number of threads may build at once; read-only afterwards.
    static readonly Dictionary<string, Func<UnpackedMap, Response>> s_Builders = CreateBuilders();
    static readonly Dictionary<Type, XmlSerializer> s_Serializers = new Dictionary<Type, XmlSerializer>();

    /// <summary>The number of operation names the builder knows.</summary>
    internal static int OperationCount
    {
        get { return s_Builders.Count; }
    }

    /// <summary>
    /// The response record of the operation (the last segment of the request's address) read from the unpacked
    /// body, never null. An unknown or null name gives a plain Response holding the header alone; a null map gives
    /// a record with every field at its default. Decoding failures pass to the caller; no record is returned then.
    /// </summary>
    public static Response BuildResponse(string name, UnpackedMap map)
    {
        Func<UnpackedMap, Response> build;
        if (name != null && s_Builders.TryGetValue(name, out build))
            return build(map);
        return Response.FromDictionary(map);
    }

    /// <summary>
    /// Reads the XML form of an answer as the given type (the request layer passes ResponseRoot). Document type
    /// definitions are refused and nothing outside the text is ever read.
    /// </summary>
    public static object DeserializeXml(string text, Type type)
    {
        if (text == null)
            throw new ArgumentNullException("text");
        var settings = new XmlReaderSettings
        {
            DtdProcessing = DtdProcessing.Prohibit,
            XmlResolver = null,
        };
        using (var stream = new MemoryStream(Encoding.UTF8.GetBytes(text), false))
        using (var reader = XmlReader.Create(stream, settings))
            return SerializerFor(type).Deserialize(reader);
    }

    /// <summary>The XML form of a record, as DeserializeXml reads it.</summary>
    internal static string SerializeXml(object record, Type type)
    {
        var settings = new XmlWriterSettings { Encoding = new UTF8Encoding(false), Indent = true };
        using (var stream = new MemoryStream())
        {
            using (var writer = XmlWriter.Create(stream, settings))
                SerializerFor(type).Serialize(writer, record);
            return Encoding.UTF8.GetString(stream.ToArray());
        }
    }

    static XmlSerializer SerializerFor(Type type)
    {
        if (type == null)
            throw new ArgumentNullException("type");
        lock (s_Serializers)
        {
            XmlSerializer serializer;
            if (!s_Serializers.TryGetValue(type, out serializer))
            {
                serializer = new XmlSerializer(type);
                s_Serializers.Add(type, serializer);
            }
            return serializer;
        }
    }
}
