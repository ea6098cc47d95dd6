using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    [TestFixture]
    public class TextMeshEngineTests
    {
        [Test]
        public void ScriptsSetAndReadTheTextMeshesValues()
        {
            var go = new GameObject("Label");
            TextMesh mesh = go.AddComponent<TextMesh>();
            Assert.IsNotNull(mesh);
            Assert.AreEqual("", mesh.text);
            mesh.text = "Hi";
            Assert.AreEqual("Hi", mesh.text);
            Assert.AreEqual(1.0f, mesh.characterSize);
            mesh.characterSize = 2.0f;
            Assert.AreEqual(2.0f, mesh.characterSize);
            mesh.lineSpacing = 1.5f;
            Assert.AreEqual(1.5f, mesh.lineSpacing);
            mesh.fontSize = 20;
            mesh.richText = false;
            mesh.color = new Color(1.2f, 0.5f, -3f, 0.999f);
            Object.DestroyImmediate(go);
        }
    }
}
