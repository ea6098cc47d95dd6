#include "Runtime/Text/TextLayout.h"

#include "Runtime/IMGUI/TextMarkup.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextFormatStack.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
inline float RoundIf(bool round, float v)
{
    return round ? std::floor(v + 0.5f) : v;
}
} // namespace

void TextLayout::DegenerateQuad(int index, float x, float y)
{
    for (int v = 0; v < 4; ++v)
        m_Vertices[size_t(index) * 4 + v].position = Vector3f(x, y, 0.0f);
}

void TextLayout::AlignLine(int from, int to, float width)
{
    if (alignment != 1 && alignment != 2)
        return;
    const float dx = alignment == 1 ? RoundIf(pixelCorrect, -width * 0.5f) : -width;
    for (int i = std::max(from, 0); i <= to && i < int(m_CursorPositions.size()); ++i)
    {
        for (int v = 0; v < 4; ++v)
            m_Vertices[size_t(i) * 4 + v].position.x += dx;
        m_CursorPositions[size_t(i)].x += dx;
    }
}

void TextLayout::Generate(Font& font)
{
    const int N = std::min(text.Length(), int(kMaxCharacters));
    const uint16_t* chars = text.Data();

    std::vector<FormatChange> changes;
    if (richText && N > 0)
        changes = ParseRichTextMarkup(chars, N);

    const int fontOwnSize = font.GetFontSize();
    int largest = fontSize != 0 ? fontSize : fontOwnSize;
    int maxMaterial = 0;
    for (FormatChange& change : changes)
    {
        if (change.flags & FormatChange::kClosing)
            continue;
        if (change.flags & FormatChange::kSize)
            largest = std::max(largest, change.size != 0 ? change.size : fontOwnSize);
        if (change.flags & (FormatChange::kMaterial | FormatChange::kImage))
        {
            if (change.material >= kMaxMaterials || change.material < 0)
            {
                char message[64];
                snprintf(message, sizeof(message), "Only %d materials are allowed per TextMesh.", int(kMaxMaterials));
                ErrorString(message);
                change.material = 0;
            }
            maxMaterial = std::max(maxMaterial, change.material);
        }
    }
    // The generated closing change of a quad carries the same material.
    for (size_t c = 1; c < changes.size(); ++c)
        if ((changes[c].flags & FormatChange::kImage) && (changes[c].flags & FormatChange::kClosing) &&
            changes[c].length == 0)
            changes[c].material = changes[c - 1].material;

    font.RequestCharactersInTexture(chars, N, fontSize, fontStyle, changes);

    const float ascent = font.GetAscent();
    float baseline = 0.0f;
    if (fontOwnSize != 0)
        baseline = RoundIf(pixelCorrect, (float(largest) / float(fontOwnSize) - 1.0f) * ascent);
    const float lineHeight = RoundIf(pixelCorrect, font.LineSpacingForSize(largest) * lineSpacing);

    m_Vertices.assign(size_t(N + 1) * 4, TextVertex{Vector3f(0, 0, 0), 0u, Vector2f(0, 0)});
    m_CursorPositions.assign(size_t(N + 1), Vector2f(0, 0));
    m_SubMeshes.assign(size_t(maxMaterial + 1), std::vector<uint16_t>());
    m_SubMeshes[0].reserve(size_t(N) * 6);

    float penX = 0.0f, penY = baseline;
    TextFormatStack stack;
    stack.Init(color, fontSize, fontStyle);
    float lineWidth = 0.0f, wordWidth = 0.0f, whitespace = 0.0f, maxWidth = 0.0f;
    float runStartX = 0.0f, wordStartX = 0.0f;
    int lineStart = 0, wordStart = 0;
    int previous = -1;
    const bool wrap = wrapWidth != 0.0f;
    const Font::KerningValues& kerning = font.GetKerningValues();
    size_t c = 0;

    auto addIndices = [&](int k, int material) {
        std::vector<uint16_t>& list = m_SubMeshes[size_t(material)];
        const uint16_t base = uint16_t(4 * k);
        const uint16_t quad[6] = {uint16_t(base + 1), uint16_t(base + 2), base,
                                  uint16_t(base + 2), uint16_t(base + 3), base};
        list.insert(list.end(), quad, quad + 6);
    };

    for (int i = 0; i <= N; ++i)
    {
        // Markup: its characters become degenerate quads and change the format.
        while (c < changes.size() && changes[c].start <= i)
        {
            const FormatChange& change = changes[c];
            if (int64_t(i) + change.length > N)
            {
                i = N;
                c = changes.size();
                break;
            }
            for (int k = 0; k < change.length; ++k)
                DegenerateQuad(i + k, penX, penY);
            i += change.length;
            stack.Apply(change);
            if ((change.flags & FormatChange::kImage) && !(change.flags & FormatChange::kClosing) && i > 0)
            {
                const TextFormat& top = stack.Top();
                const int s = top.size != 0 ? top.size : fontOwnSize;
                float m = ascent;
                if (fontOwnSize != 0)
                    m = float(s) / float(fontOwnSize) * ascent;
                const float W = change.imageHeight != 0.0f ? m * change.imageWidth / change.imageHeight : 0.0f;
                const int k = i - 1;
                TextVertex* q = &m_Vertices[size_t(k) * 4];
                const float x = change.imageX, y = change.imageY, w = change.imageWidth, h = change.imageHeight;
                q[0] = TextVertex{Vector3f(penX, penY + ascent - m, 0), top.color, Vector2f(x, y + h)};
                q[1] = TextVertex{Vector3f(penX + W, penY + ascent - m, 0), top.color, Vector2f(x + w, y + h)};
                q[2] = TextVertex{Vector3f(penX + W, penY + ascent, 0), top.color, Vector2f(x + w, y)};
                q[3] = TextVertex{Vector3f(penX, penY + ascent, 0), top.color, Vector2f(x, y)};
                addIndices(k, std::min(std::max(top.material, 0), maxMaterial));
                penX += RoundIf(pixelCorrect, W);
                lineWidth = penX;
            }
            ++c;
        }

        m_CursorPositions[size_t(i)] = Vector2f(penX, penY - baseline);
        const int code = i == N ? '\n' : chars[i];
        const TextFormat& top = stack.Top();
        if (code == '\n')
        {
            DegenerateQuad(i, penX, penY);
            AlignLine(lineStart, i, lineWidth);
            penX = 0.0f;
            penY += lineHeight;
            maxWidth = std::max(maxWidth, lineWidth);
            lineWidth = 0.0f;
            whitespace = 0.0f;
            lineStart = wordStart = i + 1;
        }
        else if (code == ' ')
        {
            DegenerateQuad(i, penX, penY);
            const float advance = font.CharacterAdvance(' ', top.size, top.style);
            if (whitespace == 0.0f)
                runStartX = penX;
            whitespace += advance;
            wordStart = i + 1;
            wordWidth = 0.0f;
            penX += advance;
            wordStartX = penX;
        }
        else if (code == '\t')
        {
            if (whitespace == 0.0f)
                runStartX = penX;
            whitespace = 0.0f;
            const float tabStop = tabSize * (std::floor(penX / tabSize) + 1.0f);
            if (wrap && tabStop > wrapWidth)
            {
                AlignLine(lineStart, i - 1, lineWidth);
                penY += lineHeight;
                penX = lineWidth = tabSize;
                lineStart = wordStart = i + 1;
                maxWidth = std::max(maxWidth, tabSize);
            }
            else
                penX = lineWidth = tabStop;
            DegenerateQuad(i, penX, penY);
            wordStart = i + 1;
            wordWidth = 0.0f;
            wordStartX = penX;
        }
        else
        {
            Rectf vert, uv;
            bool flipped = false;
            font.FindCharacterRects(code, top.size, top.style, vert, uv, flipped);
            float advance = font.CharacterAdvance(code, top.size, top.style);
            if (pixelCorrect)
            {
                advance = RoundIf(true, advance);
                vert = Rectf(RoundIf(true, vert.x), RoundIf(true, vert.y), RoundIf(true, vert.width),
                             RoundIf(true, vert.height));
            }
            if (!kerning.empty() && previous >= 0)
            {
                auto found = kerning.find(Font::KerningPair(uint16_t(previous), uint16_t(code)));
                if (found != kerning.end())
                {
                    float k = found->second;
                    if (fontSize != 0 && fontOwnSize != 0)
                        k = RoundIf(pixelCorrect, k * float(fontSize) / float(fontOwnSize));
                    penX += k;
                }
            }
            TextVertex* q = &m_Vertices[size_t(i) * 4];
            q[0].position = Vector3f(penX + vert.x, penY - vert.y, 0);
            q[1].position = Vector3f(penX + vert.x + vert.width, penY - vert.y, 0);
            q[2].position = Vector3f(penX + vert.x + vert.width, penY - (vert.y + vert.height), 0);
            q[3].position = Vector3f(penX + vert.x, penY - (vert.y + vert.height), 0);
            q[1].uv = Vector2f(uv.x + uv.width, uv.y + uv.height);
            q[3].uv = Vector2f(uv.x, uv.y);
            q[0].uv = Vector2f(uv.x, uv.y + uv.height);
            q[2].uv = Vector2f(uv.x + uv.width, uv.y);
            if (flipped)
                std::swap(q[0].uv, q[2].uv);
            for (int v = 0; v < 4; ++v)
                q[v].color = top.color;
            addIndices(i, std::min(std::max(top.material, 0), maxMaterial));

            if (wrap && penX + advance > wrapWidth)
            {
                float width;
                if (wordStart == lineStart)
                {
                    // No break since the line began: the word is broken here.
                    wordStart = i;
                    wordWidth = 0.0f;
                    runStartX = wordStartX = penX;
                    width = penX;
                }
                else
                    width = runStartX;
                AlignLine(lineStart, wordStart - 1, width);
                for (int k = wordStart; k <= i; ++k)
                {
                    for (int v = 0; v < 4; ++v)
                    {
                        m_Vertices[size_t(k) * 4 + v].position.x -= wordStartX;
                        m_Vertices[size_t(k) * 4 + v].position.y += lineHeight;
                    }
                    m_CursorPositions[size_t(k)].x -= wordStartX;
                    m_CursorPositions[size_t(k)].y += lineHeight;
                }
                maxWidth = std::max(maxWidth, lineWidth);
                penX -= wordStartX;
                lineWidth = wordWidth;
                penY += lineHeight;
                lineStart = wordStart;
                wordStartX = 0.0f;
                whitespace = 0.0f;
            }
            wordWidth += advance;
            penX += advance;
            lineWidth += advance + whitespace;
            whitespace = 0.0f;
            previous = code;
        }
    }

    const float w = RoundIf(pixelCorrect, maxWidth);
    float x = 0.0f;
    if (alignment == 1)
        x = -RoundIf(pixelCorrect, w * 0.5f);
    else if (alignment == 2)
        x = -w;
    m_Rect = Rectf(x, 0.0f, std::fabs(w), penY - baseline);
}

