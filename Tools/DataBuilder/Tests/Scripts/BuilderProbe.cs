using System;
using System.Collections.Generic;
using VexilEngine;

namespace BuilderTests
{
    [Serializable]
    public class Tuning
    {
        public int level = 1;
        public string tag = "plain";
    }

    // A script whose fields a builder-made level sets; Report tells what arrived in the managed instance.
    public class BuilderProbe : MonoBehaviour
    {
        public int count = 7;
        public float speed;
        public string label = "default";
        public bool flag;
        public List<int> steps = new List<int>();
        public Tuning tuning = new Tuning();
        public GameObject target;
        [SerializeField] private string hidden = "kept";

        public static string s_Report = "";

        public void Report()
        {
            s_Report = count + "|" + speed + "|" + label + "|" + flag + "|" + string.Join(",", steps) + "|" +
                       tuning.level + ":" + tuning.tag + "|" + (target == null ? "none" : target.name) + "|" + hidden;
        }
    }

    // Not a script class: a behaviour's script may not name it.
    public class NotABehaviour
    {
        public int value;
    }
}
