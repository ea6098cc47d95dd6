// The managed fields of a typical script instance, in one run:
//   CopyStream         a plain copy of the stored bytes;
//   ReadScriptFields   the stream read into a script instance (arrays, strings and nested records are made anew);
//   WriteScriptFields  the instance written to a stream.
// The read and write benchmarks report their time per instance ("us_per_instance") and its ratio to the copy's
// ("ratio_to_copy"). Their baseline is the same fields handled one by one through the runtime's field API, measured
// in the same run ("field_api_us", "ratio_to_field_api", a time ratio): for the read, every field set from values
// held natively, with the same strings, arrays and records made anew; for the write, every field read back and its
// bytes appended to a buffer.

#include "ManagedBenchSupport.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptFieldSerialization.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClass.h"
#include "Runtime/Mono/ScriptingClassQueries.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
    ScriptingClassPtr g_Class = nullptr;
    ScriptingObjectPtr g_Instance = nullptr;
    SerializeByteArray g_Stream;

    ScriptFieldVisit Visit(ScriptingObjectPtr instance)
    {
        return MakeRootScriptFieldVisit(instance, g_Class, GetMonoManager().GetCommonClasses());
    }

    void Write(ScriptingObjectPtr instance, SerializeByteArray& out)
    {
        out.clear();
        MemoryCacheWriter writer(out);
        StreamWriteTransfer transfer(0);
        transfer.GetCachedWriter().InitWrite(writer);
        TransferScriptInstance(Visit(instance), transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }

    // The baseline: the instance's fields one by one through the runtime's field API.
    struct FieldApi
    {
        const ScriptingField* count;
        const ScriptingField* speed;
        const ScriptingField* enabledFlag;
        const ScriptingField* title;
        const ScriptingField* offset;
        const ScriptingField* rotation;
        const ScriptingField* tint;
        const ScriptingField* area;
        const ScriptingField* ids;
        const ScriptingField* curve;
        const ScriptingField* names;
        const ScriptingField* path;
        const ScriptingField* entries;
        const ScriptingField* listItems;
        const ScriptingField* listSize;
        const ScriptingField* entryId;
        const ScriptingField* entryWeight;
        const ScriptingField* entryName;
        ScriptingClassPtr int32;
        ScriptingClassPtr single;
        ScriptingClassPtr string;
        ScriptingClassPtr vector3;
        ScriptingClassPtr entry;

        // The values the read sets, held natively.
        int32_t countValue;
        float speedValue;
        ScriptingBool flagValue;
        std::string titleValue;
        float offsetValue[3], rotationValue[4], tintValue[4], areaValue[4];
        std::vector<int32_t> idsValue;
        std::vector<float> curveValue;
        std::vector<std::string> namesValue;
        std::vector<float> pathValue;
        struct EntryValue
        {
            int32_t id;
            float weight;
            std::string name;
        };
        std::vector<EntryValue> entriesValue;
    };
    FieldApi g_Api;

    bool BindFieldApi(MonoManager& manager)
    {
        ScriptingTypeRegistry& types = manager.GetScriptingTypeRegistry();
        ScriptingClass* typical = types.GetClassRecord(g_Class);
        g_Api.entry = manager.FindClass("VexilBench", "Entry");
        ScriptingClass* entry = g_Api.entry ? types.GetClassRecord(g_Api.entry) : nullptr;
        if (typical == nullptr || entry == nullptr)
            return false;
        FieldApi& a = g_Api;
        a.count = typical->GetField("count");
        a.speed = typical->GetField("speed");
        a.enabledFlag = typical->GetField("enabledFlag");
        a.title = typical->GetField("title");
        a.offset = typical->GetField("offset");
        a.rotation = typical->GetField("rotation");
        a.tint = typical->GetField("tint");
        a.area = typical->GetField("area");
        a.ids = typical->GetField("ids");
        a.curve = typical->GetField("curve");
        a.names = typical->GetField("names");
        a.path = typical->GetField("path");
        a.entries = typical->GetField("entries");
        a.entryId = entry->GetField("id");
        a.entryWeight = entry->GetField("weight");
        a.entryName = entry->GetField("name");
        const CommonScriptingClasses& common = manager.GetCommonClasses();
        a.int32 = common.int32;
        a.single = common.single;
        a.string = common.stringClass;
        a.vector3 = common.vector3;
        for (const ScriptingField* field : {a.count, a.speed, a.enabledFlag, a.title, a.offset, a.rotation, a.tint,
                                            a.area, a.ids, a.curve, a.names, a.path, a.entries, a.entryId,
                                            a.entryWeight, a.entryName})
            if (field == nullptr)
                return false;
        ScriptingObjectPtr list = a.entries->Get<ScriptingObjectPtr>(g_Instance);
        ScriptingClass* listClass = list ? types.GetClassRecord(GetScriptingObjectClass(list)) : nullptr;
        a.listItems = listClass ? listClass->GetField("_items") : nullptr;
        a.listSize = listClass ? listClass->GetField("_size") : nullptr;
        if (a.listItems == nullptr || a.listSize == nullptr)
            return false;

        // The instance's values, taken once.
        a.countValue = a.count->Get<int32_t>(g_Instance);
        a.speedValue = a.speed->Get<float>(g_Instance);
        a.flagValue = a.enabledFlag->Get<ScriptingBool>(g_Instance);
        a.titleValue = ScriptingStringToString(a.title->Get<ScriptingStringPtr>(g_Instance));
        a.offset->GetValue(g_Instance, a.offsetValue);
        a.rotation->GetValue(g_Instance, a.rotationValue);
        a.tint->GetValue(g_Instance, a.tintValue);
        a.area->GetValue(g_Instance, a.areaValue);
        ScriptingArrayPtr ids = a.ids->Get<ScriptingArrayPtr>(g_Instance);
        for (size_t i = 0; i < GetScriptingArrayLength(ids); ++i)
            a.idsValue.push_back(GetScriptingArrayElement<int32_t>(ids, i));
        ScriptingArrayPtr curve = a.curve->Get<ScriptingArrayPtr>(g_Instance);
        for (size_t i = 0; i < GetScriptingArrayLength(curve); ++i)
            a.curveValue.push_back(GetScriptingArrayElement<float>(curve, i));
        ScriptingArrayPtr names = a.names->Get<ScriptingArrayPtr>(g_Instance);
        for (size_t i = 0; i < GetScriptingArrayLength(names); ++i)
            a.namesValue.push_back(ScriptingStringToString(GetScriptingArrayElement<ScriptingStringPtr>(names, i)));
        ScriptingArrayPtr path = a.path->Get<ScriptingArrayPtr>(g_Instance);
        for (size_t i = 0; i < GetScriptingArrayLength(path); ++i)
        {
            const float* v = static_cast<const float*>(GetScriptingArrayElementAddress(path, i, 3 * sizeof(float)));
            a.pathValue.insert(a.pathValue.end(), v, v + 3);
        }
        ScriptingArrayPtr items = a.listItems->Get<ScriptingArrayPtr>(list);
        const int32_t size = a.listSize->Get<int32_t>(list);
        for (int32_t i = 0; i < size; ++i)
        {
            ScriptingObjectPtr e = GetScriptingArrayElement<ScriptingObjectPtr>(items, i);
            a.entriesValue.push_back({a.entryId->Get<int32_t>(e), a.entryWeight->Get<float>(e),
                                      ScriptingStringToString(a.entryName->Get<ScriptingStringPtr>(e))});
        }
        return true;
    }

    template<class T> ScriptingArrayPtr NewValueArray(ScriptingClassPtr klass, const T* values, size_t count,
                                                      size_t elementSize)
    {
        ScriptingArrayPtr array = CreateScriptingArray(klass, count);
        if (count != 0)
            std::memcpy(GetScriptingArrayElementAddress(array, 0, int(elementSize)), values, count * elementSize);
        return array;
    }

    void FieldApiSetCall()
    {
        const FieldApi& a = g_Api;
        ScriptingObjectPtr o = g_Instance;
        a.count->Set(o, a.countValue);
        a.speed->Set(o, a.speedValue);
        a.enabledFlag->Set(o, a.flagValue);
        a.title->SetString(o, a.titleValue, false);
        a.offset->SetValue(o, a.offsetValue);
        a.rotation->SetValue(o, a.rotationValue);
        a.tint->SetValue(o, a.tintValue);
        a.area->SetValue(o, a.areaValue);
        a.ids->Set(o, NewValueArray(a.int32, a.idsValue.data(), a.idsValue.size(), sizeof(int32_t)));
        a.curve->Set(o, NewValueArray(a.single, a.curveValue.data(), a.curveValue.size(), sizeof(float)));
        ScriptingArrayPtr names = CreateScriptingArray(a.string, a.namesValue.size());
        for (size_t i = 0; i < a.namesValue.size(); ++i)
            SetScriptingArrayObjectElement(
                names, i, reinterpret_cast<ScriptingObjectPtr>(ScriptingStringFromString(a.namesValue[i])));
        a.names->Set(o, names);
        a.path->Set(o, NewValueArray(a.vector3, a.pathValue.data(), a.pathValue.size() / 3, 3 * sizeof(float)));
        ScriptingObjectPtr list = a.entries->Get<ScriptingObjectPtr>(o);
        ScriptingArrayPtr items = CreateScriptingArray(a.entry, a.entriesValue.size());
        for (size_t i = 0; i < a.entriesValue.size(); ++i)
        {
            ScriptingObjectPtr e = CreateScriptingObject(a.entry);
            a.entryId->Set(e, a.entriesValue[i].id);
            a.entryWeight->Set(e, a.entriesValue[i].weight);
            a.entryName->SetString(e, a.entriesValue[i].name, false);
            SetScriptingArrayObjectElement(items, i, e);
        }
        a.listItems->Set(list, items);
        a.listSize->Set(list, int32_t(a.entriesValue.size()));
    }

    template<class T> void Append(std::vector<uint8_t>& out, const T* values, size_t bytes)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(values);
        out.insert(out.end(), p, p + bytes);
    }

    void AppendString(std::vector<uint8_t>& out, ScriptingStringPtr text)
    {
        const std::string value = ScriptingStringToString(text);
        const int32_t length = int32_t(value.size());
        Append(out, &length, sizeof(length));
        Append(out, value.data(), value.size());
    }

    template<class T> void AppendArray(std::vector<uint8_t>& out, ScriptingArrayPtr array)
    {
        const int32_t length = int32_t(GetScriptingArrayLength(array));
        Append(out, &length, sizeof(length));
        if (length != 0)
            Append(out, GetScriptingArrayElementAddress(array, 0, sizeof(T)), length * sizeof(T));
    }

    void FieldApiGetCall()
    {
        static std::vector<uint8_t> out;
        out.clear();
        const FieldApi& a = g_Api;
        ScriptingObjectPtr o = g_Instance;
        const int32_t count = a.count->Get<int32_t>(o);
        const float speed = a.speed->Get<float>(o);
        const ScriptingBool flag = a.enabledFlag->Get<ScriptingBool>(o);
        Append(out, &count, sizeof(count));
        Append(out, &speed, sizeof(speed));
        Append(out, &flag, sizeof(flag));
        AppendString(out, a.title->Get<ScriptingStringPtr>(o));
        float v[4];
        a.offset->GetValue(o, v);
        Append(out, v, 3 * sizeof(float));
        for (const ScriptingField* field : {a.rotation, a.tint, a.area})
        {
            field->GetValue(o, v);
            Append(out, v, sizeof(v));
        }
        AppendArray<int32_t>(out, a.ids->Get<ScriptingArrayPtr>(o));
        AppendArray<float>(out, a.curve->Get<ScriptingArrayPtr>(o));
        ScriptingArrayPtr names = a.names->Get<ScriptingArrayPtr>(o);
        const int32_t nameCount = int32_t(GetScriptingArrayLength(names));
        Append(out, &nameCount, sizeof(nameCount));
        for (int32_t i = 0; i < nameCount; ++i)
            AppendString(out, GetScriptingArrayElement<ScriptingStringPtr>(names, i));
        ScriptingArrayPtr path = a.path->Get<ScriptingArrayPtr>(o);
        const int32_t pathCount = int32_t(GetScriptingArrayLength(path));
        Append(out, &pathCount, sizeof(pathCount));
        if (pathCount != 0)
            Append(out, GetScriptingArrayElementAddress(path, 0, 3 * sizeof(float)), pathCount * 3 * sizeof(float));
        ScriptingObjectPtr list = a.entries->Get<ScriptingObjectPtr>(o);
        ScriptingArrayPtr items = a.listItems->Get<ScriptingArrayPtr>(list);
        const int32_t size = a.listSize->Get<int32_t>(list);
        Append(out, &size, sizeof(size));
        for (int32_t i = 0; i < size; ++i)
        {
            ScriptingObjectPtr e = GetScriptingArrayElement<ScriptingObjectPtr>(items, i);
            const int32_t id = a.entryId->Get<int32_t>(e);
            const float weight = a.entryWeight->Get<float>(e);
            Append(out, &id, sizeof(id));
            Append(out, &weight, sizeof(weight));
            AppendString(out, a.entryName->Get<ScriptingStringPtr>(e));
        }
        benchmark::DoNotOptimize(out.data());
    }

    bool StartRuntime()
    {
        MonoManager* manager;
        {
            QuietBenchLog quiet;
            manager = StartBenchRuntime("VexilBenchFieldScripts.dll");
        }
        if (manager == nullptr)
            return false;
        g_Class = manager->FindClass("VexilBench", "Typical");
        if (g_Class == nullptr)
            return false;
        g_Instance = CreateScriptingObject(g_Class);
        ScriptingGCHandleNew(g_Instance);
        ScriptingThunk<void(ScriptingObjectPtr)> fill =
            manager->GetScriptingTypeRegistry().GetClassRecord(g_Class)->GetThunk<void(ScriptingObjectPtr)>("Fill");
        if (!fill.IsBound())
            return false;
        ScriptingExceptionPtr exception = nullptr;
        fill.Call(g_Instance, &exception);
        if (exception != nullptr)
            return false;
        Write(g_Instance, g_Stream);
        return !g_Stream.empty() && BindFieldApi(*manager);
    }

    void CopyCall()
    {
        static std::vector<uint8_t> copy;
        copy.assign(g_Stream.begin(), g_Stream.end());
        benchmark::DoNotOptimize(copy.data());
    }

    void ReadCall()
    {
        MemoryCacheReader reader(g_Stream);
        StreamReadTransfer transfer(0);
        transfer.GetCachedReader().InitRead(reader, 0, g_Stream.size());
        TransferScriptInstance(Visit(g_Instance), transfer);
        transfer.GetCachedReader().End();
    }

    void WriteCall()
    {
        static SerializeByteArray out;
        Write(g_Instance, out);
        benchmark::DoNotOptimize(out.data());
    }

    template<class F, class B>
    void ReportRatio(benchmark::State& state, F call, B fieldApiCall)
    {
        const int count = 20000;
        SecondsPerCall(CopyCall, count / 10);
        const double copy = SecondsPerCall(CopyCall, count);
        SecondsPerCall(fieldApiCall, count / 100);
        // Both sides take turns, a hundred calls at a time, so a change of load on the machine falls on both alike.
        double fieldApi = 0.0, measured = 0.0;
        const int block = 100, blocks = count / 10 / block;
        for (int b = 0; b < blocks; ++b)
        {
            fieldApi += SecondsPerCall(fieldApiCall, block) / blocks;
            measured += SecondsPerCall(call, block) / blocks;
        }
        state.counters["us_per_instance"] = measured * 1e6;
        state.counters["field_api_us"] = fieldApi * 1e6;
        state.counters["ratio_to_field_api"] = measured / fieldApi;
        state.counters["ratio_to_copy"] = measured / copy;
        state.counters["stream_bytes"] = double(g_Stream.size());
    }

    void CopyStream(benchmark::State& state)
    {
        for (auto _ : state)
            CopyCall();
    }

    void ReadScriptFields(benchmark::State& state)
    {
        for (auto _ : state)
            ReadCall();
        ReportRatio(state, ReadCall, FieldApiSetCall);
    }

    void WriteScriptFields(benchmark::State& state)
    {
        for (auto _ : state)
            WriteCall();
        ReportRatio(state, WriteCall, FieldApiGetCall);
    }
}

BENCHMARK(CopyStream);
BENCHMARK(ReadScriptFields);
BENCHMARK(WriteScriptFields);

int main(int argc, char** argv)
{
    return RunBenchmarksAfter(StartRuntime, argc, argv);
}
