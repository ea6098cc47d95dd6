using NUnit.Framework;
using VexilEngine;

// The meshes and placements the 2D UI parts compute.
[TestFixture]
public class UIGeometryTests
{
    static void AreNear(float x, float y, Vector2 v, string what)
    {
        Assert.AreEqual(x, v.x, 1e-5f, what + ".x");
        Assert.AreEqual(y, v.y, 1e-5f, what + ".y");
    }

    static void AreNear(float x, float y, Vector3 v, string what)
    {
        Assert.AreEqual(x, v.x, 1e-5f, what + ".x");
        Assert.AreEqual(y, v.y, 1e-5f, what + ".y");
    }

    [Test]
    public void QuadCoordinatesFollowThePixelRectangle()
    {
        Vector2[] uv = MathExt.QuadUV(0, 0, 32, 16, 64, 64);
        AreNear(0f, 0.75f, uv[0], "bottom-left");
        AreNear(0.5f, 0.75f, uv[1], "bottom-right");
        AreNear(0f, 1f, uv[2], "top-left");
        AreNear(0.5f, 1f, uv[3], "top-right");
        // Four zeros: the whole texture.
        uv = MathExt.QuadUV(0, 0, 0, 0, 64, 32);
        AreNear(0f, 0f, uv[0], "whole bottom-left");
        AreNear(1f, 1f, uv[3], "whole top-right");
    }

    [Test]
    public void NineSliceWithoutBordersSplitsInThirdsAndKeepsBordersWhenScaled()
    {
        Vector3[] v;
        Vector2[] uv;
        // A 30 x 30 rectangle at pixel scale 2 on a part of its natural size (60 x 60).
        NineSliceSprite.BuildNineSlice(0, 0, 30, 30, 0, 0, 0, 0, 30, 30, new Vector3(60f, 60f, 1f), 2f, 16, out v, out uv);
        float third = 1f / 3f;
        AreNear(-0.5f, -0.5f, v[0], "v0");
        AreNear(-0.5f + third, -0.5f + third, v[5], "v5");
        AreNear(0.5f - third, 0.5f - third, v[10], "v10");
        AreNear(0.5f, 0.5f, v[15], "v15");
        AreNear(third, 1f - 2f * third, uv[5], "uv5");
        // Twice the scale: the border is half as much of the mesh, so the same in world units (10 px × 2 = 20).
        NineSliceSprite.BuildNineSlice(0, 0, 30, 30, 0, 0, 0, 0, 30, 30, new Vector3(120f, 120f, 1f), 2f, 16, out v,
                                       out uv);
        Assert.AreEqual(20f, (v[1].x - v[0].x) * 120f, 1e-3f);
        Assert.AreEqual(20f, (v[15].y - v[11].y) * 120f, 1e-3f);
        AreNear(third, 1f - 2f * third, uv[5], "uv5 unchanged");
        // A template with fewer than 16 vertices is an index error.
        Assert.Throws<System.IndexOutOfRangeException>(() => NineSliceSprite.BuildNineSlice(
            0, 0, 30, 30, 0, 0, 0, 0, 30, 30, new Vector3(60f, 60f, 1f), 2f, 4, out v, out uv));
    }

    [Test]
    public void TilesRepeatTheRectangleRowByRow()
    {
        Vector3[] v;
        int[] tris;
        Vector2[] uv;
        TiledSprite.BuildTiles(3, 0, 0, 0, 16, 16, 32, 32, out v, out tris, out uv);
        Assert.AreEqual(12, v.Length);
        Assert.AreEqual(18, tris.Length);
        AreNear(-0.5f, -0.5f, v[0], "first tile");
        AreNear(-0.5f + 2f / 3f, 0.5f, v[7], "second tile top-right");
        AreNear(0.5f, 0.5f, v[11], "last tile top-right");
        CollectionAssert.AreEqual(new[] { 4, 6, 5, 6, 7, 5 }, new[] { tris[6], tris[7], tris[8], tris[9], tris[10],
                                                                      tris[11] });
        AreNear(0.5f, 1f, uv[11], "each tile shows the whole rectangle");
    }

