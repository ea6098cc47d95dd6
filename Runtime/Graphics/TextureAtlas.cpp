#include "Runtime/Graphics/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Allocator/LabelledPtr.h"
#include "Runtime/GfxDevice/GLES20/ImageBlitter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
enum CompressionMode
{
    kNone,
    kDXT1,
    kDXT5
};

struct Node
{
    LabelledPtr<Node> child[2];
    float x, y, width, height;
    bool used = false;

    Node(float x, float y, float w, float h) : x(x), y(y), width(w), height(h) {}

    Node* Insert(float w, float h, float p, bool aligned)
    {
        if (child[0])
        {
            if (Node* n = child[0]->Insert(w, h, p, aligned))
                return n;
            return child[1]->Insert(w, h, p, aligned);
        }
        if (used)
            return nullptr;
        if (width - p + 0.5f < w || height - p + 0.5f < h)
            return nullptr;
        const float dw = width - w, dh = height - h;
        if ((dw <= 2 * p && dh <= 2 * p) || (aligned && dw < 4 && dh < 4))
        {
            used = true;
            return this;
        }
        const int ew = (int)(w + p), eh = (int)(h + p);
        if (dw > dh)
        {
            const int a = aligned ? (ew + 3) & ~3 : ew;
            child[0] = MakeLabelled<Node>(kMemTexture, x, y, w + p, height);
            child[1] = MakeLabelled<Node>(kMemTexture, x + a, y, std::max(0.0f, width - a), height);
        }
        else
        {
            const int a = aligned ? (eh + 3) & ~3 : eh;
            child[0] = MakeLabelled<Node>(kMemTexture, x, y, width, h + p);
            child[1] = MakeLabelled<Node>(kMemTexture, x, y + a, width, std::max(0.0f, height - a));
        }
        return child[0]->Insert(w, h, p, aligned);
    }
};

int AtlasNextPowerOfTwo(int v)
{
    if (v <= 1)
        return 1;
    unsigned u = (unsigned)v - 1;
    u |= u >> 1;
    u |= u >> 2;
    u |= u >> 4;
    u |= u >> 8;
    u |= u >> 16;
    return (int)(u + 1);
}

void CopyUncompressed(Texture2D& atlas, Texture2D& texture, const Node& node, int w, int h, int padding)
{
    const int levels = std::min(atlas.CountMipmaps(), texture.CountMipmaps());
    Image temporary;
    int dstW = std::min(std::max((int)node.width - padding, 1), w);
    int dstH = std::min(std::max((int)node.height - padding, 1), h);
    int x = (int)node.x, y = (int)node.y, sw = w, sh = h;
    for (int k = 0; k < levels; ++k)
    {
        ImageReference level;
        if (!atlas.GetImageReference(&level, 0, k))
            break;
        const ImageReference destination = level.GetSubImage(x, y, dstW, dstH);
        ImageReference source;
        if (!texture.GetImageReference(&source, 0, k))
        {
            temporary.Init(std::max(sw, 1), std::max(sh, 1), kTexFormatRGBA32);
            if (!texture.ExtractImage(temporary, 0))
                break;
            source = temporary;
        }
        const bool same = source.GetWidth() == destination.GetWidth() && source.GetHeight() == destination.GetHeight();
        BlitImage(destination, source, same ? kBlitNoScale : kBlitBilinear);
        x /= 2, y /= 2;
        dstW = std::max(1, dstW / 2), dstH = std::max(1, dstH / 2);
        sw = std::max(1, sw / 2), sh = std::max(1, sh / 2);
    }
}

void CopyCompressed(Texture2D& atlas, Texture2D& texture, const Node& node, int atlasW, int atlasH)
{
    if (!texture.HasImageData())
    {
        char message[512];
        std::snprintf(message, sizeof(message),
                      "Could not read texture data for texture '%s'. Make sure that Read/Write access is enabled in "
                      "the texture importer advanced settings\n",
                      texture.GetName());
        ErrorString(message);
        return;
    }
    const int atlasFormat = atlas.GetTextureFormat();
    const int blockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
    const int levels = std::min(texture.CountMipmaps(), atlas.CountMipmaps());
    const uint8_t* src = texture.GetRawImageData();
    uint8_t* dst = atlas.GetRawImageData();
    int sw = texture.GetDataWidth(), sh = texture.GetDataHeight();
    int aw = atlasW, ah = atlasH;
    int x = (int)node.x, y = (int)node.y, nw = (int)node.width, nh = (int)node.height;
    for (int k = 0; k < levels; ++k)
    {
        uint8_t* out = dst + (size_t)blockBytes * (((y / 4) * aw) / 4 + x / 4);
        if (texture.GetTextureFormat() == atlasFormat)
            CopyCompressedBlocks(atlasFormat, src, sw, sh, out, aw, ah, false);
        else
            ConvertDXT1ToDXT5(src, sw, sh, out, aw);
        const int srcSize = CalculateImageSize(sw, sh, texture.GetTextureFormat());
        const int dstSize = CalculateImageSize(aw, ah, atlasFormat);
        src += srcSize;
        dst += dstSize;
        sw = std::max(4, sw / 2), sh = std::max(4, sh / 2);
        aw = std::max(4, aw / 2), ah = std::max(4, ah / 2);
        if ((x / 2) % 4 != 0 || (y / 2) % 4 != 0)
            break;
        x /= 2, y /= 2, nw /= 2, nh /= 2;
        if (nw < 8 || nh < 8)
            break;
    }
}
} // namespace

