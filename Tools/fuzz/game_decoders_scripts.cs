using System;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using System.Xml;

namespace VexilFuzz
{
    /// <summary>
    /// One fuzzing input: the first byte picks the decoder (0 the connection's MessagePack body, 1 its XML body, 2 the
    /// save store's XML form, 3 and above its Protocol Buffers form as one of three record types); the rest is the
    /// body or the file's plain content. The refusals of each decoder end the input cleanly; any other exception
    /// escapes and stops the run.
    /// </summary>
    public static class GameDecodersFuzz
    {
        static readonly Type[] s_Records = { typeof(FigureSectionB), typeof(FigureSettingBook), typeof(FigureSectionA) };

        public static int Read(byte[] data, byte[] features)
        {
            if (data.Length == 0)
                return 0;
            int pick = data[0];
            var body = new byte[data.Length - 1];
            Array.Copy(data, 1, body, 0, body.Length);
            string where = pick == 0 ? "msgpack" : pick == 1 ? "xml" : pick == 2 ? "store-xml" : "store-pb";
            try
            {
                object result;
                bool notAMap = false;
                if (pick <= 1)
                    result = HttpConnection.DecodeBody(Encoding.UTF8.GetString(body), body, "https://h/api/Login",
                                                       pick == 0, out notAMap);
                else if (pick == 2)
                    result = LocalFileStore.DecodeXml(LocalFileStore.EncryptBytes(body), typeof(FigureSectionB), true);
                else
                {
                    Type type = s_Records[(pick - 3) % s_Records.Length];
                    for (int i = 0; i < body.Length; ++i)
                        body[i] ^= LocalFileStore.ScrambleEntry(i);
                    result = LocalFileStore.DecodeProtoBuf(body, type);
                    where += "/" + type.Name;
                }
                FuzzFeatures.Note(features, where,
                                  result == null ? (notAMap ? "not a map" : "none") : result.GetType().Name);
            }
            catch (Exception e) when (Refusal(e))
            {
                FuzzFeatures.Note(features, where, FuzzFeatures.Innermost(e).GetType().Name);
            }
            return 0;
        }

        // The failures a body or a file may give: the decoders' documented kinds and the XML reader's (which the XML
        // serializer wraps in InvalidOperationException; the runtime's UCS-4 detection of a document's encoding can
        // also fail with a bad index, which the game's callers catch like any refusal). Other null references and
        // bad indexes are faults.
        static bool Refusal(Exception e)
        {
            Exception inner = FuzzFeatures.Innermost(e);
            if (inner is IndexOutOfRangeException && inner.TargetSite != null && inner.TargetSite.DeclaringType != null &&
                inner.TargetSite.DeclaringType.Namespace == "System.Xml")
                return true;
            if (inner is NullReferenceException || inner is IndexOutOfRangeException)
                return false;
            return e is FormatException || e is InvalidCastException || e is ArgumentException || e is XmlException ||
                   e is OverflowException || e is InvalidOperationException || e is EndOfStreamException ||
                   e is IOException || e is CryptographicException || e is InvalidDataException ||
                   e is ProtoBuf.ProtoException || e.GetType() == typeof(Exception);
        }
    }
}
