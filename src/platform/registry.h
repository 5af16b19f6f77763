// Read-only access to the per-user and the machine-wide settings store.
// Win32: the registry. Elsewhere: registry-editor export files, per user
// $RAWBRIDGE_USER_REGISTRY (else $XDG_CONFIG_HOME/rawbridge/user.reg, else
// ~/.config/rawbridge/user.reg) and machine-wide $RAWBRIDGE_MACHINE_REGISTRY
// (else /etc/rawbridge/machine.reg). A missing file is an empty store.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace rawbridge::platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

struct RegistryReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool RegistryKeyExists(RegistryRoot root, const std::string &path);
bool RegistryValueExists(RegistryRoot root, const std::string &path, const std::string &name);
// The string value; nullopt when the key or value is absent. A value of
// another data type raises RegistryReadError.
std::optional<std::string> RegistryReadString(RegistryRoot root, const std::string &path,
                                              const std::string &name);

} // namespace rawbridge::platform