bool PackTextures(Texture2D& atlas, int maximumSize, Texture2D* const* textures, int count, TextureAtlasRect* rects,
                  int padding, bool apply, bool makeNoLongerReadable)
{
    const int effectiveMax = std::min(maximumSize, GetGraphicsCaps().maxTextureSize);
    std::vector<Texture2D*> distinct;
    std::vector<int> indexOf((size_t)std::max(count, 0), -1);
    for (int i = 0; i < count; ++i)
    {
        rects[i] = TextureAtlasRect();
        if (textures[i] == nullptr)
            continue;
        auto it = std::find(distinct.begin(), distinct.end(), textures[i]);
        indexOf[i] = (int)(it - distinct.begin());
        if (it == distinct.end())
            distinct.push_back(textures[i]);
    }
    if (!distinct.empty())
    {
        const int n = (int)distinct.size();
        const int M = std::max(effectiveMax, 8);
        std::vector<int> ws(n), hs(n);
        CompressionMode mode = kDXT1;
        int withMips = 0;
        for (int i = 0; i < n; ++i)
        {
            int w = distinct[i]->GetDataWidth(), h = distinct[i]->GetDataHeight();
            auto shrink = [&](int& side) {
                while (side > M && side >= 5)
                {
                    const int before = side;
                    side /= 2;
                    mode = kNone;
                    if (before <= 9)
                        break;
                }
            };
            shrink(w);
            shrink(h);
            ws[i] = std::max(w, 0), hs[i] = std::max(h, 0);
            const int format = distinct[i]->GetTextureFormat();
            if (format == kTexFormatDXT5)
                mode = mode == kNone ? kNone : kDXT5;
            else if (format != kTexFormatDXT1)
                mode = kNone;
            withMips += distinct[i]->HasMipMap() ? 1 : 0;
        }
        if (withMips != 0 && withMips != n)
            mode = kNone;
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return (int64_t)ws[a] * hs[a] > (int64_t)ws[b] * hs[b]; });
        int64_t area = 0;
        for (int i = 0; i < n; ++i)
            area += (int64_t)ws[i] * hs[i];
        int W = std::min(M, AtlasNextPowerOfTwo((int)std::sqrt((double)area)));
        int H = std::min(M, AtlasNextPowerOfTwo((int)std::min<int64_t>(area / std::max(W, 1), INT32_MAX)));
        LabelledPtr<Node> root;
        std::vector<Node*> placed(n, nullptr);
        int attempts = 0;
        for (;;)
        {
            root = MakeLabelled<Node>(kMemTexture, 0, 0, (float)W, (float)H);
            bool ok = true;
            for (int i : order)
            {
                placed[i] = root->Insert((float)ws[i], (float)hs[i], (float)padding, mode != kNone);
                if (placed[i] == nullptr)
                {
                    ok = false;
                    break;
                }
            }
            if (ok)
                break;
            if (W >= M && H >= M)
            {
                for (int i = 0; i < n; ++i)
                    if (ws[i] >= 5 && hs[i] >= 5)
                        ws[i] = ws[i] * 3 / 4, hs[i] = hs[i] * 3 / 4;
                mode = kNone;
                if (++attempts >= 100)
                    return false;
            }
            // A doubled side is capped at the maximum (which need not be a power of two).
            else if (W >= M)
                H = std::min(M, H * 2);
            else if (H >= M)
                W = std::min(M, W * 2);
            else if (W >= H)
                H = std::min(M, H * 2);
            else
                W = std::min(M, W * 2);
        }
        std::vector<TextureAtlasRect> distinctRects(n);
        for (int i = 0; i < n; ++i)
        {
            const float x = placed[i]->x, y = placed[i]->y;
            distinctRects[i] = {x / W, y / H, (x + ws[i]) / W - x / W, (y + hs[i]) / H - y / H};
        }
        const int format = mode == kDXT1 ? kTexFormatDXT1 : (mode == kDXT5 ? kTexFormatDXT5 : kTexFormatARGB32);
        const int options = (apply ? 0 : 4) | (withMips ? Texture2D::kMipmapMask : 0);
        if (!atlas.InitTexture(W, H, format, options, 1, 0))
            return false;
        if (atlas.HasImageData())
            std::memset(atlas.GetRawImageData(), 0, (size_t)atlas.GetImageSize());
        for (int i : order)
        {
            if (mode == kNone)
                CopyUncompressed(atlas, *distinct[i], *placed[i], ws[i], hs[i], padding);
            else
                CopyCompressed(atlas, *distinct[i], *placed[i], W, H);
        }
        for (int i = 0; i < count; ++i)
            if (indexOf[i] >= 0)
                rects[i] = distinctRects[indexOf[i]];
    }
    if (apply)
    {
        if (!IsCompressedTextureFormat(atlas.GetTextureFormat()))
            atlas.RebuildMipMap();
        if (makeNoLongerReadable)
        {
            atlas.SetIsReadable(false);
            atlas.SetIsUnreloadable(true);
        }
        if (atlas.HasImageData())
            atlas.UploadTexture(false);
    }
    return true;
}
