using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // A shader with values for its properties. Property names are turned into IDs with Shader.PropertyToID.
    public class Material : Object
    {
        // A new material for the shader, named after it.
        public Material(Shader shader)
        {
            Internal_CreateWithShader(this, shader);
        }

        // The material's shader (the error shader when it has none); setting null clears it.
        public extern Shader shader
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The IDs of the two properties with shortcuts, looked up once: a name keeps its ID for the process's life.
        static class ShortcutIds
        {
            public static readonly int Color = Shader.PropertyToID("_Color");
            public static readonly int MainTex = Shader.PropertyToID("_MainTex");
        }

        public Color color
        {
            get { return GetColor(ShortcutIds.Color); }
            set { SetColor(ShortcutIds.Color, value); }
        }

        public Texture mainTexture
        {
            get { return GetTexture(ShortcutIds.MainTex); }
            set { SetTexture(ShortcutIds.MainTex, value); }
        }

        public Vector2 mainTextureOffset
        {
            get { return GetTextureOffset("_MainTex"); }
            set { SetTextureOffset("_MainTex", value); }
        }

        public Vector2 mainTextureScale
        {
            set { SetTextureScale("_MainTex", value); }
        }

        // A custom render queue (-1: the shader's).
        public extern int renderQueue
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public void SetColor(string propertyName, Color color)
        {
            SetColor(Shader.PropertyToID(propertyName), color);
        }

        public void SetColor(int nameID, Color color)
        {
            INTERNAL_CALL_SetColor(this, nameID, ref color);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_SetColor(Material self, int nameID, ref Color color);

        public Color GetColor(string propertyName)
        {
            return GetColor(Shader.PropertyToID(propertyName));
        }

        // All zero when the material has no such colour.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Color GetColor(int nameID);

        public void SetTexture(string propertyName, Texture texture)
        {
            SetTexture(Shader.PropertyToID(propertyName), texture);
        }

        // A null texture clears the slot.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetTexture(int nameID, Texture texture);

        public Texture GetTexture(string propertyName)
        {
            return GetTexture(Shader.PropertyToID(propertyName));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Texture GetTexture(int nameID);

        public Vector2 GetTextureOffset(string propertyName)
        {
            Vector2 offset;
            Internal_GetTextureOffset(this, propertyName, out offset);
            return offset;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_GetTextureOffset(Material self, string name, out Vector2 output);

        public void SetTextureOffset(string propertyName, Vector2 offset)
        {
            INTERNAL_CALL_SetTextureOffset(this, propertyName, ref offset);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_SetTextureOffset(Material self, string propertyName, ref Vector2 offset);

        public void SetTextureScale(string propertyName, Vector2 scale)
        {
            INTERNAL_CALL_SetTextureScale(this, propertyName, ref scale);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_SetTextureScale(Material self, string propertyName, ref Vector2 scale);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_CreateWithShader(Material mono, Shader shader);
    }
}
