using System;
using VexilEngine;

// One step of an on-screen guide, built by its caller.
public class GuideStep
{
    public string[] messages;
    public GameObject[] targets;
    public Vector3[] positions;
    public Vector3[] markerScales;
    public int placement;
    public int markerThreshold;
    public int markerMode;
    public bool markerFlipped;
    public bool keepOpen;
    public int anchorKind;
    public Action finished;
}
