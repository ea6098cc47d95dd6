#include "Tools/DataBuilder/DataBuilderFonts.h"

#include <fstream>
#include <iterator>

#include "Platform/SystemFonts/SystemFontFolder.h"
#include "Runtime/Text/Font.h"
#include "Tools/DataBuilder/DataBuilder.h"

bool ApplyFontSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields, const std::string& folder,
                     std::string& error)
{
    for (size_t i = 0; i < fields.size(); ++i)
    {
        if (fields[i].first != "source" || dynamic_cast<Font*>(object) == nullptr)
            continue;
        const DataValue& value = fields[i].second;
        if (value.kind != DataValue::kString)
        {
            error = "source is the name of a font file";
            return false;
        }
        const std::string& name = value.text;
        if (!IsContainedPathName(name))
        {
            error = "font file '" + name + "' must lie inside the description's folder";
            return false;
        }
        std::ifstream in(folder.empty() ? name : folder + "/" + name, std::ios::binary);
        if (!in && name.find('/') == std::string::npos)
            in.open(GetSystemFontFolder() + "/" + name, std::ios::binary);
        if (!in)
        {
            error = "cannot read the font file " + name;
            return false;
        }
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        static_cast<Font*>(object)->SetFontData(bytes);
        fields.erase(fields.begin() + long(i));
        --i;
    }
    return true;
}
