using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    // Records the camera messages in the order they arrive.
    public class CameraMessageRecorder : MonoBehaviour
    {
        public static List<string> log = new List<string>();
        void OnPreCull() { log.Add("OnPreCull"); }
        void OnPreRender() { log.Add("OnPreRender"); }
        void OnPostRender() { log.Add("OnPostRender"); }
        void OnRenderObject() { log.Add("OnRenderObject"); }
    }

    public class WillRenderRecorder : MonoBehaviour
    {
        void OnWillRenderObject() { CameraMessageRecorder.log.Add("OnWillRenderObject"); }
    }

    [TestFixture]
    public class CameraEngineTests
    {
        [SetUp]
        public void SetUp()
        {
            Native.SetWindowRect(0, 0, 320, 240);
            CameraMessageRecorder.log.Clear();
        }

        [Test]
        public void MainSkipsADisabledMainCamera()
        {
            GameObject first = new GameObject("First");
            Native.TagAsMainCamera(first);
            Camera disabled = first.AddComponent<Camera>();
            disabled.enabled = false;
            Assert.IsNull(Camera.main);

            GameObject second = new GameObject("Second");
            Native.TagAsMainCamera(second);
            Camera enabled = second.AddComponent<Camera>();
            Assert.AreEqual(enabled.GetInstanceID(), Camera.main.GetInstanceID());
            Assert.AreEqual(CameraClearFlags.Skybox, enabled.clearFlags);
            Assert.AreEqual(60f, enabled.fieldOfView, 1e-5f);
            enabled.fieldOfView = 45f;
            Assert.AreEqual(45f, enabled.fieldOfView, 1e-5f);
            Assert.AreEqual(1000f, enabled.farClipPlane, 1e-3f);
            Assert.IsNull(enabled.targetTexture);
            Object.DestroyImmediate(first);
            Object.DestroyImmediate(second);
        }

        [Test]
        public void ScreenAndWorldPointsRoundTrip()
        {
            GameObject go = new GameObject("Eye");
            go.transform.position = new Vector3(1f, 2f, 3f);
            Camera camera = go.AddComponent<Camera>();
            Vector3 world = new Vector3(1.5f, 1.5f, 10f);
            Vector3 screen = camera.WorldToScreenPoint(world);
            Assert.AreEqual(7f, screen.z, 1e-3f);
            Vector3 back = camera.ScreenToWorldPoint(screen);
            Assert.AreEqual(world.x, back.x, 1e-3f);
            Assert.AreEqual(world.y, back.y, 1e-3f);
            Assert.AreEqual(world.z, back.z, 1e-3f);

            Ray ray = camera.ScreenPointToRay(new Vector3(160f, 120f, 0f));
            Assert.AreEqual(1f, ray.direction.z, 1e-4f);
            Assert.AreEqual(3.3f, ray.origin.z, 1e-3f);
            Matrix4x4 toWorld = camera.cameraToWorldMatrix;
            Assert.AreEqual(1f, toWorld[0, 3], 1e-5f);
            Assert.AreEqual(3f, camera.worldToCameraMatrix[2, 3], 1e-5f);
            Object.DestroyImmediate(go);
        }

        [Test]
        public void CameraMessagesArriveInRenderOrder()
        {
            GameObject eye = new GameObject("Eye");
            Camera camera = eye.AddComponent<Camera>();
            eye.AddComponent<CameraMessageRecorder>();
            GameObject drawn = new GameObject("Drawn");
            drawn.transform.position = new Vector3(0f, 0f, 5f);
            drawn.AddComponent<WillRenderRecorder>();
            drawn.AddComponent<MeshRenderer>();
            Native.RenderCameras();
            Assert.AreEqual(new[] {"OnPreCull", "OnWillRenderObject", "OnPreRender", "OnPostRender", "OnRenderObject"},
                            CameraMessageRecorder.log.ToArray());

            // A camera whose viewport starts at the right edge renders nothing.
            CameraMessageRecorder.log.Clear();
            camera.rect = new Rect(1f, 0f, 0.5f, 1f);
            Native.RenderCameras();
            Assert.AreEqual(0, CameraMessageRecorder.log.Count);
            Object.DestroyImmediate(eye);
            Object.DestroyImmediate(drawn);
        }
    }
}
