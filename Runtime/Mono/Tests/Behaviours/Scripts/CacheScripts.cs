using System.Collections;
using VexilEngine;

namespace VexilBehaviourTests
{
    public class CoroutineStart : MonoBehaviour
    {
        IEnumerator Start() { yield return null; }
    }

    public class BaseWithUpdate : MonoBehaviour
    {
        protected void Update() { Log.Add("base update"); }
    }

    public class DerivedWithUpdate : BaseWithUpdate
    {
        new void Update() { Log.Add("derived update"); }
    }

    public class RenderImageOne : MonoBehaviour
    {
        void OnRenderImage(RenderTexture source) { }
    }

    public class RenderImageObjects : MonoBehaviour
    {
        void OnRenderImage(object source, object destination) { }
    }

    public class LevelLoadedFloat : MonoBehaviour
    {
        void OnLevelWasLoaded(float level) { }
    }

    public class LevelLoadedInt : MonoBehaviour
    {
        void OnLevelWasLoaded(int level) { Log.Add("level " + level); }
    }

    // Logs the particle collisions its game object takes part in, with the other side's name.
    public class ParticleCollisionListener : MonoBehaviour
    {
        void OnParticleCollision(GameObject other) { Log.Add(gameObject.name + " with " + other.name); }
    }

    // Object, game-object and transform operations whose results the native tests read from the log.
    public class Probe : MonoBehaviour
    {
        public void Transforms()
        {
            Transform t = new GameObject("Pivot").transform;
            t.position = new Vector3(5f, 0f, 0f);
            for (int i = 0; i < 3; ++i)
            {
                Transform child = new GameObject("Kid" + i).transform;
                child.parent = t;
                child.localPosition = new Vector3(0f, i, 0f);
            }
            Transform first = t.GetChild(0);
            t.DetachChildren();
            Log.Add("after detach " + t.childCount + " " + first.position + " root " + (first.parent == null));
            foreach (int index in new int[] { -1, 0 })
            {
                try
                {
                    t.GetChild(index);
                }
                catch (VexilException e)
                {
                    Log.Add("GetChild(" + index + "): " + e.Message);
                }
            }
            Transform looker = new GameObject("Looker").transform;
            looker.LookAt(new Vector3(0f, 10f, 0f));
            Log.Add("look " + looker.forward);
            looker.rotation = Quaternion.identity;
            looker.LookAt(looker.position);
            Log.Add("look self " + looker.forward);
            looker.Rotate(0f, 90f, 0f);
            Log.Add("rotated " + looker.forward);
            looker.Translate(1f, 0f, 0f);
            Log.Add("moved " + looker.position);
            Destroy(t.gameObject);
        }

        public void Objects()
        {
            GameObject made = new GameObject();
            Log.Add(made.name + " " + (made.transform != null) + " " + made.ToString());
            made.layer = 31;
            made.layer = 32;
            made.layer = -1;
            Log.Add("layer " + made.layer);
            Log.Add("find " + (GameObject.Find("/") == null) + " " + (GameObject.Find("") == null) + " " +
                    (GameObject.Find("/New Game Object") == made));
            Log.Add("gameObject " + (made.gameObject == made));
            DestroyImmediate(made);
            Log.Add("destroyed " + made.ToString() + " " + (made == null));
        }
    }
}

namespace VexilBehaviourTests
{
    public class GuiScript : VexilEngine.MonoBehaviour
    {
        public bool fail;

        void Start() { Log.Add("gui.Start"); }

        void OnGUI()
        {
            Log.Add("gui.OnGUI");
            if (fail)
                throw new System.InvalidOperationException("gui failed");
        }
    }
}

namespace VexilBehaviourTests
{
    public class Lister : VexilEngine.MonoBehaviour
    {
        public void List()
        {
            VexilEngine.Object[] found = FindObjectsOfType(typeof(Lifecycle));
            string names = "";
            foreach (VexilEngine.Object o in found)
                names += o.name + ",";
            Log.Add("found " + names);
            Log.Add("strings " + (FindObjectsOfType(typeof(string)) == null));
        }
    }
}

namespace VexilBehaviourTests
{
    public class TwoWaiters : VexilEngine.MonoBehaviour
    {
        VexilEngine.Coroutine shared;

        void Start()
        {
            shared = StartCoroutine(Slow());
            StartCoroutine(Wait("first"));
            StartCoroutine(Wait("second"));
        }

        System.Collections.IEnumerator Slow()
        {
            yield return null;
            yield return null;
            Log.Add("slow.end");
        }

        System.Collections.IEnumerator Wait(string who)
        {
            yield return shared;
            Log.Add(who + ".resumed");
        }
    }
}

namespace VexilBehaviourTests
{
    public class TagProbe : VexilEngine.MonoBehaviour
    {
        static void Try(string what, System.Action action)
        {
            try
            {
                action();
                Log.Add(what + " ok");
            }
            catch (VexilEngine.VexilException e)
            {
                Log.Add(what + ": " + e.Message);
            }
        }

        public void Tags()
        {
            VexilEngine.GameObject go = gameObject;
            Log.Add("tag " + go.tag + " " + go.CompareTag("Untagged"));
            go.tag = "Player";
            Log.Add("found " + (VexilEngine.GameObject.FindWithTag("Player") == go) + " " +
                    VexilEngine.GameObject.FindGameObjectsWithTag("Player").Length + " " +
                    VexilEngine.GameObject.FindGameObjectsWithTag("Untagged").Length);
            Try("set unknown", () => go.tag = "NoSuchTag");
            Try("compare unknown", () => go.CompareTag("NoSuchTag"));
        }
    }
}

namespace VexilBehaviourTests
{
    public class OperationWaiter : VexilEngine.MonoBehaviour
    {
        System.Collections.IEnumerator WaitFor(VexilEngine.AsyncOperation operation)
        {
            Log.Add("wait " + name);
            yield return operation;
            Log.Add("done " + name);
        }
    }

    public class DownloadWaiter : VexilEngine.MonoBehaviour
    {
        System.Collections.IEnumerator WaitFor(VexilEngine.WWW download)
        {
            Log.Add("wait");
            yield return download;
            Log.Add("done");
        }
    }
}

namespace VexilBehaviourTests
{
    public class CameraProbe : VexilEngine.MonoBehaviour
    {
        public void Cameras()
        {
            Log.Add("main " + (VexilEngine.Camera.main == null) + " all " + VexilEngine.Camera.allCameras.Length);
            VexilEngine.GameObject go = new VexilEngine.GameObject("Cam");
            go.tag = "MainCamera";
            VexilEngine.Camera camera = go.AddComponent<VexilEngine.Camera>();
            Log.Add("main " + (VexilEngine.Camera.main == camera) + " " + camera.orthographic);
            camera.rect = new VexilEngine.Rect(0.25f, 0f, 0.5f, 1f);
            Log.Add("rect " + camera.rect.x + " " + camera.rect.width);
            camera.enabled = false;
            Log.Add("disabled " + (VexilEngine.Camera.main == null));
            Destroy(go);
        }
    }
}
