/*
 * Keeps an INI text as a list of lines and edits it in place, so comments and order survive a
 * write. Lookups go through an index from lower-case names to line numbers, built on demand; a
 * write uses it to find its line, changes the list and then drops it, because the numbers no
 * longer fit. TIniFile wraps this for a file on disk: a read loads the whole text, and a write
 * loads, changes and saves it through a temporary file and a rename.
 */
#include "platform/inifile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/exception.h"
#include "platform/texto.h"

namespace zorv::platform {

namespace {
constexpr std::size_t npos = std::string::npos;

// "[name]" -> name; otherwise nullopt.
std::optional<std::string> headerName(const std::string& line) {
    // Text after the ']' is ignored, so "[ Rede ] x" gives "Rede"; a '[' line without ']' is not a
    // header.
    std::string t = trimEspacos(line);
    if (t.size() >= 2 && t.front() == '[') {
        std::size_t close = t.find(']');
        if (close != npos) return trimEspacos(t.substr(1, close - 1));
    }
    return std::nullopt;
}

// Drops the index when the text has changed (at the end of the writing call).
template <class T>
struct Invalida {
    std::optional<T>& indice;
    // Runs on every exit of a write, early returns included. Resetting at the start would not be
    // enough, because the write's own lookups build the index again from the old lines.
    ~Invalida() { indice.reset(); }
};
template <class T>
Invalida(std::optional<T>&) -> Invalida<T>;

bool isComment(const std::string& t) { return t.empty() || t[0] == ';' || t[0] == '#'; }

std::optional<std::pair<std::string, std::string>> keyValue(const std::string& line) {
    std::string t = trimEspacos(line);
    if (isComment(t) || t[0] == '[') return std::nullopt;
    // The first '=' splits, so "a = b=c" gives "a" and "b=c"; a line without one is a key with an
    // empty value.
    std::size_t eq = t.find('=');
    if (eq == npos) return std::pair<std::string, std::string>(t, "");
    return std::pair<std::string, std::string>(trimEspacos(t.substr(0, eq)), trimEspacos(t.substr(eq + 1)));
}
}  // namespace

IniText::IniText(std::string text) {
    // A UTF-8 byte order mark would stand before the first '[' and hide that header. It is not
    // kept, so a later save leaves it out.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
    lines_ = linhas(text);
}

const IniText::Indice& IniText::indice() const {
    if (indice_) return *indice_;
    Indice ind;
    Secao* atual = nullptr;  // the section being read, when it is the first of its name
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (auto h = headerName(lines_[i])) {
            if (atual) atual->fim = i;
            // atual stays usable while more sections are added, since unordered_map does not move
            // its elements when it grows.
            auto [it, nova] = ind.try_emplace(lower(*h));
            atual = nova ? &it->second : nullptr;
            if (atual) atual->cabecalho = i;
        } else if (atual) {
            if (auto kv = keyValue(lines_[i])) atual->chaves.try_emplace(lower(kv->first), i);
        }
    }
    if (atual) atual->fim = lines_.size();
    indice_ = std::move(ind);
    return *indice_;
}

// The pointer leads into the index, so it is good only until the next write drops it.
const IniText::Secao* IniText::secao(const std::string& section) const {
    const auto& ind = indice();
    const auto it = ind.find(lower(section));
    return it == ind.end() ? nullptr : &it->second;
}

std::size_t IniText::findSection(const std::string& section) const {
    const Secao* s = secao(section);
    return s ? s->cabecalho : npos;
}

std::size_t IniText::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && !headerName(lines_[i])) ++i;
    return i;
}

std::size_t IniText::findKey(const std::string& section, const std::string& key) const {
    const Secao* s = secao(section);
    if (!s) return npos;
    const auto it = s->chaves.find(lower(key));
    return it == s->chaves.end() ? npos : it->second;
}

std::optional<std::string> IniText::Ler(const std::string& section, const std::string& key) const {
    std::size_t i = findKey(section, key);
    if (i == npos) return std::nullopt;
    // The index records only lines that keyValue could split, so there is a result here. "key="
    // gives an empty text, not nullopt.
    return keyValue(lines_[i])->second;
}

void IniText::Gravar(const std::string& section, const std::string& key, const std::string& value) {
    // A value never spans lines: line breaks would corrupt the file.
    std::string v = value;
    std::replace(v.begin(), v.end(), '\r', ' ');
    std::replace(v.begin(), v.end(), '\n', ' ');
    const Invalida invalida{indice_};
    std::size_t i = findKey(section, key);
    if (i != npos) {
        // Keeps the file's spelling of the key but not the spaces: " Porta = 1" written with the
        // value 2 becomes "Porta=2".
        lines_[i] = keyValue(lines_[i])->first + "=" + v;
        return;
    }
    std::size_t h = findSection(section);
    if (h == npos) {
        if (!lines_.empty() && !trimEspacos(lines_.back()).empty()) lines_.push_back("");
        lines_.push_back("[" + section + "]");
        lines_.push_back(key + "=" + v);
        return;
    }
    // Blank lines before the next header stay below the new key: with the header at 0, a key at 1,
    // a blank at 2 and the next header at 3, end is 3 and at becomes 2.
    std::size_t end = sectionEnd(h);
    // Insert after the last non-blank line of the section.
    std::size_t at = end;
    while (at > h + 1 && trimEspacos(lines_[at - 1]).empty()) --at;
    lines_.insert(lines_.begin() + static_cast<long>(at), key + "=" + v);
}

