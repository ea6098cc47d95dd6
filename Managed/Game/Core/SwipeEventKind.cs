// What a swipe pad reports.
public enum SwipeEventKind
{
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
    Tap = 4,
    Pressed = 5,
    ReleasedOver = 6,
    ReleasedOutside = 7
}
