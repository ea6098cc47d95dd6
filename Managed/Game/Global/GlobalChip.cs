// A global singleton of the game, created once at boot.
public class GlobalChip
{
}
