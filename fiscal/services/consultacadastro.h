#pragma once
#include <string>

#include "fiscal/model/mensagens/retconscad.h"
#include "fiscal/services/webservicenfe.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Taxpayer registry consultation (ConsCad) of one IE, CNPJ or CPF in a state.
class TNFeConsultaCadastro : public TNFeWebService {
public:
    explicit TNFeConsultaCadastro(TZorvNFe& owner);

    void Clear() override;
    std::string NomeClasse() const override { return "TNFeConsultaCadastro"; }

    // The state consulted; empty means WebServices.UF.
    std::string UF;
    std::string IE;
    std::string CNPJ;
    std::string CPF;

    platform::TDateTime dhCons = 0;
    // The last reply as read (kept).
    TRetConsCad RetConsCad;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarUFSoap() override;
    std::string GerarMsgLog() override;

private:
    std::string ufConsultada() const;
};

}  // namespace zorv::fiscal
