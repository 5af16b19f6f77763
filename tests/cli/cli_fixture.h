// The rawbridge command run as a separate process, with its standard
// streams caught in files.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/environment.h"
#include "support/test_support.h"

namespace rawbridge::test {

struct Outcome {
    int Status = -1;
    std::string Out, Err;
};

inline std::string Quoted(const std::string &arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline const char *const RawJob = "CO,Nikon RAW data format V2.00\r\n"
                                  "CO,BRIDGE <JOB> Created 12-Mar-2003 14:38:20\r\n"
                                  "ST,1,,2,,1.550,45.0000,0.0000\r\n"
                                  "SS,101,1.500,25.340,123.4530,91.1230,14:41:10,EDGE\r\n";

class Cli : public ::testing::Test {
protected:
    // stdinFile feeds standard input; standard error is never a terminal.
    Outcome Rawbridge(const std::vector<std::string> &args,
                      const std::string &stdinFile = "/dev/null")
    {
        std::string command = Quoted(RAWBRIDGE_CLI_PATH);
        for (const std::string &a : args)
            command += " " + Quoted(a);
        command += " >" + Quoted(Dir.File("stdout")) + " 2>" + Quoted(Dir.File("stderr")) + " <" +
                   Quoted(stdinFile);
        int status = std::system(command.c_str());
        Outcome r;
        r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.Out = ReadFile(Dir.File("stdout"));
        r.Err = ReadFile(Dir.File("stderr"));
        std::filesystem::remove(Dir.File("stdout"));
        std::filesystem::remove(Dir.File("stderr"));
        return r;
    }
    std::string Input(const std::string &name, const std::string &bytes = RawJob)
    {
        WriteFile(Dir.File(name), bytes);
        return Dir.File(name);
    }
    static int LineCount(const std::string &text)
    {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }

    RegistryFiles Registry;
    TempDir Dir;
};

} // namespace rawbridge::test
