// Settings stores without a system registry: the text files that the
// registry editor exports, one per user and one for the machine. The files
// are small and read again on every query, so an edit shows at once and
// calls from several threads share nothing.
//
// Accepted: an optional "Windows Registry Editor Version 5.00" or "REGEDIT4"
// line; UTF-16LE with byte-order mark (as the editor saves) or 8-bit text
// (a UTF-8 byte-order mark is skipped); [HKEY_CURRENT_USER\...] and
// [HKEY_LOCAL_MACHINE\...] sections (HKCU, HKLM too); "Name"="value" with
// escaped backslashes and quotes, @= for the default value, dword: and hex(N): values; a
// trailing backslash continues a line; ";" starts a comment. Deletions
// ([-...], "Name"=-) are ignored, and so are sections of other roots.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/registry.h"

namespace rawbridge::platform {

namespace {

// Registry value types as the editor numbers them in hex(N).
constexpr unsigned long TypeString = 1, TypeExpandString = 2, TypeBinary = 3, TypeDword = 4;

struct StoredValue {
    unsigned long Type = TypeString;
    std::string Text; // for the string types only
};

using KeyPath = std::vector<std::string>;            // upper-cased components
using ValueMap = std::map<std::string, StoredValue>; // by upper-cased name

struct Store {
    std::map<KeyPath, ValueMap> Keys; // parents of a section are present too
};

// One parsed character: a UTF-16 code unit for UTF-16 files, otherwise a
// byte, or a whole double-byte character packed as (lead << 8) | trail so
// that its trail byte is never taken for a backslash or a bracket.
using Text = std::u32string;

enum class Encoding { Utf16, Ansi };

std::string EnvOrEmpty(const char *name)
{
    const char *v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string StoreFile(RegistryRoot root)
{
    if (root == RegistryRoot::LocalMachine) {
        std::string file = EnvOrEmpty("RAWBRIDGE_MACHINE_REGISTRY");
        return file.empty() ? std::string("/etc/rawbridge/machine.reg") : file;
    }
    std::string file = EnvOrEmpty("RAWBRIDGE_USER_REGISTRY");
    if (!file.empty())
        return file;
    // A relative XDG_CONFIG_HOME is not valid and counts as unset.
    std::string config = EnvOrEmpty("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') {
        std::string home = EnvOrEmpty("HOME");
        if (home.empty())
            return {};
        config = home + "/.config";
    }
    return config + "/rawbridge/user.reg";
}

std::string ReadBytes(const std::string &path)
{
    std::string bytes;
    if (path.empty())
        return bytes;
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"),
                                                          &std::fclose);
    if (!file)
        return bytes;
    char buf[16384];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0)
        bytes.append(buf, n);
    // A file that cannot be read to its end is treated as absent, not half read.
    if (std::ferror(file.get()))
        bytes.clear();
    return bytes;
}

Text Decode(const std::string &bytes, Encoding &encoding)
{
    Text text;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
        encoding = Encoding::Utf16;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += static_cast<char32_t>(byte(i) | (byte(i + 1) << 8));
        return text;
    }
    encoding = Encoding::Ansi;
    std::size_t i = 0;
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        i = 3;
    for (; i < bytes.size(); ++i) {
        unsigned char b = byte(i);
        if (IsLeadByte(b) && i + 1 < bytes.size() && byte(i + 1) != '\r' && byte(i + 1) != '\n') {
            text += static_cast<char32_t>((b << 8) | byte(i + 1));
            ++i;
        } else {
            text += static_cast<char32_t>(b);
        }
    }
    return text;
}

