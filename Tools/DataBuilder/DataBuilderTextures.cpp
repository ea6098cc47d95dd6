#include "Tools/DataBuilder/DataBuilderTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Runtime/GfxDevice/GLES20/ImageBlitter.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
bool ReadContainedFile(const std::string& name, const std::string& folder, std::vector<uint8_t>& bytes,
                       std::string& error)
{
    if (!IsContainedPathName(name))
    {
        error = "texture file '" + name + "' must lie inside the description's folder";
        return false;
    }
    const std::string path = folder.empty() ? name : folder + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot read " + path;
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The picture of a PNG or JPEG file, decoded by the engine's loader (JPEG RGB24, PNG ARGB32).
bool DecodePicture(const std::string& name, const std::string& folder, Image& picture, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!ReadContainedFile(name, folder, bytes, error))
        return false;
    Texture2D* decoder = CreateObjectFromCode<Texture2D>(kMemTexture);
    const bool ok = DecodeJPEGIntoTexture(*decoder, bytes.data(), bytes.size()) ||
                    DecodePNGIntoTexture(*decoder, bytes.data(), bytes.size());
    ImageReference level;
    if (ok && decoder->GetImageReference(&level, 0, 0))
    {
        picture.Init(level.GetWidth(), level.GetHeight(), level.GetFormat());
        BlitImage(picture, level, kBlitNoScale);
    }
    DeleteObjectNow(decoder);
    if (!picture.IsValid())
    {
        error = "'" + name + "' is neither a PNG nor a JPEG file";
        return false;
    }
    return true;
}

bool IntegerField(const DataValue& value, const char* name, int& out, std::string& error)
{
    if (value.kind != DataValue::kNumber || !value.isInteger)
    {
        error = std::string(name) + " is a whole number";
        return false;
    }
    out = (int)value.integer;
    return true;
}

// Four bytes red, green, blue, alpha.
bool ColourField(const DataValue& value, const char* name, uint8_t out[4], std::string& error)
{
    const bool ok = value.kind == DataValue::kList && value.items.size() == 4 &&
                    std::all_of(value.items.begin(), value.items.end(), [](const DataValue& v) {
                        return v.kind == DataValue::kNumber && v.isInteger && v.integer >= 0 && v.integer <= 255;
                    });
    if (!ok)
    {
        error = std::string(name) + " is four bytes [r, g, b, a]";
        return false;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = (uint8_t)value.items[i].integer;
    return true;
}

// A frame: an RGBA32 picture whose outer `border` pixels on every side have one colour and the rest another.
bool MakeFrameTexture(Texture2D& texture, int width, int height, int border, const uint8_t borderColour[4],
                      const uint8_t fillColour[4], std::string& error)
{
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || border < 0 ||
        !texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0))
    {
        error = "a frame of that size cannot be made";
        return false;
    }
    uint8_t* pixels = texture.GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool edge = x < border || y < border || x >= width - border || y >= height - border;
            std::memcpy(pixels + (y * width + x) * 4, edge ? borderColour : fillColour, 4);
        }
    return true;
}
} // namespace

