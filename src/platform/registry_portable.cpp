// Settings stores without a system registry: registry-editor export files.
#include "platform/registry.h"

namespace rawbridge::platform {

bool RegistryKeyExists(RegistryRoot, const std::string &)
{
    return false;
}

bool RegistryValueExists(RegistryRoot, const std::string &, const std::string &)
{
    return false;
}

std::optional<std::string> RegistryReadString(RegistryRoot, const std::string &,
                                              const std::string &)
{
    return std::nullopt;
}

} // namespace rawbridge::platform
