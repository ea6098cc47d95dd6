using System;
using System.Collections.Generic;
using VexilEngine;

// Places child items in one row (direction 0) or one column (1), aligned at one of nine anchor points (column =
// alignment / 3, row = alignment mod 3), measures the content, and can recycle a pool of row objects over a long list
// (fixedRows), filling each through rowFiller as it scrolls into view.
public class LayoutGroup : MonoBehaviour
{
    public const string CancelMessage = "CancelTouch";

    public LayoutItem[] initialItems;
    public List<LayoutItem> items = new List<LayoutItem>();
    public Action<GameObject, int> rowFiller;
    public bool previewInEditor;
    public int alignment;
    public int direction;
    public float spacingX;
    public float spacingY;
    public Vector2 size = new Vector2(1f, 1f);
    public bool isDirty;
    public bool isTiltScrolling;
    public bool fixedRows;
    public int rowHeight;
    public int rowCount;
    public float baseOffset;
    public int firstRow;
    public float lastYaw;
    public float tiltVelocity;
    public int tiltMode;
    public bool tiltEnabled;

    public void AddItem(LayoutItem item)
    {
        if (items.Contains(item))
            return;
        items.Add(item);
        isDirty = true;
    }

    public bool RemoveItem(LayoutItem item)
    {
        if (!items.Remove(item))
            return false;
        isDirty = true;
        return true;
    }

    public void InsertItem(LayoutItem item, int index)
    {
        items.Insert(index, item);
        isDirty = true;
    }

    public void ClearItems()
    {
        items.Clear();
        isDirty = true;
    }

    public LayoutItem[] GetItems() { return items.ToArray(); }
    public int GetItemCount() { return items.Count; }
    public void MarkDirty() { isDirty = true; }
    public Vector2 GetSize() { return size; }

    public void SetSpacing(float x, float y)
    {
        spacingX = x;
        spacingY = y;
        isDirty = true;
    }

    public void Relayout()
    {
        if (!isDirty)
            return;
        if (items.Count == 0)
            size = new Vector2(1f, 1f);
        else
        {
            var widths = new float[items.Count];
            var heights = new float[items.Count];
            for (int i = 0; i < items.Count; i++)
            {
                widths[i] = items[i].width;
                heights[i] = items[i].height;
            }
            size = Measure(direction, fixedRows, widths, heights, spacingX, spacingY, rowHeight, rowCount);
            Vector2?[] placed = Place(direction, alignment, widths, heights, spacingX, spacingY, size);
            for (int i = 0; i < items.Count; i++)
            {
                if (!placed[i].HasValue || items[i].gameObject == null)
                    continue;
                Transform t = items[i].gameObject.transform;
                t.localPosition = new Vector3(placed[i].Value.x, placed[i].Value.y, t.localPosition.z);
            }
        }
        isDirty = false;
    }

    // The content size; the 1 is part of the measured length (three items of width 10, spacing 2: 35).
    public static Vector2 Measure(int direction, bool fixedRows, float[] widths, float[] heights, float spacingX,
                                  float spacingY, int rowHeight, int rowCount)
    {
        var result = new Vector2(1f, 1f);
        int n = widths.Length;
        if (direction == 0)
        {
            float sum = 0f, tallest = 0f;
            for (int i = 0; i < n; i++)
            {
                sum += widths[i];
                tallest = Math.Max(tallest, heights[i]);
            }
            result = new Vector2(1f + sum + spacingX * (n - 1), tallest);
        }
        else if (direction == 1 && fixedRows)
            result = new Vector2(1f, (float)rowHeight * rowCount);
        else if (direction == 1)
        {
            float sum = 0f, widest = 0f;
            for (int i = 0; i < n; i++)
            {
                sum += heights[i];
                widest = Math.Max(widest, widths[i]);
            }
            result = new Vector2(widest, 1f + sum + spacingY * (n - 1));
        }
        return result;
    }

