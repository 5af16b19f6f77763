// Registry access for settings that may live per user or per machine.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace rawbridge {

// The plain accessor: one root, at most one open key.
class TRegistry {
public:
    static constexpr std::uint32_t KeyAllAccess = 0xF003F;
    static constexpr std::uint32_t KeyRead = 0x20019;

    platform::RegistryRoot RootKey = platform::RegistryRoot::CurrentUser;
    std::uint32_t Access = KeyAllAccess;

    bool OpenKey(const std::string &path, bool canCreate);
    bool OpenKeyReadOnly(const std::string &path);
    bool KeyExists(const std::string &path) const;
    bool ValueExists(const std::string &name) const;
    // Empty when absent; RegistryReadError for a value that is not a string.
    std::string ReadString(const std::string &name) const;
    void CloseKey();

    bool HasOpenKey() const { return FOpen; }
    const std::string &CurrentPath() const { return FCurrentPath; }

private:
    bool FOpen = false;
    std::string FCurrentPath;
};

// Reads fall back from HKEY_CURRENT_USER to the same path under
// HKEY_LOCAL_MACHINE: when the key is missing for the user, or a string value
// is missing from a user key that exists. Writes are never redirected.
class TSeeThruRegistry : public TRegistry {
public:
    TSeeThruRegistry();

    bool OpenKey(const std::string &path, bool canCreate);
    bool OpenKeyReadOnly(const std::string &path);
    std::string ReadString(const std::string &name);
    void CloseKey();

    bool KeyFromMachine() const { return FKeyFromMachine; }

private:
    void SeeThroughCheck(const std::string &path);
    void RestoreUserKey();

    bool FKeyFromMachine = false;
    bool FValueFromMachine = false;
    std::string FSavedPath;
    std::uint32_t FSavedAccess = 0;
};

} // namespace rawbridge
