using System.Collections.Generic;
using VexilEngine;

// Fills a text label with four fixed arguments when it starts.
public class InfoLabel : MonoBehaviour
{
    public static readonly string[] Placeholders = { "{0}", "{1}", "{2}", "{3}" };
    public static readonly string[] Texts = { "Vexil", "client", "build", "info" };

    public TextLabel label;

    protected void Start()
    {
        if (label == null)
            return;
        label.Arguments = new Dictionary<string, string> { { Placeholders[0], Texts[0] } };
        for (int i = 1; i < Texts.Length; i++)
            label.AddArgument(Placeholders[i], Texts[i]);
        label.Refresh();
    }
}
