#pragma once

// Seeds for a fuzz target's corpus, written into the corpus folder (the first argument that names a folder) when
// the target starts.

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

inline void WriteFuzzSeeds(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& seeds)
{
    for (int i = 1; i < argc; ++i)
    {
        std::error_code ec;
        if (argv[i][0] == '-' || !std::filesystem::is_directory(argv[i], ec))
            continue;
        for (const auto& seed : seeds)
        {
            FILE* file = fopen((std::string(argv[i]) + "/" + seed.first).c_str(), "wb");
            if (file == nullptr)
                continue;
            fwrite(seed.second.data(), 1, seed.second.size(), file);
            fclose(file);
        }
        return;
    }
}
