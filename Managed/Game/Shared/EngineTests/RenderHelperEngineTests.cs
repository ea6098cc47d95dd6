using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // The game's helpers over renderers and their materials: quad texture coordinates, material lookup by name and
    // the full-screen background.
    [TestFixture]
    public class RenderHelperEngineTests
    {
        const string kTextured = "Shader \"Test/Textured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } " +
                                 "SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }";
        readonly List<Object> made = new List<Object>();

        [TearDown]
        public void TearDown()
        {
            foreach (Object o in made)
                if (o != null)
                    Object.DestroyImmediate(o);
            made.Clear();
        }

        T Keep<T>(T o) where T : Object
        {
            made.Add(o);
            return o;
        }

        Material MakeMaterial(string name, Texture texture)
        {
            Material material = Keep(new Material(Native.CreateShader(kTextured)));
            material.name = name;
            material.mainTexture = texture;
            return material;
        }

        Renderer MakeDrawn(string name, Material material)
        {
            GameObject go = Keep(new GameObject(name));
            go.AddComponent<MeshFilter>();
            Renderer renderer = go.AddComponent<MeshRenderer>();
            renderer.sharedMaterial = material;
            return renderer;
        }

        static void AssertUVs(Vector2[] uv, params float[] expected)
        {
            Assert.AreEqual(expected.Length / 2, uv.Length);
            for (int i = 0; i < uv.Length; i++)
            {
                Assert.AreEqual(expected[2 * i], uv[i].x, 1e-6f, "u of vertex " + i);
                Assert.AreEqual(expected[2 * i + 1], uv[i].y, 1e-6f, "v of vertex " + i);
            }
        }

        [Test]
        public void QuadTextureCoordinatesComeFromAPixelRectangleOfTheMainTexture()
        {
            Native.UseGraphicsDevice();
            Texture2D texture = Keep(new Texture2D(64, 32));
            Renderer drawn = MakeDrawn("quad", MakeMaterial("quad", texture));
            Mesh mesh = Keep(new Mesh());
            mesh.vertices = new[] { new Vector3(0f, 0f, 0f), new Vector3(1f, 0f, 0f), new Vector3(0f, 1f, 0f),
                                    new Vector3(1f, 1f, 0f) };

            // Four zeros: the whole texture, bottom-left, bottom-right, top-left, top-right.
            Assert.IsTrue(MathExt.SetQuadUV(drawn, mesh, 0, 0, 0, 0));
            AssertUVs(mesh.uv, 0f, 0f, 1f, 0f, 0f, 1f, 1f, 1f);
            // The rectangle is counted from the texture's top-left corner.
            Assert.IsTrue(MathExt.SetQuadUV(drawn.transform, mesh, 0, 0, 32, 16));
            AssertUVs(mesh.uv, 0f, 0.5f, 0.5f, 0.5f, 0f, 1f, 0.5f, 1f);

            // Nothing to read the texture size from, or no mesh: false, and the mesh keeps its coordinates.
            GameObject bare = Keep(new GameObject("bare"));
            Assert.IsFalse(MathExt.SetQuadUV(bare.transform, mesh, 0, 0, 0, 0));
            Assert.IsFalse(MathExt.SetQuadUV(drawn, null, 0, 0, 0, 0));
            drawn.sharedMaterial.mainTexture = null;
            Assert.IsFalse(MathExt.SetQuadUV(drawn, mesh, 0, 0, 0, 0));
            AssertUVs(mesh.uv, 0f, 0.5f, 0.5f, 0.5f, 0f, 1f, 0.5f, 1f);
        }

        [Test]
        public void MaterialsAreFoundByNameWithOrWithoutTheInstanceSuffix()
        {
            Native.UseGraphicsDevice();
            Renderer first = MakeDrawn("first", MakeMaterial("Ground", null));
            Renderer second = MakeDrawn("second", MakeMaterial("Sky", null));
            var renderers = new[] { first, second };

            Material sky = GameUtil.FindMaterial(renderers, "Sky");
            Assert.IsNotNull(sky);
            // The renderer's own copy carries the engine's instance suffix and is still found by the plain name.
            StringAssert.EndsWith(GameUtil.InstanceSuffix, sky.name);
            Assert.AreEqual(second.material.GetInstanceID(), sky.GetInstanceID());
            Assert.IsNull(GameUtil.FindMaterial(renderers, "Water"));
            Assert.IsNull(GameUtil.FindMaterial(null, "Sky"));
            Assert.IsNull(GameUtil.FindMaterial(new Renderer[] { null }, "Sky"));

            GameUtil.SetRenderersEnabled(renderers, false);
            Assert.IsFalse(first.enabled || second.enabled);
            GameUtil.SetRenderersColor(renderers, new Color(0.25f, 0.5f, 0.75f, 1f));
            Assert.AreEqual(0.5f, first.material.GetColor(GameUtil.ColorProperty).g, 1e-6f);
            Assert.AreEqual(0.75f, second.material.GetColor(GameUtil.ColorProperty).b, 1e-6f);
        }

        [Test]
        public void BackgroundsShowAListedMaterialOrAGivenTextureThroughTheirOwnMaterial()
        {
            Native.UseGraphicsDevice();
            Native.CreateShader(kTextured.Replace("Test/Textured", BackgroundImage.ShaderName));
            Material day = MakeMaterial("Day", null), night = MakeMaterial("Night", null);
            Renderer drawn = MakeDrawn("background", null);
            var background = drawn.gameObject.AddComponent<BackgroundImage>();
            background.Materials = new[] { day, night };

            background.ShowMaterial(2);
            background.ShowMaterial(-1);
            Assert.IsNull(drawn.sharedMaterial, "an index outside the list changes nothing");
            background.ShowMaterial(1);
            Assert.AreEqual(night.GetInstanceID(), drawn.sharedMaterial.GetInstanceID());

            Texture2D picture = Keep(new Texture2D(8, 8));
            background.ShowTexture(picture);
            Material own = background.OwnMaterial;
            Assert.IsNotNull(own);
            Assert.AreEqual(own.GetInstanceID(), drawn.sharedMaterial.GetInstanceID());
            Assert.AreEqual(picture.GetInstanceID(), own.mainTexture.GetInstanceID());
            background.ShowTexture(Keep(new Texture2D(4, 4)));
            Assert.AreEqual(own.GetInstanceID(), background.OwnMaterial.GetInstanceID(), "made once");

            Object.DestroyImmediate(background);
            Native.RunFrame(0.02f);
            Assert.IsTrue(own == null, "the own material goes with the component");
        }
    }
}
