using NUnit.Framework;
using VexilEngine;

namespace GameEngineTests
{
    // Counts its frames while enabled.
    public class UpdateCounter : MonoBehaviour
    {
        public int updates;
        void Update() { ++updates; }
    }

    [TestFixture]
    public class ContentTextEngineTests
    {
        static TextMesh Part(GameObject parent, string name)
        {
            var child = new GameObject(name);
            child.transform.parent = parent.transform;
            return child.AddComponent<TextMesh>();
        }

        [Test]
        public void PartsTakeTextsAndScalesOnlyWhenTheCountsMatch()
        {
            var content = new GameObject("Content");
            ContentText3 three = content.AddComponent<ContentText3>();
            three.first = Part(content, "A");
            three.second = Part(content, "B");
            three.third = Part(content, "C");
            three.second.characterSize = 2.0f;

            three.Setup(new[] { "one", "two", "three" }, new[] { 1.5f, 0.25f });
            Assert.AreEqual("one", three.first.text);
            Assert.AreEqual("two", three.second.text);
            Assert.AreEqual("three", three.third.text);
            Assert.AreEqual(2.0f, three.second.characterSize); // two scales for three parts: sizes kept

            three.Setup(new[] { "a", "b", "c", "d" }, new[] { 1.5f, 0.25f, 2.0f });
            Assert.AreEqual("one", three.first.text); // four texts: texts kept
            Assert.AreEqual(1.5f, three.first.characterSize);
            Assert.AreEqual(0.5f, three.second.characterSize);
            three.Setup(null, new[] { 1.5f, 0.25f, 2.0f });
            Assert.AreEqual(2.25f, three.first.characterSize); // factors compound

            ContentText2 two = content.AddComponent<ContentText2>();
            two.first = three.first;
            two.second = three.third;
            two.Setup(new[] { "x", "y" }, null);
            Assert.AreEqual("x", three.first.text);
            Assert.AreEqual("y", three.third.text);
            Object.DestroyImmediate(content);
        }

        [Test]
        public void DialogTextsReachTheNamedChildsTextMesh()
        {
            var frame = new GameObject("Frame");
            TextMesh label = Part(frame, "Label");
            DialogManager.SetText(frame, "Label", "Hello");
            Assert.AreEqual("Hello", label.text);
            DialogManager.SetText(frame, "Label", null);
            Assert.AreEqual("", label.text);
            DialogManager.SetText(frame, "Missing", "ignored");
            Object.DestroyImmediate(frame);
        }

        [Test]
        public void ACompassLabelSwitchesItsHeldComponentOnWhenItStarts()
        {
            var go = new GameObject("Compass");
            go.SetActive(false);
            var held = go.AddComponent<UpdateCounter>();
            held.enabled = false;
            CompassLabel compass = go.AddComponent<CompassLabel>();
            compass.label = Part(go, "Label");
            compass.held = held;
            go.SetActive(true);
            VexilExportTests.Native.RunFrame(0.02f);
            VexilExportTests.Native.RunFrame(0.02f);
            Assert.Greater(held.updates, 0, "the held component runs once the label has started");
            Object.DestroyImmediate(go);
        }
    }
}
