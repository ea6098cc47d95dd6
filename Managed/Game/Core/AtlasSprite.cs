using VexilEngine;

// A mesh part showing one named cell of an atlas.
public class AtlasSprite : MeshPart
{
    public Atlas atlas;
    public string cellName;

    // Stores the name; when the atlas has the cell, takes its rectangle and refreshes. An unknown name or a missing
    // atlas keeps the rectangle (the name is looked up again when the mesh is next applied).
    public void SetCellName(string name)
    {
        cellName = name;
        if (TakeCell())
            Refresh();
    }

    public override void ApplyMesh()
    {
        if (!TakeCell())
            return;
        ApplyRect();
        SetMeshColor(color);
    }

    protected bool TakeCell()
    {
        if (atlas == null || cellName == null || atlas.cells == null)
            return false;
        AtlasCell cell = atlas.FindCell(cellName);
        if (cell == null)
            return false;
        rectX = cell.x;
        rectY = cell.y;
        rectX2 = cell.x + cell.width;
        rectY2 = cell.y + cell.height;
        return true;
    }
}
