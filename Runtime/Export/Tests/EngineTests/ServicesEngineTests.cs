using System;
using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    // An asset kept only by a static field.
    public static class AssetHolder
    {
        public static VexilEngine.Object kept;
    }

    [TestFixture]
    public class ServicesEngineTests
    {
        [Test]
        public void UnloadUnusedAssetsKeepsWhatStaticFieldsReach()
        {
            AssetHolder.kept = Native.CreateAsset("kept");
            int keptID = AssetHolder.kept.GetInstanceID();
            int droppedID = Native.CreateAsset("dropped").GetInstanceID();
            var inList = new List<VexilEngine.Object> { Native.CreateAsset("listed") };
            AssetHolderList.items = inList;
            int listedID = inList[0].GetInstanceID();
            GC.Collect();

            Native.CollectUnused();
            Assert.IsTrue(Native.IsLoaded(keptID), "referenced from a static field");
            Assert.IsTrue(Native.IsLoaded(listedID), "reached through a static list");
            Assert.IsFalse(Native.IsLoaded(droppedID), "no longer referenced");

            AssetHolder.kept = null;
            AssetHolderList.items = null;
            Native.CollectUnused();
            Assert.IsFalse(Native.IsLoaded(keptID));
            Assert.IsFalse(Native.IsLoaded(listedID));
        }

        [Test]
        public void PlayerPreferencesAreStringsUnderKeysWithoutAtSigns()
        {
            PlayerPrefs.SetString("player@name", "Ada");
            Assert.AreEqual("Ada", Native.StoredPreference("player_name"));
            Assert.AreEqual("Ada", PlayerPrefs.GetString("player_name", "-"));
            Native.StoreIntPreference("count", 3);
            Assert.AreEqual("-", PlayerPrefs.GetString("count", "-"), "a number is not a string");
            PlayerPrefs.DeleteKey("player@name");
            Assert.AreEqual("-", PlayerPrefs.GetString("player_name", "-"));
            Assert.AreEqual("", PlayerPrefs.GetString("absent"));
            PlayerPrefs.Save();
        }

        [Test]
        public void PreferencesSurviveAPlayerRestartAndACorruptFileStartsEmpty()
        {
            string folder = System.IO.Path.Combine(System.IO.Path.GetTempPath(), "vexil-prefs-" + Guid.NewGuid());
            string file = System.IO.Path.Combine(folder, "Preferences/test.plist");
            try
            {
                Native.OpenPreferencesFile(file);
                PlayerPrefs.SetString("best@score", "1200");
                PlayerPrefs.SetString("name", "Ada");
                PlayerPrefs.Save();
                PlayerPrefs.SetString("unsaved", "kept at close");
                Native.OpenPreferencesFile(file); // a restart
                Assert.AreEqual("1200", PlayerPrefs.GetString("best_score", "-"));
                Assert.AreEqual("Ada", PlayerPrefs.GetString("name", "-"));
                Assert.AreEqual("kept at close", PlayerPrefs.GetString("unsaved", "-"));

                System.IO.File.WriteAllText(file, "<plist><dict><key>broken");
                var lines = new List<string>();
                Application.RegisterLogCallback((condition, stackTrace, type) => lines.Add(condition));
                try
                {
                    Native.OpenPreferencesFile(file);
                }
                finally
                {
                    Application.RegisterLogCallback(null);
                }
                Assert.IsTrue(lines.Exists(l => l.Contains("corrupt")), "the corrupt file is reported");
                Assert.AreEqual("-", PlayerPrefs.GetString("name", "-"));
                PlayerPrefs.SetString("name", "Bo");
                PlayerPrefs.Save();
                Native.OpenPreferencesFile(file);
                Assert.AreEqual("Bo", PlayerPrefs.GetString("name", "-"));
            }
            finally
            {
                Native.OpenPreferencesFile(null);
                if (System.IO.Directory.Exists(folder))
                    System.IO.Directory.Delete(folder, true);
            }
        }

        [Test]
        public void KeysFollowTheInputManagerAndRejectCodesOutsideTheTable()
        {
            Assert.IsFalse(Input.GetKey(KeyCode.None));
            var error = Assert.Throws<VexilException>(() => Input.GetKey((KeyCode)570));
            Assert.AreEqual("Invalid KeyCode enum.", error.Message);
            Assert.Throws<VexilException>(() => Input.GetKeyDown((KeyCode)(-1)));

            Native.SetKey((int)KeyCode.A, true);
            Assert.IsTrue(Input.GetKeyDown(KeyCode.A), "pressed this frame");
            Assert.IsTrue(Input.GetKey(KeyCode.A));
            Native.NextInputFrame();
            Assert.IsFalse(Input.GetKeyDown(KeyCode.A));
            Assert.IsTrue(Input.GetKey(KeyCode.A), "still held");
            Native.SetKey((int)KeyCode.A, false);
            Assert.IsFalse(Input.GetKey(KeyCode.A));

            Native.SetKey((int)KeyCode.Mouse1, true);
            Assert.IsTrue(Input.GetMouseButton(1));
            Assert.IsTrue(Input.GetMouseButtonDown(1));
            Assert.IsFalse(Input.GetMouseButton(1000), "outside the key table");
            Assert.IsFalse(Input.GetMouseButton(-400));
            Native.SetKey((int)KeyCode.Mouse1, false);
            Assert.IsTrue(Input.GetMouseButtonUp(1));
            Native.NextInputFrame();
            Assert.AreEqual(0f, Input.mousePosition.z);
        }

        [Test]
        public void TouchesAreCopiedOutAndIndexesChecked()
        {
            Native.SetTouches(-1);
            Assert.AreEqual(0, Input.touchCount);
            Assert.AreEqual(DeviceOrientation.Unknown, Input.deviceOrientation);
            Native.SetTouches(2);
            try
            {
                Assert.AreEqual(2, Input.touchCount);
                Touch second = Input.GetTouch(1);
                Assert.AreEqual(101, second.fingerId);
                Assert.AreEqual(new Vector2(10, 20), second.position);
                Assert.AreEqual(TouchPhase.Moved, second.phase);
                Assert.AreEqual(1, second.tapCount);
                var error = Assert.Throws<VexilException>(() => Input.GetTouch(2));
                Assert.AreEqual("Index out of bounds.", error.Message);
                Assert.Throws<VexilException>(() => Input.GetTouch(-1));
            }
            finally
            {
                Native.SetTouches(-1);
            }
            Assert.AreSame(Input.gyro, Input.gyro);
            Assert.IsFalse(Input.gyro.enabled);
        }

        [Test]
        public void KeyboardOpensWithItsArgumentsAndIsReleasedOnce()
        {
            var destroy = typeof(TouchScreenKeyboard).GetMethod("Destroy",
                System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);
            Native.UseFakeKeyboard(true);
            try
            {
                var keyboard = TouchScreenKeyboard.Open("abc", TouchScreenKeyboardType.URL, true, false, true);
                Assert.AreEqual("3,1,0,1,0|abc|", Native.LastKeyboard(), "alert false and an empty placeholder");
                Assert.AreEqual("typed", keyboard.text);
                Assert.IsTrue(keyboard.done);
                Assert.IsTrue(TouchScreenKeyboard.visible);
                int destroyed = Native.KeyboardsDestroyed();
                destroy.Invoke(keyboard, null);
                destroy.Invoke(keyboard, null);
                Assert.AreEqual(destroyed + 1, Native.KeyboardsDestroyed());
                Assert.AreEqual("", keyboard.text, "a released keyboard reads empty");
                Assert.IsFalse(keyboard.done);
            }
            finally
            {
                Native.UseFakeKeyboard(false);
            }
            var none = TouchScreenKeyboard.Open("x", TouchScreenKeyboardType.Default, false, false, false, true, "p");
            Assert.AreEqual("", none.text);
            Assert.IsFalse(TouchScreenKeyboard.visible);
        }

        [Test]
        public void TimeValuesComeFromTheTimeManager()
        {
            Assert.AreEqual(Time.time, Time.time, "one value per frame");
            Assert.GreaterOrEqual(Time.realtimeSinceStartup, 0f);
            Assert.Greater(Time.fixedDeltaTime, 0f);
        }

        [Test]
        public void DebugLogLevelsReachTheLogCallback()
        {
            var lines = new List<KeyValuePair<string, LogType>>();
            Application.RegisterLogCallback((condition, stackTrace, type) =>
                lines.Add(new KeyValuePair<string, LogType>(condition, type)));
            try
            {
                Debug.Log("plain");
                Debug.LogWarning("careful");
                Debug.LogError("broken");
                Debug.Log(null);
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Debug.Log("not forwarded");
            Assert.AreEqual(4, lines.Count);
            Assert.AreEqual(new KeyValuePair<string, LogType>("plain", LogType.Log), lines[0]);
            Assert.AreEqual(new KeyValuePair<string, LogType>("careful", LogType.Warning), lines[1]);
            Assert.AreEqual(new KeyValuePair<string, LogType>("broken", LogType.Error), lines[2]);
            Assert.AreEqual(LogType.Log, lines[3].Value);
            Assert.Throws<NullReferenceException>(() => Debug.LogWarning(null));
        }

        [Test]
        public void ApplicationAnswersOfThePhonePlayer()
        {
            Assert.AreEqual(RuntimePlatform.IPhonePlayer, Application.platform);
            Assert.IsFalse(Application.isEditor);
            Assert.IsTrue(Application.isPlayer);
            Assert.AreEqual("4.3.4f1", Application.vexilVersion);
            Assert.AreEqual(-1, Application.targetFrameRate);
            Assert.AreEqual(0f, Application.GetStreamProgressForLevel(-1));
            Assert.AreEqual(1f, Application.GetStreamProgressForLevel("anything"));
            Assert.IsTrue(Application.HasUserAuthorization((UserAuthorization)0));
            Assert.IsNull(Application.LoadLevelAsync("NoSuchLevel"), "an unknown level queues nothing");
            StringAssert.EndsWith("/Data", Application.dataPath);
            StringAssert.EndsWith("/Data/Raw", Application.streamingAssetsPath);
            Assert.IsNotEmpty(Application.persistentDataPath);
            Assert.IsTrue(System.IO.Directory.Exists(Application.persistentDataPath));
        }

        [Test]
        public void UserAuthorizationRequestIsAnAsynchronousOperation()
        {
            var reply = typeof(Application).GetMethod("ReplyToUserAuthorizationRequest",
                System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static, null,
                new[] { typeof(bool) }, null);
            var lines = new List<string>();
            Application.RegisterLogCallback((condition, stackTrace, type) => lines.Add(condition));
            try
            {
                // The phone player grants the camera and the microphone from the start; a further bit is asked for.
                Assert.IsTrue(Application.RequestUserAuthorization(UserAuthorization.Microphone).isDone);
                var further = (UserAuthorization)4;
                AsyncOperation pending = Application.RequestUserAuthorization(further);
                Assert.IsFalse(pending.isDone);
                AsyncOperation second = Application.RequestUserAuthorization(further);
                Assert.IsTrue(second.isDone, "a second request is done at once");
                CollectionAssert.Contains(lines, "A RequestUserAuthorization is already pending.");
                reply.Invoke(null, new object[] { true });
                Assert.IsTrue(pending.isDone);
                Assert.IsTrue(Application.HasUserAuthorization(further | UserAuthorization.WebCam));
                Assert.IsTrue(Application.RequestUserAuthorization(further).isDone);
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
        }

        [Test]
        public void ThreadedLogCallbackReceivesLinesOfOtherManagedThreads()
        {
            var lines = new List<string>();
            Application.RegisterLogCallbackThreaded((condition, stackTrace, type) =>
            {
                lock (lines)
                    lines.Add(condition);
            });
            try
            {
                var thread = new System.Threading.Thread(() => Debug.Log("from a worker"));
                thread.Start();
                thread.Join();
            }
            finally
            {
                Application.RegisterLogCallbackThreaded(null);
            }
            CollectionAssert.Contains(lines, "from a worker");
        }

        [Test]
        public void BundlesAndResourcesAnswerBadInputWithoutCrashing()
        {
            Assert.IsNull(AssetBundle.CreateFromMemory(null));
            AssetBundleCreateRequest junk = AssetBundle.CreateFromMemory(new byte[] { 1, 2, 3, 4 });
            Assert.IsNotNull(junk);
            Assert.IsTrue(junk.isDone, "bytes that are no archive end the request at once");
            Assert.IsNull(junk.assetBundle);
            var error = Assert.Throws<NullReferenceException>(() => Resources.Load("x", null));
            Assert.AreEqual("(null)", error.Message);
            Assert.IsNull(Resources.Load("no/such/path"));
            Assert.AreEqual(-1, LayerMask.NameToLayer("NoSuchLayer"));
            Assert.IsFalse(string.IsNullOrEmpty(SystemInfo.deviceModel));
        }

        [Test]
        public void ExternalCallsBuildScriptLiterals()
        {
            var build = typeof(Application).GetMethod("BuildInvocationForArguments",
                System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static);
            string call = (string)build.Invoke(null, new object[] { "f", new object[] { "a\"b", 1, 2.5f, null, new[] { 1, 2 }, true } });
            Assert.AreEqual("f(\"a\\\"b\", 1, 2.5, null, new Array(1, 2), \"True\");", call);
        }
    }

    public static class AssetHolderList
    {
        public static List<VexilEngine.Object> items;
    }
}
