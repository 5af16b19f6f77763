/*
 * Looks up settings under one key path, in the user's registry root before the machine's; OpenKey
 * stores the path that ReadString reads from.
 */
#include "util/see_thru_registry.h"

#include <optional>

#include "platform/registry.h"

namespace rawbridge {

using platform::RegistryRoot;

bool TSeeThruRegistry::OpenKey(const std::string &path)
{
    FPath = path;
    return platform::RegistryKeyExists(RegistryRoot::CurrentUser, path) ||
           platform::RegistryKeyExists(RegistryRoot::LocalMachine, path);
}

// A value the user's key holds wins even when it is empty text.
std::string TSeeThruRegistry::ReadString(const std::string &name) const
{
    // A key missing for the user has no values there.
    if (std::optional<std::string> mine =
            platform::RegistryReadString(RegistryRoot::CurrentUser, FPath, name))
        return *mine;
    return platform::RegistryReadString(RegistryRoot::LocalMachine, FPath, name)
        .value_or(std::string());
}

} // namespace rawbridge