    [Test]
    public void AtlasLabelAlignsItsRowOfCells()
    {
        var cells = new[] { new AtlasCell { name = "a", x = 0, y = 0, width = 10, height = 8 },
                            new AtlasCell { name = "b", x = 10, y = 0, width = 20, height = 12 } };
        Vector3[] v;
        Vector2[] uv;
        Color[] colors;
        int[] tris;
        AtlasLabel.BuildGlyphs(cells, 2, 4, 64, 64, out v, out uv, out colors, out tris);
        Assert.AreEqual(8, v.Length);
        Assert.AreEqual(-16f, v[0].x, 1e-5f);
        Assert.AreEqual(16f, v[6].x, 1e-5f);
        Assert.AreEqual(-6f, v[1].y, 1e-5f);
        Assert.AreEqual(6f, v[4].y, 1e-5f);
        AreNear(10f / 64f, 1f, uv[4], "second cell top-left");
        CollectionAssert.AreEqual(new[] { 0, 3, 1, 3, 2, 1 }, new[] { tris[0], tris[1], tris[2], tris[3], tris[4],
                                                                      tris[5] });
        // The anchor table: top-left moves the row down by its height, bottom-right left by its width.
        AreNear(0f, -12f, AtlasLabel.AlignmentOffset(0, 32f, 12f), "anchor 0");
        AreNear(-32f, 0f, AtlasLabel.AlignmentOffset(8, 32f, 12f), "anchor 8");
        AreNear(0f, 0f, AtlasLabel.AlignmentOffset(9, 32f, 12f), "anchor 9");
    }

    [Test]
    public void QuadSpriteShowsItsSubRange()
    {
        Vector2[] uv = AtlasQuadSprite.SubRangeUV(16, 0, 48, 32, 0f, 0f, 0.5f, 1f, 64, 64);
        AreNear(0.25f, 0.5f, uv[0], "bottom-left");
        AreNear(0.5f, 0.5f, uv[1], "bottom-right: half the cell");
        AreNear(0.25f, 1f, uv[2], "top-left");
        AreNear(0.5f, 1f, uv[3], "top-right");
    }

    [TestCase(960, 640, 0, -480f, 320f)]
    [TestCase(1136, 640, 0, -568f, 320f)]
    [TestCase(1024, 768, 0, -480f, 360f)]
    [TestCase(1024, 768, 8, 480f, -360f)]
    [TestCase(1136, 640, 4, 0f, 0f)]
    [TestCase(960, 640, 9, 0f, 0f)]
    public void AnchorsFollowTheRealScreenEdges(int w, int h, int anchor, float x, float y)
    {
        AreNear(x, y, ScreenAnchor.Placement(anchor, w, h, ScreenAnchor.PixelScaleFor(w, h)), "anchor " + anchor);
    }

    [Test]
    public void AnchorOffsetKeepsDepth()
    {
        Vector3 v = ScreenAnchor.GetAnchorOffset(new Vector3(1f, 2f, 3f), 2);
        AreNear(-480f, -320f, v, "offset");
        Assert.AreEqual(3f, v.z);
    }

    [Test]
    public void LineSplitsEachPointAcrossItsAngle()
    {
        var points = new[] { new Line.Point { x = 0f, y = 0f, angle = 90f }, new Line.Point { x = 10f, y = 0f, angle = 90f } };
        Vector3[] v;
        Vector2[] uv;
        Color[] colors;
        int[] tris;
        Line.BuildRibbon(points, 2f, 0.5f, out v, out uv, out colors, out tris);
        AreNear(0f, 1f, v[0], "v0");
        AreNear(10f, 1f, v[1], "v1");
        AreNear(0f, -1f, v[2], "v2");
        AreNear(10f, -1f, v[3], "v3");
        Assert.AreEqual(0.5f, v[3].z);
        AreNear(0f, 0f, uv[0], "uv0");
        AreNear(1f, 1f, uv[3], "uv3");
        CollectionAssert.AreEqual(new[] { 0, 2, 1, 2, 3, 1 }, tris);
        Line.SplitVertex a, b;
        Line.Split(new Line.Point { x = 0f, y = 0f, angle = 45f }, 2f, 0f, out a, out b);
        AreNear(1f, 1f, a.position, "45 first");
        AreNear(-1f, -1f, b.position, "45 second");
        Assert.AreEqual(0, Line.FilledLike(new Color[0], Color.red).Length);
    }

