#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/mensagens/retconsrecinfe.h"
#include "fiscal/services/webservicenfe.h"

namespace zorv::fiscal {

class TNotasFiscais;

// What the receipt queries share: the address, the consReciNFe request and the reply reading.
class TNFeReciboBase : public TNFeWebService {
public:
    TNFeReciboBase(TZorvNFe& owner, TNotasFiscais& notas);

    void Clear() override;

    std::string NumeroRecibo;
    int cMsg = 0;
    std::string xMsg;
    TRetConsReciNFe RetornoRecibo;

protected:
    TNotasFiscais& notas_;

    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // Reads the reply into RetornoRecibo and the copies; false for an empty reply.
    bool lerResposta();
    std::string GerarMsgLog() override;
};

// Receipt polling of an asynchronous batch: queries while the batch is in processing (105), then
// attaches the protocols of a processed batch (104) and saves the nfeProc of each.
class TNFeRetRecepcao : public TNFeReciboBase {
public:
    TNFeRetRecepcao(TZorvNFe& owner, TNotasFiscais& notas);

    // Also erases the protocol data the previous reply attached to the loaded invoices.
    void Clear() override;
    std::string NomeClasse() const override { return "TNFeRetRecepcao"; }
    // Waits, polls up to Tentativas extra times, and attaches; true when an invoice is confirmed.
    bool Executar() override;

    std::string NumeroProtocolo;
    std::string ChaveNFe;

protected:
    bool TratarResposta() override;
    std::string GerarPrefixoArquivo() override { return NumeroRecibo; }

private:
    bool TratarRecibo();
};

// One receipt consultation; never attaches protocols. True for a processed batch (104).
class TNFeRecibo : public TNFeReciboBase {
public:
    TNFeRecibo(TZorvNFe& owner, TNotasFiscais& notas);

    void Clear() override;
    std::string NomeClasse() const override { return "TNFeRecibo"; }

protected:
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
};

}  // namespace zorv::fiscal
