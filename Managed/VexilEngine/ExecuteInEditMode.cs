using System;

namespace VexilEngine
{
    // Flags a script class whose instances also run while the editor is not playing.
    public sealed class ExecuteInEditMode : Attribute
    {
    }

    // The menu path under which a script class is offered.
    public sealed class AddComponentMenu : Attribute
    {
        // Read by reflection only.
#pragma warning disable 414
        private string m_AddComponentMenu;
#pragma warning restore 414

        public AddComponentMenu(string menuName)
        {
            m_AddComponentMenu = menuName;
        }
    }

    // Allows a script's properties to be edited on several objects at once; carries nothing.
    public sealed class CanEditMultipleObjects : Attribute
    {
    }
}
