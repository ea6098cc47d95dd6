using System;
using System.Collections.Generic;
using VexilEngine;
using VexilExportTests;

namespace VexilBench
{
    // Takes the touch dispatcher's messages as a touchable does, counting them.
    public class BenchTouchReceiver : MonoBehaviour
    {
        public int received;
        public void OnTouchPosition(Vector3 position) { ++received; }
        public void OnTouchHeld(bool hit) { ++received; }
    }

    // A sequence whose one step never ends: it stays idle on that step.
    public class BenchIdleSequence : Sequence
    {
        public override void OnFinished() { }
        public override bool IsTriggered() { return true; }
        public override void BuildSteps() { AddStep(new SequenceStep()); }
    }

    /// <summary>
    /// The game's interface and services on the engine's frame stand-ins, each beside its baseline on the same
    /// objects:
    ///   the touch dispatcher's frame with N registrations (a held pointer over a UI camera) against the bare sends
    ///   of the same two messages to the same objects;
    ///   MeshPart.SetRect on N parts against assigning a precomputed UV array to the same meshes;
    ///   AssetCache.Update over 200 entries against a plain loop reading one state field of 200 objects;
    ///   and the managed bytes one idle frame of the cache, the icon loader, a sequence runner and the downloader
    ///   allocates (an engine frame with their updates and routines, no download running).
    /// </summary>
    public static class GameInterfaceBench
    {
        static GameObject s_Root;
        static TouchDispatcher s_Dispatcher;
        static readonly List<GameObject> s_Targets = new List<GameObject>();
        static readonly PointerState s_Held = new PointerState { held = true, position = new Vector3(480f, 320f, 0f) };

        static GameObject s_PartRoot;
        static readonly List<MeshPart> s_Parts = new List<MeshPart>();
        static readonly List<Mesh> s_PartMeshes = new List<Mesh>();
        static Vector2[] s_UvA;
        static Vector2[] s_UvB;
        static bool s_Flip;

        static GameObject s_ServiceRoot;
        static ResourceDownloader s_Cache;
        static ItemIconManager s_Icons;
        static SequenceRunner s_Sequences;
        sealed class StateHolder { public AssetLoadState state; }
        static StateHolder[] s_Holders;

        static int Count(int count)
        {
            Native.SetWindowRect(0f, 0f, 960f, 640f);
            return count;
        }

        // ---- touch dispatch ----

        public static int SetUpDispatch100() { return SetUpDispatch(Count(100)); }
        public static int SetUpDispatch500() { return SetUpDispatch(Count(500)); }

        static int SetUpDispatch(int count)
        {
            TearDownDispatch();
            s_Root = new GameObject("BenchUI");
            Camera camera = s_Root.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = 320f;
            camera.cullingMask = 1;
            s_Dispatcher = s_Root.AddComponent<TouchDispatcher>();
            s_Dispatcher.enabled = false;
            s_Dispatcher.layerMask = 1;
            s_Dispatcher.pointerSource = () => s_Held;
            for (int i = 0; i < count; ++i)
            {
                var go = new GameObject("Touchable" + i);
                go.transform.parent = s_Root.transform;
                go.transform.localPosition = new Vector3(i % 20 * 40f - 400f, i / 20 % 16 * 40f - 300f, 10f);
                go.transform.localScale = new Vector3(32f, 32f, 1f);
                UIPart part = go.AddComponent<UIPart>();
                go.AddComponent<BenchTouchReceiver>();
                TouchDispatcher.Register(new TouchRegistration(go.name, go, new[] { part }));
                s_Targets.Add(go);
            }
            s_Dispatcher.Dispatch();
            return TouchDispatcher.registrations.Count;
        }

        static void TearDownDispatch()
        {
            foreach (GameObject go in s_Targets)
                TouchDispatcher.Unregister(FindRegistration(go));
            s_Targets.Clear();
            if (s_Root != null)
                UnityDestroy(s_Root);
            s_Root = null;
        }

        static TouchRegistration FindRegistration(GameObject go)
        {
            foreach (TouchRegistration r in TouchDispatcher.registrations)
                if (r.gameObject == go)
                    return r;
            return null;
        }

        static void UnityDestroy(GameObject go) { VexilEngine.Object.DestroyImmediate(go); }

        public static int DispatchFrame()
        {
            s_Dispatcher.Dispatch();
            return s_Targets.Count;
        }

        public static int BareSends()
        {
            Vector3 position = s_Held.position;
            for (int i = 0; i < s_Targets.Count; ++i)
            {
                GameObject target = s_Targets[i];
                target.SendMessage(TouchDispatcher.PositionMessage, position, SendMessageOptions.DontRequireReceiver);
                target.SendMessage(TouchDispatcher.HeldMessage, false, SendMessageOptions.DontRequireReceiver);
            }
            return s_Targets.Count;
        }

