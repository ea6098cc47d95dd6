// Master-data records of the item family that the item detail screens test for by class: a shared head (the
// record's text, its id and two values of 1) and each kind's further values.
public abstract class ItemTableRecord
{
    public string Text = "";
    public int Id;
    public int ValueA = 1;
    public int ValueB = 1;
}

public class ItemTableA : ItemTableRecord
{
    public int[] Values = new int[9];
}

public class ItemTableB : ItemTableRecord
{
    public int[] Values = new int[7];
}

// Eleven values, the second of them a fraction.
public class ItemTableC : ItemTableRecord
{
    public int Value1;
    public float Value2;
    public int[] Values = new int[9];
}

public class ItemTableD : ItemTableRecord
{
    public int[] Values = new int[4];
}

public class ItemTableE : ItemTableRecord
{
}