    [Test]
    public void ThumbIsTheVisibleShareOfTheTrack()
    {
        float length, position;
        // Content ten views long: a tenth of the track, at the start for −1.
        ScrollIndicator.ThumbLayout(0, 100f, -50f, 50f, 0f, 0f, 0f, -1f, 10f, 10f, 100f, 10f, out length, out position);
        Assert.AreEqual(10f, length, 1e-5f);
        Assert.AreEqual(-45f, position, 1e-5f);
        // minLength wins when longer.
        ScrollIndicator.ThumbLayout(0, 100f, -50f, 50f, 25f, 0f, 0f, 1f, 10f, 10f, 100f, 10f, out length, out position);
        Assert.AreEqual(25f, length, 1e-5f);
        Assert.AreEqual(37.5f, position, 1e-5f);
        // Content that fits: the whole track, centred; vertical tracks run from the top down.
        ScrollIndicator.ThumbLayout(1, 100f, 50f, -50f, 0f, 0f, 0f, 0f, 10f, 10f, 5f, 5f, out length, out position);
        Assert.AreEqual(100f, length, 1e-5f);
        Assert.AreEqual(0f, position, 1e-5f);
    }

    [Test]
    public void FrameRateBandsNeedToExceedTheirThreshold()
    {
        Assert.AreEqual(1, FrameRateMeter.Band(57f / 60f));
        Assert.AreEqual(0, FrameRateMeter.Band(1f));
        Assert.AreEqual(15, FrameRateMeter.Band(0.21f));
        Assert.AreEqual(16, FrameRateMeter.Band(0.2f));
        Assert.AreEqual(16, FrameRateMeter.Band(0f));
    }

    [Test]
    public void LayoutMeasuresAndPlacesARow()
    {
        float[] widths = { 10f, 10f, 10f }, heights = { 4f, 6f, 4f };
        Vector2 size = LayoutGroup.Measure(0, false, widths, heights, 2f, 0f, 0, 0);
        Assert.AreEqual(35f, size.x);
        Assert.AreEqual(6f, size.y);
        Vector2?[] placed = LayoutGroup.Place(0, 3, widths, heights, 2f, 0f, size);
        // Alignment 3: centred column, top row (each item hangs below the top edge).
        AreNear(-12.5f, -2f, placed[0].Value, "first");
        AreNear(-0.5f, -3f, placed[1].Value, "second");
        AreNear(11.5f, -2f, placed[2].Value, "third");
        // A column aligned top-left starts at the top and steps down.
        Vector2 column = LayoutGroup.Measure(1, false, widths, heights, 0f, 1f, 0, 0);
        Assert.AreEqual(17f, column.y);
        placed = LayoutGroup.Place(1, 0, widths, heights, 0f, 1f, column);
        AreNear(5f, -2f, placed[0].Value, "column first");
        AreNear(5f, -8f, placed[1].Value, "column second");
        // Fixed rows measure rows × height; an alignment outside 0..8 places nothing.
        Assert.AreEqual(800f, LayoutGroup.Measure(1, true, widths, heights, 0f, 0f, 8, 100).y);
        Assert.IsFalse(LayoutGroup.Place(0, 9, widths, heights, 2f, 0f, size)[0].HasValue);
    }

    [Test]
    public void ScrollRangeCoversTheOverflow()
    {
        Vector2 a, b;
        LayoutGroup.ScrollRange(0, new Vector2(100f, 300f), new Vector3(5f, 7f, 0f), new Vector2(100f, 100f), out a,
                                out b);
        AreNear(5f, 207f, a, "a");
        AreNear(5f, 7f, b, "b");
        LayoutGroup.ScrollRange(4, new Vector2(300f, 50f), new Vector3(0f, 0f, 0f), new Vector2(100f, 100f), out a,
                                out b);
        AreNear(-100f, 0f, a, "centred a");
        AreNear(100f, 0f, b, "centred b");
        LayoutGroup.ScrollRange(12, new Vector2(300f, 300f), new Vector3(1f, 2f, 0f), new Vector2(100f, 100f), out a,
                                out b);
        AreNear(1f, 2f, a, "no alignment a");
        AreNear(1f, 2f, b, "no alignment b");
    }
}
