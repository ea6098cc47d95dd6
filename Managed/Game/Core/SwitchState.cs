// An on/off switch that remembers, until its owner's next Update, that it has just been turned on or off.
public class SwitchState
{
    const short kOn = 1;
    const short kTurnedOn = 2;
    const short kTurnedOff = 4;

    public short flags;

    public SwitchState(bool on) { flags = on ? kOn : (short)0; }

    public bool IsOn { get { return (flags & kOn) != 0; } }
    public bool TurnedOn { get { return (flags & kTurnedOn) != 0; } }
    public bool TurnedOff { get { return (flags & kTurnedOff) != 0; } }

    public void TurnOn()
    {
        if ((flags & kOn) == 0)
            flags = kOn | kTurnedOn;
    }

    public void TurnOff()
    {
        if ((flags & kOn) != 0)
            flags = kTurnedOff;
    }

    public void Update()
    {
        if ((flags & kTurnedOn) != 0)
            flags = kOn;
        else if ((flags & kTurnedOff) != 0)
            flags = 0;
    }
}
