#include "Platform/Substance/SubstanceKit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
// ---- Test control
std::mutex s_ControlMutex;
int s_CallCounts[kSubstanceCallCount] = {};
std::vector<int> s_PlannedFailures[kSubstanceCallCount]; // calls left before each planned failure
std::atomic<int> s_LiveHandles{0};

// Counts the call; true when it must fail.
bool CallFails(SubstanceKitCall call)
{
    std::lock_guard<std::mutex> lock(s_ControlMutex);
    ++s_CallCounts[call];
    bool fail = false;
    std::vector<int>& planned = s_PlannedFailures[call];
    for (size_t i = 0; i < planned.size();)
    {
        if (planned[i] == 0)
        {
            if (!fail)
            {
                fail = true;
                planned.erase(planned.begin() + (std::ptrdiff_t)i);
                continue;
            }
            ++i;
            continue;
        }
        --planned[i];
        ++i;
    }
    return fail;
}

// ---- Byte helpers
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back((uint8_t)(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}
void PutString(std::vector<uint8_t>& out, const std::string& s)
{
    PutU32(out, (uint32_t)s.size());
    out.insert(out.end(), s.begin(), s.end());
}

struct Reader
{
    Reader(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool failed = false;
    std::string error;

    bool Need(uint64_t bytes, const char* what)
    {
        if (failed)
            return false;
        if (bytes > (uint64_t)(size - pos))
        {
            failed = true;
            error = std::string("truncated ") + what;
            return false;
        }
        return true;
    }
    uint32_t U32(const char* what)
    {
        if (!Need(4, what))
            return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= (uint32_t)data[pos + i] << (8 * i);
        pos += 4;
        return v;
    }
    float F32(const char* what)
    {
        const uint32_t v = U32(what);
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    std::string String(const char* what)
    {
        const uint32_t length = U32(what);
        if (!Need(length, what))
            return std::string();
        std::string s((const char*)data + pos, length);
        pos += length;
        return s;
    }
    // A count of records of at least minimumRecordBytes each, checked against the bytes left.
    uint32_t Count(uint64_t minimumRecordBytes, const char* what)
    {
        const uint32_t count = U32(what);
        if (!failed && (uint64_t)count * minimumRecordBytes > (uint64_t)(size - pos))
        {
            failed = true;
            error = std::string("count of ") + what + " exceeds the data";
            return 0;
        }
        return count;
    }
};

const uint32_t kPackageMagic = 0x42535856u; // "VXSB"
const uint32_t kLinkedMagic = 0x4C535856u;  // "VXSL"
} // namespace

// ---- Linked data: "VXSL", its total size, the variable inputs, the selected outputs with their channel tables, the
// constant inputs.
namespace substance_linked
{
struct LinkedInput
{
    uint32_t identifier = 0;
    int32_t type = 0;
    std::string name;
    float value[4] = {0, 0, 0, 0};
};
struct LinkedOutput
{
    uint32_t uid = 0;
    uint32_t format = 0;
    SubstanceChannelTable table; // sources are graph outputs
};
struct LinkedConstant
{
    uint32_t identifier = 0;
    int32_t value[4] = {0, 0, 0, 0};
};
struct LinkedProgram
{
    std::vector<LinkedInput> inputs;
    std::vector<LinkedOutput> outputs;
    std::vector<LinkedConstant> constants;
};

std::vector<uint8_t> WriteLinked(const LinkedProgram& program)
{
    std::vector<uint8_t> out;
    PutU32(out, kLinkedMagic);
    PutU32(out, 0); // total size, filled below
    PutU32(out, (uint32_t)program.inputs.size());
    for (const LinkedInput& input : program.inputs)
    {
        PutU32(out, input.identifier);
        PutU32(out, (uint32_t)input.type);
        PutString(out, input.name);
        for (float f : input.value)
            PutF32(out, f);
    }
    PutU32(out, (uint32_t)program.outputs.size());
    for (const LinkedOutput& output : program.outputs)
    {
        PutU32(out, output.uid);
        PutU32(out, output.format);
        PutU32(out, output.table.flags);
        for (const SubstanceChannelEntry& e : output.table.channels)
        {
            PutU32(out, e.sourceUID);
            PutU32(out, (uint32_t)e.sourceChannel);
            PutF32(out, e.first);
            PutF32(out, e.second);
        }
    }
    PutU32(out, (uint32_t)program.constants.size());
    for (const LinkedConstant& c : program.constants)
    {
        PutU32(out, c.identifier);
        for (int32_t v : c.value)
            PutU32(out, (uint32_t)v);
    }
    const uint32_t total = (uint32_t)out.size();
    for (int i = 0; i < 4; ++i)
        out[4 + i] = (uint8_t)(total >> (8 * i));
    return out;
}

// Size 0 takes the size the data records (linked data kept in memory is handed over without its size).
} // namespace substance_linked

namespace
{
using namespace substance_linked;

bool ReadLinked(const uint8_t* data, size_t size, LinkedProgram& program)
{
    Reader header{data, size == 0 ? 8 : size};
    if (header.U32("magic") != kLinkedMagic)
        return false;
    const uint32_t total = header.U32("size");
    if (header.failed || (size != 0 && total != size) || total < 8)
        return false;
    size = total;
    Reader r{data, size};
    r.pos = 8;
    const uint32_t inputs = r.Count(28, "inputs");
    for (uint32_t i = 0; i < inputs && !r.failed; ++i)
    {
        LinkedInput input;
        input.identifier = r.U32("input");
        input.type = (int32_t)r.U32("input");
        input.name = r.String("input name");
        for (float& f : input.value)
            f = r.F32("input value");
        program.inputs.push_back(input);
    }
    const uint32_t outputs = r.Count(76, "outputs");
    for (uint32_t i = 0; i < outputs && !r.failed; ++i)
    {
        LinkedOutput output;
        output.uid = r.U32("output");
        output.format = r.U32("output");
        output.table.flags = r.U32("output");
        for (SubstanceChannelEntry& e : output.table.channels)
        {
            e.sourceUID = r.U32("channel");
            e.sourceChannel = (int32_t)r.U32("channel") & 3;
            e.first = r.F32("channel");
            e.second = r.F32("channel");
        }
        program.outputs.push_back(output);
    }
    const uint32_t constants = r.Count(20, "constants");
    for (uint32_t i = 0; i < constants && !r.failed; ++i)
    {
        LinkedConstant c;
        c.identifier = r.U32("constant");
        for (int32_t& v : c.value)
            v = (int32_t)r.U32("constant");
        program.constants.push_back(c);
    }
    return !r.failed && r.pos == size;
}

uint32_t Mix(uint32_t h, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
    {
        h ^= (word >> (8 * i)) & 0xFFu;
        h *= 16777619u;
    }
    return h;
}

uint8_t ClampByte(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return (uint8_t)(v + 0.5f);
}
} // namespace

// ---- Packages

int SubstanceValueComponents(int type)
{
    switch (type)
    {
    case 0: case 1: case 2: case 3: return type + 1;
    case 4: return 1;
    case 8: case 9: case 10: return type - 6;
    default: return 0;
    }
}

bool SubstanceValueIsInteger(int type)
{
    return type == 4 || type == 8 || type == 9 || type == 10;
}

std::vector<uint8_t> WriteSubstancePackage(const SubstancePackage& package)
{
    std::vector<uint8_t> out;
    PutU32(out, kPackageMagic);
    PutU32(out, 1);
    PutU32(out, (uint32_t)package.graphs.size());
    for (const SubstancePackageGraph& graph : package.graphs)
    {
        PutString(out, graph.prototype);
        PutU32(out, (uint32_t)graph.inputs.size());
        for (const SubstancePackageInput& input : graph.inputs)
        {
            PutU32(out, input.identifier);
            PutString(out, input.name);
            PutU32(out, (uint32_t)input.type);
            PutF32(out, input.minimum);
            PutF32(out, input.maximum);
            for (float f : input.defaultValue)
                PutF32(out, f);
        }
        PutU32(out, (uint32_t)graph.outputs.size());
        for (const SubstancePackageOutput& output : graph.outputs)
        {
            PutU32(out, output.uid);
            PutU32(out, output.format);
        }
    }
    return out;
}

bool ReadSubstancePackage(const uint8_t* data, size_t size, SubstancePackage& out, std::string* error)
{
    out.graphs.clear();
    Reader r{data, data ? size : 0};
    if (r.U32("header") != kPackageMagic || r.failed)
    {
        if (error)
            *error = "not a substance package";
        return false;
    }
    const uint32_t version = r.U32("header");
    if (!r.failed && version != 1)
    {
        if (error)
            *error = "unknown substance package version";
        return false;
    }
    const uint32_t graphs = r.Count(12, "graphs");
    for (uint32_t g = 0; g < graphs && !r.failed; ++g)
    {
        SubstancePackageGraph graph;
        graph.prototype = r.String("prototype");
        const uint32_t inputs = r.Count(36, "inputs");
        for (uint32_t i = 0; i < inputs && !r.failed; ++i)
        {
            SubstancePackageInput input;
            input.identifier = r.U32("input");
            input.name = r.String("input name");
            input.type = (int32_t)r.U32("input");
            input.minimum = r.F32("input");
            input.maximum = r.F32("input");
            for (float& f : input.defaultValue)
                f = r.F32("input");
            graph.inputs.push_back(input);
        }
        const uint32_t outputs = r.Count(8, "outputs");
        for (uint32_t o = 0; o < outputs && !r.failed; ++o)
        {
            SubstancePackageOutput output;
            output.uid = r.U32("output");
            output.format = r.U32("output");
            graph.outputs.push_back(output);
        }
        out.graphs.push_back(std::move(graph));
    }
    if (!r.failed && r.pos != size)
    {
        r.failed = true;
        r.error = "bytes after the last graph";
    }
    if (r.failed)
    {
        if (error)
            *error = r.error;
        out.graphs.clear();
        return false;
    }
    return true;
}

void SubstanceSourcePixel(uint32_t uid, const std::vector<float>& values, uint8_t rgba[4])
{
    uint32_t h = Mix(2166136261u, uid);
    for (float f : values)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        h = Mix(h, bits);
    }
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    for (int c = 0; c < 4; ++c)
        rgba[c] = (uint8_t)(h >> (8 * c));
}

size_t SubstanceOutputImageSize(uint32_t format, int width, int height)
{
    const size_t w = (size_t)std::max(width, 0), h = (size_t)std::max(height, 0);
    switch (format)
    {
    case 7: return std::max<size_t>(w, 8) * std::max<size_t>(h, 8) / 2;
    case 11: return ((w + 3) / 4) * ((h + 3) / 4) * 8;
    case 17: return ((w + 3) / 4) * ((h + 3) / 4) * 16;
    default: return w * h * 4;
    }
}

// ---- Linker

struct SubstanceLinkerContext
{
    SubstanceLinkerUIDCollisionCallback callback = nullptr;
};

struct LinkerGraphOutput
{
    uint32_t uid;
    uint32_t format;
    bool isCopy;
    SubstanceChannelTable table;
    bool selected;
};

struct SubstanceLinkerHandle
{
    typedef substance_linked::LinkedInput LinkedInput;
    typedef substance_linked::LinkedConstant LinkedConstant;
    SubstanceLinkerContext* context = nullptr;
    std::vector<LinkedInput> inputs;
    std::vector<LinkerGraphOutput> outputs;
    std::vector<LinkedConstant> constants;
    std::vector<uint8_t> linked;

    bool HasUID(uint32_t uid) const
    {
        for (const LinkerGraphOutput& o : outputs)
            if (o.uid == uid)
                return true;
        return false;
    }
    bool HasIdentifier(uint32_t id) const
    {
        for (const LinkedInput& i : inputs)
            if (i.identifier == id)
                return true;
        return false;
    }
    uint32_t FreshUID() const
    {
        uint32_t uid = 1;
        for (const LinkerGraphOutput& o : outputs)
            uid = std::max(uid, o.uid + 1);
        return uid;
    }
    uint32_t FreshIdentifier() const
    {
        uint32_t id = 1;
        for (const LinkedInput& i : inputs)
            id = std::max(id, i.identifier + 1);
        return id;
    }
    const LinkerGraphOutput* FindOutput(uint32_t uid) const
    {
        for (const LinkerGraphOutput& o : outputs)
            if (o.uid == uid)
                return &o;
        return nullptr;
    }
};

int substanceLinkerContextInit(SubstanceLinkerContext** context, uint32_t version, uint32_t platform)
{
    if (context == nullptr || CallFails(kSubstanceCallLinkerContextInit))
        return 1;
    *context = new SubstanceLinkerContext();
    return 0;
}

int substanceLinkerContextSetCallback(SubstanceLinkerContext* context, uint32_t kind, void* callback)
{
    if (context == nullptr || kind != kSubstanceLinkerCallbackUIDCollision ||
        CallFails(kSubstanceCallLinkerSetCallback))
        return 1;
    context->callback = reinterpret_cast<SubstanceLinkerUIDCollisionCallback>(callback);
    return 0;
}

int substanceLinkerContextRelease(SubstanceLinkerContext* context)
{
    delete context;
    return 0;
}

int substanceLinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context)
{
    if (handle == nullptr || context == nullptr || CallFails(kSubstanceCallLinkerHandleInit))
        return 1;
    *handle = new SubstanceLinkerHandle();
    (*handle)->context = context;
    return 0;
}

