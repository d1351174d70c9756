#pragma once
#include <string>

#include "fiscal/services/webservicenfe.h"

namespace zorv::fiscal {

// A free-form request: the given XML posted to the given address with the given SOAP action;
// the reply's SOAP body is returned as it came.
class TNFeEnvioWebService : public TNFeWebService {
public:
    explicit TNFeEnvioWebService(TZorvNFe& owner);

    void Clear() override;
    std::string NomeClasse() const override { return "TNFeEnvioWebService"; }

    std::string XMLEnvio;
    std::string URLEnvio;
    std::string SoapActionEnvio;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarVersaoDadosSoap() override;
    std::string GerarMsgErro(const std::exception& e) override;
};

}  // namespace zorv::fiscal
