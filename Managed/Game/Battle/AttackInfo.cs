// The numbers one attack is computed from: six three-value vectors, a scalar, a limit, and two multiplier and rate
// slots (the player's attacks use the first of each, the support partner's the second).
public class AttackInfo
{
    public float[] Base = new float[3];
    public float[] VectorB = new float[3];
    public float[] VectorC = new float[3];
    public float[] ElementsA = new float[3];
    public float[] ElementsB = new float[3];
    public float[] Stats = new float[3];
    public float Scalar;
    public float Limit;
    public float[] Multipliers = { 1.0f, 1.0f };
    public float[] Rates = { 1.0f, 1.0f };
}
