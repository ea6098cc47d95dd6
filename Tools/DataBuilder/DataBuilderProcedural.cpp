#include "Tools/DataBuilder/DataBuilderProcedural.h"

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"

namespace
{
bool Number(const DataValue* value, double& out)
{
    if (value == nullptr)
        return true;
    if (value->kind != DataValue::kNumber)
        return false;
    out = value->number;
    return true;
}

bool Text(const DataValue* value, std::string& out)
{
    if (value == nullptr)
        return true;
    if (value->kind != DataValue::kString)
        return false;
    out = value->text;
    return true;
}

bool ReadGraph(const DataValue& value, SubstancePackageGraph& graph, std::string& error)
{
    if (value.kind != DataValue::kRecord || !Text(value.Field("prototype"), graph.prototype))
    {
        error = "a graph is {prototype: \"name\", inputs: [...], outputs: [...]}";
        return false;
    }
    if (const DataValue* inputs = value.Field("inputs"))
        for (const DataValue& item : inputs->items)
        {
            SubstancePackageInput input;
            double identifier = 0, type = 0, minimum = 0, maximum = 0;
            if (item.kind != DataValue::kRecord || !Number(item.Field("identifier"), identifier) ||
                !Text(item.Field("name"), input.name) || !Number(item.Field("type"), type) ||
                !Number(item.Field("minimum"), minimum) || !Number(item.Field("maximum"), maximum))
            {
                error = "a graph input is {identifier: N, name: \"...\", type: N, minimum: x, maximum: x, default: [..]}";
                return false;
            }
            input.identifier = (uint32_t)identifier;
            input.type = (int32_t)type;
            input.minimum = (float)minimum;
            input.maximum = (float)maximum;
            if (const DataValue* values = item.Field("default"))
                for (size_t i = 0; i < values->items.size() && i < 4; ++i)
                    input.defaultValue[i] = (float)values->items[i].number;
            graph.inputs.push_back(input);
        }
    if (const DataValue* outputs = value.Field("outputs"))
        for (const DataValue& item : outputs->items)
        {
            double uid = 0, format = 0;
            if (item.kind != DataValue::kRecord || !Number(item.Field("uid"), uid) ||
                !Number(item.Field("format"), format))
            {
                error = "a graph output is {uid: N, format: N}";
                return false;
            }
            graph.outputs.push_back({(uint32_t)uid, (uint32_t)format});
        }
    return true;
}
} // namespace

bool ApplySubstanceSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields, std::string& error)
{
    for (auto& field : fields)
    {
        if (field.first != "graphs")
            continue;
        if (dynamic_cast<SubstanceArchive*>(object) == nullptr)
        {
            error = "graphs belongs to a SubstanceArchive";
            return false;
        }
        if (field.second.kind != DataValue::kList)
        {
            error = "graphs is a list of graphs";
            return false;
        }
        SubstancePackage package;
        for (const DataValue& item : field.second.items)
        {
            package.graphs.emplace_back();
            if (!ReadGraph(item, package.graphs.back(), error))
                return false;
        }
        const std::vector<uint8_t> bytes = WriteSubstancePackage(package);
        DataValue list;
        list.kind = DataValue::kList;
        for (uint8_t b : bytes)
        {
            DataValue byte;
            byte.kind = DataValue::kNumber;
            byte.isInteger = true;
            byte.integer = b;
            byte.number = b;
            list.items.push_back(byte);
        }
        field.first = "m_PackageData";
        field.second = list;
    }
    return true;
}