void TextLayout::GetBounds(Vector3f& minimum, Vector3f& maximum) const
{
    minimum = Vector3f(m_Rect.x, m_Rect.y, 0.0f);
    maximum = Vector3f(m_Rect.x + m_Rect.width, m_Rect.y + m_Rect.height, 0.0f);
}

void TextLayout::CopyToMesh(Mesh& mesh) const
{
    std::vector<Vector3f> positions(m_Vertices.size());
    std::vector<ColorRGBA32> colors(m_Vertices.size());
    std::vector<Vector2f> uvs(m_Vertices.size());
    static_assert(sizeof(ColorRGBA32) == 4, "packed colours");
    for (size_t i = 0; i < m_Vertices.size(); ++i)
    {
        positions[i] = m_Vertices[i].position;
        memcpy(static_cast<void*>(&colors[i]), &m_Vertices[i].color, 4);
        uvs[i] = m_Vertices[i].uv;
    }
    mesh.SetSubMeshCount(0);
    mesh.SetVertices(positions.data(), positions.size());
    mesh.SetColors32(colors.data(), colors.size());
    mesh.SetUV(0, uvs.data(), uvs.size());
    mesh.SetSubMeshCount(int(m_SubMeshes.size()));
    for (size_t s = 0; s < m_SubMeshes.size(); ++s)
        mesh.SetIndicesWithFlags(m_SubMeshes[s].data(), m_SubMeshes[s].size(), int(s), kPrimitiveTriangles,
                                 kMeshIndices16Bit);
}

