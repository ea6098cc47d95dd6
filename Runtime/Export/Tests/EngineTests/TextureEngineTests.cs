using System;
using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    [TestFixture]
    public class TextureEngineTests
    {
        [Test]
        public void NewTexturesAreARGB32WithMipMaps()
        {
            var t = new Texture2D(32, 32);
            Assert.AreEqual(32, t.width);
            Assert.AreEqual(32, t.height);
            Assert.AreEqual(5, Native.TextureFormatOf(t));
            Assert.AreEqual(6, Native.TextureMipCount(t));
            var plain = new Texture2D(8, 4, TextureFormat.RGB24, false);
            Assert.AreEqual(3, Native.TextureFormatOf(plain));
            Assert.AreEqual(1, Native.TextureMipCount(plain));
            Assert.Throws<VexilException>(() => new Texture2D(20000, 4));
        }

        [Test]
        public void PixelsOfMipLevels()
        {
            // Level 3 of an 8 x 8 texture is 1 x 1; sizes never drop below 1.
            var t = new Texture2D(8, 8, TextureFormat.RGBA32, true);
            t.SetPixels(new Color[] { new Color(1, 0, 0, 1) }, 3);
            Color[] level = t.GetPixels(3);
            Assert.AreEqual(1, level.Length);
            Assert.AreEqual(1.0f, level[0].r);
            Assert.AreEqual(1, t.GetPixels(5).Length);
            t.SetPixel(1, 2, new Color(0, 1, 0, 1));
            Assert.AreEqual(1.0f, t.GetPixels(1, 2, 1, 1, 0)[0].g);
            t.filterMode = FilterMode.Point;
            t.wrapMode = TextureWrapMode.Clamp;
            t.Apply();
        }

        [Test]
        public void LoadImageAndEncodeToPNGRoundTrip()
        {
            var t = new Texture2D(3, 2, TextureFormat.RGBA32, false);
            var colors = new Color[6];
            for (int i = 0; i < 6; ++i)
                colors[i] = new Color(i / 5.0f, 1 - i / 5.0f, 0.5f, 1);
            t.SetPixels(colors);
            byte[] png = t.EncodeToPNG();
            Assert.AreEqual(0x89, png[0]);
            var loaded = new Texture2D(1, 1);
            Assert.IsTrue(loaded.LoadImage(png));
            Assert.AreEqual(3, loaded.width);
            Assert.AreEqual(2, loaded.height);
            Color[] back = loaded.GetPixels();
            for (int i = 0; i < 6; ++i)
                Assert.AreEqual(colors[i].r, back[i].r, 0.5f / 255, "pixel " + i);
            Assert.IsTrue(loaded.LoadImage(new byte[] { 1, 2, 3, 4, 5, 6, 7 }));
            Assert.AreEqual(8, loaded.width);
        }

        [Test]
        public void UnreadableTexturesRaiseOnPixelCalls()
        {
            var t = new Texture2D(4, 4);
            Native.MakeTextureUnreadable(t, "locked");
            var e = Assert.Throws<VexilException>(() => t.GetPixels());
            StringAssert.StartsWith("Texture 'locked' is not readable, the texture memory can not be accessed from scripts.",
                                    e.Message);
            Assert.Throws<VexilException>(() => t.SetPixel(0, 0, Color.white));
            Assert.Throws<VexilException>(() => t.EncodeToPNG());
            Assert.Throws<VexilException>(() => t.Apply());
        }

        [Test]
        public void PackTexturesLeavesNullEntriesEmpty()
        {
            var a = new Texture2D(16, 16, TextureFormat.RGBA32, false);
            var b = new Texture2D(16, 16, TextureFormat.RGBA32, false);
            var atlas = new Texture2D(1, 1);
            Rect[] rects = atlas.PackTextures(new Texture2D[] { a, null, b, a }, 0, 256);
            Assert.AreEqual(4, rects.Length);
            Assert.AreEqual(0.0f, rects[1].width);
            Assert.AreEqual(0.0f, rects[1].height);
            Assert.Greater(rects[0].width, 0.0f);
            Assert.AreEqual(rects[0].x, rects[3].x);
            Assert.AreEqual(32, atlas.width * atlas.height / 16);
        }

        [Test]
        public void RenderTextureSizeAndTextAssetText()
        {
            RenderTexture rt = Native.CreateRenderTexture(64, 32);
            Assert.AreEqual(64, rt.width);
            Assert.AreEqual(32, rt.height);
            Texture asTexture = rt;
            Assert.AreEqual(32, asTexture.height);
            TextAsset text = Native.CreateTextAsset("table,1,2");
            Assert.AreEqual("table,1,2", text.ToString());
            Assert.AreEqual(text.text, text.ToString());
        }
    }
}
