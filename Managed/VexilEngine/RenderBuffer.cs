using System;

namespace VexilEngine
{
    // A colour or depth buffer the engine renders into: a render texture's, or a display's own.
    public struct RenderBuffer
    {
        internal int m_RenderTextureInstanceID;
        internal IntPtr m_BufferPtr;
    }
}