        // ---- mesh parts ----

        const string kTextured = "Shader \"Bench/UIPart\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } " +
                                 "SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }";

        public static int SetUpParts()
        {
            Count(0);
            Native.UseGraphicsDevice();
            if (s_PartRoot != null)
                return s_Parts.Count;
            s_PartRoot = new GameObject("BenchParts");
            var texture = new Texture2D(64, 64);
            var material = new Material(Native.CreateShader(kTextured));
            material.mainTexture = texture;
            var template = new Mesh();
            template.vertices = new[] { new Vector3(-0.5f, -0.5f, 0f), new Vector3(0.5f, -0.5f, 0f),
                                        new Vector3(-0.5f, 0.5f, 0f), new Vector3(0.5f, 0.5f, 0f) };
            template.triangles = new[] { 0, 2, 1, 2, 3, 1 };
            for (int i = 0; i < 100; ++i)
            {
                var go = new GameObject("Part" + i);
                go.transform.parent = s_PartRoot.transform;
                go.AddComponent<MeshFilter>();
                go.AddComponent<MeshRenderer>().sharedMaterial = material;
                MeshPart part = go.AddComponent<MeshPart>();
                part.templateMesh = template;
                part.SetRect(0, 0, 32, 16);
                s_Parts.Add(part);
                s_PartMeshes.Add(go.GetComponent<MeshFilter>().sharedMesh);
            }
            s_UvA = s_PartMeshes[0].uv;
            s_Parts[0].SetRect(32, 16, 64, 64);
            s_UvB = s_PartMeshes[0].uv;
            s_Parts[0].SetRect(0, 0, 32, 16);
            return s_Parts.Count;
        }

        // Every part to the other of two rectangles.
        public static int SetRectAll()
        {
            s_Flip = !s_Flip;
            for (int i = 0; i < s_Parts.Count; ++i)
            {
                if (s_Flip)
                    s_Parts[i].SetRect(32, 16, 64, 64);
                else
                    s_Parts[i].SetRect(0, 0, 32, 16);
            }
            return s_Parts.Count;
        }

        // The same meshes, the other of the two precomputed UV arrays.
        public static int AssignUvAll()
        {
            s_Flip = !s_Flip;
            Vector2[] uv = s_Flip ? s_UvB : s_UvA;
            for (int i = 0; i < s_PartMeshes.Count; ++i)
                s_PartMeshes[i].uv = uv;
            return s_PartMeshes.Count;
        }

        // ---- services ----

        public static int SetUpServices()
        {
            Count(0);
            if (s_ServiceRoot != null)
                return s_Cache.EntryCount;
            s_ServiceRoot = new GameObject("BenchServices");
            s_Cache = s_ServiceRoot.AddComponent<ResourceDownloader>();
            s_Cache.Init();
            GameRoot.Cache = s_Cache;
            s_Icons = s_ServiceRoot.AddComponent<ItemIconManager>();
            for (int i = 0; i < 200; ++i)
            {
                var info = new AssetLoadInfo();
                info.Set((int)AssetSource.Resources, "bench/", "entry" + i, 1, i, 1);
                s_Cache.Load(info);
            }
            s_Icons.StartLoader();
            s_Sequences = new SequenceRunner();
            s_Sequences.Add(new BenchIdleSequence());
            s_Holders = new StateHolder[200];
            for (int i = 0; i < s_Holders.Length; ++i)
                s_Holders[i] = new StateHolder { state = (AssetLoadState)(i % 3) };
            return s_Cache.EntryCount;
        }

        public static int CacheUpdate()
        {
            s_Cache.Update();
            return s_Cache.EntryCount;
        }

        public static int PlainStateLoop()
        {
            int failed = 0;
            for (int i = 0; i < s_Holders.Length; ++i)
                if (s_Holders[i].state == AssetLoadState.Failed)
                    ++failed;
            return failed;
        }

        // Managed bytes one idle frame of the services allocates on this thread, over a hundred frames.
        public static int IdleFrameBytes()
        {
            for (int i = 0; i < 3; ++i)
                IdleFrame();
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < 100; ++i)
                IdleFrame();
            return (int)((GC.GetAllocatedBytesForCurrentThread() - before) / 100);
        }

        // One engine frame (the cache's update, the icon loader's and any download's routines) and the sequences.
        static void IdleFrame()
        {
            Native.RunFrame(1f / 60f);
            s_Sequences.UpdateInOrder();
        }
    }
}
