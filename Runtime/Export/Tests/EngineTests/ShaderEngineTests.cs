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
            // By name and by the ID of that name: the same property.
            material.SetColor("_Color", new Color(0.5f, 0.25f, 0.125f, 1f));
            Assert.AreEqual(0.25f, material.GetColor(Shader.PropertyToID("_Color")).g, 1e-6f);
            material.SetColor(Shader.PropertyToID("_Color"), new Color(1f, 0f, 0f, 1f));
            Assert.AreEqual(1f, material.color.r, 1e-6f);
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

        // A light's intensity is kept within 0..8; its colour and type read back; the scene's ambient light is set
        // from scripts.
        [Test]
        public void LightsAndTheAmbientLightFromScripts()
        {
            var go = new GameObject("Lamp");
            var light = (Light)go.AddComponent("Light");
            light.intensity = 12f;
            Assert.AreEqual(8f, light.intensity);
            light.intensity = -1f;
            Assert.AreEqual(0f, light.intensity);
            light.type = LightType.Point;
            Assert.AreEqual(LightType.Point, light.type);
            light.color = new Color(0.5f, 0.25f, 1f, 1f);
            Assert.AreEqual(0.25f, light.color.g, 1e-6f);
            RenderSettings.ambientLight = new Color(0.1f, 0.2f, 0.3f, 1f);
            Object.DestroyImmediate(go);
        }
    }
}
