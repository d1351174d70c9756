/*
 * Keeps each key's named strings in one INI file. The constructor turns the key text into a path,
 * and later calls open a fresh TIniFile on that path, so no INI object is held between them.
 * WriteString escapes the value and ReadString reverses it; names are passed on as given.
 */
#include "platform/registro.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/caminhos.h"
#include "platform/exception.h"
#include "platform/inifile.h"

namespace zorv::platform {

namespace {
constexpr const char* kSection = "values";

// Registry strings may hold any character; the INI line keeps control characters and "%" as %XX.
std::string escape(const std::string& v) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : v) {
        // "%" is escaped too, so text that looks like an escape survives: "%41" is stored as
        // "%2541" and reads back as "%41".
        if (c < 0x20 || c == '%' || c == 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string unescape(const std::string& v) {
    auto val = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // A "%" without two hex digits after it is kept as it stands, so "50%" comes back
        // unchanged.
        if (v[i] == '%' && i + 2 < v.size() && val(v[i + 1]) >= 0 && val(v[i + 2]) >= 0) {
            out += static_cast<char>(val(v[i + 1]) * 16 + val(v[i + 2]));
            i += 2;
        } else {
            out += v[i];
        }
    }
    return out;
}
}  // namespace

TRegistry::TRegistry(const std::string& key, bool criar) {
    std::string rel;
    std::string part;
    auto flush = [&] {
        // Empty parts add no folder, and ".." is dropped, not resolved: "A\..\B" gives A/B.ini.
        if (part.empty() || part == "." || part == "..") {
            part.clear();
            return;
        }
        rel = rel.empty() ? NomeArquivoSeguro(part) : rel + "/" + NomeArquivoSeguro(part);
        part.clear();
    };
    for (char c : key) {
        if (c == '\\' || c == '/')
            flush();
        else
            part += c;
    }
    // The last part has no separator after it to trigger the flush.
    flush();
    file_ = JuntaCaminho(DiretorioConfiguracaoUsuario(), rel + ".ini");
    if (criar) {
        std::error_code ec;
        // Makes the folder but not the file, so KeyExists stays false until the file itself
        // exists.
        std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
    }
}

bool TRegistry::KeyExists() const { return std::filesystem::exists(file_); }

bool TRegistry::ValueExists(const std::string& name) const { return TIniFile(file_).ValueExists(kSection, name); }

std::optional<std::string> TRegistry::ReadString(const std::string& name) const {
    TIniFile ini(file_);
    // Tells a missing value from one stored as an empty string.
    if (!ini.ValueExists(kSection, name)) return std::nullopt;
    return unescape(ini.ReadString(kSection, name, ""));
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    TIniFile(file_).WriteString(kSection, name, escape(value));
    ::chmod(file_.c_str(), 0600);
}

void TRegistry::DeleteValue(const std::string& name) {
    if (KeyExists()) TIniFile(file_).DeleteKey(kSection, name);
}

}  // namespace zorv::platform
