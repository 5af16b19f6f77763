// Files for the fuzz targets that run through the exports: one input and one
// output name per process (libFuzzer's -fork and -jobs run several), in the
// temporary folder.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace rawbridge::fuzz {

struct ScratchFiles {
    ScratchFiles()
    {
        std::string stem = (std::filesystem::temp_directory_path() /
                            ("rawbridge-fuzz-" + std::to_string(::getpid())))
                               .string();
        Input = stem + ".in";
        Output = stem + ".out";
    }

    // Writes the input and removes an earlier output.
    void Prepare(const uint8_t *data, size_t size) const
    {
        std::remove(Output.c_str());
        std::FILE *f = std::fopen(Input.c_str(), "wb");
        if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
            std::perror(Input.c_str());
            std::abort();
        }
    }

    bool OutputExists() const { return std::filesystem::exists(Output); }

    std::string ReadOutput() const
    {
        std::string bytes;
        std::FILE *f = std::fopen(Output.c_str(), "rb");
        if (!f)
            return bytes;
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.append(buf, n);
        std::fclose(f);
        return bytes;
    }

    std::string Input, Output;
};

// A finding: says what broke and stops the run, so libFuzzer keeps the input.
[[noreturn]] inline void Finding(const char *what)
{
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

} // namespace rawbridge::fuzz