    // Each item's local (x, y); null where nothing is placed.
    public static Vector2?[] Place(int direction, int alignment, float[] widths, float[] heights, float spacingX,
                                   float spacingY, Vector2 size)
    {
        int n = widths.Length;
        var result = new Vector2?[n];
        if (alignment < 0 || alignment > 8)
            return result;
        int column = alignment / 3, row = alignment % 3;
        if (direction == 0)
        {
            float cursor = column == 0 ? 0f : column == 1 ? -size.x / 2f : -size.x;
            for (int i = 0; i < n; i++)
            {
                float x = cursor + widths[i] / 2f;
                float y = row == 0 ? -heights[i] / 2f : row == 1 ? 0f : heights[i] / 2f;
                result[i] = new Vector2(x, y);
                cursor = x + widths[i] / 2f + spacingX;
            }
        }
        else if (direction == 1)
        {
            float cursor = row == 0 ? 0f : row == 1 ? size.y / 2f : size.y;
            for (int i = 0; i < n; i++)
            {
                float y = cursor - heights[i] / 2f;
                float x = column == 0 ? widths[i] / 2f : column == 1 ? 0f : -widths[i] / 2f;
                result[i] = new Vector2(x, y);
                cursor = y - heights[i] / 2f - spacingY;
            }
        }
        return result;
    }

    // x −1 left, 0 centre, 1 right; y −1 top, 0 middle, 1 bottom.
    public Vector2 GetAlignmentDirection() { return new Vector2(alignment / 3 - 1, alignment % 3 - 1); }

    public void GetScrollRange(Vector3 origin, Vector2 view, out Vector2 a, out Vector2 b)
    {
        Relayout();
        ScrollRange(alignment, size, origin, view, out a, out b);
    }

    // The content may range over x from a.x to b.x and y from b.y to a.y.
    public static void ScrollRange(int alignment, Vector2 size, Vector3 o, Vector2 v, out Vector2 a, out Vector2 b)
    {
        float dx = Math.Max(size.x - v.x, 0f), dy = Math.Max(size.y - v.y, 0f);
        a = b = new Vector2(o.x, o.y);
        if (alignment < 0 || alignment > 8)
            return;
        int column = alignment / 3, row = alignment % 3;
        if (column == 0)
        {
            a.x = o.x - dx;
            b.x = o.x;
        }
        else if (column == 1)
        {
            a.x = o.x - dx / 2f;
            b.x = o.x + dx / 2f;
        }
        else
        {
            a.x = o.x;
            b.x = o.x + dx;
        }
        if (row == 0)
        {
            a.y = o.y + dy;
            b.y = o.y;
        }
        else if (row == 1)
        {
            a.y = o.y + dy / 2f;
            b.y = o.y - dy / 2f;
        }
        else
        {
            a.y = o.y;
            b.y = o.y - dy;
        }
    }

    public void Arrange(int height, int count, Action<GameObject, int> filler)
    {
        if (!fixedRows)
            return;
        rowHeight = height;
        rowCount = count;
        rowFiller = filler;
        isDirty = true;
        Relayout();
        ApplyVisibleCount();
    }

    public void SetRowCount(int count)
    {
        if (!fixedRows)
            return;
        rowCount = count;
        isDirty = true;
        Relayout();
        ApplyVisibleCount();
    }

    public void ApplyVisibleCount()
    {
        if (!fixedRows)
            return;
        for (int i = 0; i < items.Count; i++)
            if (items[i].gameObject != null)
                items[i].gameObject.SetActive(i < rowCount);
    }

    public void LayoutRows()
    {
        if (!fixedRows)
            return;
        firstRow = 0;
        for (int i = 0; i < items.Count; i++)
        {
            Transform t = items[i].gameObject.transform;
            Vector3 p = t.localPosition;
            t.localPosition = new Vector3(p.x, -i * rowHeight, p.z);
        }
    }

    public void UpdateRecycling()
    {
        if (items.Count == 0 || !fixedRows)
            return;
        GameObject moved;
        int row;
        if (RecycleStep(out moved, out row) && rowFiller != null)
            rowFiller(moved, row);
    }

