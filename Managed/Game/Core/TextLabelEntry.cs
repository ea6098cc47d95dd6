using System;
using VexilEngine;

// A text mesh and the index of its text in TextLabelTable.Texts.
[Serializable]
public class TextLabelEntry
{
    public TextMesh textMesh;
    public int textIndex;
}
