using VexilEngine;

// The enemies of a battle.
public class EnemyManager : MonoBehaviour
{
}
