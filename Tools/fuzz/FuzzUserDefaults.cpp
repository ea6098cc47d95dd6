// The user-defaults file reader: any file contents load or are set aside without a crash, and every key of a file
// that loads reads back through the player preferences.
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
    char pattern[] = "/tmp/vexil-fuzz-defaults-XXXXXX";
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
    bool isDictionary = parsed != nullptr && plist_get_node_type(parsed) == PLIST_DICT;
    {
        UserDefaults defaults(g_Path);
        // A file that is not a dictionary starts empty; one that is keeps every key.
        if (defaults.WasReset() == isDictionary && size > 0)
            abort();
        UserDefaultsPlayerPrefsStore store(defaults);
        if (isDictionary)
        {
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(parsed, &it);
            for (;;)
            {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(parsed, it, &key, &value);
                if (key == nullptr)
                    break;
                if (defaults.ValueForKey(key) == nullptr)
                    abort();
                std::string text;
                int number = 0;
                bool isString = store.GetString(key, text);
                bool isNumber = store.GetInt(key, number);
                if (isString && isNumber)
                    abort();
                free(key);
            }
            free(it);
        }
    }
    plist_free(parsed);
    std::error_code ec;
    std::filesystem::remove(g_Path + ".corrupt", ec);
    return 0;
}