int substanceLinkerHandleRelease(SubstanceLinkerHandle* handle)
{
    delete handle;
    return 0;
}

int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data, size_t size)
{
    if (handle == nullptr || CallFails(kSubstanceCallPush))
        return 1;
    SubstancePackage package;
    if (!ReadSubstancePackage(static_cast<const uint8_t*>(data), size, package))
        return 2;
    SubstanceLinkerUIDCollisionCallback callback = handle->context ? handle->context->callback : nullptr;
    for (const SubstancePackageGraph& graph : package.graphs)
    {
        for (const SubstancePackageOutput& output : graph.outputs)
        {
            uint32_t uid = output.uid;
            if (handle->HasUID(uid))
            {
                uid = handle->FreshUID();
                if (callback)
                    callback(0, output.uid, uid);
            }
            LinkerGraphOutput o{uid, output.format, false, SubstanceChannelTable(), true};
            for (int c = 0; c < 4; ++c)
                o.table.channels[c] = {uid, c, 0.0f, 0.0f};
            handle->outputs.push_back(o);
        }
        for (const SubstancePackageInput& input : graph.inputs)
        {
            uint32_t id = input.identifier;
            if (handle->HasIdentifier(id))
            {
                id = handle->FreshIdentifier();
                if (callback)
                    callback(1, input.identifier, id);
            }
            LinkedInput linked;
            linked.identifier = id;
            linked.type = input.type;
            linked.name = input.name;
            std::copy(input.defaultValue, input.defaultValue + 4, linked.value);
            handle->inputs.push_back(linked);
        }
    }
    return 0;
}

