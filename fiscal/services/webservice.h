#pragma once
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace zorv::fiscal {

class TZorvDFe;
class TConfiguracoes;

// Shows a service's log text in a modal box (filled by the program; tests may fill it).
using TExibirLogServico = std::function<void(const std::string& texto)>;
TExibirLogServico& ExibirLogServico();

// The name as one safe path component: characters other than letters, digits, '-', '_' and '.'
// become '_', and a name made only of dots becomes "_".
std::string NomeArquivoSeguro(const std::string& nome);

// The failed post in words: what failed (from libcurl's code, or the HTTP status when the code is 0),
// the service, the address, and the transport's own text when there is one.
std::string DescreverFalhaEnvio(int interno, int http, const std::string& textoInterno, int timeOut,
                                const std::string& servico, const std::string& url);

// One call to a tax-authority web service: the template Executar runs the virtual steps
// (address and action, request, SOAP 1.2 envelope, request files, post, reply, log, reply files).
class TDFeWebService {
public:
    explicit TDFeWebService(TZorvDFe& owner);
    virtual ~TDFeWebService() = default;
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    // Runs the call; true when the reply was judged a success. Failures go through the owner's
    // GerarException (false when its log handler handled them).
    virtual bool Executar();
    // Empties the request, the reply and Msg.
    virtual void Clear();
    // Name of the class, used in the failure texts.
    virtual std::string NomeClasse() const { return "TDFeWebService"; }
    // The owner's log, shown in a box when it was not handled, exibir is set and Visualizar is on.
    virtual void FazerLog(const std::string& msg, bool exibir);
    // The owner's GerarException.
    virtual void GerarException(const std::string& msg, const std::exception* e = nullptr);

    std::string PrefixoSoap;
    std::string AtributosEnvelope;
    std::string ElementoCabecalho;
    std::string ElementoCorpo;
    std::string DadosEnvio;
    std::string Envelope;
    std::string RespostaBruta;
    std::string RespostaXML;
    std::string Msg;
    std::string URL;
    std::string VersaoServico;
    std::string SufixoEnvio;
    std::string SufixoResposta;
    std::string Servico;
    std::string SoapAction;
    std::string TipoConteudo;

protected:
    TZorvDFe& owner_;
    TConfiguracoes& configuracoes_;

    virtual void Inicializar();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirEnvelopeSoap();
    virtual void SalvarEnvio();
    virtual void EnviarDados();
    virtual bool TratarResposta();
    virtual void SalvarResposta();
    virtual void Finalizar() {}
    virtual std::string GetUrlWsdl();
    // Signs through the facade into DadosEnvio; a failure is raised with the prefix.
    virtual void AssinarXML(const std::string& xml, const std::string& docElement, const std::string& infElement,
                            const std::string& msgErro, const std::string& signatureNode = "",
                            const std::string& selectionNamespaces = "", const std::string& idSignature = "");
    virtual std::string GerarMsgLog() { return {}; }
    virtual std::string GerarMsgErro(const std::exception& e) { return {}; }
    virtual std::string GerarCabecalhoSoap();
    virtual std::string GerarVersaoDadosSoap();
    virtual std::string GerarUFSoap();
    virtual std::string GerarPrefixoArquivo();

    // The service's name in messages: Servico after "/wsdl/" (the class name while unset).
    std::string NomeServico() const;
    // Checks that RespostaBruta is well-formed XML holding one of the result elements with a
    // message of the documents' namespace, and returns that element's content; "" for an empty
    // reply. Raises EZorvDFeException naming the service otherwise.
    std::string ExtrairResultado(const std::vector<std::string>& elementos);

private:
    // A failure of Executar raised through GerarException, with GerarMsgErro's text when it has one.
    void relatarFalha(const std::exception& e);
};

}  // namespace zorv::fiscal
