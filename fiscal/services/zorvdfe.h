#pragma once
#include <exception>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/services/configuracoes.h"
#include "fiscal/services/dfessl.h"
#include "platform/inifile.h"

namespace zorv::fiscal {

class TZorvMail;

// Log event: the line, and whether the handler took it (a handled failure raises nothing).
using TZorvGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;
// Transport failure event.
using TZorvDFeOnTransmitError =
    std::function<void(int HttpError, int InternalError, const std::string& URL, const std::string& DadosEnviados,
                       const std::string& SoapAction, bool& Retentar, bool& Tratado)>;

// Generic fiscal-document component: settings, signing facade, endpoint table, schema lookup,
// file saving, the log event and the "ERRO: " failure convention.
class TZorvDFe {
public:
    TZorvDFe();
    virtual ~TZorvDFe();
    TZorvDFe(const TZorvDFe&) = delete;
    TZorvDFe& operator=(const TZorvDFe&) = delete;

    TConfiguracoes& Configuracoes() const { return *configuracoes_; }
    TDFeSSL& SSL() { return ssl_; }
    TZorvGravarLog OnGerarLog;
    TZorvDFeOnTransmitError OnTransmitError;
    std::function<void(TZorvDFe&)> OnStatusChange;

    virtual std::string About() const { return "ZorvDFe Ver: 0.1.0a"; }
    // The linked e-mail sender (none when unlinked); destroying the sender clears the link.
    TZorvMail* MAIL() const { return mail_; }
    void SetMAIL(TZorvMail* mail);
    // Mails through the linked sender: recipients split at ";" (else ",") honouring double
    // quotes; the lines as body and, without tags, as the plain-text alternative; the stream
    // attached under nomeArq, then the files; the copies as CC. Raises "Componente ZorvMail não
    // associado" without a sender; send failures reach the caller.
    virtual void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                             const std::vector<std::string>* sMensagem = nullptr,
                             const std::vector<std::string>* sCC = nullptr,
                             const std::vector<std::string>* Anexos = nullptr, std::istream* StreamNFe = nullptr,
                             const std::string& NomeArq = "");

    // Model prefix of the endpoint sections ("NFe", "NFCe"); empty here.
    virtual std::string GetNomeModeloDFe() const { return {}; }
    // Namespace of the documents; empty here.
    virtual std::string GetNameSpaceURI() const { return {}; }

    // Hands a non-empty line to OnGerarLog; tratado tells whether the handler took it.
    void FazerLog(const std::string& msg, bool& tratado);
    // Logs "ERRO: " + message (+ CR LF + the inner message) and raises EZorvDFeException with the
    // message unless the log handler marked it handled.
    void GerarException(const std::string& msg, const std::exception* e = nullptr);
    // Writes one XML file (a bare name goes into aPath, else Arquivos.PathSalvar) with the UTF-8 declaration.
    bool Gravar(const std::string& nomeArquivo, const std::string& conteudoXML, const std::string& aPath = "",
                bool conteudoEhUTF8 = true);

    // Fills the endpoint table from Params (loading Params first when empty); only once with apenasNaoLido.
    virtual void LerParamsIniServicos(bool apenasNaoLido = true);
    // Address and version of a service; URL "" and version 0 when the table has none.
    // Raises for an empty model or state and for a section missing from the table.
    void LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TnfTipoAmbiente Ambiente,
                            const std::string& NomeServico, double& Versao, std::string& URL);
    virtual double LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF, TnfTipoAmbiente Ambiente,
                                     const std::string& NomeServico, double VersaoBase);
    // Also reads the special keys ("URL-QRCode") with version 0.
    virtual std::string LerURLDeParams(const std::string& ModeloDFe, const std::string& UF, TnfTipoAmbiente Ambiente,
                                       const std::string& NomeServico, double VersaoBase);
    // Schema stem of a service's request; empty here.
    virtual std::string GetNomeSchema(const std::string& NomeServico) const { return {}; }
    // The schema file of the stem: the exact version, else the highest not above it (Versao changes).
    // Raises when the schema folder holds no ".xsd" file.
    void LocalizarSchema(const std::string& NomeSchema, double& Versao, std::string& ArqSchema);

protected:
    struct SemInicializar {};
    // For derived components: their constructor calls inicializar().
    explicit TZorvDFe(SemInicializar) {}
    void inicializar();
    virtual std::unique_ptr<TConfiguracoes> CriarConfiguracoes();

private:
    friend class TZorvMail;
    TZorvMail* mail_ = nullptr;
    TDFeSSL ssl_;
    std::unique_ptr<TConfiguracoes> configuracoes_;
    platform::IniText ini_;
    bool iniLido_ = false;
    std::vector<std::string> schemas_;
    bool schemasListados_ = false;

    // One section: the exact version's key, else the highest version not above it, else the bare key.
    bool lerSecao(const std::string& secao, const std::string& servico, double versao, double& versaoAchada,
                  std::string& url);
};

}  // namespace zorv::fiscal