bool ApplyTextureSources(Object* object, std::vector<std::pair<std::string, DataValue>>& fields,
                         const std::string& folder, std::string& error)
{
    Texture2D* texture = dynamic_cast<Texture2D*>(object);
    if (texture == nullptr)
        return true;
    const DataValue *image = nullptr, *faces = nullptr, *blocks = nullptr, *generated = nullptr;
    int format = 0, width = 0, height = 0, border = 0;
    uint8_t borderColour[4] = {0, 0, 0, 255}, fillColour[4] = {255, 255, 255, 255};
    bool mipmaps = false;
    std::vector<std::pair<std::string, DataValue>> rest;
    for (const auto& field : fields)
    {
        const std::string& name = field.first;
        const DataValue& value = field.second;
        if (name == "image")
            image = &value;
        else if (name == "faces")
            faces = &value;
        else if (name == "blocks")
            blocks = &value;
        else if (name == "generated")
            generated = &value;
        else if (name == "format")
        {
            if (!IntegerField(value, "format", format, error))
                return false;
        }
        else if (name == "width")
        {
            if (!IntegerField(value, "width", width, error))
                return false;
        }
        else if (name == "height")
        {
            if (!IntegerField(value, "height", height, error))
                return false;
        }
        else if (name == "border")
        {
            if (!IntegerField(value, "border", border, error))
                return false;
        }
        else if (name == "borderColor")
        {
            if (!ColourField(value, "borderColor", borderColour, error))
                return false;
        }
        else if (name == "fillColor")
        {
            if (!ColourField(value, "fillColor", fillColour, error))
                return false;
        }
        else if (name == "mipmaps")
        {
            if (value.kind != DataValue::kBool)
            {
                error = "mipmaps is true or false";
                return false;
            }
            mipmaps = value.boolean;
        }
        else
        {
            rest.push_back(field);
            continue;
        }
    }
    if (generated && generated->kind == DataValue::kString && generated->text == "frame")
    {
        if (image || faces || blocks)
        {
            error = "a generated frame takes no image, faces or blocks";
            return false;
        }
        if (!MakeFrameTexture(*texture, width, height > 0 ? height : width, border, borderColour, fillColour, error))
            return false;
        fields.swap(rest);
        return true;
    }
    if (generated)
    {
        // The default spot cookie: an 8-bit disc that fades from full at the centre to nothing at the edge.
        if (generated->kind != DataValue::kString || generated->text != "soft spot" || image || faces || blocks)
        {
            error = "generated names \"soft spot\" or \"frame\" and takes no image, faces or blocks";
            return false;
        }
        if (width <= 0)
            width = 64;
        if (height <= 0)
            height = width;
        if (width > 4096 || height > 4096 || !texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1, 0))
        {
            error = "a soft spot of that size cannot be made";
            return false;
        }
        uint8_t* pixels = texture->GetRawImageData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const float u = (x + 0.5f) / width * 2.0f - 1.0f, v = (y + 0.5f) / height * 2.0f - 1.0f;
                const float t = std::max(0.0f, 1.0f - std::sqrt(u * u + v * v));
                pixels[y * width + x] = (uint8_t)(255.0f * t * t * (3.0f - 2.0f * t) + 0.5f);
            }
        fields.swap(rest);
        return true;
    }
    if (image == nullptr && faces == nullptr && blocks == nullptr)
    {
        if (rest.size() != fields.size())
        {
            error = "format, width, height and mipmaps go with image, faces or blocks; border and its colours with a "
                    "generated frame";
            return false;
        }
        return true;
    }
    if ((image != nullptr) + (faces != nullptr) + (blocks != nullptr) != 1)
    {
        error = "a texture takes one of image, faces and blocks";
        return false;
    }
    Cubemap* cube = dynamic_cast<Cubemap*>(texture);
    if ((faces != nullptr) != (cube != nullptr))
    {
        error = cube ? "a Cubemap takes its six faces" : "faces belong to a Cubemap";
        return false;
    }
    const int flags = mipmaps ? Texture2D::kMipmapMask : 0;
    if (blocks)
    {
        if (blocks->kind != DataValue::kString || !IsCompressedTextureFormat(format))
        {
            error = "blocks names a file and needs a compressed format";
            return false;
        }
        std::vector<uint8_t> bytes;
        if (!ReadContainedFile(blocks->text, folder, bytes, error))
            return false;
        if (!texture->InitTexture(width, height, format, flags, 1, 0) ||
            bytes.size() != (size_t)texture->GetImageSize())
        {
            error = "'" + blocks->text + "' does not hold " + std::to_string(texture->GetImageSize()) +
                    " bytes of that size and format";
            return false;
        }
        std::memcpy(texture->GetRawImageData(), bytes.data(), bytes.size());
    }
    else
    {
        std::vector<std::string> names;
        if (image)
        {
            if (image->kind != DataValue::kString)
            {
                error = "image names a file";
                return false;
            }
            names.push_back(image->text);
        }
        else
        {
            if (faces->kind != DataValue::kList || faces->items.size() != 6)
            {
                error = "faces lists six files";
                return false;
            }
            for (const DataValue& face : faces->items)
            {
                if (face.kind != DataValue::kString)
                {
                    error = "faces lists six files";
                    return false;
                }
                names.push_back(face.text);
            }
        }
        std::vector<Image> pictures(names.size());
        for (size_t i = 0; i < names.size(); ++i)
            if (!DecodePicture(names[i], folder, pictures[i], error))
                return false;
        const int w = pictures[0].GetWidth(), h = pictures[0].GetHeight();
        if (format == 0)
            format = pictures[0].GetFormat();
        if (!IsBlittableFormat(format) || format == kTexFormatARGBFloat)
        {
            error = "textures from pictures take an uncompressed format";
            return false;
        }
        for (const Image& p : pictures)
            if (p.GetWidth() != w || p.GetHeight() != h)
            {
                error = "the faces differ in size";
                return false;
            }
        const bool ok = cube ? cube->InitTexture(w, h, format, flags) : texture->InitTexture(w, h, format, flags, 1, 0);
        if (!ok)
        {
            error = "the picture's size or format does not make a texture";
            return false;
        }
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            ImageReference level;
            texture->GetImageReference(&level, (int)i, 0);
            BlitImage(level, pictures[i], kBlitNoScale);
        }
        texture->RebuildMipMap();
    }
    fields.swap(rest);
    return true;
}
