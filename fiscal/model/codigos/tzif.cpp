/*
 * Finds a zone's UTC offset by parsing its TZif file and searching the transitions. Both public
 * functions take a Zona from zona(), which loads a name on first use and caches the result,
 * failures included. A mutex guards the cache; a stored Zona is not changed or removed afterwards,
 * so its pointer stays usable once the lock is released.
 */
#include "fiscal/model/codigos/tzif.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace zorv::fiscal::detail {

namespace {

// Two pairs of parallel vectors: transitions with their type, and types with their offset and
// daylight flag. carregar guarantees at least one type and valid type indexes, which
// deslocamentoEm relies on.
struct Zona {
    std::vector<std::int64_t> transicoes;  // UTC instants
    std::vector<std::uint8_t> tipoDaTransicao;
    std::vector<int> deslocamentos;  // per local-time type, seconds east of UTC
    std::vector<bool> verao;
    std::optional<int> rodapeFixo;  // footer rule without daylight saving
};

// The unsigned char cast stops high bytes from sign-extending into v. Four-byte values pass
// through int32 to keep their sign: FF FF D5 D0 gives -10800. The caller checks the bounds.
std::int64_t lerBE(const std::string& d, std::size_t p, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(d[p + static_cast<std::size_t>(i)]);
    if (n == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return static_cast<std::int64_t>(v);
}

// "<-03>3" or "BRT3": the standard offset when the rule has no daylight part.
std::optional<int> lerRodape(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '<') {
        // A quoted name may hold digits and signs, so it is skipped up to '>' and not letter by
        // letter.
        i = s.find('>');
        if (i == std::string_view::npos) return std::nullopt;
        ++i;
    } else {
        while (i < s.size() && ((s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= 'a' && s[i] <= 'z'))) ++i;
    }
    if (i == 0 || i >= s.size()) return std::nullopt;
    int sinal = 1;
    if (s[i] == '+' || s[i] == '-') sinal = s[i++] == '-' ? -1 : 1;
    // Hours, minutes and seconds; absent ones stay 0. "<-03>3" gives 3, 0, 0 and so -10800, while
    // "<+0530>-5:30" gives 19800.
    int partes[3] = {0, 0, 0};
    for (int k = 0; k < 3 && i < s.size(); ++k) {
        if (k > 0) {
            if (s[i] != ':') break;
            ++i;
        }
        std::size_t a = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (a == i) return std::nullopt;
        partes[k] = std::atoi(std::string(s.substr(a, i - a)).c_str());
    }
    if (i != s.size()) return std::nullopt;  // a daylight-saving rule follows
    // POSIX offsets are west of UTC.
    return -sinal * (partes[0] * 3600 + partes[1] * 60 + partes[2]);
}

std::optional<Zona> carregar(const std::string& nome) {
    // The name is appended to the database directory, so a form that could lead out of it is
    // refused.
    if (nome.empty() || nome.find("..") != std::string::npos || nome.front() == '/') return std::nullopt;
    for (char c : nome)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '_' ||
              c == '-' || c == '+'))
            return std::nullopt;
    const char* dir = std::getenv("TZDIR");
    std::ifstream f(std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + nome, std::ios::binary);
    if (!f) return std::nullopt;
    const std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto cabecalho = [&](std::size_t p, std::int64_t(&c)[6]) {
        if (d.size() < p + 44 || d.compare(p, 4, "TZif") != 0) return false;
        for (int k = 0; k < 6; ++k) c[k] = lerBE(d, p + 20 + 4 * static_cast<std::size_t>(k), 4);
        return true;
    };
    std::int64_t c[6];
    if (!cabecalho(0, c)) return std::nullopt;
    std::size_t p = 44;
    int largura = 4;
    // In the 32-bit block a transition takes 5 bytes (time and type), a local-time type 6 and a
    // leap second 8. The second header then overwrites c, so the counts below belong to the block
    // actually read.
    if (d[4] >= '2') {
        // Skip the 32-bit block and read the 64-bit one.
        p += static_cast<std::size_t>(c[3] * 5 + c[4] * 6 + c[5] + c[2] * 8 + c[1] + c[0]);
        if (!cabecalho(p, c)) return std::nullopt;
        p += 44;
        largura = 8;
    }
    const std::int64_t isut = c[0], isstd = c[1], leap = c[2], n = c[3], tipos = c[4], chars = c[5];
    const std::size_t tamanho =
        static_cast<std::size_t>(n * largura + n + tipos * 6 + chars + leap * (largura + 4) + isstd + isut);
    // The loops below read without bounds checks and depend on this test.
    if (tipos <= 0 || d.size() < p + tamanho) return std::nullopt;
    Zona z;
    for (std::int64_t i = 0; i < n; ++i)
        z.transicoes.push_back(lerBE(d, p + static_cast<std::size_t>(i * largura), largura));
    p += static_cast<std::size_t>(n * largura);
    for (std::int64_t i = 0; i < n; ++i) {
        const auto t = static_cast<std::uint8_t>(d[p + static_cast<std::size_t>(i)]);
        if (t >= tipos) return std::nullopt;
        z.tipoDaTransicao.push_back(t);
    }
    p += static_cast<std::size_t>(n);
    for (std::int64_t i = 0; i < tipos; ++i) {
        z.deslocamentos.push_back(static_cast<int>(lerBE(d, p + static_cast<std::size_t>(i * 6), 4)));
        z.verao.push_back(d[p + static_cast<std::size_t>(i * 6 + 4)] != 0);
    }
    // p already stands past the times and type indexes, so only the rest of the block is added,
    // which leaves it at the footer.
    p += tamanho - static_cast<std::size_t>(n * largura + n);
    if (largura == 8 && p < d.size() && d[p] == '\n') {
        const std::size_t fim = d.find('\n', p + 1);
        if (fim != std::string::npos) z.rodapeFixo = lerRodape(std::string_view(d).substr(p + 1, fim - p - 1));
    }
    return z;
}

