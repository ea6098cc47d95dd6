using System.Collections;
using VexilEngine;

// A diagnostic bar showing the frame rate: measured every 0.05 s, drawn as a bar 2 × (rate / maximum) long in the
// colour of its rate band (row 0 above 95 % of the maximum, then one row per 5 %, row 16 at 20 % or less).
public class FrameRateMeter : MonoBehaviour
{
    static readonly float[] Thresholds = { 0.95f, 0.90f, 0.85f, 0.80f, 0.75f, 0.70f, 0.65f, 0.60f, 0.55f, 0.50f,
                                           0.45f, 0.40f, 0.35f, 0.30f, 0.25f, 0.20f };
    // Green through yellow to red.
    static readonly float[] BandColors = {
        0.00f, 1.00f, 0.00f,  0.12f, 1.00f, 0.00f,  0.25f, 1.00f, 0.00f,  0.38f, 1.00f, 0.00f,  0.50f, 1.00f, 0.00f,
        0.62f, 1.00f, 0.00f,  0.75f, 1.00f, 0.00f,  0.88f, 1.00f, 0.00f,  1.00f, 1.00f, 0.00f,  1.00f, 0.88f, 0.00f,
        1.00f, 0.75f, 0.00f,  1.00f, 0.62f, 0.00f,  1.00f, 0.50f, 0.00f,  1.00f, 0.38f, 0.00f,  1.00f, 0.25f, 0.00f,
        1.00f, 0.12f, 0.00f,  1.00f, 0.00f, 0.00f };

    public GameObject bar;
    public float[,] colorTable = new float[17, 3];
    public int frameCount;
    public float lastTime;
    public float framesPerSecond;
    public float interval = 0.05f;
    public Color barColor = Color.white;

    public FrameRateMeter()
    {
        for (int row = 0; row < 17; row++)
            for (int k = 0; k < 3; k++)
                colorTable[row, k] = BandColors[3 * row + k];
    }

    protected void Start()
    {
        frameCount = 0;
        lastTime = Time.realtimeSinceStartup;
        StartCoroutine(Meter());
    }

    protected void Update()
    {
        frameCount++;
        float now = Time.realtimeSinceStartup;
        if (now - lastTime >= interval)
        {
            framesPerSecond = frameCount / (now - lastTime);
            lastTime = now;
            frameCount = 0;
        }
    }

    IEnumerator Meter()
    {
        float maximum = Application.isEditor ? 60f : 240f;
        while (true)
        {
            float ratio = System.Math.Min(framesPerSecond, maximum) / maximum;
            int row = Band(ratio);
            barColor = new Color(colorTable[row, 0], colorTable[row, 1], colorTable[row, 2], 1f);
            if (bar != null)
                bar.transform.localScale = new Vector3(2f * ratio, 0.01f, 1f);
            yield return new WaitForSeconds(interval);
        }
    }

    // The first threshold the ratio exceeds gives its row; none gives row 16.
    public static int Band(float ratio)
    {
        for (int i = 0; i < Thresholds.Length; i++)
            if (ratio > Thresholds[i])
                return i;
        return Thresholds.Length;
    }
}