int substanceLinkerHandleCreateOutputCopy(SubstanceLinkerHandle* handle, uint32_t* newUID, uint32_t format,
                                          uint32_t reserved, uint32_t mode, const SubstanceChannelTable* table)
{
    if (handle == nullptr || newUID == nullptr || table == nullptr || CallFails(kSubstanceCallOutputCopy))
        return 1;
    LinkerGraphOutput copy{handle->FreshUID(), format, true, *table, false};
    // A copy's channels name original graph outputs.
    for (SubstanceChannelEntry& entry : copy.table.channels)
    {
        const LinkerGraphOutput* source = handle->FindOutput(entry.sourceUID);
        if (source == nullptr)
            return 3;
        if (source->isCopy)
            entry = source->table.channels[entry.sourceChannel & 3];
        entry.sourceChannel &= 3;
    }
    handle->outputs.push_back(copy);
    *newUID = copy.uid;
    return 0;
}

int substanceLinkerHandleSetConstantInput(SubstanceLinkerHandle* handle, uint32_t identifier, const int32_t value[4])
{
    if (handle == nullptr || CallFails(kSubstanceCallConstantInput))
        return 1;
    for (size_t i = 0; i < handle->inputs.size(); ++i)
        if (handle->inputs[i].identifier == identifier)
        {
            LinkedConstant c;
            c.identifier = identifier;
            std::copy(value, value + 4, c.value);
            handle->constants.push_back(c);
            handle->inputs.erase(handle->inputs.begin() + (std::ptrdiff_t)i);
            return 0;
        }
    return 2;
}

