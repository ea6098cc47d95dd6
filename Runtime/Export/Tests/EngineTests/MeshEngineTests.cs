using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    [TestFixture]
    public class MeshEngineTests
    {
        static List<string> Capture(System.Action action)
        {
            var lines = new List<string>();
            Application.RegisterLogCallback((condition, stackTrace, type) => lines.Add(condition));
            try
            {
                action();
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            return lines;
        }

        static Mesh Quad()
        {
            var mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, 1, 0),
                                            new Vector3(0, 1, 0) };
            mesh.uv = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 1) };
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
            return mesh;
        }

        [Test]
        public void AScriptBuildsAMeshAndReadsItBack()
        {
            Mesh mesh = Quad();
            mesh.colors32 = new Color32[] { new Color32(1, 2, 3, 4), new Color32(5, 6, 7, 8), new Color32(9, 9, 9, 9),
                                            new Color32(0, 0, 0, 255) };
            mesh.RecalculateNormals();
            Assert.AreEqual(4, mesh.vertexCount);
            Assert.AreEqual(1, mesh.subMeshCount);
            Assert.AreEqual(new Vector3(1, 1, 0), mesh.vertices[2]);
            Assert.AreEqual(new Vector2(0, 1), mesh.uv[3]);
            Assert.AreEqual(new Vector3(0, 0, 1), mesh.normals[0]);
            Assert.AreEqual(6, mesh.colors32[1].g);
            Assert.AreEqual(new int[] { 0, 1, 2, 0, 2, 3 }, mesh.triangles);
            Assert.AreEqual(0.5f, mesh.bounds.center.x);
            Assert.AreEqual(0, mesh.uv2.Length);
            Assert.AreEqual(0, mesh.tangents.Length);

            mesh.subMeshCount = 2;
            mesh.SetIndices(new int[] { 0, 1, 2, 3 }, MeshTopology.Quads, 1);
            Assert.AreEqual(MeshTopology.Quads, mesh.GetTopology(1));
            Assert.AreEqual(new int[] { 0, 1, 2, 0, 2, 3 }, mesh.GetTriangles(1));
            Assert.AreEqual(new int[] { 0, 1, 2, 3 }, mesh.GetIndices(1));

            var weights = new BoneWeight[4];
            weights[3].weight0 = 1;
            weights[3].boneIndex0 = 1;
            mesh.boneWeights = weights;
            mesh.bindposes = new Matrix4x4[] { Matrix4x4.identity, Matrix4x4.identity };
            Assert.AreEqual(1, mesh.boneWeights[3].boneIndex0);
            Assert.AreEqual(2, mesh.bindposes.Length);
            Assert.AreEqual(0, mesh.blendShapeCount);
            Assert.AreEqual("", mesh.GetBlendShapeName(0));
            Assert.AreEqual(-1, mesh.GetBlendShapeIndex("none"));

            mesh.vertices = null; // too small for the triangles: refused, logged
            Assert.AreEqual(4, mesh.vertexCount);
        }

        [Test]
        public void UnreadableMeshesRefuseScripts()
        {
            Mesh mesh = Quad();
            mesh.name = "locked";
            mesh.UploadMeshData(true);
            Assert.IsFalse(mesh.isReadable);
            Vector3[] vertices = null;
            List<string> lines = Capture(() => vertices = mesh.vertices);
            Assert.AreEqual(0, vertices.Length);
            Assert.Contains("Not allowed to access vertices on mesh 'locked'", lines);
            lines = Capture(() => mesh.RecalculateNormals());
            Assert.Contains("Not allowed to call RecalculateNormals() on mesh 'locked'", lines);
        }

        [Test]
        public void SubMeshCountAndCombineChecks()
        {
            Mesh mesh = Quad();
            List<string> lines = Capture(() => mesh.subMeshCount = -1);
            Assert.Contains("subMeshCount can't be set to negative value", lines);
            Assert.AreEqual(1, mesh.subMeshCount);

            Mesh gone = Quad();
            var inputs = new CombineInstance[] { new CombineInstance(), new CombineInstance() };
            inputs[0].mesh = gone;
            inputs[0].transform = Matrix4x4.identity;
            inputs[1].mesh = Quad();
            inputs[1].transform = Matrix4x4.identity;
            Object.DestroyImmediate(gone);
            var target = new Mesh();
            lines = Capture(() => target.CombineMeshes(inputs));
            Assert.Contains("Combine mesh instance 0 is null.", lines);
            Assert.AreEqual(4, target.vertexCount);
            Assert.AreEqual(6, target.triangles.Length);
        }
    }
}
