namespace ProtoBuf
{
    // Handed out by StartSubItem and given back to EndSubItem: where the nested message began (writer) or where
    // the enclosing message ends (reader).
    public struct SubItemToken
    {
        internal readonly int Value;

        internal SubItemToken(int value)
        {
            Value = value;
        }
    }
}