// UTF-16 to the active ANSI code page; a character the page lacks becomes
// "?", as the system's own conversion does by default.
std::string Utf16ToAnsi(std::u16string_view units)
{
    std::string out;
    int page = ActiveCodePage();
    iconv_t cd = iconv_open(("CP" + std::to_string(page)).c_str(), "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // No conversion tables here: ASCII, and Latin-1 for Windows-1252.
        for (char16_t u : units)
            out +=
                (u < 0x80 || (page == 1252 && u >= 0xA0 && u <= 0xFF)) ? static_cast<char>(u) : '?';
        return out;
    }
    std::string in;
    for (char16_t u : units) {
        in += static_cast<char>(u & 0xFF);
        in += static_cast<char>(u >> 8);
    }
    char *src = in.data();
    std::size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char buf[256];
        char *dst = buf;
        std::size_t dstLeft = sizeof buf;
        std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // Not in the page, or a broken surrogate pair: one "?" per character.
        out += '?';
        unsigned hi = static_cast<unsigned char>(src[1]);
        std::size_t skip = (hi >= 0xD8 && hi <= 0xDB && srcLeft >= 4) ? 4 : 2;
        skip = skip < srcLeft ? skip : srcLeft;
        src += skip;
        srcLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

std::string ToAnsi(const Text &text, Encoding encoding)
{
    if (encoding == Encoding::Utf16)
        return Utf16ToAnsi(std::u16string(text.begin(), text.end()));
    std::string out;
    for (char32_t c : text) {
        if (c > 0xFF)
            out += static_cast<char>(c >> 8);
        out += static_cast<char>(c & 0xFF);
    }
    return out;
}

// Registry names compare without regard to case.
std::string Fold(const std::string &name)
{
    return UpperText(name);
}

bool IsBlank(char32_t c)
{
    return c == ' ' || c == '\t';
}

Text Trimmed(const Text &t)
{
    std::size_t b = 0, e = t.size();
    while (b < e && IsBlank(t[b]))
        ++b;
    while (e > b && IsBlank(t[e - 1]))
        --e;
    return t.substr(b, e - b);
}

std::vector<Text> PhysicalLines(const Text &text)
{
    std::vector<Text> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Lines joined where one ends in a backslash; comments and blank lines gone.
std::vector<Text> LogicalLines(const Text &text)
{
    std::vector<Text> lines;
    std::vector<Text> physical = PhysicalLines(text);
    for (std::size_t i = 0; i < physical.size(); ++i) {
        Text line = Trimmed(physical[i]);
        if (line.empty() || line[0] == ';')
            continue;
        while (line.back() == '\\' && i + 1 < physical.size()) {
            line.pop_back();
            line += Trimmed(physical[++i]);
            if (line.empty())
                break;
        }
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

bool EqualsAscii(const Text &t, std::string_view ascii)
{
    if (t.size() != ascii.size())
        return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char32_t c = t[i];
        if (c >= 'a' && c <= 'z')
            c -= 32;
        char32_t a = static_cast<unsigned char>(ascii[i]);
        if (a >= 'a' && a <= 'z')
            a -= 32;
        if (c != a)
            return false;
    }
    return true;
}

bool StartsWithAscii(const Text &t, std::size_t at, std::string_view ascii)
{
    return t.size() >= at + ascii.size() && EqualsAscii(t.substr(at, ascii.size()), ascii);
}

// A quoted text starting at t[at] == '"'; at moves past the closing quote.
bool ParseQuoted(const Text &t, std::size_t &at, Text &out)
{
    out.clear();
    for (std::size_t i = at + 1; i < t.size(); ++i) {
        char32_t c = t[i];
        if (c == '"') {
            at = i + 1;
            return true;
        }
        if (c == '\\' && i + 1 < t.size() && (t[i + 1] == '\\' || t[i + 1] == '"'))
            c = t[++i];
        out += c;
    }
    return false;
}

int HexDigit(char32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// "01,02,ff" as bytes; false when anything else is in it.
bool ParseHexBytes(const Text &t, std::size_t at, std::string &bytes)
{
    int digits = 0, value = 0;
    for (std::size_t i = at; i < t.size(); ++i) {
        char32_t c = t[i];
        if (IsBlank(c))
            continue;
        if (c == ',') {
            if (digits == 0)
                return false;
            bytes += static_cast<char>(value);
            digits = value = 0;
            continue;
        }
        int d = HexDigit(c);
        if (d < 0 || digits == 2)
            return false;
        value = value * 16 + d;
        ++digits;
    }
    if (digits > 0)
        bytes += static_cast<char>(value);
    return true;
}

// The text of a hex(1) or hex(2) value, up to its terminating zero.
std::string StringFromBytes(const std::string &bytes, bool utf16)
{
    if (!utf16)
        return bytes.substr(0, bytes.find('\0'));
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t u = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (u == 0)
            break;
        units += u;
    }
    return Utf16ToAnsi(units);
}

class Parser {
public:
    Parser(RegistryRoot root, Encoding encoding) : FRoot(root), FEncoding(encoding) {}

    void Line(const Text &line)
    {
        if (EqualsAscii(line, "Windows Registry Editor Version 5.00")) {
            FUnicodeHex = true;
            return;
        }
        if (EqualsAscii(line, "REGEDIT4")) {
            FUnicodeHex = false;
            return;
        }
        if (line[0] == '[')
            Section(line);
        else if (FInSection && (line[0] == '"' || line[0] == '@'))
            Value(line);
    }

    Store Result() { return std::move(FStore); }

private:
    void Section(const Text &line)
    {
        FInSection = false;
        std::size_t close = line.rfind(U']');
        if (close == Text::npos || close < 1)
            return;
        Text inner = line.substr(1, close - 1);
        if (!inner.empty() && inner[0] == '-')
            return;
        std::vector<Text> parts;
        Text part;
        for (char32_t c : inner) {
            if (c == '\\') {
                if (!part.empty())
                    parts.push_back(part);
                part.clear();
            } else {
                part += c;
            }
        }
        if (!part.empty())
            parts.push_back(part);
        if (parts.empty())
            return;
        bool user = EqualsAscii(parts[0], "HKEY_CURRENT_USER") || EqualsAscii(parts[0], "HKCU");
        bool machine = EqualsAscii(parts[0], "HKEY_LOCAL_MACHINE") || EqualsAscii(parts[0], "HKLM");
        if ((FRoot == RegistryRoot::CurrentUser && !user) ||
            (FRoot == RegistryRoot::LocalMachine && !machine))
            return;
        FCurrent.clear();
        FStore.Keys[FCurrent];
        for (std::size_t i = 1; i < parts.size(); ++i) {
            FCurrent.push_back(Fold(ToAnsi(parts[i], FEncoding)));
            FStore.Keys[FCurrent]; // parents exist as soon as a child does
        }
        FInSection = true;
    }

    void Value(const Text &line)
    {
        std::size_t at = 0;
        Text name;
        if (line[0] == '@')
            at = 1;
        else if (!ParseQuoted(line, at, name))
            return;
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at >= line.size() || line[at] != '=')
            return;
        ++at;
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at >= line.size())
            return;

        StoredValue value;
        if (line[at] == '"') {
            Text data;
            if (!ParseQuoted(line, at, data))
                return;
            value.Text = ToAnsi(data, FEncoding);
        } else if (StartsWithAscii(line, at, "dword:")) {
            value.Type = TypeDword;
        } else if (StartsWithAscii(line, at, "hex")) {
            at += 3;
            value.Type = TypeBinary;
            if (at < line.size() && line[at] == '(') {
                std::size_t close = line.find(U')', at);
                if (close == Text::npos)
                    return;
                unsigned long type = 0;
                for (std::size_t i = at + 1; i < close; ++i) {
                    int d = HexDigit(line[i]);
                    if (d < 0 || type > 0xFFFFFFF)
                        return;
                    type = type * 16 + static_cast<unsigned long>(d);
                }
                value.Type = type;
                at = close + 1;
            }
            if (at >= line.size() || line[at] != ':')
                return;
            std::string bytes;
            if (!ParseHexBytes(line, at + 1, bytes))
                return;
            // Plain and expandable strings written as bytes read as strings,
            // as the system's registry reads them.
            if (value.Type == TypeString || value.Type == TypeExpandString)
                value.Text = StringFromBytes(bytes, FUnicodeHex);
        } else {
            return; // "Name"=- deletes; anything else is not a value line
        }
        FStore.Keys[FCurrent][Fold(ToAnsi(name, FEncoding))] = std::move(value);
    }

    RegistryRoot FRoot;
    Encoding FEncoding;
    // hex(2) bytes are UTF-16 in the editor's current format, ANSI in REGEDIT4.
    bool FUnicodeHex = true;
    bool FInSection = false;
    KeyPath FCurrent;
    Store FStore;
};

Store LoadStore(RegistryRoot root)
{
    Encoding encoding = Encoding::Ansi;
    Text text = Decode(ReadBytes(StoreFile(root)), encoding);
    Parser parser(root, encoding);
    for (const Text &line : LogicalLines(text))
        parser.Line(line);
    return parser.Result();
}

// The caller's path, split at backslashes that are not trail bytes.
KeyPath QueryPath(const std::string &path)
{
    KeyPath parts;
    std::string part;
    for (std::size_t i = 0; i < path.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(path[i]);
        if (IsLeadByte(b) && i + 1 < path.size()) {
            part += path[i];
            part += path[++i];
        } else if (b == '\\') {
            if (!part.empty())
                parts.push_back(Fold(part));
            part.clear();
        } else {
            part += path[i];
        }
    }
    if (!part.empty())
        parts.push_back(Fold(part));
    return parts;
}

const StoredValue *FindValue(const Store &store, const std::string &path, const std::string &name)
{
    auto key = store.Keys.find(QueryPath(path));
    if (key == store.Keys.end())
        return nullptr;
    auto value = key->second.find(Fold(name));
    return value == key->second.end() ? nullptr : &value->second;
}

} // namespace

bool RegistryKeyExists(RegistryRoot root, const std::string &path)
{
    KeyPath key = QueryPath(path);
    // The root itself always exists, also when its file does not.
    return key.empty() || LoadStore(root).Keys.count(key) > 0;
}

bool RegistryValueExists(RegistryRoot root, const std::string &path, const std::string &name)
{
    return FindValue(LoadStore(root), path, name) != nullptr;
}

std::optional<std::string> RegistryReadString(RegistryRoot root, const std::string &path,
                                              const std::string &name)
{
    Store store = LoadStore(root);
    const StoredValue *value = FindValue(store, path, name);
    if (!value)
        return std::nullopt;
    if (value->Type != TypeString && value->Type != TypeExpandString)
        throw RegistryReadError("Invalid data type for '" + name + "'");
    return value->Text;
}

} // namespace rawbridge::platform
