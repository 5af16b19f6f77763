#include "util/see_thru_registry.h"

namespace rawbridge {

using platform::RegistryRoot;

namespace {

std::string Normalized(const std::string &path)
{
    std::size_t b = 0, e = path.size();
    while (b < e && path[b] == '\\')
        ++b;
    while (e > b && path[e - 1] == '\\')
        --e;
    return path.substr(b, e - b);
}

} // namespace

bool TRegistry::OpenKey(const std::string &path, bool /*canCreate*/)
{
    // The stores are read-only here: a key that does not exist cannot be made.
    CloseKey();
    std::string p = Normalized(path);
    if (!platform::RegistryKeyExists(RootKey, p))
        return false;
    FCurrentPath = p;
    FOpen = true;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string &path)
{
    bool ok = OpenKey(path, false);
    if (ok)
        Access = KeyRead;
    return ok;
}

bool TRegistry::KeyExists(const std::string &path) const
{
    return platform::RegistryKeyExists(RootKey, Normalized(path));
}

bool TRegistry::ValueExists(const std::string &name) const
{
    return FOpen && platform::RegistryValueExists(RootKey, FCurrentPath, name);
}

std::string TRegistry::ReadString(const std::string &name) const
{
    if (!FOpen)
        return {};
    return platform::RegistryReadString(RootKey, FCurrentPath, name).value_or(std::string());
}

void TRegistry::CloseKey()
{
    FOpen = false;
    FCurrentPath.clear();
}

TSeeThruRegistry::TSeeThruRegistry() : FSavedAccess(Access) {}

void TSeeThruRegistry::SeeThroughCheck(const std::string &path)
{
    if (RootKey != RegistryRoot::CurrentUser || TRegistry::KeyExists(path))
        return;
    RootKey = RegistryRoot::LocalMachine;
    if (TRegistry::KeyExists(path))
        FKeyFromMachine = true;
    else
        RootKey = RegistryRoot::CurrentUser;
}

bool TSeeThruRegistry::OpenKey(const std::string &path, bool canCreate)
{
    if (!canCreate)
        SeeThroughCheck(path);
    if (FKeyFromMachine && !canCreate)
        return TRegistry::OpenKeyReadOnly(path);
    return TRegistry::OpenKey(path, canCreate);
}

bool TSeeThruRegistry::OpenKeyReadOnly(const std::string &path)
{
    SeeThroughCheck(path);
    return TRegistry::OpenKeyReadOnly(path);
}

std::string TSeeThruRegistry::ReadString(const std::string &name)
{
    if (!FKeyFromMachine && RootKey == RegistryRoot::CurrentUser && HasOpenKey() &&
        !ValueExists(name)) {
        FValueFromMachine = true;
        FSavedPath = CurrentPath();
        FSavedAccess = Access;
        TRegistry::CloseKey();
        RootKey = RegistryRoot::LocalMachine;
        if (!OpenKeyReadOnly(FSavedPath))
            RestoreUserKey(); // nothing there: the user's key answers (empty)
    }
    // Back to the user's key also when the read raises (a value that is
    // not a string), so the accessor stays usable.
    struct Restore {
        TSeeThruRegistry &Registry;
        ~Restore()
        {
            try {
                Registry.RestoreUserKey();
            } catch (...) {
            }
        }
    } restore{*this};
    return TRegistry::ReadString(name);
}

void TSeeThruRegistry::RestoreUserKey()
{
    if (FKeyFromMachine || !FValueFromMachine)
        return;
    TRegistry::CloseKey();
    RootKey = RegistryRoot::CurrentUser;
    Access = FSavedAccess;
    OpenKey(FSavedPath, false);
    FValueFromMachine = false;
}

void TSeeThruRegistry::CloseKey()
{
    TRegistry::CloseKey();
    if (FKeyFromMachine) {
        RootKey = RegistryRoot::CurrentUser;
        FKeyFromMachine = false;
    }
}

} // namespace rawbridge
