using System.Collections.Generic;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // Records every event posted to the scene, repeats included, with the channel it came on.
    public class PostedEventLog : MonoBehaviour
    {
        public readonly List<string> names = new List<string>();
        public readonly List<object> payloads = new List<object>();

        public void EnqueueEvent(object[] args)
        {
            names.Add((string)args[0]);
            payloads.Add(args[1]);
        }

        public void HandleSystemCommand(object[] args)
        {
            names.Add("secondary:" + args[0]);
            payloads.Add(args[1]);
        }

        public void Clear()
        {
            names.Clear();
            payloads.Clear();
        }
    }

    // A scene that keeps its events queued.
    public class QuietScene : Scene
    {
    }

    // What the widget tests share: the game root, a current scene whose posted events are logged, a UI camera over
    // a 960 x 640 window (one unit per pixel around the screen's centre), a touch dispatcher whose pointer the test
    // sets, and the sound facade with its effect cues.
    public class WidgetTestRig
    {
        // A binary fraction, so that engine times stay exact.
        public const float Frame = 1f / 64f;
        public readonly List<GameObject> made = new List<GameObject>();
        public PostedEventLog events;
        public TouchDispatcher dispatcher;
        public GameObject uiRoot;
        public Scene scene;
        PointerState pointer = new PointerState();

        public GameObject Make(string name)
        {
            var go = new GameObject(name);
            made.Add(go);
            return go;
        }

        static byte[] EmptyTextFile()
        {
            var stream = new System.IO.MemoryStream();
            new ContentsTypeModel().Serialize(stream, new TextTable());
            return stream.ToArray();
        }

        public static void EnsureGameRoot()
        {
            Native.UseTestLevels();
            if (GameRoot.IsInitialized)
                return;
            ContentsDatabase.ResourceReader = path => EmptyTextFile();
            new GameObject("GameRoot").AddComponent<GameRoot>();
        }

        public void SetUp<TScene>() where TScene : Scene
        {
            EnsureGameRoot();
            GameRoot.ErrorRecorded = false;
            GameRoot.ErrorMessage = null;
            Scene.IsChangingScene = false;
            Native.SetWindowRect(0f, 0f, 960f, 640f);
            var camera = Make("UICamera").AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = 320f;
            uiRoot = Make("UI");
            dispatcher = uiRoot.AddComponent<TouchDispatcher>();
            dispatcher.layerMask = 1;
            var sceneObject = Make("SceneRoot");
            sceneObject.SetActive(false);
            scene = sceneObject.AddComponent<TScene>();
            scene.uiRoot = uiRoot;
            events = sceneObject.AddComponent<PostedEventLog>();
            sceneObject.SetActive(true);
            Native.RunFrame(Frame);
            dispatcher.pointerSource = () => pointer;
        }

        public void TearDown()
        {
            foreach (GameObject go in made)
                if (go != null)
                    Object.DestroyImmediate(go);
            made.Clear();
            TouchDispatcher.registrations.Clear();
            TouchDispatcher.hitFlags.Clear();
            GameRoot.Audio = null;
            GameRoot.ErrorRecorded = false;
            pointer = new PointerState();
        }

        // One frame with the pointer in the given phases (b began, h held, e ended) at a screen point.
        public void Pointer(string phases, float x, float y, float seconds = Frame)
        {
            pointer = new PointerState { began = phases.Contains("b"), held = phases.Contains("h"),
                                         ended = phases.Contains("e"), position = new Vector3(x, y, 0f) };
            Native.RunFrame(seconds);
            pointer = new PointerState();
        }

        public void Frames(int count, float seconds = Frame)
        {
            for (int i = 0; i < count; i++)
                Native.RunFrame(seconds);
        }

        // A touchable of type T named name, 100 x 100 units around the screen point (480 + dx, 320), with a mesh
        // part of the given colour as its hit area; started before it is returned.
        public T MakeTouchable<T>(string name, float dx, Color color) where T : UITouchable
        {
            var go = Make(name);
            go.SetActive(false);
            go.transform.parent = Make(name + " holder").transform;
            go.transform.localPosition = new Vector3(dx, 0f, 0f);
            go.transform.localScale = new Vector3(100f, 100f, 1f);
            var part = go.AddComponent<MeshPart>();
            part.color = color;
            var touchable = go.AddComponent<T>();
            touchable.targets = new UIPart[] { part };
            var button = touchable as UIButton;
            if (button != null)
                button.Target = part;
            go.SetActive(true);
            Native.RunFrame(Frame);
            return touchable;
        }

        static AudioClip Constant(string name)
        {
            var clip = AudioClip.Create(name, 4410, 1, 44100, false, false, data => { });
            clip.name = name;
            return clip;
        }

        // The sound facade with five channels and six effect cues, heard through AudioChannel.LastOneShotName.
        public MainAudio MakeAudio()
        {
            AudioNative.StartAudio();
            var audio = Make("Audio").AddComponent<MainAudio>();
            var clips = Make("Clips");
            clips.AddComponent<AudioClipSet>().clips = new[] { Constant("music") };
            var effects = new AudioClip[6];
            for (int i = 0; i < effects.Length; ++i)
                effects[i] = Constant("se" + i);
            clips.AddComponent<AudioClipSet>().clips = effects;
            var channels = new GameObject[5];
            for (int i = 0; i < channels.Length; ++i)
            {
                channels[i] = Make("Channel" + i);
                channels[i].AddComponent<AudioSource>();
                channels[i].AddComponent<AudioChannel>();
            }
            audio.channelObjects = channels;
            audio.clipRoot = clips;
            Native.RunFrame(Frame);
            GameRoot.Audio = audio;
            AudioChannel.LastOneShotName = "";
            return audio;
        }
    }
}

namespace GameEngineTests
{
    public class SelectorSource : VexilEngine.MonoBehaviour, IComponentSelector
    {
        public int selector;
        public int Selector { get { return selector; } }
    }

    public class SelectorTarget : VexilEngine.MonoBehaviour, IComponentSelectorMatch
    {
        public int skipFor;
        public bool MatchesSelector(int selector) { return selector == skipFor; }
    }
}
