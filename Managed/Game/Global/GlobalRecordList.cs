using System.Collections.Generic;

// A global singleton of the game holding one list, created once at boot.
public class GlobalRecordList
{
    public List<object> list;
}
