namespace VexilMonoTests
{
    // What game code sees of engine objects: each answer as one letter, T or F.
    public class ObjectSemantics
    {
        static string B(bool value)
        {
            return value ? "T" : "F";
        }

        // implicit bool, == null, != null, Equals(null), Equals("text"), GetInstanceID() == id
        public static string Describe(VexilEngine.Object obj, int id)
        {
            return B(obj) + B(obj == null) + B(obj != null) + B(obj.Equals(null)) + B(obj.Equals("text")) +
                   B(obj.GetInstanceID() == id);
        }

        // a == b, a.Equals(b), equal hash codes
        public static string Compare(VexilEngine.Object a, VexilEngine.Object b)
        {
            return B(a == b) + B(a.Equals(b)) + B(a.GetHashCode() == b.GetHashCode());
        }
    }
}
