using VexilEngine;

// What plays one kind of enemy; the enemy table creates it by kind number and hands it to the enemy's controller.
public class EnemyAct
{
    // The enemy record's resource text and whether the act plays a variant of its kind.
    public string resourceText;
    public bool isVariant;
}

// The controller of one enemy object: it holds the act that plays the enemy.
public class EnemyController : MonoBehaviour
{
    public EnemyAct act;

    public void SetAct(EnemyAct newAct) { act = newAct; }
}

// The acts of the enemy kinds.
public class EnemyAct_0101 : EnemyAct { }
public class EnemyAct_0102 : EnemyAct { }
public class EnemyAct_0103 : EnemyAct { }
public class EnemyAct_0105 : EnemyAct { }
public class EnemyAct_0106 : EnemyAct { }
public class EnemyAct_0107 : EnemyAct { }
public class EnemyAct_0108 : EnemyAct { }
public class EnemyAct_0110 : EnemyAct { }
public class EnemyAct_0113 : EnemyAct { }
public class EnemyAct_0301 : EnemyAct { }
public class EnemyAct_0304 : EnemyAct { }
public class EnemyAct_0305 : EnemyAct { }
public class EnemyAct_0306 : EnemyAct { }
public class EnemyAct_0307 : EnemyAct { }
public class EnemyAct_0309 : EnemyAct { }
public class EnemyAct_0311 : EnemyAct { }
public class EnemyAct_0316 : EnemyAct { }
public class EnemyAct_1101 : EnemyAct { }
public class EnemyAct_1102 : EnemyAct { }
public class EnemyAct_1103 : EnemyAct { }
public class EnemyAct_1104 : EnemyAct { }
public class EnemyAct_1107 : EnemyAct { }
public class EnemyAct_1109 : EnemyAct { }
public class EnemyAct_1110 : EnemyAct { }
public class EnemyAct_1111 : EnemyAct { }
public class EnemyAct_1113 : EnemyAct { }
public class EnemyAct_1114 : EnemyAct { }
public class EnemyAct_1116 : EnemyAct { }
public class EnemyAct_1120 : EnemyAct { }
public class EnemyAct_1122_02 : EnemyAct { }
public class EnemyAct_1124 : EnemyAct { }
public class EnemyAct_1303 : EnemyAct { }
public class EnemyAct_1304 : EnemyAct { }
public class EnemyAct_1306 : EnemyAct { }
public class EnemyAct_1309 : EnemyAct { }
public class EnemyAct_1311 : EnemyAct { }
public class EnemyAct_1503 : EnemyAct { }
public class EnemyAct_1504 : EnemyAct { }
public class EnemyAct_1505 : EnemyAct { }
public class EnemyAct_1510 : EnemyAct { }
public class EnemyAct_1511 : EnemyAct { }
public class EnemyAct_1514 : EnemyAct { }
public class EnemyAct_1515 : EnemyAct { }
public class EnemyAct_1518_01 : EnemyAct { }
public class EnemyAct_1518_02 : EnemyAct { }
public class EnemyAct_1518_03 : EnemyAct { }
public class EnemyAct_1518_05 : EnemyAct { }
public class EnemyAct_1520 : EnemyAct { }
public class EnemyAct_2101 : EnemyAct { }
public class EnemyAct_9101 : EnemyAct { }
