#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "fiscal/model/codigos/enumeracoes_nfe.h"
#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/model/mensagens/downloadnfe.h"
#include "fiscal/model/mensagens/eventonfe.h"
#include "fiscal/model/mensagens/inutnfe.h"
#include "fiscal/model/mensagens/retdistdfeint.h"
#include "fiscal/model/mensagens/retdownloadnfe.h"
#include "fiscal/services/configuracoes.h"
#include "fiscal/services/danfeinterface.h"
#include "fiscal/services/ezorvnfeexception.h"
#include "fiscal/services/notasfiscais.h"
#include "fiscal/services/zorvdfe.h"
#include "platform/currency.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Current activity of the component (the values are the codes of the status event).
enum TStatusNFe : int {
    stIdle = 0,
    stNFeStatusServico = 1,
    stNFeRecepcao = 2,
    stNfeRetRecepcao = 3,
    stNfeConsulta = 4,
    stNfeInutilizacao = 6,
    stNFeRecibo = 7,
    stNFeCadastro = 8,
    stNFeEmail = 9,
    stNFeEvento = 11,
    stConsNFeDest = 12,
    stDownloadNFe = 13,
    stAdmCSCNFCe = 14,
    stDistDFeInt = 15,
    stEnvioWebService = 16
};

// The component's download request model (CNPJ and keys).
struct TDownload {
    TDownloadNFe Download;
};

// Correction letters kept by the component.
struct TCartaCorrecao {
    TCCeNFe CCe;
};

// The NF-e/NFC-e component: settings, invoices, the event request, the DANFE link, the NF-e
// endpoint and schema lookups and the NFC-e QR-code and consultation addresses.
class TWebServices;

class TZorvNFe : public TZorvDFe {
public:
    TZorvNFe();
    ~TZorvNFe() override;

    TConfiguracoesNFe& Configuracoes() const { return static_cast<TConfiguracoesNFe&>(TZorvDFe::Configuracoes()); }
    TNotasFiscais& NotasFiscais() { return notasFiscais_; }
    // The web services of the component (status, authorisation, receipt, consultation).
    TWebServices& WebServices() { return *webServices_; }
    // Signs, validates and sends the collection as one batch; true on authorisation. Refuses an
    // empty batch and one of more than 50 invoices; the failures raise EZorvNFeException.
    bool Enviar(const std::string& lote, bool imprimir = false, bool sincrono = false);
    TEventoNFe& EventoNFe() { return eventoNFe_; }
    // The last number-range voiding request, with its reply.
    TinutNFe& InutNFe() { return inutNFe_; }
    // The download request the download service sends.
    TDownload& Download() { return download_; }
    // The last download and distribution replies.
    TRetDownloadNFe& RetDownloadNFe() { return retDownloadNFe_; }
    TRetDistDFeInt& RetDistDFeInt() { return retDistDFeInt_; }
    TCartaCorrecao& CartaCorrecao() { return cartaCorrecao_; }
    // For every loaded invoice: consults its key and sends one cancellation (batch lote) with the
    // justification; an invoice already cancelled gets no event (see WebServices().Consulta).
    // Failures raise through GerarException; true otherwise.
    bool Cancelamento(const std::string& justificativa, std::int64_t lote = 1);
    // Sends the events of EventoNFe (1 to 20) as batch lote, completed from the loaded invoices;
    // a refused batch raises its reason through GerarException. Each event's answer is in its
    // RetInfEvento and in WebServices().EnvEvento.EventoRetorno.
    bool EnviarEvento(std::int64_t lote = 1);
    TStatusNFe Status() const { return status_; }
    // Stores a different value and fires OnStatusChange.
    void SetStatus(TStatusNFe valor);

    // The linked DANFE printer (none when unlinked); linking clears the old printer's back-link.
    DANFEInterface* DANFE() const { return danfe_; }
    void SetDANFE(DANFEInterface* valor);

    std::string About() const override { return "ZorvNFe Ver: 2.0.0a"; }
    // The inherited send with status stNFeEmail during it and idle after (also on failure).
    void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                     const std::vector<std::string>* sMensagem = nullptr, const std::vector<std::string>* sCC = nullptr,
                     const std::vector<std::string>* Anexos = nullptr, std::istream* StreamNFe = nullptr,
                     const std::string& NomeArq = "") override;
    // "NFe" or "NFCe" by Geral.ModeloDF.
    std::string GetNomeModeloDFe() const override;
    std::string GetNameSpaceURI() const override { return "http://www.portalfiscal.inf.br/nfe"; }
    // Request schema stem of a service name; empty when the name is not a service.
    std::string GetNomeSchema(const std::string& NomeServico) const override;

    // Protocol status sets.
    static bool CstatConfirmada(int cStat);
    static bool CstatProcessado(int cStat);
    static bool CstatCancelada(int cStat);
    // A denied use (110, 301, 302, 303): processed, never authorised.
    static bool CstatDenegada(int cStat);
    // Authorisation services (not the older reception ones) for the layout, model and state.
    static bool UsarAutorizacao(TnfVersaoDF versao, TnfModeloDF modelo, int cUF);

    using TZorvDFe::LerServicoDeParams;
    using TZorvDFe::LerVersaoDeParams;
    // Address and version of a service for the configured model, state (or SVC), environment and layout.
    void LerServicoDeParams(TLayoutServico layout, double& Versao, std::string& URL);
    // The version a service uses, written "3.10".
    std::string LerVersaoDeParams(TLayoutServico layout);
    // Full name of the request schema of the layout; "" when none.
    std::string NomeArquivoSchema(TLayoutServico layout, double Versao);

    // QR-code address of an NFC-e (parameters, token id and the SHA-1 hash with the CSC).
    std::string GetURLQRCode(int CUF, TnfTipoAmbiente TipoAmbiente, const std::string& AChaveNFe,
                             const std::string& Destinatario, platform::TDateTime DataHoraEmissao,
                             platform::Currency ValorTotalNF, platform::Currency ValorTotalICMS,
                             const std::string& DigestValue);
    // Consultation page of the state's NFC-e.
    std::string GetURLConsultaNFCe(int CUF, TnfTipoAmbiente TipoAmbiente);

protected:
    std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override;

private:
    friend class DANFEInterface;
    TNotasFiscais notasFiscais_;
    TinutNFe inutNFe_;
    TDownload download_;
    TRetDistDFeInt retDistDFeInt_;
    TRetDownloadNFe retDownloadNFe_;
    std::unique_ptr<TWebServices> webServices_;
    TEventoNFe eventoNFe_;
    TCartaCorrecao cartaCorrecao_;
    DANFEInterface* danfe_ = nullptr;
    TStatusNFe status_ = stIdle;
};

}  // namespace zorv::fiscal
