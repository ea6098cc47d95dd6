using CMotion;

// The predefined code-defined motions by id. The motion tables are not part of this build yet: every id builds a
// motion without tracks, which is finished after its first update, so whoever waits for it goes on.
public static class MotionDefinitions
{
    public static MotionSet Create(int motionId) { return new MotionSet(); }
}