int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, uint32_t mode, uint32_t uid)
{
    if (handle == nullptr || CallFails(kSubstanceCallSelectOutputs))
        return 1;
    if (mode == 2)
    {
        for (LinkerGraphOutput& o : handle->outputs)
            if (uid == 0 || o.uid == uid)
                o.selected = false;
        return 0;
    }
    if (mode == 1)
    {
        // Selecting a graph output keeps it and the copies made of it.
        const LinkerGraphOutput* wanted = handle->FindOutput(uid);
        if (wanted == nullptr)
            return 2;
        for (LinkerGraphOutput& o : handle->outputs)
        {
            bool derived = o.uid == uid;
            for (const SubstanceChannelEntry& e : o.table.channels)
                derived = derived || (o.isCopy && !wanted->isCopy && e.sourceUID == uid);
            if (derived)
                o.selected = true;
        }
        return 0;
    }
    return 2;
}

int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const void** data, size_t* size)
{
    if (handle == nullptr || data == nullptr || size == nullptr || CallFails(kSubstanceCallLink))
        return 1;
    LinkedProgram program;
    program.inputs = handle->inputs;
    program.constants = handle->constants;
    // Selected originals render as themselves; selected copies through their table.
    for (const LinkerGraphOutput& o : handle->outputs)
        if (o.selected)
            program.outputs.push_back({o.uid, o.format, o.table});
    handle->linked = WriteLinked(program);
    *data = handle->linked.data();
    *size = handle->linked.size();
    return 0;
}

