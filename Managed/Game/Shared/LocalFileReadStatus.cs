// What the last read of the local save store found.
public enum LocalFileReadStatus
{
    Read = 0,
    Missing = 1,
    // The file could not be decoded; it was kept beside as <name>.corrupt.
    Unreadable = 2,
}
