using System;
using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // The cursor and selection settings of a skin.
    [Serializable]
    public sealed class GUISettings
    {
        [SerializeField] bool m_BoolOption1 = true;
        [SerializeField] bool m_BoolOption2 = true;
        [SerializeField] Color m_CursorColor = Color.white;
        [SerializeField] float m_CursorFlashSpeed = -1;
        [SerializeField] Color m_SelectionColor = new Color(0.5f, 0.5f, 1f, 1f);

        public Color cursorColor { get { return m_CursorColor; } }
        public float cursorFlashSpeed
        {
            get { return m_CursorFlashSpeed >= 0 ? m_CursorFlashSpeed : Internal_GetCursorFlashSpeed(); }
        }
        public Color selectionColor { get { return m_SelectionColor; } }

        internal bool options { get { return m_BoolOption1 && m_BoolOption2; } }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern float Internal_GetCursorFlashSpeed();
    }
}
