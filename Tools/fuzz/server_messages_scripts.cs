using System;
using System.Collections.Generic;
using System.Text;
using System.Xml;
using Krel.Common.O.Response;
using MsgPack;

namespace VexilFuzz
{
    /// <summary>
    /// One fuzzing input: the first byte picks an operation name (its index in the protocol file) or, past the last
    /// one, the XML form; the rest is the body. The refusals the library documents end the input cleanly; any other
    /// exception escapes and stops the run. What was decoded, or refused, is noted in the feature array.
    /// </summary>
    public static class ServerMessagesFuzz
    {
        public static int Read(byte[] data, byte[] features)
        {
            if (data.Length == 0)
                return 0;
            string[] names = ProtocolOperations.Names;
            int pick = data[0];
            try
            {
                if (pick >= names.Length)
                {
                    string text = Encoding.UTF8.GetString(data, 1, data.Length - 1);
                    var root = ResponseParser.DeserializeXml(text, typeof(ResponseRoot)) as ResponseRoot;
                    FuzzFeatures.Note(features, "xml",
                                      root != null && root.response != null ? root.response.GetType().Name : "none");
                    return 0;
                }
                object value = new BoxingPacker().Unpack(data, 1, data.Length - 1);
                var map = value as Dictionary<string, object>;
                Response response = ResponseParser.BuildResponse(names[pick], map);
                if (response == null)
                    throw new InvalidProgramException("the builder returned no record");
                FuzzFeatures.Note(features, names[pick], map == null ? "not a map" : map.Count.ToString());
            }
            catch (Exception e) when (Refusal(e))
            {
                FuzzFeatures.Note(features, pick >= names.Length ? "xml" : names[pick],
                                  FuzzFeatures.Innermost(e).GetType().Name);
            }
            return 0;
        }

        // The failures a body may give: the unpacker's and decoders' kinds, and the XML reader's (which the XML
        // serializer wraps in InvalidOperationException).
        static bool Refusal(Exception e)
        {
            if (e is InvalidOperationException && e.InnerException != null)
                e = FuzzFeatures.Innermost(e);
            Type type = e.GetType();
            return type == typeof(Exception) || e is FormatException || e is InvalidCastException ||
                   e is ArgumentException || e is KeyNotFoundException || e is XmlException ||
                   e is OverflowException || (e is InvalidOperationException && e.InnerException == null);
        }
    }
}
