// The user-defaults file reader: any file contents load or are set aside without a crash, the player preferences
// read any value a loaded file holds, and what is written back over it reads back.
#include "Platform/UserDefaults/UserDefaults.h"
#include "Platform/UserDefaults/UserDefaultsPlayerPrefs.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/fuzz/FuzzSeeds.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
    std::string g_Path;

    int QuietLog(int, const char*, va_list)
    {
        return 0;
    }

    std::string PlistBytes(bool binary)
    {
        plist_t root = plist_new_dict();
        plist_dict_set_item(root, "name", plist_new_string("player"));
        plist_dict_set_item(root, "level", plist_new_uint(12));
        plist_dict_set_item(root, "volume", plist_new_real(0.5));
        plist_dict_set_item(root, "sound", plist_new_bool(1));
        plist_t list = plist_new_array();
        plist_array_append_item(list, plist_new_string("a"));
        plist_dict_set_item(root, "list", list);
        char* bytes = nullptr;
        uint32_t length = 0;
        if (binary)
            plist_to_bin(root, &bytes, &length);
        else
            plist_to_xml(root, &bytes, &length);
        std::string out = bytes ? std::string(bytes, length) : std::string();
        free(bytes);
        plist_free(root);
        return out;
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    SetLogOutputHook(QuietLog);
    // Every input is written and synchronized: a memory-backed folder keeps that cheap where one exists.
    char pattern[64];
    snprintf(pattern, sizeof(pattern), "%s/vexil-fuzz-defaults-XXXXXX",
             std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
    if (mkdtemp(pattern) == nullptr)
        abort();
    g_Path = std::string(pattern) + "/defaults.plist";
    WriteFuzzSeeds(*argc, *argv, {{"seed-xml", PlistBytes(false)}, {"seed-binary", PlistBytes(true)}});
    atexit([] { std::filesystem::remove_all(std::filesystem::path(g_Path).parent_path()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = fopen(g_Path.c_str(), "wb");
    if (file == nullptr)
        abort();
    fwrite(data, 1, size, file);
    fclose(file);

    plist_t parsed = nullptr;
    if (size > 0)
        plist_from_memory(reinterpret_cast<const char*>(data), uint32_t(size), &parsed);
    const bool isDictionary = parsed != nullptr && plist_get_node_type(parsed) == PLIST_DICT;
    plist_free(parsed);
    {
        UserDefaults defaults(g_Path);
        // A file that is not a dictionary starts empty; one that is keeps its keys.
        if (defaults.WasReset() == isDictionary && size > 0)
            abort();
        UserDefaultsPlayerPrefsStore store(defaults);
        for (const char* key : {"name", "level", "volume", "sound", "list", ""})
        {
            std::string text;
            int number = 0;
            if (store.GetString(key, text) && store.GetInt(key, number))
                abort();
        }
        // What was loaded is written back with the new value.
        store.SetString("written", "yes");
        if (!defaults.Synchronize())
            abort();
    }
    {
        UserDefaults reopened(g_Path);
        UserDefaultsPlayerPrefsStore store(reopened);
        std::string text;
        if (reopened.WasReset() || !store.GetString("written", text) || text != "yes")
            abort();
    }
    std::error_code ec;
    std::filesystem::remove(g_Path + ".corrupt", ec);
    return 0;
}
