using VexilEngine;

// What every 2D UI element answers: its colour, and a touch cancelled from outside.
public interface IUIElement
{
    void SetColor(Color color);
    Color GetColor();
    void CancelTouch();
}
