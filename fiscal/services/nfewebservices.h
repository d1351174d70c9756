#pragma once
#include <string>

#include "fiscal/services/admcsc.h"
#include "fiscal/services/consulta.h"
#include "fiscal/services/consultacadastro.h"
#include "fiscal/services/destinatario.h"
#include "fiscal/services/envevento.h"
#include "fiscal/services/enviowebservice.h"
#include "fiscal/services/inutilizacao.h"
#include "fiscal/services/recepcao.h"
#include "fiscal/services/retrecepcao.h"
#include "fiscal/services/statusservico.h"

namespace zorv::fiscal {

class TZorvNFe;

// The component's service objects: status, batch sending, receipt polling, single receipt,
// protocol consultation and events, each working on the component's invoices and event model;
// number-range voiding, registry, recipient list, download, CSC administration, distribution and
// the free-form request.
class TWebServices {
public:
    explicit TWebServices(TZorvNFe& owner);
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TNFeStatusServico StatusServico;
    TNFeRecepcao Enviar;
    TNFeRetRecepcao Retorno;
    TNFeRecibo Recibo;
    TNFeConsulta Consulta;
    TNFeInutilizacao Inutilizacao;
    TNFeConsultaCadastro ConsultaCadastro;
    TNFeConsNFeDest ConsNFeDest;
    TNFeDownloadNFe DownloadNFe;
    TAdministrarCSCNFCe AdministrarCSCNFCe;
    TDistribuicaoDFe DistribuicaoDFe;
    TNFeEnvioWebService EnvioWebService;
    TNFeEnvEvento EnvEvento;

    // Sends the loaded (signed, validated) invoices as batch lote; asynchronous batches are then
    // polled. A refusal is raised through GerarException with the authority's reason. False, with
    // the reason in Enviar.Msg, when the invoice's use was denied (110, 301, 302, 303).
    bool Envia(const std::string& lote, bool sincrono);

private:
    TZorvNFe& owner_;
};

// The component's Enviar: checks the count (1 to 50), signs and validates every invoice (nothing is
// sent when a schema check fails), sends the batch and, with imprimir and a linked DANFE, prints
// the authorised invoices. A time-out raises and leaves each invoice signed without a protocol:
// consult its key (WebServices.Consulta) before sending it again.
bool EnviarNotas(TZorvNFe& nfe, TWebServices& ws, const std::string& lote, bool imprimir, bool sincrono);

// Authorised use (100, 150); a denied protocol (110, 301, 302, 303) is processed but not authorised.
bool CstatAutorizada(int cStat);

}  // namespace zorv::fiscal
