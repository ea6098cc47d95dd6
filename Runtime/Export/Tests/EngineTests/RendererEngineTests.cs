using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    [TestFixture]
    public class RendererEngineTests
    {
        const string kTint = "Shader \"Test/RendererTint\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }" +
                             " SubShader { Pass { Color [_Color] } } }";

        static Renderer MakeRenderer(string name)
        {
            GameObject go = new GameObject(name);
            return (Renderer)go.AddComponent("MeshRenderer");
        }

        [Test]
        public void SharedMaterialFillsTheFirstSlotAsItIs()
        {
            Native.UseGraphicsDevice();
            Renderer renderer = MakeRenderer("Shared");
            Assert.IsNotNull(renderer);
            Assert.IsNull(renderer.sharedMaterial);

            Material shared = new Material(Native.CreateShader(kTint));
            renderer.sharedMaterial = shared;
            Assert.AreEqual(shared.GetInstanceID(), renderer.sharedMaterial.GetInstanceID());
            Assert.AreEqual(1, renderer.materials.Length);

            renderer.sharedMaterial = null;
            Assert.IsNull(renderer.sharedMaterial);
            Object.DestroyImmediate(renderer.gameObject);
        }

        [Test]
        public void MaterialIsTheRenderersOwnCopyMadeOnce()
        {
            Native.UseGraphicsDevice();
            Renderer first = MakeRenderer("First");
            Renderer second = MakeRenderer("Second");
            Material shared = new Material(Native.CreateShader(kTint));
            shared.color = new Color(0.5f, 0.25f, 0f, 1f);
            first.sharedMaterial = shared;
            second.material = shared;

            Material own = first.material;
            Assert.AreNotEqual(shared.GetInstanceID(), own.GetInstanceID());
            Assert.AreEqual(own.GetInstanceID(), first.material.GetInstanceID());
            Assert.AreEqual(own.GetInstanceID(), first.sharedMaterial.GetInstanceID());
            Assert.AreEqual(0.25f, own.color.g, 1e-6f);

            // The copy is the first renderer's alone: the other keeps the shared material until it asks.
            own.color = new Color(1f, 1f, 1f, 1f);
            Assert.AreEqual(shared.GetInstanceID(), second.sharedMaterial.GetInstanceID());
            Assert.AreEqual(0.25f, second.sharedMaterial.color.g, 1e-6f);

            Material[] all = second.materials;
            Assert.AreEqual(1, all.Length);
            Assert.AreNotEqual(shared.GetInstanceID(), all[0].GetInstanceID());
            Assert.AreEqual(all[0].GetInstanceID(), second.material.GetInstanceID());
            Object.DestroyImmediate(first.gameObject);
            Object.DestroyImmediate(second.gameObject);
        }

        [Test]
        public void EnabledAndBounds()
        {
            Renderer renderer = MakeRenderer("Boxed");
            renderer.transform.position = new Vector3(1f, 2f, 3f);
            Assert.IsTrue(renderer.enabled);
            renderer.enabled = false;
            Assert.IsFalse(renderer.enabled);
            renderer.enabled = true;

            Bounds bounds = renderer.bounds;
            Assert.AreEqual(1f, bounds.center.x, 1e-5f);
            Assert.AreEqual(3f, bounds.center.z, 1e-5f);
            Object.DestroyImmediate(renderer.gameObject);
        }

        [Test]
        public void DestroyedRendererRaises()
        {
            Renderer renderer = MakeRenderer("Gone");
            Object.DestroyImmediate(renderer);
            Assert.Throws<System.NullReferenceException>(() => { Material m = renderer.sharedMaterial; });
            Assert.Throws<System.NullReferenceException>(() => { renderer.enabled = false; });
        }
    }
}
