using System;
using System.Collections;
using System.Collections.Generic;
using VexilEngine;

namespace VexilBehaviourTests
{
    // What the scripts did, read and emptied by the native tests.
    public static class Log
    {
        static List<string> lines = new List<string>();

        public static void Add(string line)
        {
            lines.Add(line);
        }

        public static string Take()
        {
            string text = string.Join(";", lines.ToArray());
            lines.Clear();
            return text;
        }
    }

    public class Lifecycle : MonoBehaviour
    {
        void Awake() { Log.Add(name + ".Awake"); }
        void OnEnable() { Log.Add(name + ".OnEnable"); }
        void Start() { Log.Add(name + ".Start"); }
        void Update() { Log.Add(name + ".Update"); }
        void LateUpdate() { Log.Add(name + ".LateUpdate"); }
        void FixedUpdate() { Log.Add(name + ".FixedUpdate"); }
        void OnDisable() { Log.Add(name + ".OnDisable"); }
        void OnDestroy() { Log.Add(name + ".OnDestroy"); }
    }

    public class WaitOneSecond : MonoBehaviour
    {
        IEnumerator Start()
        {
            Log.Add("wait.begin");
            yield return new WaitForSeconds(1f);
            Log.Add("wait.resumed");
        }
    }

    public class Chain : MonoBehaviour
    {
        IEnumerator Start()
        {
            Log.Add("outer.begin");
            yield return StartCoroutine(Inner());
            Log.Add("outer.end");
        }

        IEnumerator Inner()
        {
            Log.Add("inner.begin");
            yield return null;
            yield return null;
            Log.Add("inner.end");
        }
    }

    // A generic method named like a message is none; the messages of a closed generic base are.
    public class GenericUpdate : MonoBehaviour
    {
        void Update<T>() { Log.Add("generic.Update"); }
        void LateUpdate() { Log.Add("generic.LateUpdate"); }
    }

    public class GenericBase<T> : MonoBehaviour
    {
        void Update() { Log.Add("base.Update " + typeof(T).Name); }
    }

    public class ClosedGeneric : GenericBase<int>
    {
    }

    public class SelfDestroy : MonoBehaviour
    {
        void Start()
        {
            Log.Add("self.Start");
            Destroy(this);
        }

        void Update() { Log.Add("self.Update"); }
    }

    public class Receiver : MonoBehaviour
    {
        void OnHit(int amount) { Log.Add("hit " + amount); }
        void OnScale(float factor) { Log.Add("scale " + factor.ToString("F1")); }
        void Ping() { Log.Add(name + ".Ping"); }
        void Update() { }
    }

    public class Sender : MonoBehaviour
    {
        public void Send()
        {
            gameObject.SendMessage("OnHit", 5);
            SendMessage("OnScale", 2);
            gameObject.BroadcastMessage("Ping");
        }
    }

    public class Timers : MonoBehaviour
    {
        void Start()
        {
            Invoke("Fire", 1.5f);
            InvokeRepeating("Tick", 0.5f, 1f);
        }

        void Fire() { Log.Add("fire " + Time()); }
        void Tick() { Log.Add("tick " + Time()); }

        public static float Now;
        static string Time() { return Now.ToString("F2"); }
    }

    public class Finder : MonoBehaviour
    {
        public void Find()
        {
            Receiver found = GetComponentInChildren<Receiver>();
            Log.Add(found == null ? "found none" : "found " + found.name);
            Transform t = transform;
            Log.Add("children " + t.childCount);
            foreach (Transform child in t)
                Log.Add("child " + child.name);
        }
    }

    public class BadUpdate : MonoBehaviour
    {
        void Update(int x) { Log.Add("bad update called"); }
        IEnumerator LateUpdate() { Log.Add("bad late"); yield return null; }
    }

    public class PlainClass
    {
    }

    public abstract class AbstractScript : MonoBehaviour
    {
    }

    public class Starter : MonoBehaviour
    {
        public void Begin()
        {
            Coroutine c = StartCoroutine(Routine());
            Log.Add(c == null ? "no coroutine" : "coroutine");
        }

        public void BeginNull()
        {
            try
            {
                StartCoroutine_Auto(null);
                Log.Add("no exception");
            }
            catch (Exception e)
            {
                Log.Add(e.GetType().FullName + ": " + e.Message);
            }
        }

        public void BeginByName()
        {
            StartCoroutine("Counted", 3);
        }

        public void StopByName()
        {
            StopCoroutine("Counted");
        }

        IEnumerator Counted(float value)
        {
            Log.Add("counted " + value.ToString("F1"));
            yield return null;
            Log.Add("counted resumed");
        }

        IEnumerator Routine()
        {
            yield return null;
        }
    }

    public class Spawner : MonoBehaviour
    {
        public void Spawn()
        {
            GameObject made = new GameObject("Made");
            Lifecycle added = made.AddComponent<Lifecycle>();
            Log.Add("added " + (added != null) + " " + made.GetComponent<Lifecycle>().name);
            Transform t = made.transform;
            t.position = new Vector3(1f, 2f, 3f);
            t.Translate(new Vector3(1f, 0f, 0f), Space.World);
            Log.Add("position " + t.position);
            try
            {
                t.GetChild(0);
            }
            catch (VexilException e)
            {
                Log.Add("GetChild: " + e.Message);
            }
        }
    }

    public class Thrower : MonoBehaviour
    {
        void Awake()
        {
            Log.Add("thrower.Awake");
            throw new InvalidOperationException("awake failed");
        }

        void OnEnable() { Log.Add("thrower.OnEnable"); }
    }
}
