using System;
using System.Collections;
using VexilEngine;

// The battle area of a map loaded for a mode: its mode value and its depth.
public class MapArea
{
    public float ModeValue;
    public float Extent;
}

// Puts a field map into the scene: loads its asset through the asset cache, places it under a parent, creates the
// map's directional light and the grey ambient, then fetches the map's lighting record from the system files and
// applies it. It also turns the light with a reference object in battle and maps map ids through a conversion table.
public class MapManager : MonoBehaviour
{
    public const string MapObjectName = "Map";
    public const string ModeMapObjectName = "BattleMap";
    public const string LightObjectName = "MapLight";
    public const string LightNamePrefix = "MapLight_";
    public const string FallbackLightNamePrefix = "MapLightDefault_";
    public const string LightingFilePrefix = "maplight_";
    public const string LightingFileSuffix = ".bytes";
    public const string LightingFileFormat = "D3";
    public const float DefaultIntensity = 0.45f;
    public const float DefaultAmbient = 0.5f;

    // One row of the conversion table.
    public struct ConvertMap
    {
        public int SourceId { get; set; }
        public int TargetId { get; set; }
        public bool ForDefault { get; set; }
        public bool ForMode1 { get; set; }
        public bool ForMode2 { get; set; }

        public ConvertMap(int sourceId, int targetId, bool forDefault, bool forMode1, bool forMode2) : this()
        {
            SourceId = sourceId;
            TargetId = targetId;
            ForDefault = forDefault;
            ForMode1 = forMode1;
            ForMode2 = forMode2;
        }

        public bool ForMode(int mode) { return mode == 0 ? ForDefault : mode == 1 ? ForMode1 : mode == 2 && ForMode2; }
    }

    static readonly ConvertMap[] s_ConvertTable = { new ConvertMap(210, 290, false, false, true) };

    public AssetHandle MapHandle = new AssetHandle();
    public GameObject MapParent;
    public GameObject MapObject;
    public Light MapLight;
    public MapArea Area;
    public int LoadMode;
    public int MapId = 310;
    public Quaternion SavedLightRotation = new Quaternion(0f, 0f, 0f, 0f);
    public bool FlagA;
    public bool LightingDone;
    public bool LightingFailed;

    protected void Awake() { ResetState(); }

    public void ResetState()
    {
        MapHandle = new AssetHandle();
        MapParent = null;
        MapObject = null;
        MapLight = null;
        Area = null;
        LoadMode = 0;
        MapId = 310;
        FlagA = false;
        LightingDone = false;
        LightingFailed = false;
    }

    public bool GetFlagA() { return FlagA; }
    public void SetFlagA(bool value) { FlagA = value; }
    public bool GetLightingDone() { return LightingDone; }
    public void SetLightingDone(bool value) { LightingDone = value; }
    public bool GetLightingFailed() { return LightingFailed; }
    public void SetLightingFailed(bool value) { LightingFailed = value; }
    public MapArea GetArea() { return Area; }
    public void SetArea(MapArea value) { Area = value; }

    // ---- loading ----

    public void LoadMap(int id, GameObject parent)
    {
        Begin(id, parent, 0);
        StartCoroutine(LoadMapRoutine());
    }

    public void LoadMapWithMode(int id, bool flag, GameObject parent)
    {
        Begin(id, parent, flag ? 2 : 1);
        StartCoroutine(LoadMapWithModeRoutine());
    }

    void Begin(int id, GameObject parent, int mode)
    {
        MapParent = parent;
        LoadMode = mode;
        MapId = id;
        AssetCache cache = GameRoot.Cache;
        MapHandle = cache != null ? cache.LoadKind0((uint)id, mode) : new AssetHandle();
    }

    IEnumerator LoadMapRoutine() { return Place(MapObjectName, false); }
    IEnumerator LoadMapWithModeRoutine() { return Place(ModeMapObjectName, true); }

    IEnumerator Place(string objectName, bool withMode)
    {
        AssetCache cache = GameRoot.Cache;
        if (cache == null)
            yield break;
        while (!cache.IsLoaded(MapHandle))
        {
            // An empty handle (no entry for the map) never loads: it counts as failed.
            if (cache.IsFailed(MapHandle) || MapHandle.IsEmpty())
                yield break;
            yield return null;
        }
        Transform parent = MapParent != null ? MapParent.transform : null;
        MapObject = cache.InstantiateGameObject(MapHandle);
        if (MapObject != null)
        {
            MapObject.name = objectName;
            MapObject.transform.parent = parent;
        }
        var lightObject = new GameObject(LightObjectName);
        MapLight = lightObject.AddComponent<Light>();
        MapLight.type = LightType.Directional;
        MapLight.intensity = DefaultIntensity;
        RenderSettings.ambientLight = new Color(DefaultAmbient, DefaultAmbient, DefaultAmbient);
        lightObject.name = LightNamePrefix + MapId;
        lightObject.transform.parent = parent;
        if (withMode)
            SavedLightRotation = lightObject.transform.rotation;
        RequestLighting(LightingFileName(MapId), OnLighting);
        if (withMode)
            Area = new MapArea { ModeValue = LoadMode == 2 ? 30f : 20f, Extent = GetMapExtentZ(MapObject) };
        MapParent = null;
        yield return null;
    }

