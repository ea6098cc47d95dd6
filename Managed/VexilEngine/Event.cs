using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace VexilEngine
{
    public enum EventType
    {
        MouseDown = 0,
        MouseUp = 1,
        MouseMove = 2,
        MouseDrag = 3,
        KeyDown = 4,
        KeyUp = 5,
        ScrollWheel = 6,
        Repaint = 7,
        Layout = 8,
        DragUpdated = 9,
        DragPerform = 10,
        Ignore = 11,
        Used = 12,
        ValidateCommand = 13,
        ExecuteCommand = 14,
        DragExited = 15,
        ContextClick = 16
    }

    [Flags]
    public enum EventModifiers
    {
        None = 0,
        Shift = 1,
        Control = 2,
        Alt = 4,
        Command = 8,
        Numeric = 16,
        CapsLock = 32,
        FunctionKey = 64
    }

    // The GUI's input event: the engine's event record behind a pointer, the current and the master event, and key
    // events made from shortcut texts.
    public sealed class Event
    {
        internal IntPtr m_Ptr;

        static Event s_Current;
        static Event s_MasterEvent;
        static Dictionary<string, Event> s_Keys;

        public Event()
        {
            Init();
        }

        public Event(Event other)
        {
            if (other == null)
                throw new ArgumentException("Event to copy from is null.");
            InitCopy(other);
        }

        internal Event(IntPtr ptr)
        {
            InitPtr(ptr);
        }

        ~Event()
        {
            Cleanup();
        }

        public Vector2 mousePosition
        {
            get { Vector2 value; Internal_GetMousePosition(out value); return value; }
            set { INTERNAL_CALL_Internal_SetMousePosition(this, ref value); }
        }

        public Vector2 delta
        {
            get { Vector2 value; Internal_GetMouseDelta(out value); return value; }
            set { INTERNAL_CALL_Internal_SetMouseDelta(this, ref value); }
        }

        public Ray mouseRay
        {
            get { return new Ray(Vector3.up, Vector3.up); }
            set { }
        }

        bool Modifier(EventModifiers bit) { return (modifiers & bit) != 0; }
        void SetModifier(EventModifiers bit, bool on)
        {
            if (on)
                modifiers |= bit;
            else
                modifiers &= ~bit;
        }

        public bool shift { get { return Modifier(EventModifiers.Shift); } set { SetModifier(EventModifiers.Shift, value); } }
        public bool control { get { return Modifier(EventModifiers.Control); } set { SetModifier(EventModifiers.Control, value); } }
        public bool alt { get { return Modifier(EventModifiers.Alt); } set { SetModifier(EventModifiers.Alt, value); } }
        public bool command { get { return Modifier(EventModifiers.Command); } set { SetModifier(EventModifiers.Command, value); } }
        public bool capsLock { get { return Modifier(EventModifiers.CapsLock); } set { SetModifier(EventModifiers.CapsLock, value); } }
        public bool numeric { get { return Modifier(EventModifiers.Numeric); } set { SetModifier(EventModifiers.Numeric, value); } }
        public bool functionKey { get { return Modifier(EventModifiers.FunctionKey); } }

        public static Event current
        {
            get { return s_Current; }
            set
            {
                s_Current = value != null ? value : s_MasterEvent;
                Internal_SetNativeEvent(s_Current.m_Ptr);
            }
        }

        static void Internal_MakeMasterEventCurrent()
        {
            if (s_MasterEvent == null)
                s_MasterEvent = new Event();
            s_Current = s_MasterEvent;
            Internal_SetNativeEvent(s_MasterEvent.m_Ptr);
        }

        public bool isKey
        {
            get { EventType t = type; return t == EventType.KeyDown || t == EventType.KeyUp; }
        }

        public bool isMouse
        {
            get
            {
                EventType t = type;
                return t == EventType.MouseDown || t == EventType.MouseUp || t == EventType.MouseMove ||
                       t == EventType.MouseDrag;
            }
        }

        static void AddKey(string name, char character, KeyCode code, int modifierChange)
        {
            var e = new Event();
            e.character = character;
            e.keyCode = code;
            // modifierChange: 0 unchanged, 1 function bit added, -1 function bit cleared.
            e.modifiers = (EventModifiers)modifierChange;
            s_Keys[name] = e;
        }

        static void BuildKeyTable()
        {
            s_Keys = new Dictionary<string, Event>();
            for (int i = 0; i <= 9; ++i)
                AddKey("[" + i + "]", (char)('0' + i), (KeyCode)(256 + i), 0);
            AddKey("[.]", '.', (KeyCode)266, 0);
            AddKey("[/]", '/', (KeyCode)267, 0);
            AddKey("[-]", '-', (KeyCode)269, 0);
            AddKey("[+]", '+', (KeyCode)270, 0);
            AddKey("[=]", '=', (KeyCode)272, 0);
            AddKey("[equals]", '=', (KeyCode)272, 0);
            AddKey("[enter]", '\n', (KeyCode)271, 0);
            AddKey("up", '\0', (KeyCode)273, 1);
            AddKey("down", '\0', (KeyCode)274, 1);
            AddKey("left", '\0', (KeyCode)276, 1);
            AddKey("right", '\0', (KeyCode)275, 1);
            AddKey("insert", '\0', (KeyCode)277, 1);
            AddKey("home", '\0', (KeyCode)278, 1);
            AddKey("end", '\0', (KeyCode)279, 1);
            AddKey("pgup", '\0', (KeyCode)281, 1);
            AddKey("page up", '\0', (KeyCode)280, 1);
            AddKey("pgdown", '\0', (KeyCode)280, 1);
            AddKey("page down", '\0', (KeyCode)281, 1);
            AddKey("backspace", '\0', (KeyCode)8, 1);
            AddKey("delete", '\0', (KeyCode)127, 1);
            AddKey("tab", '\0', (KeyCode)9, 0);
            for (int i = 1; i <= 15; ++i)
                AddKey("f" + i, '\0', (KeyCode)(281 + i), 1);
            AddKey("escape", '\0', (KeyCode)27, 0);
            AddKey("return", '\n', (KeyCode)13, -1);
            AddKey("space", ' ', (KeyCode)32, -1);
        }

        public static Event KeyboardEvent(string key)
        {
            var evt = new Event();
            evt.type = EventType.KeyDown;
            if (string.IsNullOrEmpty(key))
                return evt;
            int i = 0;
            bool prefix = true;
            while (prefix && i < key.Length)
            {
                switch (key[i])
                {
                case '&': evt.modifiers |= EventModifiers.Alt; ++i; break;
                case '^': evt.modifiers |= EventModifiers.Control; ++i; break;
                case '%': evt.modifiers |= EventModifiers.Command; ++i; break;
                case '#': evt.modifiers |= EventModifiers.Shift; ++i; break;
                default: prefix = false; break;
                }
            }
            string rest = key.Substring(i).ToLowerInvariant();
            if (s_Keys == null)
                BuildKeyTable();
            Event named;
            if (s_Keys.TryGetValue(rest, out named))
            {
                evt.character = named.character;
                evt.keyCode = named.keyCode;
                int change = (int)named.modifiers;
                if (change == 1)
                    evt.modifiers |= EventModifiers.FunctionKey;
                else if (change == -1)
                    evt.modifiers &= ~EventModifiers.FunctionKey;
                return evt;
            }
            if (rest.Length == 1)
            {
                evt.character = char.ToLowerInvariant(rest[0]);
                evt.keyCode = (KeyCode)evt.character;
                if (evt.modifiers != EventModifiers.None)
                    evt.character = '\0';
                return evt;
            }
            evt.keyCode = (KeyCode)Enum.Parse(typeof(KeyCode), rest, true);
            return evt;
        }

        public override int GetHashCode()
        {
            int h = 1;
            if (isKey)
                h = (int)((ushort)keyCode);
            if (isMouse)
                h = mousePosition.GetHashCode();
            return (h * 37) | (int)modifiers;
        }

        public override bool Equals(object obj)
        {
            if (obj == null)
                return false;
            if (ReferenceEquals(this, obj))
                return true;
            if (obj.GetType() != GetType())
                return false;
            var other = (Event)obj;
            if (type != other.type || modifiers != other.modifiers)
                return false;
            if (isKey)
                return keyCode == other.keyCode;
            if (isMouse)
                return mousePosition == other.mousePosition;
            return false;
        }

        public override string ToString()
        {
            if (isKey)
            {
                if (character == '\0')
                    return string.Format("Event:{0}   Modifiers: {1}   KeyCode: {2}", type, modifiers, keyCode);
                return string.Format("Event:{0}   Character:{1}   Modifiers:{2}   KeyCode:{3}", type, (int)character,
                                     modifiers, keyCode);
            }
            if (isMouse)
                return string.Format("Event: {0}   Position: {1} Modifiers: {2}", type, mousePosition, modifiers);
            if (type == EventType.ExecuteCommand || type == EventType.ValidateCommand)
                return string.Format("Event: {0}  \"{1}\"", type, commandName);
            return "" + type;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Init();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Cleanup();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void InitCopy(Event other);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void InitPtr(IntPtr ptr);
        public extern EventType rawType { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern EventType type
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern EventType GetTypeForControl(int controlID);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_GetMousePosition(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_SetMousePosition(Event self, ref Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_GetMouseDelta(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_SetMouseDelta(Event self, ref Vector2 value);
        public extern int button
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public extern EventModifiers modifiers
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public extern float pressure
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public extern int clickCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public extern char character
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public extern string commandName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public extern KeyCode keyCode
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetNativeEvent(IntPtr ptr);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Use();
    }

    // Thrown by GUI code to leave the current GUI pass at once; the GUI takes it without logging.
    public sealed class ExitGUIException : Exception
    {
    }
}