// ---- Runtime

struct SubstanceContext
{
};

struct SubstanceHandle
{
    substance_linked::LinkedProgram program;
};

int substanceContextInit(SubstanceContext** context)
{
    if (context == nullptr)
        return 1;
    *context = new SubstanceContext();
    return 0;
}

int substanceContextRelease(SubstanceContext* context)
{
    delete context;
    return 0;
}

int substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const void* data, size_t size,
                        void* reserved)
{
    if (handle == nullptr || context == nullptr || data == nullptr || CallFails(kSubstanceCallHandleInit))
        return 1;
    SubstanceHandle* made = new SubstanceHandle();
    if (!ReadLinked(static_cast<const uint8_t*>(data), size, made->program))
    {
        delete made;
        return 2;
    }
    *handle = made;
    ++s_LiveHandles;
    return 0;
}

int substanceHandleRelease(SubstanceHandle* handle)
{
    if (handle == nullptr)
        return 1;
    delete handle;
    --s_LiveHandles;
    return 0;
}

int substanceHandleGetInputDesc(SubstanceHandle* handle, uint32_t index, SubstanceInputDesc* desc)
{
    if (handle == nullptr || desc == nullptr || index >= handle->program.inputs.size() ||
        CallFails(kSubstanceCallInputDesc))
        return 1;
    const LinkedInput& input = handle->program.inputs[index];
    desc->identifier = input.identifier;
    desc->type = input.type;
    std::copy(input.value, input.value + 4, desc->value);
    desc->name = input.name.c_str();
    return 0;
}

