// The status numbers of the player's character in a battle: four three-value vectors, two six-value blocks, a
// scalar, a multiplier and a rate.
public class BattleStatusInfo
{
    public float[] Values = new float[3];
    public float[] VectorB = new float[3];
    public float[] VectorC = new float[3];
    public float[] Status = new float[3];
    public float[] BlockA = new float[6];
    public float[] StatusBlock = new float[6];
    public float Scalar;
    public float Multiplier = 1.0f;
    public float Rate;
}