void IniText::ApagarChave(const std::string& section, const std::string& key) {
    const Invalida invalida{indice_};
    std::size_t i = findKey(section, key);
    if (i != npos) lines_.erase(lines_.begin() + static_cast<long>(i));
}

void IniText::ApagarSecao(const std::string& section) {
    const Invalida invalida{indice_};
    std::size_t h = findSection(section);
    if (h == npos) return;
    // Comments and blank lines up to the next header go too; a later section of the same name
    // stays.
    lines_.erase(lines_.begin() + static_cast<long>(h), lines_.begin() + static_cast<long>(sectionEnd(h)));
}

bool IniText::ExisteSecao(const std::string& section) const { return findSection(section) != npos; }

// Walks the lines, not the index, so a repeated name is listed each time it stands in the text.
std::vector<std::string> IniText::Secoes() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (auto h = headerName(l)) out.push_back(*h);
    return out;
}

std::vector<std::string> IniText::Chaves(const std::string& section) const {
    std::vector<std::string> out;
    const Secao* s = secao(section);
    if (!s) return out;
    for (std::size_t i = s->cabecalho + 1; i < s->fim; ++i)
        if (auto kv = keyValue(lines_[i])) out.push_back(kv->first);
    return out;
}

std::string IniText::Texto() const { return juntaLinhas(lines_); }

IniText TIniFile::load() const {
    std::ifstream in(fileName_, std::ios::binary);
    if (!in) return IniText();
    std::ostringstream ss;
    ss << in.rdbuf();
    return IniText(ss.str());
}

void TIniFile::save(const IniText& ini) const {
    namespace fs = std::filesystem;
    fs::path p(fileName_);
    std::error_code ec;
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    // Write beside and rename, so a failed write never leaves half a file.
    fs::path tmp = p;
    tmp += ".tmp";
    // Created owner-only before anything is written: settings may hold secrets, and the rename keeps the mode.
    fs::remove(tmp, ec);
    if (const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600); fd >= 0) ::close(fd);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw zorv::platform::Exception("Não foi possível gravar o arquivo " + fileName_);
        out << ini.Texto();
        // Buffered output may fail only at this point, so the flush and its check come before the
        // rename that replaces the existing file.
        out.flush();
        if (!out) throw zorv::platform::Exception("Não foi possível gravar o arquivo " + fileName_);
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw zorv::platform::Exception("Não foi possível gravar o arquivo " + fileName_);
    }
}

std::string TIniFile::ReadString(const std::string& s, const std::string& k, const std::string& def) const {
    auto v = load().Ler(s, k);
    return v ? *v : def;
}

int TIniFile::ReadInteger(const std::string& s, const std::string& k, int def) const {
    auto v = load().Ler(s, k);
    if (!v || v->empty()) return def;
    try {
        // Decimal, or hexadecimal written "$1F" / "0x1F".
        std::string digits = *v;
        int base = 10;
        // "$1F" and "0x1F" both give 31: the '$' is cut off here, while stoi skips the "0x" itself
        // in base 16.
        if (digits[0] == '$') {
            digits.erase(0, 1);
            base = 16;
        } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
        }
        std::size_t used = 0;
        int n = std::stoi(digits, &used, base);
        // "12abc" stops at used = 2 of 5 and gives the default; an out-of-range number gets there
        // through the catch.
        return used == digits.size() ? n : def;
    } catch (...) {
        return def;
    }
}

bool TIniFile::ReadBool(const std::string& s, const std::string& k, bool def) const {
    return ReadInteger(s, k, def ? 1 : 0) != 0;
}

std::string TIniFile::ReadBinary(const std::string& s, const std::string& k) const {
    return *deHex(ReadString(s, k, ""), RegraHex::ParaNoErro);
}

bool TIniFile::ValueExists(const std::string& s, const std::string& k) const { return load().Ler(s, k).has_value(); }
bool TIniFile::SectionExists(const std::string& s) const { return load().ExisteSecao(s); }

void TIniFile::WriteString(const std::string& s, const std::string& k, const std::string& v) {
    // Loads afresh for each write, so changes made on disk since the last call are carried over.
    IniText ini = load();
    ini.Gravar(s, k, v);
    save(ini);
}

void TIniFile::WriteInteger(const std::string& s, const std::string& k, int v) { WriteString(s, k, std::to_string(v)); }
void TIniFile::WriteBool(const std::string& s, const std::string& k, bool v) { WriteString(s, k, v ? "1" : "0"); }

void TIniFile::WriteBinary(const std::string& s, const std::string& k, const std::string& bytes) {
    // Hexadecimal keeps the bytes out of reach of Gravar's line-break replacement and keyValue's
    // trimming.
    WriteString(s, k, hex(bytes, true));
}

// Saves even when nothing was removed, so a missing file gets created.
void TIniFile::DeleteKey(const std::string& s, const std::string& k) {
    IniText ini = load();
    ini.ApagarChave(s, k);
    save(ini);
}

void TIniFile::EraseSection(const std::string& s) {
    IniText ini = load();
    ini.ApagarSecao(s);
    save(ini);
}

}  // namespace zorv::platform
