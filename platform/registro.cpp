#include "platform/registro.h"

#include <filesystem>
#include <sys/stat.h>

#include "platform/caminhos.h"
#include "platform/exception.h"
#include "platform/inifile.h"

namespace zorv::platform {

namespace {
constexpr const char* kSection = "values";
}

TRegistry::TRegistry(const std::string& key, bool criar) {
    std::string rel;
    std::string part;
    auto flush = [&] {
        if (part.empty() || part == "." || part == "..") {
            part.clear();
            return;
        }
        rel = rel.empty() ? NomeArquivoSeguro(part) : rel + "/" + NomeArquivoSeguro(part);
        part.clear();
    };
    for (char c : key) {
        if (c == '\\' || c == '/') flush();
        else part += c;
    }
    flush();
    file_ = JuntaCaminho(DiretorioConfiguracaoUsuario(), rel + ".ini");
    if (criar) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
    }
}

bool TRegistry::KeyExists() const { return std::filesystem::exists(file_); }

bool TRegistry::ValueExists(const std::string& name) const { return TIniFile(file_).ValueExists(kSection, name); }

std::optional<std::string> TRegistry::ReadString(const std::string& name) const {
    TIniFile ini(file_);
    if (!ini.ValueExists(kSection, name)) return std::nullopt;
    return ini.ReadString(kSection, name, "");
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    TIniFile(file_).WriteString(kSection, name, value);
    ::chmod(file_.c_str(), 0600);
}

void TRegistry::DeleteValue(const std::string& name) {
    if (KeyExists()) TIniFile(file_).DeleteKey(kSection, name);
}

}  // namespace zorv::platform
