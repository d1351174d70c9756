#pragma once
#include <string>

#include "fiscal/services/webservicenfe.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Number-range voiding (inutNFe, signed): declares a range of numbers that will never be used.
class TNFeInutilizacao : public TNFeWebService {
public:
    explicit TNFeInutilizacao(TZorvNFe& owner);

    // Empties the reply copies, the Id and the ProcInutNFe.
    void Clear() override;
    std::string NomeClasse() const override { return "TNFeInutilizacao"; }

    std::string CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int Ano = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
    std::string Justificativa;

    // The generated request identifier.
    std::string ID;
    platform::TDateTime dhRecbto = 0;
    std::string nProt;
    // The request joined with the reply, for 102 and 563; "" otherwise. The request model and
    // the reply as read are the component's InutNFe.
    std::string XMLProcInut;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    void SalvarEnvio() override;
    void SalvarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarPrefixoArquivo() override;

private:
    std::string pastaInu();
    void gravarProcInut();
};

}  // namespace zorv::fiscal
