#pragma once
#include <string>

#include "fiscal/model/enumeracoes_nfe.h"
#include "fiscal/services/webservice.h"
#include "fiscal/services/zorvnfe.h"

namespace zorv::fiscal {

// The NF-e layer of the call template: the service layout, the component status shown while
// the call runs and the versaoDados header.
class TNFeWebService : public TDFeWebService {
public:
    explicit TNFeWebService(TZorvNFe& owner);

    // Also sets Status idle and presents the client certificate again.
    void Clear() override;
    std::string NomeClasse() const override { return "TNFeWebService"; }

    TStatusNFe Status = stIdle;
    TLayoutServico Layout = lsNfeStatusServico;

protected:
    TZorvNFe& nfe_;
    TConfiguracoesNFe& conf_;

    void Inicializar() override;
    void DefinirURL() override;
    void Finalizar() override;
    std::string GerarVersaoDadosSoap() override;
    // Namespace + "/wsdl/" + the service name.
    std::string ServicoWsdl(const std::string& nome) { return GetUrlWsdl() + nome; }
};

}  // namespace zorv::fiscal
