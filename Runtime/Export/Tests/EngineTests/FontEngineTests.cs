using System;
using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    [TestFixture]
    public class FontEngineTests
    {
        static Gradient BlackToWhite()
        {
            var g = new Gradient();
            g.SetKeys(new[] { new GradientColorKey(new Color(0, 0, 0), 0), new GradientColorKey(new Color(1, 1, 1), 1) },
                      new[] { new GradientAlphaKey(1, 0), new GradientAlphaKey(1, 1) });
            return g;
        }

        [Test]
        public void GradientEvaluatesInEightBitSteps()
        {
            Color white = new Gradient().Evaluate(0.5f);
            Assert.AreEqual(1.0f, white.r);
            Assert.AreEqual(1.0f, white.a);
            var g = BlackToWhite();
            Color mid = g.Evaluate(0.5f);
            Assert.AreEqual(127 / 255.0f, mid.r, 1e-6f);
            Assert.AreEqual(127 / 255.0f, mid.b, 1e-6f);
            Assert.AreEqual(1.0f, mid.a);
            Assert.AreEqual(g.Evaluate(0), g.Evaluate(-1));
            Assert.AreEqual(g.Evaluate(1), g.Evaluate(2));
        }

        [Test]
        public void GradientKeysAreRepairedSortedAndLimited()
        {
            var g = new Gradient();
            g.colorKeys = new[] { new GradientColorKey(new Color(1, 0, 0), 0.3f) };
            GradientColorKey[] keys = g.colorKeys;
            Assert.AreEqual(2, keys.Length);
            Assert.AreEqual(0.0f, keys[0].time);
            Assert.AreEqual(1.0f, keys[1].time);
            Assert.AreEqual(1.0f, keys[1].color.r);
            Assert.AreEqual(1.0f, keys[1].color.a);

            g.alphaKeys = new[] { new GradientAlphaKey(0.2f, 0.9f), new GradientAlphaKey(0.6f, 0.1f) };
            GradientAlphaKey[] alphas = g.alphaKeys;
            Assert.AreEqual(0.1f, alphas[0].time, 1e-4f);
            Assert.AreEqual(0.6f, alphas[0].alpha, 0.5f / 255);

            // Nine keys, or no array at all: reported, the gradient keeps its keys.
            g.colorKeys = new GradientColorKey[9];
            g.SetKeys(null, new GradientAlphaKey[2]);
            Assert.AreEqual(2, g.colorKeys.Length);
            Assert.AreEqual(1.0f, g.colorKeys[1].color.r);
        }

        [Test]
        public void ScriptFontsKeepTheirCharacterTable()
        {
            var font = new Font("Made");
            Assert.AreEqual("Made", font.name);
            var info = new CharacterInfo();
            info.index = 65;
            info.uv = new Rect(0.25f, 0.5f, 0.125f, -0.25f);
            info.vert = new Rect(1, -2, 7, -9);
            info.width = 8;
            info.flipped = true;
            var second = new CharacterInfo();
            second.index = 66;
            second.width = 5;
            font.characterInfo = new[] { info, second };
            CharacterInfo[] back = font.characterInfo;
            Assert.AreEqual(2, back.Length);
            Assert.AreEqual(65, back[0].index);
            Assert.AreEqual(info.uv, back[0].uv);
            Assert.AreEqual(info.vert, back[0].vert);
            Assert.AreEqual(8.0f, back[0].width);
            Assert.IsTrue(back[0].flipped);
            Assert.IsFalse(back[1].flipped);

            CharacterInfo found;
            Assert.IsTrue(font.GetCharacterInfo('A', out found));
            Assert.AreEqual(65, found.index);
            Assert.IsTrue(found.flipped);
            Assert.AreEqual(8.0f, found.width);
            Assert.IsFalse(font.GetCharacterInfo('Z', out found));
            Assert.IsTrue(font.HasCharacter('B'));
            Assert.IsFalse(font.HasCharacter('C'));

            // Names belong to dynamic fonts only.
            string[] names = font.fontNames;
            font.fontNames = new[] { "Other" };
            Assert.AreEqual(names, font.fontNames);
        }

        [Test]
        public void FontKeepsTheMaterialItIsGiven()
        {
            Native.UseGraphicsDevice();
            var font = new Font("Lettered");
            Assert.IsNull(font.material);
            Material material = new Material(Native.CreateShader("Shader \"Test/FontText\" { SubShader { Pass { } } }"));
            font.material = material;
            Assert.AreEqual(material.GetInstanceID(), font.material.GetInstanceID());
            font.material = null;
            Assert.IsNull(font.material);
        }

        [Test]
        public void RebuildCallbackCanBeCleared()
        {
            var font = new Font();
            int calls = 0;
            font.textureRebuildCallback += () => ++calls;
            font.textureRebuildCallback = null;
            font.RequestCharactersInTexture("abc");
            Assert.AreEqual(0, calls);
        }

        [Test]
        public void ScreenAnswersItsSettings()
        {
            Assert.IsTrue(Screen.autorotateToPortrait);
            Assert.IsTrue(Screen.autorotateToLandscapeRight);
            Screen.sleepTimeout = -1;
            Assert.AreEqual(-1, Screen.sleepTimeout);
            Screen.orientation = ScreenOrientation.AutoRotation;
            Screen.showCursor = false;
            Assert.Greater(Screen.width, 0);
        }
    }
}
