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
    
        const string kTint = "Shader \"Test/Tinted\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) " +
                             "_MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { Color [_Color] } } }";

        [Test]
        public void BlitCopyIsFoundAndUnknownNamesAreNull()
        {
            Native.UseGraphicsDevice();
            Shader blit = Native.CreateShader("Shader \"Hidden/BlitCopy\" { SubShader { Pass { ZTest Always } } }");
            Assert.AreEqual(blit.GetInstanceID(), Shader.Find("Hidden/BlitCopy").GetInstanceID());
            Assert.IsNull(Shader.Find("Hidden/NoSuchShader"));
        }

        [Test]
        public void MaterialsMadeFromShadersKeepTheirValues()
        {
            Native.UseGraphicsDevice();
            Shader shader = Native.CreateShader(kTint);
            Material material = new Material(shader);
            Assert.AreEqual("Test/Tinted", material.name);
            Assert.AreEqual(shader.GetInstanceID(), material.shader.GetInstanceID());

            material.color = new Color(0.25f, 0.5f, 0.75f, 1f);
            Color color = material.GetColor("_Color");
            Assert.AreEqual(0.25f, color.r, 1e-6f);
            Assert.AreEqual(0.75f, color.b, 1e-6f);
            Color none = material.GetColor("_Missing");
            Assert.AreEqual(0f, none.a);

            Texture2D texture = new Texture2D(4, 4);
            material.mainTexture = texture;
            Assert.AreEqual(texture.GetInstanceID(), material.mainTexture.GetInstanceID());
            material.SetTexture("_MainTex", null);
            Assert.IsNull(material.mainTexture);

            material.mainTextureOffset = new Vector2(0.25f, 0.5f);
            material.mainTextureScale = new Vector2(2f, 3f);
            Vector2 offset = material.mainTextureOffset;
            Assert.AreEqual(0.25f, offset.x);
            Assert.AreEqual(0.5f, offset.y);
            Assert.AreEqual(0f, material.GetTextureOffset("_Nothing").x);

            material.renderQueue = 3000;
            material.shader = null;
            Assert.IsNotNull(material.shader); // the error shader stands in
            Object.DestroyImmediate(material);
            Object.DestroyImmediate(texture);
        }
    }
}
