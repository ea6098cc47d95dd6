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
    }
}
