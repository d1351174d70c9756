/*
 * Finds certificates in a named store folder, by serial number or through a dialog the program
 * registers. CertificadoDoRepositorio opens and decodes one entry, and EscolherDoRepositorio calls
 * it for each serial number to build the list shown. The dialog is process-wide state and must be
 * registered with DefinirSeletorCertificado before a choice is requested.
 */
#include "fiscal/services/selecaocertificado.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "fiscal/model/util/excecoes.h"
#include "fiscal/model/util/zorvutil_data.h"
#include "platform/caminhos.h"
#include "platform/repositoriocertificados.h"

namespace zorv::fiscal {

namespace {
// A local static is built on first use, so registration works even from the initialization of
// another static object.
SeletorCertificado& seletor() {
    static SeletorCertificado s;
    return s;
}
}  // namespace

void DefinirSeletorCertificado(SeletorCertificado s) { seletor() = std::move(s); }

namespace detail {

std::string PastaDoRepositorio(const std::string& nomeRepositorio) {
    const std::string padrao = platform::RepositorioCertificados::PastaPadrao();
    if (nomeRepositorio.empty() || nomeRepositorio == "My") return padrao;
    // Other stores are sibling folders of the default one: with a default of /base/My, the name
    // Outro leads to a folder under /base. The comparison with "My" is case-sensitive.
    return (std::filesystem::path(padrao).parent_path() / platform::NomeArquivoSeguro(nomeRepositorio)).string();
}

std::optional<CertificadoPKCS12> CertificadoDoRepositorio(const std::string& nomeRepositorio,
                                                          const std::string& numeroSerie) {
    std::optional<platform::RepositorioCertificados::Entrada> entrada;
    try {
        entrada = platform::RepositorioCertificados(PastaDoRepositorio(nomeRepositorio)).Abrir(numeroSerie);
    } catch (const platform::Exception& e) {
        // Store errors become EZorvDFeException, the type EscolherDoRepositorio catches to pass
        // over an entry.
        throw EZorvDFeException(e.what());
    }
    if (!entrada) return std::nullopt;
    auto lido = LerPKCS12(entrada->pkcs12, entrada->senha);
    if (!lido)
        throw EZorvDFeException("Erro ao ler o certificado " + entrada->numeroSerie +
                                " do repositório.\r\nProvavelmente a senha guardada está errada");
    // An entry renamed to another serial number is not that certificate.
    if (lido->numeroSerie != entrada->numeroSerie) return std::nullopt;
    return lido;
}

std::shared_ptr<const CertificadoPKCS12> EscolherDoRepositorio(const std::string& nomeRepositorio,
                                                               const std::string& titulo, const std::string& texto) {
    if (!seletor()) throw EZorvDFeException("Seleção de Certificado Digital indisponível neste aplicativo.");
    const platform::RepositorioCertificados repositorio(PastaDoRepositorio(nomeRepositorio));
    // Both lists grow together, so the index the dialog returns for lista is also the index in
    // lidos. Entries that are absent or unreadable enter neither.
    std::vector<std::shared_ptr<const CertificadoPKCS12>> lidos;
    std::vector<CertificadoParaSelecao> lista;
    for (const std::string& serie : repositorio.NumerosSerie()) {
        try {
            auto c = CertificadoDoRepositorio(nomeRepositorio, serie);
            if (!c) continue;
            // The displayed fields are copied before the certificate is moved into lidos on the
            // next step.
            lista.push_back({c->numeroSerie, c->subject, FormatarDataBR(c->dataValidade)});
            lidos.push_back(std::make_shared<const CertificadoPKCS12>(std::move(*c)));
        } catch (const EZorvDFeException&) {
            // An entry this user cannot open is not offered.
        }
    }
    const int escolhido = seletor()(titulo, texto, lista);
    // Covers -1 for no choice and an index beyond the list; an empty list therefore gives null
    // whatever the dialog returns.
    if (escolhido < 0 || escolhido >= static_cast<int>(lidos.size())) return nullptr;
    return lidos[static_cast<std::size_t>(escolhido)];
}

}  // namespace detail

}  // namespace zorv::fiscal
