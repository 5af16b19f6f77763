// The rawbridge command run as a separate process, with its standard
// streams caught in files.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

// Runs a shell command with its standard output read through a pipe into
// out; its exit status, -1 when it did not run or did not exit.
inline int RunThroughPipe(const std::string &command, std::string &out)
{
    std::FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The command on a pseudo-terminal (standard input, output and error), with
// `typed` already waiting as input; Out gets all it wrote.
inline Outcome RunOnTerminal(const std::vector<std::string> &args, const std::string &typed)
{
    Outcome run;
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return run;
    std::string slaveName = ptsname(master);
    // Held open across the fork, so the terminal has a slave end from the
    // start and reading the master ends only when the command is done.
    int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        close(master);
        return run;
    }
    std::vector<std::string> argv = {RAWBRIDGE_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char *> cargv;
    for (std::string &a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(slave);
        close(master);
        return run;
    }
    if (pid == 0) {
        setsid();
        int terminal = open(slaveName.c_str(), O_RDWR); // becomes the controlling terminal
        if (terminal < 0)
            _exit(126);
        dup2(terminal, 0);
        dup2(terminal, 1);
        dup2(terminal, 2);
        if (terminal > 2)
            close(terminal);
        close(slave);
        close(master);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    close(slave);
    if (!typed.empty() && write(master, typed.data(), typed.size()) < 0)
        ADD_FAILURE() << "cannot type on the terminal";
    char buf[4096];
    ssize_t n;
    // Reading ends with an error once the command has closed the terminal.
    while ((n = read(master, buf, sizeof buf)) > 0)
        run.Out.append(buf, static_cast<std::size_t>(n));
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class Cli : public ::testing::Test {
protected:
    // stdinFile feeds standard input; standard error is never a terminal.
    // The command runs in workingDir when one is given.
    Outcome Rawbridge(const std::vector<std::string> &args,
                      const std::string &stdinFile = "/dev/null",
                      const std::string &workingDir = "")
    {
        std::string command = Quoted(RAWBRIDGE_CLI_PATH);
        if (!workingDir.empty())
            command = "cd " + Quoted(workingDir) + " && " + command;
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
