#pragma once
#include <cstdint>
#include <string>

#include "fiscal/model/mensagens/eventonfe.h"
#include "fiscal/model/mensagens/reteventonfe.h"
#include "fiscal/services/webservicenfe.h"

namespace zorv::fiscal {

class TWebServices;

// Event batch (envEvento) of the component's event model: every event signed on its own, the
// batch checked against its schema (nothing is sent when the check fails), sent to the address of
// the first event's kind and key, the answers written back into the model and one
// "-procEventoNFe.xml" built from the texts sent and received for every registered event.
class TNFeEnvEvento : public TNFeWebService {
public:
    TNFeEnvEvento(TZorvNFe& owner, TEventoNFe& evento);

    // Also empties CNPJEvento and replaces EventoRetorno by a new reader.
    void Clear() override;
    std::string NomeClasse() const override { return "TNFeEnvEvento"; }
    // False (without sending) when a failed schema check was handled by the log handler.
    bool Executar() override;

    std::int64_t IdLote = 0;
    std::string CNPJEvento;
    TRetEventoNFe EventoRetorno;

protected:
    TEventoNFe& evento_;

    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    void SalvarEnvio() override;
    void SalvarResposta() override;
    std::string GerarMsgLog() override;
    // The batch number being sent (the model takes it only when the reply is read).
    std::string GerarPrefixoArquivo() override { return std::to_string(IdLote); }

private:
    // Schema of the batch: the cancellation one when every event is a cancellation.
    std::string arquivoSchemaLote();
    // Builds, checks and saves the procEventoNFe of event i with reply group j (1-based).
    void montarProcEvento(int i, int j, std::string& falhas);
};

// The component's EnviarEvento: checks the count (1 to 20), completes the events from the loaded
// invoices and sends them as batch lote; a refused batch is raised with its reason.
bool EnviarEventos(TZorvNFe& nfe, TWebServices& ws, std::int64_t lote);

// The component's Cancelamento: for every loaded invoice, consults its key and sends one
// cancellation with the justification. An invoice the consultation already shows cancelled gets
// no event; its registered cancellation stays in WebServices.Consulta.
bool CancelarNotas(TZorvNFe& nfe, TWebServices& ws, const std::string& justificativa, std::int64_t lote);

}  // namespace zorv::fiscal
