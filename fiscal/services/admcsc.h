#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/mensagens/retadmcscnfce.h"
#include "fiscal/services/webservicenfe.h"

namespace zorv::fiscal {

// Administration of the NFC-e security code (admCscNFCe): consult, create or revoke.
class TAdministrarCSCNFCe : public TNFeWebService {
public:
    explicit TAdministrarCSCNFCe(TZorvNFe& owner);

    void Clear() override;
    std::string NomeClasse() const override { return "TAdministrarCSCNFCe"; }

    std::string RaizCNPJ;
    TnfIndOperacao indOP = ioConsultaCSC;
    int idCsc = 0;
    std::string codigoCsc;

    // The last reply as read (kept).
    TRetAdmCSCNFCe RetAdmCSCNFCe;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception& e) override;
};

}  // namespace zorv::fiscal