Vector2f GetAlignmentOffset(const TextLayout& layout, const Rectf& rect)
{
    if (layout.anchor < 0 || layout.anchor > 8)
        return Vector2f(0, 0);
    const int column = layout.anchor % 3, row = layout.anchor / 3;
    const float textHeight = layout.GetRect().height;
    float x = rect.x, y = rect.y;
    if (column == 1)
        x = rect.x + rect.width * 0.5f;
    else if (column == 2)
        x = rect.x + rect.width;
    if (row == 1)
        y = (rect.y + (rect.y + rect.height) - textHeight) * 0.5f;
    else if (row == 2)
        y = rect.y + rect.height - textHeight;
    return Vector2f(RoundIf(layout.pixelCorrect, x), RoundIf(layout.pixelCorrect, y));
}

Vector2f GetCursorPosition(const TextLayout& layout, const Rectf& rect, int index)
{
    index = std::max(index, 0);
    index = std::min(std::min(index, layout.text.Length()), int(TextLayout::kMaxCharacters));
    index = std::min(index, int(layout.GetCursorPositions().size()) - 1);
    const Vector2f offset = GetAlignmentOffset(layout, rect);
    const Vector2f& p = layout.GetCursorPositions()[size_t(index)];
    return Vector2f(offset.x + p.x, offset.y + p.y);
}

int GetCursorIndex(const TextLayout& layout, const Rectf& rect, const Vector2f& point, Font& font)
{
    const Vector2f offset = GetAlignmentOffset(layout, rect);
    const Vector2f p(point.x - offset.x, point.y - offset.y);
    const float h = RoundIf(layout.pixelCorrect, font.LineSpacingForSize(layout.fontSize));
    const std::vector<Vector2f>& positions = layout.GetCursorPositions();
    int lo = 0, hi = int(positions.size()) - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const Vector2f& m = positions[size_t(mid)];
        if (m.y <= p.y - h)
            lo = mid + 1;
        else if (m.y > p.y)
            hi = mid - 1;
        else
        {
            // The last position is its own next, the first its own previous.
            const int next = std::min(mid + 1, int(positions.size()) - 1);
            const int prev = std::max(mid - 1, 0);
            const float right = (positions[size_t(next)].y == m.y)
                                    ? (m.x + positions[size_t(next)].x) / 2.0f
                                    : (m.x + 10000.0f) / 2.0f;
            const float left = (positions[size_t(prev)].y == m.y)
                                   ? (m.x + positions[size_t(prev)].x) / 2.0f
                                   : (m.x - 10000.0f) / 2.0f;
            if (p.x > right)
                lo = mid + 1;
            else if (p.x >= left)
                return mid;
            else
                hi = mid - 1;
        }
    }
    return std::max(hi, 0);
}