    public void UpdateRecyclingAll()
    {
        if (items.Count == 0 || !fixedRows)
            return;
        var assigned = new List<KeyValuePair<GameObject, int>>();
        GameObject moved;
        int row;
        while (RecycleStep(out moved, out row))
            assigned.Add(new KeyValuePair<GameObject, int>(moved, row));
        int fills = Math.Min(assigned.Count, items.Count);
        for (int k = 0; k < fills && rowFiller != null; k++)
        {
            KeyValuePair<GameObject, int> entry = assigned[assigned.Count - 1 - k];
            rowFiller(entry.Key, entry.Value);
        }
    }

    // One recycling step: a row that left the view at the top moves to the bottom, or back. Reports the pooled object
    // moved and the row it now shows.
    bool RecycleStep(out GameObject moved, out int row)
    {
        moved = null;
        row = 0;
        int n = items.Count;
        float h = rowHeight, p = transform.localPosition.y, b = baseOffset;
        if (p > b + (firstRow + 2) * h)
        {
            if (firstRow + n >= rowCount)
                return false;
            moved = items[firstRow % n].gameObject;
            Shift(moved, -n * h);
            row = firstRow + n;
            firstRow++;
            return true;
        }
        if (p < b + (firstRow + 1) * h && firstRow > 0)
        {
            firstRow--;
            moved = items[firstRow % n].gameObject;
            Shift(moved, n * h);
            row = firstRow;
            return true;
        }
        return false;
    }

    static void Shift(GameObject target, float dy)
    {
        Transform t = target.transform;
        Vector3 p = t.localPosition;
        t.localPosition = new Vector3(p.x, p.y + dy, p.z);
    }

    public void SetTiltMode(int mode) { tiltMode = Input.gyro.enabled ? mode : 1; }

    public void StopTilt()
    {
        if (Input.gyro.enabled)
            tiltVelocity = 0f;
    }

    // Cancels the touches of the direct children: a touchable's CancelTouch, a nested group walked the same way, else
    // the cancel message by name.
    public static void CancelChildTouches(Component owner)
    {
        foreach (Transform child in owner.transform)
        {
            UITouchable touchable = child.GetComponent<UITouchable>();
            if (touchable != null)
            {
                touchable.CancelTouch();
                continue;
            }
            LayoutGroup group = child.GetComponent<LayoutGroup>();
            if (group != null)
                CancelChildTouches(group);
            else
                child.gameObject.SendMessage(CancelMessage, null, SendMessageOptions.DontRequireReceiver);
        }
    }

    protected void Start()
    {
        if (!Application.isPlaying)
            return;
        if (initialItems != null)
            items.AddRange(initialItems);
        isDirty = true;
        Relayout();
        Vector3 p = transform.localPosition;
        baseOffset = direction == 1 ? p.y : p.x;
        if (Input.gyro.enabled)
        {
            tiltVelocity = 0f;
            lastYaw = Input.gyro.attitude.eulerAngles.y;
        }
    }

    protected void Update()
    {
        if (!Application.isPlaying && previewInEditor)
        {
            if (initialItems != null)
                items.AddRange(initialItems);
            isDirty = true;
            Relayout();
            ClearItems();
            previewInEditor = false;
        }
        TiltStep();
        Relayout();
        UpdateRecycling();
    }

    public void TiltStep()
    {
        if (!Input.gyro.enabled || tiltMode != 0 || !tiltEnabled)
        {
            isTiltScrolling = false;
            return;
        }
        float yaw = Input.gyro.attitude.eulerAngles.y;
        if (Math.Abs(yaw - lastYaw) > 0.05f)
            tiltVelocity += Input.gyro.rotationRate.x;
        lastYaw = yaw;
        tiltVelocity = Mathf.Clamp(tiltVelocity, -120f, 120f);
        float speed = tiltVelocity > 10f ? 20f + tiltVelocity : tiltVelocity >= -5f ? 20f : tiltVelocity;
        Vector3 p = transform.localPosition;
        float y = Mathf.Clamp(p.y + speed * Time.deltaTime, baseOffset, baseOffset + size.y);
        transform.localPosition = new Vector3(p.x, y, p.z);
        isTiltScrolling = true;
    }
}
