using System;
using System.Globalization;
using System.Text;
using Krel.Common.O.Response;

namespace VexilFuzz
{
    /// <summary>
    /// One fuzzing input: an answer body taken through the connection's decoding (as its worker thread does: any
    /// failure leaves no root) and the dispatcher's reading of the result. The first byte picks the body form
    /// (MessagePack or XML), the record type the request expects and the operation the address names; the rest is
    /// the body. The reading must never throw, and its result must be the local failure 3000 without a record, or
    /// the header's status with the record of the expected type.
    /// </summary>
    public static class CommCompletionFuzz
    {
        public static int Read(byte[] data, byte[] features)
        {
            if (data.Length == 0)
                return 0;
            int pick = data[0];
            var body = new byte[data.Length - 1];
            Array.Copy(data, 1, body, 0, body.Length);
            bool packed = (pick & 1) == 0;
            string[] names = ProtocolOperations.Names;
            string operation = names[(pick >> 3) % names.Length];
            ResponseRoot root;
            try
            {
                bool notAMap;
                root = HttpConnection.DecodeBody(Encoding.UTF8.GetString(body), body, "https://h/game/" + operation,
                                                 packed, out notAMap);
            }
            catch (Exception)
            {
                root = null;
            }
            string where = (packed ? "msgpack/" : "xml/") + ((pick >> 1) % 3);
            string outcome;
            switch ((pick >> 1) % 3)
            {
            case 0: outcome = Check<Response>(root); break;
            case 1: outcome = Check<LoginResponse>(root); break;
            default: outcome = Check<GetServiceStateResponse>(root); break;
            }
            FuzzFeatures.Note(features, where, outcome);
            return 0;
        }

        static string Check<T>(ResponseRoot root) where T : Response
        {
            T value;
            CommResult result = CommManager.ReadAnswer(root, out value);
            if (result == null)
                throw new InvalidOperationException("no result");
            if (result.StatusCode == ProtocolRequest.LocalFailureCode && value == null)
                return "refused";
            int status;
            if (root == null || !(root.response is T) || root.response.header == null ||
                !int.TryParse(root.response.header.statusCode, NumberStyles.Integer, CultureInfo.InvariantCulture,
                              out status) || status != result.StatusCode)
                throw new InvalidOperationException("a result that is not the answer's: " + result.StatusCode);
            if ((value != null) != root.hasResponse)
                throw new InvalidOperationException("the record is handed over exactly when the root holds one");
            return value != null ? "record" : "header only";
        }
    }
}
