using System.Collections.Generic;
using System.Runtime.CompilerServices;
using VexilEngineInternal;

namespace VexilEngine
{
    // Keeps the layout trees of each GUI owner and window between the events of a GUI pass: the Layout event builds
    // and lays out fresh trees, every later event reads the rectangles they hold.
    public class GUILayoutUtility
    {
        internal sealed class LayoutCache
        {
            internal GUILayoutGroup topLevel = new GUILayoutGroup();
            internal GenericStack layoutGroups = new GenericStack();
            internal GUILayoutGroup windows = new GUILayoutGroup();

            internal LayoutCache()
            {
                layoutGroups.Push(topLevel);
            }
        }

        static readonly Dictionary<int, LayoutCache> storedLayouts = new Dictionary<int, LayoutCache>();
        static readonly Dictionary<int, LayoutCache> storedWindows = new Dictionary<int, LayoutCache>();
        internal static LayoutCache current = new LayoutCache();
        static GUIStyle s_SpaceStyle;

        internal static LayoutCache SelectIDList(int instanceID, bool isWindow)
        {
            Dictionary<int, LayoutCache> store = isWindow ? storedWindows : storedLayouts;
            LayoutCache cache;
            if (!store.TryGetValue(instanceID, out cache))
            {
                cache = new LayoutCache();
                store[instanceID] = cache;
            }
            current.topLevel = cache.topLevel;
            current.layoutGroups = cache.layoutGroups;
            current.windows = cache.windows;
            return cache;
        }

        internal static void Begin(int instanceID)
        {
            LayoutCache cache = SelectIDList(instanceID, false);
            if (Event.current.type == EventType.Layout)
                StartTrees(cache, new GUILayoutGroup());
            else
                TakeTrees(cache);
        }

        internal static void BeginWindow(int windowID, GUIStyle style, GUILayoutOption[] options)
        {
            LayoutCache cache = SelectIDList(windowID, true);
            if (Event.current.type == EventType.Layout)
            {
                var root = new GUILayoutGroup();
                root.style = style ?? GUIStyle.none;
                root.windowID = windowID;
                if (options != null)
                    root.ApplyOptions(options);
                StartTrees(cache, root);
            }
            else
                TakeTrees(cache);
        }

        static void StartTrees(LayoutCache cache, GUILayoutGroup root)
        {
            current.topLevel = cache.topLevel = root;
            current.layoutGroups.Clear();
            current.layoutGroups.Push(root);
            current.windows = cache.windows = new GUILayoutGroup();
        }

        static void TakeTrees(LayoutCache cache)
        {
            current.topLevel = cache.topLevel;
            current.layoutGroups = cache.layoutGroups;
            current.windows = cache.windows;
        }

        // Forgets the trees of an owner that is gone.
        internal static void DropLayout(int instanceID)
        {
            storedLayouts.Remove(instanceID);
        }

        internal static int storedLayoutCount { get { return storedLayouts.Count; } }

        internal static void Layout()
        {
            GUILayoutGroup root = current.topLevel;
            if (root.windowID == -1)
            {
                root.CalcWidth();
                root.SetHorizontal(0, Mathf.Min(Screen.width, root.maxWidth));
                root.CalcHeight();
                root.SetVertical(0, Mathf.Min(Screen.height, root.maxHeight));
                LayoutFreeGroup(current.windows);
            }
            else
            {
                LayoutSingleGroup(root);
                LayoutFreeGroup(current.windows);
            }
        }

        internal static void LayoutFullScreen()
        {
            GUILayoutGroup root = current.topLevel;
            root.CalcWidth();
            root.SetHorizontal(0, Screen.width);
            root.CalcHeight();
            root.SetVertical(0, Screen.height);
            LayoutFreeGroup(current.windows);
        }

        internal static void LayoutFreeGroup(GUILayoutGroup toplevel)
        {
            foreach (GUILayoutEntry child in toplevel.entries)
                LayoutSingleGroup((GUILayoutGroup)child);
            toplevel.ResetCursor();
        }

        internal static void LayoutSingleGroup(GUILayoutGroup group)
        {
            if (!group.isWindow)
            {
                float minWidth = group.minWidth, maxWidth = group.maxWidth;
                group.CalcWidth();
                group.SetHorizontal(group.rect.x, Mathf.Clamp(group.maxWidth, minWidth, maxWidth));
                float minHeight = group.minHeight, maxHeight = group.maxHeight;
                group.CalcHeight();
                group.SetVertical(group.rect.y, Mathf.Clamp(group.maxHeight, minHeight, maxHeight));
            }
            else
            {
                group.CalcWidth();
                Rect window = Internal_GetWindowRect(group.windowID);
                group.SetHorizontal(window.x, Mathf.Clamp(window.width, group.minWidth, group.maxWidth));
                group.CalcHeight();
                group.SetVertical(window.y, Mathf.Clamp(window.height, group.minHeight, group.maxHeight));
                Internal_MoveWindow(group.windowID, group.rect);
            }
        }

        internal static GUIStyle spaceStyle
        {
            get
            {
                if (s_SpaceStyle == null)
                    s_SpaceStyle = new GUIStyle();
                s_SpaceStyle.stretchWidth = false;
                return s_SpaceStyle;
            }
        }

        internal static void Internal_MoveWindow(int windowID, Rect r)
        {
            INTERNAL_CALL_Internal_MoveWindow(windowID, ref r);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern Rect Internal_GetWindowRect(int windowID);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect r);
    }
}
