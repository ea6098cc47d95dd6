using System.IO;
using System.Xml.Serialization;
using NUnit.Framework;

namespace VexilMonoEngineTests
{
    public class Record
    {
        public int Code;
        public string Text;
    }

    // The domain's configuration file lets the class library's configuration system start, which the XML
    // serializer needs (server responses are read with it).
    [TestFixture]
    public class RuntimeConfigurationEngineTests
    {
        [Test]
        public void XmlSerializerRoundTrips()
        {
            var serializer = new XmlSerializer(typeof(Record));
            var writer = new StringWriter();
            serializer.Serialize(writer, new Record { Code = 3002, Text = "network" });
            var back = (Record)serializer.Deserialize(new StringReader(writer.ToString()));
            Assert.AreEqual(3002, back.Code);
            Assert.AreEqual("network", back.Text);
        }

        [Test]
        public void FloatArithmeticRoundsOnlyAtStores()
        {
            float a = 16777216f;
            float b = One();
            float stored = a + b;
            Assert.AreEqual(1f, (a + b) - a);
            Assert.AreEqual(0f, stored - a);
        }

        static float One()
        {
            return 1f;
        }
    }
}