    public static string LightingFileName(int mapId)
    {
        return LightingFilePrefix + mapId.ToString(LightingFileFormat) + LightingFileSuffix;
    }

    // Asks the request handler for the lighting file; the callback gets the result and the bytes.
    protected virtual void RequestLighting(string fileName, Action<CommResult, byte[]> done)
    {
        if (GameRoot.Comm != null)
            GameRoot.Comm.DownloadSystemFile(fileName, done, false);
        else
            done(new CommResult { StatusCode = 3000, SessionValue = "", Message = "" }, null);
    }

    // The lighting record arrived (or failed): applied to the light when it decodes; otherwise the light keeps its
    // defaults under the fallback name.
    public void OnLighting(CommResult result, byte[] data)
    {
        LightingDone = true;
        ValueSettings record = null;
        if (result != null && result.StatusCode == 0 && MapLight != null && data != null)
            record = Decode(data);
        if (record != null)
        {
            RenderSettings.ambientLight = new Color(record.Value4, record.Value5, record.Value6);
            MapLight.intensity = record.Value10;
            MapLight.transform.rotation = Quaternion.Euler(record.Value1, record.Value2, record.Value3);
            MapLight.color = new Color(record.Value7, record.Value8, record.Value9);
            LightingFailed = false;
            return;
        }
        if (MapLight != null)
            MapLight.gameObject.name = FallbackLightNamePrefix + MapId;
        LightingFailed = true;
    }

    // The ten floats of a lighting file (rotation x, y, z in degrees; ambient r, g, b; light r, g, b; intensity),
    // or null when the bytes are no such record.
    static ValueSettings Decode(byte[] data)
    {
        try
        {
            return ContentsUtil.Deserialize(data, typeof(ValueSettings)) as ValueSettings;
        }
        catch (Exception)
        {
            return null;
        }
    }

    public void UnloadMap()
    {
        if (MapObject != null)
            Destroy(MapObject);
        if (MapLight != null)
            Destroy(MapLight.gameObject);
        MapObject = null;
        MapLight = null;
        if (MapHandle != null)
        {
            if (!MapHandle.IsEmpty() && GameRoot.Cache != null)
                GameRoot.Cache.Release(MapHandle);
            else
                MapHandle.Clear();
        }
    }

    // The smaller of the absolute depths of the near and far faces of the object's collider bounds; 0 without one.
    public static float GetMapExtentZ(GameObject go)
    {
        Collider collider = go != null ? go.GetComponent<Collider>() : null;
        if (collider == null)
            return 0f;
        Bounds bounds = collider.bounds;
        return Mathf.Min(Mathf.Abs(bounds.min.z), Mathf.Abs(bounds.max.z));
    }

    // With a reference, turns the light about the world's vertical axis by the signed angle from the reference's
    // flattened forward vector to the light's; without one, restores the rotation it had when it was made.
    public void TurnLightWith(GameObject reference)
    {
        if (MapLight == null)
            return;
        Transform light = MapLight.transform;
        if (reference == null)
        {
            light.rotation = SavedLightRotation;
            return;
        }
        Vector3 lf = light.forward, rf = reference.transform.forward;
        Vector2 l = new Vector2(lf.x, lf.z).normalized;
        Vector2 r = new Vector2(rf.x, rf.z).normalized;
        float angle = Vector2.Angle(r, l);
        if (r.x * l.y - l.x * r.y < 0f)
            angle = -angle;
        light.Rotate(new Vector3(0f, angle, 0f), Space.World);
    }

    // ---- map id conversion ----

    public static int ConvertMapId(int id)
    {
        foreach (ConvertMap entry in s_ConvertTable)
            if (entry.SourceId == id && entry.ForDefault)
                return entry.TargetId;
        return id;
    }

    public static int ConvertMapIdForMode(int id, bool flag, bool conditionA, bool conditionB)
    {
        int target;
        if (FindConvertedMapId(id, flag ? 2 : 1, out target) && conditionA && conditionB)
            return target;
        return id;
    }

    public static bool FindConvertedMapId(int id, int mode, out int target)
    {
        foreach (ConvertMap entry in s_ConvertTable)
            if (entry.SourceId == id && entry.ForMode(mode))
            {
                target = entry.TargetId;
                return true;
            }
        target = id;
        return false;
    }
}
