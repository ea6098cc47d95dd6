using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    [TestFixture]
    public class SkinnedMeshRendererEngineTests
    {
        // A bar of two vertices per bone: the lower pair follows bone 0, the upper pair bone 1.
        static Mesh Bar()
        {
            var mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0),
                                            new Vector3(1, 1, 0) };
            mesh.triangles = new int[] { 0, 1, 2, 1, 3, 2 };
            var weights = new BoneWeight[4];
            for (int i = 0; i < 4; ++i)
            {
                weights[i].boneIndex0 = i / 2;
                weights[i].weight0 = 1;
            }
            mesh.boneWeights = weights;
            mesh.bindposes = new Matrix4x4[] { Matrix4x4.identity, Matrix4x4.identity };
            return mesh;
        }

        [Test]
        public void ScriptsSetUpASkinnedRendererAndBakeItsPose()
        {
            var root = new GameObject("Skinned");
            var renderer = (SkinnedMeshRenderer)root.AddComponent("SkinnedMeshRenderer");
            Assert.IsNotNull(renderer);
            Assert.IsNull(renderer.sharedMesh);
            Assert.AreEqual(0, renderer.bones.Length);

            Mesh bar = Bar();
            renderer.sharedMesh = bar;
            Assert.AreEqual(bar.GetInstanceID(), renderer.sharedMesh.GetInstanceID());

            var lower = new GameObject("Lower").transform;
            var upper = new GameObject("Upper").transform;
            lower.parent = root.transform;
            upper.parent = root.transform;
            renderer.bones = new Transform[] { lower, upper };
            renderer.rootBone = lower;
            Transform[] bones = renderer.bones;
            Assert.AreEqual(2, bones.Length);
            Assert.AreEqual(upper.GetInstanceID(), bones[1].GetInstanceID());
            Assert.AreEqual(lower.GetInstanceID(), renderer.rootBone.GetInstanceID());

            renderer.quality = SkinQuality.Bone2;
            Assert.AreEqual(SkinQuality.Bone2, renderer.quality);
            renderer.updateWhenOffscreen = true;
            Assert.IsTrue(renderer.updateWhenOffscreen);
            renderer.legacyNormalSkinning = false;
            Assert.IsTrue(renderer.legacyNormalSkinning);

            var box = new Bounds(new Vector3(1, 2, 3), new Vector3(4, 4, 4));
            renderer.updateWhenOffscreen = false;
            renderer.localBounds = box;
            Assert.AreEqual(new Vector3(1, 2, 3), renderer.localBounds.center);
            Assert.AreEqual(new Vector3(2, 2, 2), renderer.localBounds.extents);

            // The upper bone moved up by 2: the baked mesh has the upper pair at y = 3.
            upper.localPosition = new Vector3(0, 2, 0);
            var baked = new Mesh();
            renderer.BakeMesh(baked);
            Vector3[] vertices = baked.vertices;
            Assert.AreEqual(4, vertices.Length);
            Assert.AreEqual(0f, vertices[1].y, 1e-5f);
            Assert.AreEqual(3f, vertices[3].y, 1e-5f);

            // A null bone is stored as none and reads back null; a null root bone clears it.
            renderer.bones = new Transform[] { lower, null };
            Assert.AreEqual(2, renderer.bones.Length);
            Assert.IsNull(renderer.bones[1]);
            renderer.rootBone = null;
            Assert.IsNull(renderer.rootBone);

            renderer.bones = null;
            Assert.AreEqual(0, renderer.bones.Length);
            Object.DestroyImmediate(root);
        }

        [Test]
        public void BlendShapeWeightsOutsideTheChannelsReadZero()
        {
            var go = new GameObject("Shapes");
            var renderer = (SkinnedMeshRenderer)go.AddComponent("SkinnedMeshRenderer");
            renderer.sharedMesh = Bar();
            var lines = new List<string>();
            Application.RegisterLogCallback((condition, stackTrace, type) => lines.Add(condition));
            try
            {
                renderer.SetBlendShapeWeight(0, 50f); // the bar has no channels: nothing stored
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Assert.Contains("Array index (0) is out of bounds (size=0)", lines);
            Assert.AreEqual(0f, renderer.GetBlendShapeWeight(0));
            Assert.AreEqual(0f, renderer.GetBlendShapeWeight(-1));

            SkinnedMeshRenderer none = null;
            Assert.Throws<System.NullReferenceException>(() => none.GetBlendShapeWeight(0));
            Object.DestroyImmediate(go);
        }

        // The test level's "Shaped": a blend-shape weight set from a script moves its vertex (baked to read it).
        [Test]
        public void ABlendShapeWeightSetFromAScriptMovesItsVertex()
        {
            Native.UseTestLevels();
            Application.LoadLevelAdditive("Bar");
            for (int i = 0; i < 50 && GameObject.Find("Shaped") == null; ++i)
            {
                System.Threading.Thread.Sleep(2);
                Native.RunFrame(1.0f / 30.0f);
            }
            GameObject shaped = GameObject.Find("Shaped");
            GameObject bar = GameObject.Find("Bar");
            Assert.IsNotNull(shaped, "the level was loaded");
            try
            {
                var renderer = (SkinnedMeshRenderer)shaped.GetComponent("SkinnedMeshRenderer");
                Assert.AreEqual(0f, renderer.GetBlendShapeWeight(0));
                var baked = new Mesh();
                renderer.BakeMesh(baked);
                Assert.AreEqual(0f, baked.vertices[1].y, 1e-6f);

                renderer.SetBlendShapeWeight(0, 50f);
                Assert.AreEqual(50f, renderer.GetBlendShapeWeight(0));
                renderer.BakeMesh(baked);
                Assert.AreEqual(0.25f, baked.vertices[1].y, 1e-6f);
                Assert.AreEqual(1f, baked.vertices[1].x, 1e-6f);
                Assert.AreEqual(1f, baked.vertices[2].y, 1e-6f);
            }
            finally
            {
                Object.DestroyImmediate(shaped);
                if (bar != null)
                    Object.DestroyImmediate(bar);
            }
        }
    }
}
