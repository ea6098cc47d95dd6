using System;
using System.Collections.Generic;

namespace VexilEngine
{
    // One state object per control ID, kept across frames.
    internal class GUIStateObjects
    {
        static Dictionary<int, object> s_StateCache = new Dictionary<int, object>();

        internal static object GetStateObject(Type t, int controlID)
        {
            object instance;
            if (!s_StateCache.TryGetValue(controlID, out instance) || instance.GetType() != t)
            {
                instance = Activator.CreateInstance(t);
                s_StateCache[controlID] = instance;
            }
            return instance;
        }

        internal static object QueryStateObject(Type t, int controlID)
        {
            object o = s_StateCache[controlID];
            return t.IsInstanceOfType(o) ? o : null;
        }
    }
}
