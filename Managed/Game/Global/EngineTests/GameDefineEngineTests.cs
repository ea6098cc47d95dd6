using NUnit.Framework;
using VexilEngine;

namespace GameEngineTests
{
    // The border frame placed on real objects for the engine's screen.
    [TestFixture]
    public class GameDefineEngineTests
    {
        [Test]
        public void BarsArePlacedScaledAndColouredForTheScreen()
        {
            var root = new GameObject("layout");
            var frame = root.AddComponent<GameDefine>();
            var bars = new GameObject[4];
            for (int i = 0; i < 4; i++)
            {
                bars[i] = new GameObject("bar" + i);
                bars[i].transform.parent = root.transform;
                bars[i].AddComponent<MeshPart>();
            }
            frame.leftBar = bars[0];
            frame.rightBar = bars[1];
            frame.topBar = bars[2];
            frame.bottomBar = bars[3];
            try
            {
                frame.FitToScreen();
                frame.PlaceBars(1136, 640);
                GameDefine.Frame expected = GameDefine.ComputeFrame(1136, 640);
                Assert.AreEqual(new Vector3(-524f, 0f, -500f), bars[0].transform.localPosition);
                Assert.AreEqual(expected.Left, bars[0].transform.localPosition);
                Assert.AreEqual(expected.SideScale, bars[1].transform.localScale);
                Assert.AreEqual(expected.Top, bars[2].transform.localPosition);
                Assert.AreEqual(expected.EdgeScale, bars[3].transform.localScale);
                Assert.AreEqual(180f, bars[1].transform.localEulerAngles.z, 0.01f);
                MeshPart left = bars[0].GetComponent<MeshPart>();
                Assert.AreEqual(expected.Column, left.rectX);
                Assert.AreEqual(512, left.rectY2);
                Assert.AreEqual(Color.white, left.colors[0]);
                MeshPart top = bars[2].GetComponent<MeshPart>();
                Assert.AreEqual(Color.black, top.colors[0]);
                Assert.AreEqual(120f / 255f, top.colors[2].g);
                Assert.AreEqual(Color.black, bars[3].GetComponent<MeshPart>().colors[3]);
            }
            finally
            {
                Object.DestroyImmediate(root);
            }
        }
    }
}
