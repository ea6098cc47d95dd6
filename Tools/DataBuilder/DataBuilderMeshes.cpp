#include "Tools/DataBuilder/DataBuilderMeshes.h"

#include <cmath>
#include <cstring>
#include <map>

#include "Runtime/Meshes/Asset/Mesh.h"

namespace
{
const float kPi = 3.14159265358979f;

// Collects the geometry of a generated shape and hands it to the mesh's setters.
struct ShapeBuilder
{
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<Vector4f> tangents;
    std::vector<uint32_t> triangles;

    uint32_t Add(const Vector3f& p, const Vector3f& n, const Vector2f& uv)
    {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return uint32_t(positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c)
    {
        triangles.insert(triangles.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    void Finish(Mesh& mesh)
    {
        // Tangents along +u: the direction of the first edge's u change, per triangle, averaged per vertex.
        tangents.assign(positions.size(), Vector4f(1, 0, 0, 1));
        std::vector<Vector3f> sums(positions.size(), Vector3f(0, 0, 0));
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            const Vector3f e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
            const float du1 = uvs[b].x - uvs[a].x, du2 = uvs[c].x - uvs[a].x;
            const float dv1 = uvs[b].y - uvs[a].y, dv2 = uvs[c].y - uvs[a].y;
            const float det = du1 * dv2 - du2 * dv1;
            if (std::fabs(det) < 1e-12f)
                continue;
            const Vector3f tangent = (e1 * dv2 - e2 * dv1) * (1.0f / det);
            for (uint32_t v : {a, b, c})
                sums[v] = sums[v] + tangent;
        }
        for (size_t v = 0; v < positions.size(); ++v)
        {
            const Vector3f& n = normals[v];
            Vector3f t = sums[v] - n * Dot(n, sums[v]);
            const float length = Magnitude(t);
            if (length > 1e-6f)
                t = t * (1.0f / length);
            else
                t = std::fabs(n.x) < 0.9f ? Normalize(Cross(Vector3f(1, 0, 0), n) * -1.0f) : Vector3f(0, 0, 1);
            tangents[v] = Vector4f(t.x, t.y, t.z, -1.0f);
        }
        mesh.Clear(false);
        mesh.SetVertices(positions.data(), positions.size());
        mesh.SetNormals(normals.data(), normals.size());
        mesh.SetUV(0, uvs.data(), uvs.size());
        mesh.SetTangents(tangents.data(), tangents.size());
        mesh.SetIndices(triangles.data(), triangles.size(), 0, kPrimitiveTriangles);
        mesh.RecalculateBounds();
    }
};

void BuildBox(ShapeBuilder& s)
{
    // Six faces of four vertices each, normals outward, counter-clockwise seen from outside.
    const Vector3f normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3f& n : normals)
    {
        const Vector3f u = std::fabs(n.y) > 0.5f ? Vector3f(1, 0, 0) : Cross(Vector3f(0, 1, 0), n);
        const Vector3f v = Cross(n, u);
        const Vector3f c = n * 0.5f;
        const uint32_t a = s.Add(c - u * 0.5f - v * 0.5f, n, Vector2f(0, 0));
        const uint32_t b = s.Add(c + u * 0.5f - v * 0.5f, n, Vector2f(1, 0));
        const uint32_t d = s.Add(c + u * 0.5f + v * 0.5f, n, Vector2f(1, 1));
        const uint32_t e = s.Add(c - u * 0.5f + v * 0.5f, n, Vector2f(0, 1));
        s.Quad(a, b, d, e);
    }
}

// A unit-diameter sphere of rings and segments; stretch lifts the two halves apart (capsules).
void BuildRoundBody(ShapeBuilder& s, int rings, int segments, float radius, float stretch)
{
    for (int r = 0; r <= rings; ++r)
    {
        const float theta = kPi * float(r) / float(rings);
        const float y = std::cos(theta), ring = std::sin(theta);
        const float lift = r < rings / 2 ? stretch : (r > rings / 2 ? -stretch : 0.0f);
        for (int g = 0; g <= segments; ++g)
        {
            const float phi = 2.0f * kPi * float(g) / float(segments);
            const Vector3f n(ring * std::sin(phi), y, ring * std::cos(phi));
            s.Add(n * radius + Vector3f(0, lift, 0), n, Vector2f(float(g) / float(segments), 1.0f - float(r) / float(rings)));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int g = 0; g < segments; ++g)
        {
            const uint32_t a = uint32_t(r * (segments + 1) + g), b = a + 1;
            const uint32_t c = a + uint32_t(segments + 1), d = c + 1;
            s.Quad(a, c, d, b);
        }
}

void BuildCylinder(ShapeBuilder& s, int segments)
{
    for (int g = 0; g <= segments; ++g)
    {
        const float phi = 2.0f * kPi * float(g) / float(segments);
        const Vector3f n(std::sin(phi), 0, std::cos(phi));
        s.Add(n * 0.5f + Vector3f(0, -1, 0), n, Vector2f(float(g) / float(segments), 0));
        s.Add(n * 0.5f + Vector3f(0, 1, 0), n, Vector2f(float(g) / float(segments), 1));
    }
    for (int g = 0; g < segments; ++g)
    {
        const uint32_t a = uint32_t(2 * g);
        s.Quad(a, a + 2, a + 3, a + 1);
    }
    for (float y : {-1.0f, 1.0f})
    {
        const Vector3f n(0, y, 0);
        const uint32_t centre = s.Add(Vector3f(0, y, 0), n, Vector2f(0.5f, 0.5f));
        const uint32_t first = uint32_t(s.positions.size());
        for (int g = 0; g <= segments; ++g)
        {
            const float phi = 2.0f * kPi * float(g) / float(segments);
            s.Add(Vector3f(0.5f * std::sin(phi), y, 0.5f * std::cos(phi)), n,
                  Vector2f(0.5f + 0.5f * std::sin(phi), 0.5f + 0.5f * std::cos(phi)));
        }
        for (int g = 0; g < segments; ++g)
            if (y > 0)
                s.Triangle(centre, first + uint32_t(g), first + uint32_t(g) + 1);
            else
                s.Triangle(centre, first + uint32_t(g) + 1, first + uint32_t(g));
    }
}

void BuildGrid(ShapeBuilder& s, int cells, float size, bool upright)
{
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
        {
            const float u = float(x) / float(cells), v = float(z) / float(cells);
            const Vector3f p = upright ? Vector3f((u - 0.5f) * size, (v - 0.5f) * size, 0)
                                       : Vector3f((0.5f - u) * size, 0, (0.5f - v) * size);
            s.Add(p, upright ? Vector3f(0, 0, -1) : Vector3f(0, 1, 0), Vector2f(u, v));
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
        {
            const uint32_t a = uint32_t(z * (cells + 1) + x), b = a + 1;
            const uint32_t c = a + uint32_t(cells + 1), d = c + 1;
            if (upright)
                s.Quad(a, c, d, b);
            else
                s.Quad(a, b, d, c);
        }
}

// Flat-shaded triangles from corner positions (each triangle its own three vertices).
void AddFlat(ShapeBuilder& s, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    const Vector3f n = Normalize(Cross(b - a, c - a));
    s.Triangle(s.Add(a, n, Vector2f(0, 0)), s.Add(b, n, Vector2f(1, 0)), s.Add(c, n, Vector2f(0, 1)));
}

void Icosahedron(std::vector<Vector3f>& corners, std::vector<uint32_t>& faces)
{
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    const float raw[12][3] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (const auto& p : raw)
        corners.push_back(Normalize(Vector3f(p[0], p[1], p[2])) * 0.5f);
    faces = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6, 7, 1, 8,
             3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
}

void BuildIcosphere(ShapeBuilder& s, int subdivisions)
{
    std::vector<Vector3f> corners;
    std::vector<uint32_t> faces;
    Icosahedron(corners, faces);
    for (int level = 0; level < subdivisions; ++level)
    {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
        auto middle = [&](uint32_t a, uint32_t b) {
            const auto key = std::make_pair(std::min(a, b), std::max(a, b));
            auto found = middles.find(key);
            if (found != middles.end())
                return found->second;
            corners.push_back(Normalize(corners[a] + corners[b]) * 0.5f);
            return middles[key] = uint32_t(corners.size() - 1);
        };
        std::vector<uint32_t> next;
        for (size_t f = 0; f < faces.size(); f += 3)
        {
            const uint32_t a = faces[f], b = faces[f + 1], c = faces[f + 2];
            const uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        faces.swap(next);
    }
    for (const Vector3f& p : corners)
    {
        const Vector3f n = Normalize(p);
        s.Add(p, n, Vector2f(0.5f + std::atan2(n.x, n.z) / (2 * kPi), 0.5f + std::asin(n.y) / kPi));
    }
    // Faces wound counter-clockwise seen from outside (the face table's own order), as the cube's.
    for (size_t f = 0; f < faces.size(); f += 3)
        s.Triangle(faces[f], faces[f + 1], faces[f + 2]);
}

const DataValue* Take(std::vector<std::pair<std::string, DataValue>>& fields, const char* name, DataValue& store)
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].first == name)
        {
            store = fields[i].second;
            fields.erase(fields.begin() + long(i));
            return &store;
        }
    return nullptr;
}

bool Numbers(const DataValue& value, size_t count, float* out)
{
    if (value.kind != DataValue::kList || value.items.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        if (value.items[i].kind != DataValue::kNumber)
            return false;
        out[i] = float(value.items[i].number);
    }
    return true;
}

template<class T, size_t N> bool VectorList(const DataValue& value, std::vector<T>& out)
{
    if (value.kind != DataValue::kList)
        return false;
    for (const DataValue& item : value.items)
    {
        float v[N];
        if (!Numbers(item, N, v))
            return false;
        T element;
        std::memcpy(&element, v, sizeof(float) * N);
        out.push_back(element);
    }
    return true;
}

bool IntegerList(const DataValue& value, std::vector<int64_t>& out)
{
    if (value.kind != DataValue::kList)
        return false;
    for (const DataValue& item : value.items)
    {
        if (item.kind != DataValue::kNumber || !item.isInteger)
            return false;
        out.push_back(item.integer);
    }
    return true;
}

bool Fail(std::string& error, const std::string& text)
{
    error = text;
    return false;
}
} // namespace

bool BuildPrimitiveMesh(const std::string& name, Mesh& mesh)
{
    ShapeBuilder s;
    if (name == "Cube.fbx")
        BuildBox(s);
    else if (name == "Sphere.fbx" || name == "New-Sphere.fbx")
        BuildRoundBody(s, 16, 24, 0.5f, 0.0f);
    else if (name == "Capsule.fbx" || name == "New-Capsule.fbx")
        BuildRoundBody(s, 16, 24, 0.5f, 0.5f);
    else if (name == "Cylinder.fbx" || name == "New-Cylinder.fbx")
        BuildCylinder(s, 24);
    else if (name == "Plane.fbx" || name == "New-Plane.fbx")
        BuildGrid(s, 10, 10.0f, false);
    else if (name == "Quad.fbx")
        BuildGrid(s, 1, 1.0f, true);
    else if (name == "icosphere.fbx")
        BuildIcosphere(s, 2);
    else if (name == "icosahedron.fbx")
        BuildIcosphere(s, 0);
    else if (name == "pyramid.fbx")
    {
        // A spot light's volume: the apex at the origin, opening along +z to the square (-1..1, -1..1) at z 1.
        const Vector3f apex(0, 0, 0), a(-1, -1, 1), b(1, -1, 1), c(1, 1, 1), d(-1, 1, 1);
        AddFlat(s, apex, b, a);
        AddFlat(s, apex, c, b);
        AddFlat(s, apex, d, c);
        AddFlat(s, apex, a, d);
        AddFlat(s, a, b, c);
        AddFlat(s, a, c, d);
    }
    else
        return false;
    s.Finish(mesh);
    return true;
}

bool ApplyMeshSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields, std::string& error)
{
    Mesh* mesh = dynamic_cast<Mesh*>(object);
    if (!mesh)
        return true;
    DataValue value;
    if (Take(fields, "primitive", value))
    {
        if (value.kind != DataValue::kString || !BuildPrimitiveMesh(value.text, *mesh))
            return Fail(error, "primitive names a built-in mesh (\"Cube.fbx\", \"icosphere.fbx\", ...)");
    }
    if (Take(fields, "vertices", value))
    {
        std::vector<Vector3f> v;
        if (!VectorList<Vector3f, 3>(value, v))
            return Fail(error, "vertices is a list of [x, y, z]");
        mesh->SetVertices(v.data(), v.size());
    }
    if (Take(fields, "normals", value))
    {
        std::vector<Vector3f> v;
        if (!VectorList<Vector3f, 3>(value, v))
            return Fail(error, "normals is a list of [x, y, z]");
        mesh->SetNormals(v.data(), v.size());
    }
    if (Take(fields, "tangents", value))
    {
        std::vector<Vector4f> v;
        if (!VectorList<Vector4f, 4>(value, v))
            return Fail(error, "tangents is a list of [x, y, z, w]");
        mesh->SetTangents(v.data(), v.size());
    }
    for (int channel = 0; channel < 2; ++channel)
        if (Take(fields, channel == 0 ? "uv" : "uv2", value))
        {
            std::vector<Vector2f> v;
            if (!VectorList<Vector2f, 2>(value, v))
                return Fail(error, std::string(channel == 0 ? "uv" : "uv2") + " is a list of [u, v]");
            mesh->SetUV(channel, v.data(), v.size());
        }
    if (Take(fields, "colors", value))
    {
        std::vector<ColorRGBA32> colors;
        for (const DataValue& item : value.kind == DataValue::kList ? value.items : std::vector<DataValue>())
        {
            float c[4];
            if (!Numbers(item, 4, c))
                return Fail(error, "colors is a list of [r, g, b, a] from 0 to 255");
            colors.push_back(ColorRGBA32(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3])));
        }
        mesh->SetColors32(colors.data(), colors.size());
    }
    if (Take(fields, "subMeshes", value))
    {
        if (value.kind != DataValue::kList)
            return Fail(error, "subMeshes is a list of {indices: [...], topology: N}");
        mesh->SetSubMeshCount(int(value.items.size()));
        for (size_t i = 0; i < value.items.size(); ++i)
        {
            const DataValue* indices = value.items[i].Field("indices");
            const DataValue* topology = value.items[i].Field("topology");
            std::vector<int64_t> list;
            if (!indices || !IntegerList(*indices, list))
                return Fail(error, "each sub-mesh has indices: [...]");
            std::vector<uint32_t> narrow(list.begin(), list.end());
            const int kind = topology && topology->kind == DataValue::kNumber ? int(topology->integer) : 0;
            if (!mesh->SetIndices(narrow.data(), narrow.size(), int(i), kind))
                return Fail(error, "sub-mesh " + std::to_string(i) + " was refused by the mesh");
        }
    }
    if (Take(fields, "bindposes", value))
    {
        std::vector<Matrix4x4f> poses;
        for (const DataValue& item : value.kind == DataValue::kList ? value.items : std::vector<DataValue>())
        {
            Matrix4x4f m;
            if (!Numbers(item, 16, m.m_Data))
                return Fail(error, "bindposes is a list of 16 numbers each");
            poses.push_back(m);
        }
        mesh->SetBindposes(poses.data(), poses.size());
    }
    if (Take(fields, "boneWeights", value))
    {
        std::vector<BoneInfluence> influences;
        for (const DataValue& item : value.kind == DataValue::kList ? value.items : std::vector<DataValue>())
        {
            BoneInfluence b;
            float bones[4];
            const DataValue* w = item.Field("weights");
            const DataValue* i = item.Field("bones");
            if (!w || !i || !Numbers(*w, 4, b.weight) || !Numbers(*i, 4, bones))
                return Fail(error, "boneWeights is a list of {weights: [4 numbers], bones: [4 numbers]}");
            for (int k = 0; k < 4; ++k)
                b.boneIndex[k] = int32_t(bones[k]);
            influences.push_back(b);
        }
        if (!mesh->SetBoneWeights(influences.data(), influences.size()))
            return Fail(error, "boneWeights was refused by the mesh");
    }
    if (Take(fields, "boneNameHashes", value))
    {
        std::vector<int64_t> list;
        if (!IntegerList(value, list))
            return Fail(error, "boneNameHashes is a list of numbers");
        mesh->SetBoneNameHashes(std::vector<uint32_t>(list.begin(), list.end()));
    }
    if (Take(fields, "rootBoneNameHash", value))
    {
        if (value.kind != DataValue::kNumber)
            return Fail(error, "rootBoneNameHash is a number");
        mesh->SetRootBoneNameHash(uint32_t(value.integer));
    }
    if (Take(fields, "blendShapes", value))
    {
        BlendShapeData shapes;
        for (const DataValue& channel : value.kind == DataValue::kList ? value.items : std::vector<DataValue>())
        {
            const DataValue* name = channel.Field("name");
            const DataValue* frames = channel.Field("frames");
            if (!name || name->kind != DataValue::kString || !frames || frames->kind != DataValue::kList)
                return Fail(error, "each blend shape has name: \"...\" and frames: [...]");
            std::vector<std::vector<BlendShapeVertex>> frameVertices;
            std::vector<float> weights;
            bool normals = false, tangents = false;
            for (const DataValue& frame : frames->items)
            {
                const DataValue* weight = frame.Field("weight");
                const DataValue* vertices = frame.Field("vertices");
                if (!weight || weight->kind != DataValue::kNumber || !vertices || vertices->kind != DataValue::kList)
                    return Fail(error, "each frame has weight: W and vertices: [...]");
                weights.push_back(float(weight->number));
                frameVertices.emplace_back();
                for (const DataValue& v : vertices->items)
                {
                    BlendShapeVertex bv;
                    const DataValue* index = v.Field("index");
                    const DataValue* position = v.Field("position");
                    if (!index || index->kind != DataValue::kNumber || !position ||
                        !Numbers(*position, 3, &bv.vertex.x))
                        return Fail(error, "each frame vertex has index: i and position: [x, y, z]");
                    bv.index = uint32_t(index->integer);
                    if (const DataValue* n = v.Field("normal"))
                        normals = Numbers(*n, 3, &bv.normal.x) || normals;
                    if (const DataValue* t = v.Field("tangent"))
                        tangents = Numbers(*t, 3, &bv.tangent.x) || tangents;
                    frameVertices.back().push_back(bv);
                }
            }
            shapes.AddChannel(name->text, frameVertices, weights, normals, tangents);
        }
        mesh->SetBlendShapeData(shapes);
    }
    if (Take(fields, "compression", value))
    {
        if (value.kind != DataValue::kNumber || value.integer < 0 || value.integer > 3)
            return Fail(error, "compression is 0, 1, 2 or 3");
        mesh->SetMeshCompression(int(value.integer));
    }
    if (Take(fields, "streamCompression", value))
    {
        if (value.kind != DataValue::kNumber || value.integer < 0 || value.integer > 255)
            return Fail(error, "streamCompression is a number");
        mesh->SetStreamCompression(int(value.integer));
    }
    if (Take(fields, "readable", value))
    {
        if (value.kind != DataValue::kBool)
            return Fail(error, "readable is true or false");
        mesh->SetIsReadable(value.boolean);
    }
    return true;
}
