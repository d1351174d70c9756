#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/mensagens/procnfe.h"
#include "fiscal/model/mensagens/retconssitnfe.h"
#include "fiscal/services/webservicenfe.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

class TNotasFiscais;

// Protocol consultation (consSitNFe) of one access key: its authorisation, cancellation and
// events; the protocol is attached to a loaded invoice with the same key.
class TNFeConsulta : public TNFeWebService {
public:
    TNFeConsulta(TZorvNFe& owner, TNotasFiscais& notas);

    // Empties the reply copies and the protocol, cancellation and event copies.
    void Clear() override;
    std::string NomeClasse() const override { return "TNFeConsulta"; }

    const std::string& ChaveConsulta() const { return chaveConsulta_; }
    // Stores the digits; EZorvNFeException "Chave "<text>" inválida." when they are no valid key.
    void SetChaveConsulta(const std::string& valor);

    std::string NumeroProtocolo;
    platform::TDateTime DhRecbtoConsulta = 0;
    TProcNFe ProtocoloNFe;
    TRetCancNFe RetornoCancelamento;
    TRetEventoNFeCollection EventosNFe;
    // The invoice with its events (NFeDFe) built from the last reply; "" without events.
    std::string XMLNFeDFe;
    // Summary of the registered events of the last reply ("" without events).
    std::string ResumoEventos;

protected:
    TNotasFiscais& notas_;

    void DefinirURL() override;
    void DefinirServicoEAction() override;
    std::string GerarUFSoap() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarPrefixoArquivo() override { return chaveConsulta_; }

private:
    std::string chaveConsulta_;
    // Attaches the consulted protocol to the loaded invoice of the key and saves it.
    void atualizarNota(const TRetConsSitNFe& ret, bool resultado);
};

}  // namespace zorv::fiscal