const Zona* zona(const std::string& nome) {
    static std::mutex trava;
    static std::map<std::string, std::unique_ptr<Zona>> cache;
    std::lock_guard<std::mutex> g(trava);
    auto it = cache.find(nome);
    if (it == cache.end()) {
        auto z = carregar(nome);
        // A failed load is stored as null, so the file is not tried again.
        it = cache.emplace(nome, z ? std::make_unique<Zona>(std::move(*z)) : nullptr).first;
    }
    return it->second.get();
}

int deslocamentoEm(const Zona& z, std::int64_t t) {
    if (z.transicoes.empty() || t < z.transicoes.front()) {
        // Before the first transition the first standard-time type applies, or type 0 if all are
        // daylight.
        for (std::size_t i = 0; i < z.verao.size(); ++i)
            if (!z.verao[i]) return z.deslocamentos[i];
        return z.deslocamentos.front();
    }
    if (t >= z.transicoes.back() && z.rodapeFixo) return *z.rodapeFixo;
    const auto it = std::upper_bound(z.transicoes.begin(), z.transicoes.end(), t);
    // upper_bound finds the first transition after t, so the one before it is in force; at the
    // exact instant of a transition the new type already counts.
    const std::size_t i = static_cast<std::size_t>(it - z.transicoes.begin()) - 1;
    return z.deslocamentos[z.tipoDaTransicao[i]];
}

}  // namespace

std::optional<int> deslocamentoUTC(const std::string& nome, std::int64_t instanteUTC) {
    const Zona* z = zona(nome);
    if (!z) return std::nullopt;
    return deslocamentoEm(*z, instanteUTC);
}

std::optional<int> deslocamentoLocal(const std::string& nome, std::int64_t horaLocal) {
    const Zona* z = zona(nome);
    if (!z) return std::nullopt;
    // The wall time is first read as if it were UTC, then corrected by the offset found.
    const int primeiro = deslocamentoEm(*z, horaLocal);
    const int segundo = deslocamentoEm(*z, horaLocal - primeiro);
    if (segundo == primeiro) return segundo;
    // Near a transition: take the offset that maps the wall time back onto itself.
    const int terceiro = deslocamentoEm(*z, horaLocal - segundo);
    // If clocks go from -3h to -2h at UTC second 10800, wall time 3600 maps back and gets -2h.
    // Wall time 1800 was skipped: the third lookup gives -3h again, so the first offset is kept.
    return terceiro == segundo ? segundo : primeiro;
}

}  // namespace zorv::fiscal::detail
