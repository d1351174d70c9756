#pragma once
#include <optional>
#include <string>
#include <vector>

namespace zorv::platform {

// The current user's "My" certificate store: a folder of PKCS#12 files named by the certificate's
// serial number ("<SERIE>.pfx"), each beside its password protected for this user ("<SERIE>.senha"),
// so the store lists and opens its certificates without asking for a password.
// Throws zorv::platform::Exception with a message for the user.
class RepositorioCertificados {
public:
    // ZORV_CERT_STORE, else "VORDAL/ZORV/Certificados/My" in the user's configuration folder.
    static std::string PastaPadrao();
    explicit RepositorioCertificados(std::string pasta = PastaPadrao());

    const std::string& Pasta() const { return pasta_; }
    // Serial numbers (upper-case hexadecimal) of the entries, in order; none when the folder is missing.
    std::vector<std::string> NumerosSerie() const;

    struct Entrada {
        std::string numeroSerie, pkcs12, senha;
    };
    // The entry of the serial number, std::nullopt when the store has none; throws when its
    // password does not decrypt for this user.
    std::optional<Entrada> Abrir(const std::string& numeroSerie) const;
    // Adds (or replaces) the certificate of the PKCS#12 bytes; throws when the password does not
    // open it. Returns its serial number.
    std::string Importar(const std::string& pkcs12, const std::string& senha) const;

private:
    std::string pasta_;
};

}  // namespace zorv::platform
