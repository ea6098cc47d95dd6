using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    // Downloads the URL it is given in a coroutine and records when it resumes.
    public class DownloadingScript : MonoBehaviour
    {
        public string url;
        public readonly List<string> log = new List<string>();
        public string text;

        IEnumerator Start()
        {
            log.Add("begin");
            var www = new WWW(url);
            yield return www;
            log.Add("resumed " + www.isDone);
            text = www.text;
            www.Dispose();
        }
    }

    // Yields each kind of wait once, logging where it was resumed.
    public class YieldingScript : MonoBehaviour
    {
        public readonly List<string> log = new List<string>();

        IEnumerator Start()
        {
            log.Add("start");
            yield return new WaitForEndOfFrame();
            log.Add("end of frame");
            yield return new WaitForFixedUpdate();
            log.Add("fixed step");
            yield return new WaitForSeconds(1.0f);
            log.Add("one second");
        }

        void FixedUpdate() { log.Add("FixedUpdate"); }
        void LateUpdate() { log.Add("LateUpdate"); }
    }

    // Loads level "Arrival" asynchronously, holding its activation until told, and survives the load itself.
    public class LevelLoadingScript : MonoBehaviour
    {
        public readonly List<string> log = new List<string>();
        public readonly List<float> progress = new List<float>();
        public AsyncOperation operation;
        public bool allow;

        IEnumerator Start()
        {
            DontDestroyOnLoad(gameObject);
            operation = Application.LoadLevelAsync("Arrival");
            operation.allowSceneActivation = false;
            while (!allow)
            {
                progress.Add(operation.progress);
                yield return null;
            }
            operation.allowSceneActivation = true;
            yield return operation;
            log.Add("loaded " + Application.loadedLevelName + " " + Application.loadedLevel + " " + operation.isDone);
        }
    }

    [TestFixture]
    public class CoroutineEngineTests
    {
        const float kFrame = 0.25f;
        LocalHttpServer server;
        GameObject go;
        readonly List<string> errors = new List<string>();

        [SetUp]
        public void Start()
        {
            server = new LocalHttpServer();
            errors.Clear();
            Application.RegisterLogCallback((condition, stackTrace, type) => {
                if (type != LogType.Log)
                    errors.Add(condition);
            });
        }

        [TearDown]
        public void Stop()
        {
            Application.RegisterLogCallback(null);
            if (go != null)
                VexilEngine.Object.DestroyImmediate(go);
            server.Dispose();
        }

        static string Take(List<string> log)
        {
            string text = string.Join(";", log.ToArray());
            log.Clear();
            return text;
        }

        DownloadingScript StartDownload(string path, string body)
        {
            server.Answer(path, new LocalHttpServer.Response { Body = Encoding.UTF8.GetBytes(body) });
            go = new GameObject("downloader");
            var script = go.AddComponent<DownloadingScript>();
            script.url = server.Url(path);
            Native.RunFrame(kFrame);
            Assert.AreEqual("begin", Take(script.log), "Start runs in the first frame and waits");
            return script;
        }

        [Test]
        public void CoroutineYieldingADownloadResumesOnceItIsDoneWithTheBody()
        {
            var script = StartDownload("/hello", "hello from the server");
            for (int i = 0; i < 500 && script.text == null; ++i)
            {
                Assert.AreEqual("", Take(script.log), "resumed before the download was done");
                Native.PumpDownloads(0.01f);
                Native.RunFrame(kFrame);
            }
            Assert.AreEqual("resumed True", Take(script.log));
            Assert.AreEqual("hello from the server", script.text);
            Native.RunFrame(kFrame);
            Assert.AreEqual("", Take(script.log), "resumed once");
            CollectionAssert.IsEmpty(errors);
        }

        [Test]
        public void CoroutineWaitingForADownloadOfADeactivatedObjectNeverResumes()
        {
            var script = StartDownload("/late", "too late");
            go.SetActive(false);
            Native.PumpDownloads(5.0f);
            for (int i = 0; i < 3; ++i)
                Native.RunFrame(kFrame);
            go.SetActive(true);
            for (int i = 0; i < 3; ++i)
                Native.RunFrame(kFrame);
            Assert.AreEqual("", Take(script.log));
            Assert.IsNull(script.text);
            CollectionAssert.IsEmpty(errors, "a stopped wait ends without a report");
        }

        [Test]
        public void LevelLoadedAsynchronouslyWaitsForActivationAndResumesTheCoroutine()
        {
            Native.UseTestLevels();
            var left = new GameObject("Left Behind");
            go = new GameObject("loader");
            var script = go.AddComponent<LevelLoadingScript>();
            Native.RunFrame(kFrame);
            Assert.IsNotNull(script.operation);
            // The loading thread stops at 0.9 while activation is held; the level does not appear meanwhile.
            for (int i = 0; i < 500 && (script.progress.Count == 0 || script.progress[script.progress.Count - 1] < 0.9f); ++i)
            {
                System.Threading.Thread.Sleep(2);
                Native.RunFrame(kFrame);
            }
            Assert.AreEqual(0.9f, script.progress[script.progress.Count - 1], 1e-6f);
            for (int i = 1; i < script.progress.Count; ++i)
                Assert.LessOrEqual(script.progress[i - 1], script.progress[i], "progress never goes back");
            for (int i = 0; i < 3; ++i)
                Native.RunFrame(kFrame);
            Assert.IsFalse(script.operation.isDone);
            Assert.IsNull(GameObject.Find("Arrival Marker"));
            Assert.IsNotNull(left, "the old level is still there");

            script.allow = true;
            for (int i = 0; i < 500 && script.log.Count == 0; ++i)
            {
                System.Threading.Thread.Sleep(2);
                Native.RunFrame(kFrame);
            }
            Assert.AreEqual("loaded Arrival 1 True", Take(script.log));
            Assert.AreEqual(1.0f, script.operation.progress);
            var marker = GameObject.Find("Arrival Marker");
            Assert.IsNotNull(marker);
            Assert.AreEqual(new Vector3(1, 2, 3), marker.transform.position);
            Assert.IsTrue(left == null, "the old level was unloaded");
            Assert.IsTrue(go != null, "the loader was kept");
            CollectionAssert.IsEmpty(errors);
            VexilEngine.Object.DestroyImmediate(marker);
        }

        [Test]
        public void EachYieldInstructionResumesInItsOwnPhase()
        {
            Assert.IsInstanceOf<YieldInstruction>(new WaitForSeconds(1.0f));
            Assert.IsInstanceOf<YieldInstruction>(new WaitForFixedUpdate());
            Assert.IsInstanceOf<YieldInstruction>(new WaitForEndOfFrame());

            go = new GameObject("yielder");
            var script = go.AddComponent<YieldingScript>();
            Native.RunFrame(kFrame);
            Assert.AreEqual("start;FixedUpdate;LateUpdate;end of frame", Take(script.log));
            Native.RunFrame(kFrame);
            Assert.AreEqual("FixedUpdate;fixed step;LateUpdate", Take(script.log));
            // Due one second of frame time after the fixed step of the second frame.
            for (int i = 0; i < 3; ++i)
            {
                Native.RunFrame(kFrame);
                Assert.AreEqual("FixedUpdate;LateUpdate", Take(script.log), "frame " + i);
            }
            Native.RunFrame(kFrame);
            Assert.AreEqual("FixedUpdate;one second;LateUpdate", Take(script.log), "resumed after Update");
            CollectionAssert.IsEmpty(errors);
        }
    }
}
