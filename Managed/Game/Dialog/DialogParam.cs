using System;

// What a dialog shows and whom it tells: texts, the callback slots its buttons and events reach, the content
// element and the darkening behind it. The dialog kind follows from the exact class of the parameters.
public class DialogParam
{
    public string title;
    public string message;
    public string[] contentTexts;
    public float[] contentTextScales;

    // The forty callback slots, in the order of the event table.
    public Action onOpened;
    public Action onClosed;
    public Action onButton1;
    public Action onButton2;
    public Action onCancel;
    public Action onChoice1;
    public Action onChoice2;
    public Action onChoice3;
    public Action onChoice4;
    public Action onChoice5;
    public Action onChoice6;
    public Action onPage;
    public Action onAction1;
    public Action onAction2;
    public Action onAction3;
    public Action onChoice7;
    public Action onChoice8;
    public Action onChoice9;
    public Action onChoice10;
    public Action onChoice13;
    public Action onChoice14;
    public Action onChoice15;
    public Action onChoice16;
    public Action onChoice17;
    public Action onChoice18;
    public Action onChoice19;
    public Action onChoice20;
    public Action onChoice21;
    public Action onStep;
    public Action onListStep;
    public Action onButton3;
    public Action onChoice22;
    public Action onChoice23;
    public Action onAction6;
    public Action onAction7;
    public Action<int> itemCallback;
    public Action onChoice11;
    public Action onChoice12;
    public Action onAction4;
    public Action onAction5;

    // Content element 0..10 (8 also shows one extra line from contentTexts in the message kinds).
    public int contentKind;
    public bool noOverlay;
    public float overlayAlpha;
}
