using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using Krel.Common.O.Response;
using MsgPack;
using NUnit.Framework;
using static CommTests.TestSupport;

namespace CommTests
{
    [TestFixture]
    public class RecordTests
    {
        public static readonly Dictionary<string, string> TypeNames = File.ReadAllLines(FixturePath("typenames.fixture"))
            .Select(line => line.Split(' ')).ToDictionary(parts => parts[0], parts => parts[1]);

        class Fixture
        {
            public string TypeName;
            public byte[] Body;
            public List<string> Expected = new List<string>();

            public override string ToString()
            {
                return TypeName;
            }
        }

        static IEnumerable<Fixture> Fixtures()
        {
            Fixture current = null;
            foreach (string line in File.ReadAllLines(FixturePath("records.fixture")))
            {
                if (current == null)
                    current = new Fixture { TypeName = line.Substring("record ".Length) };
                else if (current.Body == null)
                    current.Body = Hex(line.Substring("body ".Length));
                else if (line == "end")
                {
                    yield return current;
                    current = null;
                }
                else
                    current.Expected.Add(line);
            }
        }

        // Every record class decodes a body with every field set (written by an independent packer) to the values
        // the fixture maker chose, and reads back its XML form unchanged.
        [Test]
        public void EveryRecordDecodesEveryFieldAndRoundTripsThroughXml()
        {
            var seen = new List<string>();
            foreach (Fixture fixture in Fixtures())
            {
                Type type = typeof(ValueConverter).Assembly.GetType(fixture.TypeName, true);
                var map = (Dictionary<string, object>)new BoxingPacker().Unpack(fixture.Body);
                object record = Decode(type, map);
                List<string> dump = DumpRecord(record);
                Assert.AreEqual(fixture.Expected, dump, fixture.TypeName);

                object back;
                if (record is Response)
                {
                    var root = new ResponseRoot { response = (Response)record, hasResponse = true };
                    string xml = ResponseParser.SerializeXml(root, typeof(ResponseRoot));
                    var read = (ResponseRoot)ResponseParser.DeserializeXml(xml, typeof(ResponseRoot));
                    Assert.IsTrue(read.hasResponse);
                    back = read.response;
                }
                else
                {
                    string xml = ResponseParser.SerializeXml(record, type);
                    back = ResponseParser.DeserializeXml(xml, type);
                }
                Assert.AreEqual(dump, DumpRecord(back), fixture.TypeName + " through XML");
                seen.Add(type.Name);
            }
            // Every generated record class has its fixture.
            var classes = typeof(ValueConverter).Assembly.GetTypes()
                .Where(t => t.IsClass && !t.IsAbstract && t.GetMethod("FromDictionary") != null).Select(t => t.Name);
            Assert.That(seen, Is.EquivalentTo(classes));
        }

        [Test]
        public void ResponsesOfOperationsBuildFromTheirBodies()
        {
            var fixtures = Fixtures().ToDictionary(f => f.TypeName.Substring(f.TypeName.LastIndexOf('.') + 1));
            foreach (string name in ProtocolOperations.Names)
            {
                Response response = ResponseParser.BuildResponse(name, null);
                Fixture fixture = fixtures[response.GetType().Name];
                var map = (Dictionary<string, object>)new BoxingPacker().Unpack(fixture.Body);
                Assert.AreEqual(fixture.Expected, DumpRecord(ResponseParser.BuildResponse(name, map)), name);
            }
        }

        // Unpacking and building share nothing mutable: threads decoding at once get what one thread gets.
        [Test]
        public void DecodingOnManyThreadsAtOnceAgrees()
        {
            List<Fixture> fixtures = Fixtures().ToList();
            var expected = fixtures.Select(f => string.Join("\n", Decoded(f).ToArray())).ToList();
            var failures = new List<string>();
            var threads = new List<System.Threading.Thread>();
            for (int t = 0; t < 8; ++t)
            {
                int offset = t;
                var thread = new System.Threading.Thread(() =>
                {
                    for (int round = 0; round < 5; ++round)
                        for (int i = 0; i < fixtures.Count; ++i)
                        {
                            int k = (i + offset * 7) % fixtures.Count;
                            string got = string.Join("\n", Decoded(fixtures[k]).ToArray());
                            if (got != expected[k])
                                lock (failures)
                                    failures.Add(fixtures[k].TypeName);
                        }
                });
                threads.Add(thread);
                thread.Start();
            }
            foreach (var thread in threads)
                thread.Join();
            Assert.IsEmpty(failures);
        }

        static List<string> Decoded(Fixture fixture)
        {
            Type type = typeof(ValueConverter).Assembly.GetType(fixture.TypeName, true);
            return DumpRecord(Decode(type, (Dictionary<string, object>)new BoxingPacker().Unpack(fixture.Body)));
        }

        [Test]
        public void XmlFormReadsByFieldName()
        {
            const string xml = "<?xml version=\"1.0\"?><ResponseRoot><GetServiceStateResponse>" +
                               "<header><statusCode>0</statusCode><resultFlag>1</resultFlag></header>" +
                               "<flag1>true</flag1><gameServerBase>http://127.0.0.1/</gameServerBase>" +
                               "</GetServiceStateResponse><hasResponse>true</hasResponse></ResponseRoot>";
            var root = (ResponseRoot)ResponseParser.DeserializeXml(xml, typeof(ResponseRoot));
            var state = (GetServiceStateResponse)root.response;
            Assert.AreEqual("0", state.header.statusCode);
            Assert.AreEqual(1, state.header.resultFlag);
            Assert.IsTrue(state.flag1);
            Assert.AreEqual("http://127.0.0.1/", state.gameServerBase);
            Assert.IsNull(state.contentServerBase);

            var headerOnly = (ResponseRoot)ResponseParser.DeserializeXml("<ResponseRoot><hasResponse>false</hasResponse></ResponseRoot>", typeof(ResponseRoot));
            Assert.IsFalse(headerOnly.hasResponse);
            Assert.IsNull(headerOnly.response);
        }

        [Test]
        public void XmlWithADocumentTypeIsRefusedAndReadsNoFile()
        {
            string secret = Path.GetTempFileName();
            try
            {
                File.WriteAllText(secret, "do-not-read-me");
                string xml = "<?xml version=\"1.0\"?><!DOCTYPE ResponseRoot [<!ENTITY leak SYSTEM \"file://" + secret + "\">]>" +
                             "<ResponseRoot><LoginResponse><text2>&leak;</text2></LoginResponse></ResponseRoot>";
                Exception error = Assert.Catch(() => ResponseParser.DeserializeXml(xml, typeof(ResponseRoot)));
                string all = error.ToString();
                Assert.IsTrue(all.Contains("DTD") || all.Contains("Dtd"), all);
                Assert.IsFalse(all.Contains("do-not-read-me"), all);
            }
            finally
            {
                File.Delete(secret);
            }
            Assert.Catch(() => ResponseParser.DeserializeXml("<ResponseRoot><hasResponse>maybe", typeof(ResponseRoot)));
        }
    }
}
