// Settings that may be kept per user or for the whole machine.
#pragma once

#include <string>

namespace rawbridge {

// Reads a key of the current user, seeing through to the same key of the
// machine: a value the user's key does not hold, or a key the user does not
// have at all, is read from the machine.
class TSeeThruRegistry {
public:
    // True when the user or the machine has the key.
    bool OpenKey(const std::string &path);
    // The user's value, else the machine's; empty when neither has one.
    // platform::RegistryReadError for a value that is not a string.
    std::string ReadString(const std::string &name) const;

private:
    std::string FPath;
};

} // namespace rawbridge
