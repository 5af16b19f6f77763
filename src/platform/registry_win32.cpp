// The Windows registry, read only.
#include <windows.h>

#include <vector>

#include "platform/registry.h"

namespace rawbridge::platform {

namespace {

HKEY RootHandle(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// An open key, closed when it goes out of scope.
class OpenedKey {
public:
    OpenedKey(RegistryRoot root, const std::string &path)
    {
        // Full read access first; a key that grants only value queries still
        // answers the reads we make.
        if (::RegOpenKeyExA(RootHandle(root), path.c_str(), 0, KEY_READ, &FKey) != ERROR_SUCCESS &&
            ::RegOpenKeyExA(RootHandle(root), path.c_str(), 0, KEY_QUERY_VALUE, &FKey) !=
                ERROR_SUCCESS)
            FKey = nullptr;
    }
    ~OpenedKey()
    {
        if (FKey)
            ::RegCloseKey(FKey);
    }
    OpenedKey(const OpenedKey &) = delete;
    OpenedKey &operator=(const OpenedKey &) = delete;

    explicit operator bool() const { return FKey != nullptr; }
    HKEY Handle() const { return FKey; }

private:
    HKEY FKey = nullptr;
};

} // namespace

bool RegistryKeyExists(RegistryRoot root, const std::string &path)
{
    return static_cast<bool>(OpenedKey(root, path));
}

bool RegistryValueExists(RegistryRoot root, const std::string &path, const std::string &name)
{
    OpenedKey key(root, path);
    return key && ::RegQueryValueExA(key.Handle(), name.c_str(), nullptr, nullptr, nullptr,
                                     nullptr) == ERROR_SUCCESS;
}

std::optional<std::string> RegistryReadString(RegistryRoot root, const std::string &path,
                                              const std::string &name)
{
    OpenedKey key(root, path);
    if (!key)
        return std::nullopt;
    DWORD type = 0, size = 0;
    LONG rc = ::RegQueryValueExA(key.Handle(), name.c_str(), nullptr, &type, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA)
        throw RegistryReadError("cannot read registry value " + name);
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw RegistryReadError("invalid data type for registry value " + name);
    // The value may grow between the two queries: ask again until it fits.
    std::vector<char> data;
    for (;;) {
        data.assign(size + 1, '\0');
        DWORD got = size;
        rc = ::RegQueryValueExA(key.Handle(), name.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE *>(data.data()), &got);
        if (rc == ERROR_MORE_DATA) {
            size = got;
            continue;
        }
        if (rc == ERROR_FILE_NOT_FOUND)
            return std::nullopt;
        if (rc != ERROR_SUCCESS)
            throw RegistryReadError("cannot read registry value " + name);
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            throw RegistryReadError("invalid data type for registry value " + name);
        size = got;
        break;
    }
    // Stored strings may or may not carry their terminating zero; the text
    // ends at the first one (the buffer holds one more beyond the data).
    return std::string(data.data());
}

} // namespace rawbridge::platform
