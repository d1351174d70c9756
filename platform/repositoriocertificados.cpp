/*
 * Keeps certificates on disk as pairs of files in one folder: the PKCS#12 bytes as given, and the
 * password passed through ProtegerTexto. Importing opens the PKCS#12 to learn the serial number,
 * which names both files; opening goes from a serial number back to the bytes and the plain
 * password. The folder path is the sole state, so each call sees the disk as it is at that moment.
 */
#include "platform/repositoriocertificados.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/caminhos.h"
#include "platform/exception.h"
#include "platform/protecao.h"
#include "platform/texto.h"

namespace zorv::platform {

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error; Abrir counts on this for a
// missing password file.
std::string lerArquivo(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes under a temporary name in the same folder and renames it over the target, so a failed
// write leaves the earlier file as it was.
void gravarPrivado(const fs::path& p, const std::string& conteudo) {
    const std::string temp = p.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = fd >= 0 && ::write(fd, conteudo.data(), conteudo.size()) == static_cast<ssize_t>(conteudo.size());
    // close runs first in the expression so that the descriptor is released even after a failed
    // write; its own failure counts too.
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(temp, p, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        throw Exception("Não foi possível gravar " + p.string() + " no repositório de certificados.");
    }
}

// Serial number of the PKCS#12's certificate, "" when the password does not open it.
std::string numeroSerieDe(const std::string& pkcs12, const std::string& senha) {
    static std::once_flag uma;
    // Loading any provider explicitly stops OpenSSL from loading the default one by itself, so
    // both are named. The legacy one supplies old PKCS#12 ciphers such as 40-bit RC2.
    std::call_once(uma, [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
    });
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pkcs12.data(), static_cast<int>(pkcs12.size())),
                                                  BIO_free);
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr,
                                                        PKCS12_free);
    EVP_PKEY* chave = nullptr;
    X509* cert = nullptr;
    if (!p12 || PKCS12_parse(p12.get(), senha.c_str(), &chave, &cert, nullptr) != 1) return {};
    // The key is not needed, but PKCS12_parse hands its ownership to the caller.
    EVP_PKEY_free(chave);
    std::unique_ptr<X509, decltype(&X509_free)> dono(cert, X509_free);
    // A PKCS#12 may parse and yet hold no matching certificate; that also ends as an empty serial
    // number.
    if (!cert) return {};
    const ASN1_INTEGER* serie = X509_get0_serialNumber(cert);
    static const char hex[] = "0123456789ABCDEF";
    std::string r;
    // High half of each byte first: bytes 0x0A 0x3F give "0A3F", leading zero kept.
    for (int i = 0; i < ASN1_STRING_length(serie); ++i) {
        const unsigned char b = ASN1_STRING_get0_data(serie)[i];
        r += hex[b >> 4];
        r += hex[b & 15];
    }
    return r;
}

// Guards what becomes a file name: with digits and A to F alone, no dot or path separator gets
// into the paths built by Abrir.
bool serieValida(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

}  // namespace

std::string RepositorioCertificados::PastaPadrao() {
    if (const char* p = std::getenv("ZORV_CERT_STORE"); p && *p) return p;
    return JuntaCaminho(DiretorioConfiguracaoUsuario(), "VORDAL/ZORV/Certificados/My");
}

RepositorioCertificados::RepositorioCertificados(std::string pasta) : pasta_(std::move(pasta)) {}

std::vector<std::string> RepositorioCertificados::NumerosSerie() const {
    std::vector<std::string> r;
    std::error_code ec;
    // The error_code forms do not throw: a missing folder ends the loop at once, and a failure
    // midway keeps the names found so far.
    for (fs::directory_iterator it(pasta_, ec), fim; !ec && it != fim; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string serie = p.stem().string();
        if (p.extension() == ".pfx" && serieValida(serie)) r.push_back(serie);
    }
    // Directory order is unspecified. The order here is that of text, not of value: "10" comes
    // before "9".
    std::sort(r.begin(), r.end());
    return r;
}

std::optional<RepositorioCertificados::Entrada> RepositorioCertificados::Abrir(const std::string& numeroSerie) const {
    const std::string serie = upper(numeroSerie);
    if (!serieValida(serie)) return std::nullopt;
    const fs::path pfx = fs::path(pasta_) / (serie + ".pfx");
    std::error_code ec;
    if (!fs::is_regular_file(pfx, ec)) return std::nullopt;
    const fs::path arqSenha = fs::path(pasta_) / (serie + ".senha");
    std::string protegida = lerArquivo(arqSenha);
    while (!protegida.empty() && (protegida.back() == '\n' || protegida.back() == '\r')) protegida.pop_back();
    // A missing or empty password file ends like one that does not decrypt: no value, then the
    // exception.
    auto senha = protegida.empty() ? std::optional<std::string>() : DesprotegerTexto(protegida);
    if (!senha)
        throw Exception("A senha do certificado " + serie +
                        " no repositório não pôde ser lida por este usuário.\r\nImporte o certificado novamente.");
    return Entrada{serie, lerArquivo(pfx), *senha};
}

std::string RepositorioCertificados::Importar(const std::string& pkcs12, const std::string& senha) const {
    const std::string serie = numeroSerieDe(pkcs12, senha);
    if (serie.empty()) throw Exception("Não foi possível abrir o certificado: arquivo inválido ou senha errada.");
    std::error_code ec;
    // The error is not tested here; a folder that could not be made shows up when gravarPrivado
    // fails.
    fs::create_directories(pasta_, ec);
    ::chmod(pasta_.c_str(), 0700);
    // The password goes first because NumerosSerie lists .pfx files: if the second write fails, a
    // new serial number is not listed.
    gravarPrivado(fs::path(pasta_) / (serie + ".senha"), ProtegerTexto(senha));
    gravarPrivado(fs::path(pasta_) / (serie + ".pfx"), pkcs12);
    return serie;
}

}  // namespace zorv::platform
