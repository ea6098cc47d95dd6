using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    [TestFixture]
    public class ShaderEngineTests
    {
        [Test]
        public void FindByNameAndOldName()
        {
            Shader mapped = Native.CreateMappedShader("Test/Mapped");
            Shader specular = Native.CreateMappedShader("Specular");
            Assert.IsNotNull(mapped);
            Assert.AreEqual(mapped.GetInstanceID(), Shader.Find("Test/Mapped").GetInstanceID());
            Assert.AreEqual(specular.GetInstanceID(), Shader.Find(" Glossy").GetInstanceID());
            Assert.IsNull(Shader.Find("Glossy"));
            Assert.IsNull(Shader.Find("test/mapped"));
        }

        [Test]
        public void PropertyIdsAreStablePerName()
        {
            int main = Shader.PropertyToID("_MainTex");
            Assert.AreEqual(main, Shader.PropertyToID("_MainTex"));
            Assert.AreNotEqual(main, Shader.PropertyToID("_Color"));
            Assert.AreEqual(-1, Shader.PropertyToID(null));
        }
    }
}
