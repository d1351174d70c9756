#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/services/webservicenfe.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Service status (consStatServ): whether the authority's services run and the mean batch time.
class TNFeStatusServico : public TNFeWebService {
public:
    explicit TNFeStatusServico(TZorvNFe& owner);

    // Empties the reply copies; tpAmb and cUF from the settings.
    void Clear() override;
    std::string NomeClasse() const override { return "TNFeStatusServico"; }

    platform::TDateTime dhRecbto = 0;
    int tMed = 0;
    platform::TDateTime dhRetorno = 0;
    std::string xObs;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception& e) override;
};

// Date-time as "DD/MM/YYYY hh:nn:ss"; "" for zero.
std::string DataHoraBROuVazio(platform::TDateTime d);

}  // namespace zorv::fiscal
