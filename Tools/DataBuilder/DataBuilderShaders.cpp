#include "Tools/DataBuilder/DataBuilderShaders.h"

#include <fstream>
#include <iterator>

#include "Runtime/Shaders/Asset/Shader.h"
#include "Tools/DataBuilder/DataBuilder.h"

bool ApplyShaderSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields,
                       const std::string& folder, std::string& error)
{
    for (auto& field : fields)
    {
        if (field.first != "source")
            continue;
        if (dynamic_cast<Shader*>(object) == nullptr)
        {
            error = "source belongs to a Shader";
            return false;
        }
        if (field.second.kind != DataValue::kString)
        {
            error = "source is the name of a shader file";
            return false;
        }
        const std::string& name = field.second.text;
        if (!IsContainedPathName(name))
        {
            error = "shader file '" + name + "' must lie inside the description's folder";
            return false;
        }
        const std::string path = folder.empty() ? name : folder + "/" + name;
        std::ifstream in(path, std::ios::binary);
        if (!in)
        {
            error = "cannot read " + path;
            return false;
        }
        field.first = "m_Script";
        field.second.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return true;
}
