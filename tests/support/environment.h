// Environment variables for one test, and the registry files of the
// portable build pointed at a temporary folder.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "support/test_support.h"

namespace rawbridge::test {

// Sets (or, with nullopt, removes) one variable and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value) : FName(std::move(name))
    {
        if (const char *old = std::getenv(FName.c_str()))
            FOld = old;
        Set(value);
    }
    ~ScopedEnv() { Set(FOld); }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    void Set(const std::optional<std::string> &value)
    {
        if (value)
            ::setenv(FName.c_str(), value->c_str(), 1);
        else
            ::unsetenv(FName.c_str());
    }

    std::string FName;
    std::optional<std::string> FOld;
};

// A per-user and a machine-wide registry file of their own, empty until
// written; neither exists at first.
class RegistryFiles {
public:
    RegistryFiles()
        : FUser("RAWBRIDGE_USER_REGISTRY", FDir.File("user.reg")),
          FMachine("RAWBRIDGE_MACHINE_REGISTRY", FDir.File("machine.reg"))
    {
    }
    std::string UserFile() const { return FDir.File("user.reg"); }
    std::string MachineFile() const { return FDir.File("machine.reg"); }
    void WriteUser(std::string_view bytes) const { WriteFile(UserFile(), bytes); }
    void WriteMachine(std::string_view bytes) const { WriteFile(MachineFile(), bytes); }

private:
    TempDir FDir;
    ScopedEnv FUser, FMachine;
};

} // namespace rawbridge::test
