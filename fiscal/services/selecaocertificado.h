#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/services/certificadox509.h"

namespace zorv::fiscal {

// One certificate of the store as the selection dialog lists it.
struct CertificadoParaSelecao {
    std::string numeroSerie, subject, validade;  // validade: "DD/MM/YYYY"
};

// The selection dialog of the store: title, text and the certificates; returns the index chosen,
// or -1 when the user chose none. Registered by the program (main/), filled by tests themselves.
using SeletorCertificado = std::function<int(const std::string& titulo, const std::string& texto,
                                             const std::vector<CertificadoParaSelecao>& certificados)>;
void DefinirSeletorCertificado(SeletorCertificado seletor);

namespace detail {

// The store of that name of the current user ("My": the default certificate store folder).
std::string PastaDoRepositorio(const std::string& nomeRepositorio);
// The store's certificate of the serial number, std::nullopt when it has none; raises
// EZorvDFeException when its entry cannot be read.
std::optional<CertificadoPKCS12> CertificadoDoRepositorio(const std::string& nomeRepositorio,
                                                          const std::string& numeroSerie);
// Lets the user choose among the store's readable certificates; the one chosen, or none.
// Raises EZorvDFeException when no selection dialog is registered.
std::shared_ptr<const CertificadoPKCS12> EscolherDoRepositorio(const std::string& nomeRepositorio,
                                                               const std::string& titulo, const std::string& texto);

}  // namespace detail

}  // namespace zorv::fiscal
