#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/mensagens/retconssitnfe.h"
#include "fiscal/model/mensagens/retenvnfe.h"
#include "fiscal/services/webservicenfe.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

class TNotasFiscais;

// Address of the batch services: model, state and version of the first invoice (or the settings);
// the authorisation or reception layout (of the receipt when recibo). Raises EZorvNFeException when
// the first invoice's environment differs from the configured one.
void DefinirURLLote(TZorvNFe& nfe, TNotasFiscais& notas, bool recibo, TLayoutServico& layout, std::string& url,
                    std::string& versaoServico);

// Batch sending (enviNFe): synchronous (the protocol in the reply, attached and saved as nfeProc)
// or asynchronous (a receipt number to poll).
class TNFeRecepcao : public TNFeWebService {
public:
    TNFeRecepcao(TZorvNFe& owner, TNotasFiscais& notas);

    void Clear() override;
    std::string NomeClasse() const override { return "TNFeRecepcao"; }

    std::string NumeroLote;
    std::string NumeroRecibo;
    bool EnvioSincrono = false;
    platform::TDateTime dhRecbto = 0;
    int tMed = 0;
    TretEnvNFe RetornoLote;
    TRetConsSitNFe RetornoSincrono;
    // Access key of the synchronous reply's protocol.
    std::string ChaveNFe;

protected:
    TNotasFiscais& notas_;

    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarPrefixoArquivo() override;

private:
    bool leituraAssincrona() const;
    bool tratarSincrono();
};

}  // namespace zorv::fiscal
