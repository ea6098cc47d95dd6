using System.Runtime.CompilerServices;

namespace VexilExportTests
{
    // Internal calls of the test host that stand in for the player's frame.
    public static class Native
    {
        // One input event queued into the GUI manager (GUI coordinates; deltaY is a scroll wheel's amount).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void QueueGUIEvent(int type, float x, float y, int button, int character, float deltaY);

        // The GUI manager's dispatch of the queued events, and one repaint pass.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ProcessGUIEvents();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RepaintGUI();

        // The input manager's mouse position (pixels, y from the bottom).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetMousePosition(float x, float y);

        // Closes the current preferences store and opens the file (null: back to the in-memory store).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void OpenPreferencesFile(string path);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int TextureFormatOf(VexilEngine.Texture2D texture);

        // The mip levels the texture stores.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int TextureMipCount(VexilEngine.Texture2D texture);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void MakeTextureUnreadable(VexilEngine.Texture2D texture, string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern VexilEngine.RenderTexture CreateRenderTexture(int width, int height);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern VexilEngine.TextAsset CreateTextAsset(string text);

        // A headless screen with a graphics device, made once.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UseGraphicsDevice();

        // The render loops on that device (cameras draw their queues and run their image filters).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UseRenderLoops();

        // The engine's graphics blit: every pass of the material, drawn from the source into the destination
        // (null: the screen).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Blit(VexilEngine.Texture source, VexilEngine.RenderTexture destination,
                                       VexilEngine.Material material);

        // A screen pixel as red | green << 8 | blue << 16 | alpha << 24, rows from the bottom.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int ReadScreenPixel(int x, int y);

        // A shader parsed from its text and listed under its name in the script mapper.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern VexilEngine.Shader CreateShader(string text);

        // A shader listed under the name in the script mapper.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern VexilEngine.Shader CreateMappedShader(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UseFakeKeyboard(bool use);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string LastKeyboard();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int KeyboardsDestroyed();

        // count fingers (-1: no touch source at all).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetTouches(int count);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void PumpDownloads(float seconds);

        // count fixed steps of the 2D world, seconds each.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StepPhysics2D(int count, float seconds);

        // One frame of script behaviours and deferred calls, the given seconds after the last one.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RunFrame(float seconds);

        // The render step of one frame: pending renderers join the scene, every camera culls and renders, and the
        // scene tells the renderers no camera saw.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RenderCameras();

        // Gives the game object the main-camera tag (number 5).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void TagAsMainCamera(VexilEngine.GameObject gameObject);

        // The scene's render settings, made when there are none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UseRenderSettings();

        // The data folder and build settings of the test levels (level 1 is "Arrival").
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UseTestLevels();

        // The test levels with the resource manager of their "resources.assets" file, where the build made one.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UseTestResources();

        // The built-in resources the build made beside the test levels (font, GUI shaders and skin), on a device.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UseBuiltinResources();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetWindowRect(float x, float y, float width, float height);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetKey(int code, bool down);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void NextInputFrame();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern VexilEngine.Object CreateAsset(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsLoaded(int instanceID);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CollectUnused();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string StoredPreference(string key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StoreIntPreference(string key, int value);
    }
}