int substanceHandleSetInputValue(SubstanceHandle* handle, uint32_t index, const float value[4])
{
    if (handle == nullptr || value == nullptr || index >= handle->program.inputs.size())
        return 1;
    std::copy(value, value + 4, handle->program.inputs[index].value);
    return 0;
}

uint32_t substanceHandleGetOutputCount(SubstanceHandle* handle)
{
    return handle ? (uint32_t)handle->program.outputs.size() : 0;
}

int substanceHandleGetOutputDesc(SubstanceHandle* handle, uint32_t index, SubstanceOutputDesc* desc)
{
    if (handle == nullptr || desc == nullptr || index >= handle->program.outputs.size())
        return 1;
    desc->uid = handle->program.outputs[index].uid;
    desc->format = handle->program.outputs[index].format;
    return 0;
}

int substanceHandleRenderOutput(SubstanceHandle* handle, uint32_t uid, SubstanceTexture* texture)
{
    if (handle == nullptr || texture == nullptr || CallFails(kSubstanceCallRender))
        return 1;
    const LinkedOutput* output = nullptr;
    for (const LinkedOutput& o : handle->program.outputs)
        if (o.uid == uid)
            output = &o;
    if (output == nullptr)
        return 2;
    // The state every pixel depends on: the values of the variable inputs, then the constants.
    std::vector<float> values;
    int width = 16, height = 16;
    for (const LinkedInput& input : handle->program.inputs)
    {
        const int components = SubstanceValueComponents(input.type);
        values.insert(values.end(), input.value, input.value + components);
        if (input.name == "$outputsize")
        {
            width = 1 << std::min(std::max((int)input.value[0], 0), 11);
            height = 1 << std::min(std::max((int)input.value[1], 0), 11);
        }
    }
    for (const LinkedConstant& c : handle->program.constants)
        for (int32_t v : c.value)
            values.push_back((float)v);

    uint8_t pixel[4];
    for (int c = 0; c < 4; ++c)
    {
        const SubstanceChannelEntry& e = output->table.channels[c];
        uint8_t source[4];
        SubstanceSourcePixel(e.sourceUID, values, source);
        const uint8_t v = source[e.sourceChannel & 3];
        pixel[c] = (output->table.flags & 1) ? ClampByte(e.first * v + e.second * 255.0f) : v;
    }
    const size_t size = SubstanceOutputImageSize(output->format, width, height);
    uint8_t* data = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (data == nullptr)
        return 4;
    // Uncompressed outputs are one colour; compressed ones repeat the colour's bytes as block data.
    for (size_t i = 0; i < size; ++i)
        data[i] = pixel[i & 3];
    texture->data = data;
    texture->size = size;
    texture->width = width;
    texture->height = height;
    texture->mipCount = 1;
    return 0;
}

void substanceTextureRelease(SubstanceTexture* texture)
{
    if (texture == nullptr)
        return;
    std::free(texture->data);
    texture->data = nullptr;
    texture->size = 0;
}

// ---- Test control

void SubstanceKitFailCall(SubstanceKitCall call, int skip)
{
    std::lock_guard<std::mutex> lock(s_ControlMutex);
    s_PlannedFailures[call].push_back(skip);
}

void SubstanceKitReset()
{
    std::lock_guard<std::mutex> lock(s_ControlMutex);
    for (int i = 0; i < kSubstanceCallCount; ++i)
    {
        s_CallCounts[i] = 0;
        s_PlannedFailures[i].clear();
    }
}

int SubstanceKitCallCount(SubstanceKitCall call)
{
    std::lock_guard<std::mutex> lock(s_ControlMutex);
    return s_CallCounts[call];
}

int SubstanceKitLiveHandles()
{
    return s_LiveHandles.load();
}
