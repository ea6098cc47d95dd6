using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    // A camera filter as a game's script writes one: the picture drawn into the destination through a material.
    public class InvertingImageFilter : MonoBehaviour
    {
        public static Material material;
        public static int calls;
        public static int sourceWidth;
        public static bool destinationWasScreen;

        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            ++calls;
            sourceWidth = source != null ? source.width : -1;
            destinationWasScreen = destination == null;
            Native.Blit(source, destination, material);
        }
    }

    [TestFixture]
    public class ImageFilterEngineTests
    {
        // White minus the main texture.
        const string kInvert = "Shader \"Test/Invert\" {\n" +
            "Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n" +
            "SubShader { Pass { Cull Off ZWrite Off ZTest Always\n" +
            "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n" +
            "#ifdef VERTEX\n" +
            "attribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord0;\nuniform mat4 glstate_matrix_mvp;\n" +
            "varying vec2 xlv_TEXCOORD0;\n" +
            "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }\n" +
            "#endif\n" +
            "#ifdef FRAGMENT\n" +
            "uniform sampler2D _MainTex;\nvarying vec2 xlv_TEXCOORD0;\n" +
            "void main() { gl_FragColor = vec4(1.0) - texture2D(_MainTex, xlv_TEXCOORD0); }\n" +
            "#endif\n" +
            "\" } } } } }";

        static int[] Rgb(int packed)
        {
            return new int[] { packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF };
        }

        // The camera clears the screen to its background colour; with the filter script on its game object the
        // screenshot shows white minus that colour, drawn by the script from the camera's picture straight to the
        // screen. Disabling the script takes the filter off again.
        [Test]
        public void ScriptFilterInvertsTheScreenshot()
        {
            Native.UseRenderLoops();
            Native.SetWindowRect(0, 0, 64, 64);
            InvertingImageFilter.material = new Material(Native.CreateShader(kInvert));
            InvertingImageFilter.calls = 0;
            GameObject eye = new GameObject("Eye");
            eye.AddComponent<Camera>();

            Native.RenderCameras();
            int[] plain = Rgb(Native.ReadScreenPixel(32, 32));
            Assert.AreEqual(0, InvertingImageFilter.calls);

            InvertingImageFilter filter = eye.AddComponent<InvertingImageFilter>();
            Native.RenderCameras();
            Assert.AreEqual(1, InvertingImageFilter.calls);
            Assert.AreEqual(64, InvertingImageFilter.sourceWidth);
            Assert.IsTrue(InvertingImageFilter.destinationWasScreen);
            int[] inverted = Rgb(Native.ReadScreenPixel(32, 32));
            for (int i = 0; i < 3; ++i)
                Assert.AreEqual(255 - plain[i], inverted[i], 1, "channel " + i);

            filter.enabled = false;
            Native.RenderCameras();
            Assert.AreEqual(1, InvertingImageFilter.calls);
            int[] again = Rgb(Native.ReadScreenPixel(32, 32));
            for (int i = 0; i < 3; ++i)
                Assert.AreEqual(plain[i], again[i], 1, "channel " + i);
            Object.DestroyImmediate(eye);
        }
    }
}
