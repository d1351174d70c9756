/*
 * Runs one SOAP call to a fiscal web service. Executar drives the steps in a fixed order:
 * Inicializar sets URL, Servico and SoapAction, DefinirDadosMsg puts the request in DadosEnvio,
 * DefinirEnvelopeSoap wraps it in Envelope, EnviarDados posts that and fills RespostaBruta, and
 * TratarResposta judges the reply. The steps take no arguments and hand data on through these
 * member strings, so a derived class must fill each one before the next step reads it. Failures
 * are reported through the owner's GerarException, which throws unless the log handler marks the
 * message as handled.
 */
#include "fiscal/services/webservice.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <memory>

#include "fiscal/model/util/dfeutil.h"
#include "fiscal/model/util/excecoes.h"
#include "fiscal/model/util/zorvutil_data.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/services/configuracoes.h"
#include "fiscal/services/donos.h"
#include "fiscal/services/ezorvnfeexception.h"
#include "fiscal/services/zorvdfe.h"
#include "platform/aosair.h"
#include "platform/datetime.h"
#include "platform/texto.h"

namespace zorv::fiscal {

namespace {

using detail::XmlDocPtr;

// The length must exceed the scheme's 8 characters, so a bare scheme with no host is refused. Case
// is ignored.
bool iniciaComHttps(const std::string& url) {
    static const std::string esquema = "https://";
    if (url.size() <= esquema.size()) return false;
    for (std::size_t i = 0; i < esquema.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != esquema[i]) return false;
    return true;
}

// Depth-first search in document order over no, its following siblings and their descendants. An
// element is tested before its children, so the outer one wins over a nested match. libxml2 keeps
// the prefix apart from name, so the prefix a server picks does not matter. A null no gives null.
xmlNode* procurar(xmlNode* no, const std::vector<std::string>& nomes) {
    for (xmlNode* n = no; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        for (const auto& nome : nomes)
            if (n->name && platform::iguaisSemCaixa(reinterpret_cast<const char*>(n->name), nome)) return n;
        if (xmlNode* achado = procurar(n->children, nomes)) return achado;
    }
    return nullptr;
}

// Steps over the whitespace text nodes that an indented reply puts before its first child element.
xmlNode* primeiroElemento(xmlNode* no) {
    for (xmlNode* n = no ? no->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) return n;
    return nullptr;
}

// xmlNodeGetContent joins the text of all descendants and returns a string the caller must free,
// hence the owning pointer.
std::string conteudoTexto(xmlNode* no) {
    const detail::XmlCharPtr t(xmlNodeGetContent(no));
    return t ? reinterpret_cast<const char*>(t.get()) : "";
}

}  // namespace

// Code 0 with an HTTP status returns at once, without the transport's text. The other cases choose
// a sentence and share the tail that adds address and text: code 28 with timeOut 5000 gives "Tempo
// limite de 5000 ms esgotado...", then the address in brackets, then the transport's text if there
// is one.
std::string DescreverFalhaEnvio(int interno, int http, const std::string& textoInterno, int timeOut,
                                const std::string& servico, const std::string& url) {
    std::string r;
    switch (interno) {
        case 0:
            if (http >= 100)
                return "O serviço " + servico + " respondeu com o erro HTTP " + std::to_string(http) + " (" + url + ")";
            // A transport that reports no codes (the SOAP transport): its own text tells what failed.
            r = "Falha no envio ao serviço " + servico;
            break;
        case 28:
            r = "Tempo limite de " + std::to_string(timeOut) + " ms esgotado sem resposta do serviço " + servico;
            break;
        case 1:
            r = "Endereço do serviço " + servico + " com protocolo não permitido";
            break;
        // In libcurl 6 is a host name that did not resolve and 7 a connection that could not be
        // opened.
        case 6:
        case 7:
            r = "Não foi possível conectar ao serviço " + servico;
            break;
        case 58:
        case 59:
        case 60:
        case 77:
        case 83:
        case 90:
        case 91:
            r = "Certificado do servidor do serviço " + servico + " recusado";
            break;
        // 35 is a failed TLS handshake, 52 an empty answer, 55 and 56 a failed send or receive.
        case 35:
        case 52:
        case 55:
        case 56:
            r = "Conexão com o serviço " + servico + " interrompida sem resposta";
            break;
        case 63:
            r = "Resposta do serviço " + servico + " excede o tamanho máximo";
            break;
        default:
            r = "Falha de comunicação com o serviço " + servico;
            break;
    }
    r += " (" + url + ")";
    if (!textoInterno.empty()) r += ": " + textoInterno;
    return r;
}

// A function-local static exists from its first use, whatever order the program's other statics
// are built in. It starts empty, so FazerLog tests it before calling.
TExibirLogServico& ExibirLogServico() {
    static TExibirLogServico gancho;
    return gancho;
}

// Works byte by byte: "a/b:c" becomes "a_b_c". soPontos starts true, so an empty name also ends as
// "_". The unsigned char matters, because std::isalnum is undefined for negative values.
std::string NomeArquivoSeguro(const std::string& nome) {
    std::string r;
    bool soPontos = true;
    for (unsigned char c : nome) {
        const bool ok = std::isalnum(c) || c == '-' || c == '_' || c == '.';
        r += ok ? static_cast<char>(c) : '_';
        if (c != '.') soPontos = false;
    }
    if (soPontos) r = "_";
    return r;
}

// Keeps references to the owner and its settings, so both must outlive this object.
TDFeWebService::TDFeWebService(TZorvDFe& owner) : owner_(owner), configuracoes_(owner.Configuracoes()) {
    PrefixoSoap = "soap12";
    ElementoCabecalho = "nfeCabecMsg";
    ElementoCorpo = "nfeDadosMsg";
    AtributosEnvelope =
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";
    // During construction a virtual call would not reach a derived override, so each derived
    // constructor has to run its own Clear.
    TDFeWebService::Clear();
}

// Envelope, URL, Servico and SoapAction are left alone here; later steps of Executar replace them.
void TDFeWebService::Clear() {
    DadosEnvio.clear();
    RespostaBruta.clear();
    RespostaXML.clear();
    Msg.clear();
}

// The 6 is the length of "/wsdl/": a Servico ending in "/wsdl/Abc" gives "Abc". Without that part
// the whole Servico is the name.
std::string TDFeWebService::NomeServico() const {
    const auto p = Servico.rfind("/wsdl/");
    if (p != std::string::npos) return Servico.substr(p + 6);
    return Servico.empty() ? NomeClasse() : Servico;
}

// GerarMsgLog returns "" unless overridden, and the early return keeps such calls out of both the
// log and the box.
void TDFeWebService::FazerLog(const std::string& msg, bool exibir) {
    if (msg.empty()) return;
    bool tratado = false;
    owner_.FazerLog(msg, tratado);
    if (!tratado && exibir && configuracoes_.WebServices().Visualizar() && ExibirLogServico()) ExibirLogServico()(msg);
}

void TDFeWebService::GerarException(const std::string& msg, const std::exception* e) { owner_.GerarException(msg, e); }

// Without a text from GerarMsgErro, what() is the whole message. With one, e is passed along and
// the owner appends its what() on a new line, so the cause appears once in either case.
void TDFeWebService::relatarFalha(const std::exception& e) {
    const std::string texto = GerarMsgErro(e);
    if (texto.empty())
        GerarException(e.what());
    else
        GerarException(texto, &e);
}

bool TDFeWebService::Executar() {
    Inicializar();
    bool resultado = false;
    // Set up after Inicializar has returned, so a call that throws there leaves without running
    // Finalizar.
    platform::AoSair fim([this] { Finalizar(); });
    DefinirDadosMsg();
    DefinirEnvelopeSoap();
    // Written before the post, so that with saving on the request is on disk even when the service
    // cannot be reached.
    SalvarEnvio();
    try {
        EnviarDados();
        resultado = TratarResposta();
        FazerLog(GerarMsgLog(), true);
        SalvarResposta();
    } catch (const EZorvNFeException&) {
        // The NF-e checks (digest, environment) keep their own type and text.
        throw;
    } catch (const EZorvDFeSemResposta& e) {
        // Reported as any failure; the type tells the caller that nothing came back.
        resultado = false;
        try {
            relatarFalha(e);
        } catch (const EZorvDFeException& g) {
            // The owner throws a plain EZorvDFeException, so the type is restored here around its
            // finished text. When the log handler took the message nothing is thrown and Executar
            // returns false.
            throw EZorvDFeSemResposta(g.what());
        }
    } catch (const std::exception& e) {
        resultado = false;
        relatarFalha(e);
    }
    return resultado;
}

void TDFeWebService::Inicializar() {
    Clear();
    DefinirURL();
    if (URL.empty()) GerarException("URL não definida para: " + NomeClasse());
    // Signed documents and the certificate's session never travel in clear.
    if (!iniciaComHttps(URL))
        GerarException("O endereço do serviço " + NomeClasse() + " não usa https: " + URL +
                       "\r\nCorrija o endereço no arquivo de serviços.");
    DefinirServicoEAction();
    if (Servico.empty()) GerarException("Servico não definido para: " + NomeClasse());
    if (SoapAction.empty()) GerarException("SoapAction não definido para: " + NomeClasse());
    // "*" is how a derived class says that the service takes no action. It passes the empty test
    // above and is cleared afterwards, so an action that was simply not set is still reported.
    if (SoapAction == "*") SoapAction.clear();
}

// This and the next default steps just raise an error naming the class, so a service lacking one
// of its overrides is noticed on its first call.
void TDFeWebService::DefinirServicoEAction() {
    Servico.clear();
    SoapAction.clear();
    GerarException("DefinirServicoEAction não implementado para: " + NomeClasse());
}

void TDFeWebService::DefinirURL() { GerarException("DefinirURL não implementado para: " + NomeClasse()); }

void TDFeWebService::DefinirDadosMsg() {
    DadosEnvio.clear();
    GerarException("DefinirDadosMsg não implementado para: " + NomeClasse());
}

bool TDFeWebService::TratarResposta() {
    GerarException("TratarResposta não implementado para: " + NomeClasse());
    return false;
}

std::string TDFeWebService::GerarVersaoDadosSoap() {
    GerarException("GerarVersaoDadosSoap não implementado para: " + NomeClasse());
    return {};
}

// DadosEnvio goes in as raw XML without escaping, so it must be well formed and carry no XML
// declaration. PrefixoSoap has to be a prefix that AtributosEnvelope declares; changing one means
// changing the other. An empty ElementoCabecalho drops the whole Header.
void TDFeWebService::DefinirEnvelopeSoap() {
    const std::string p = PrefixoSoap;
    std::string e = "<" + p + ":Envelope " + AtributosEnvelope + ">";
    if (!ElementoCabecalho.empty())
        e += "<" + p + ":Header><" + ElementoCabecalho + " xmlns=\"" + Servico + "\">" + GerarCabecalhoSoap() + "</" +
             ElementoCabecalho + "></" + p + ":Header>";
    e += "<" + p + ":Body><" + ElementoCorpo + " xmlns=\"" + Servico + "\">" + DadosEnvio + "</" + ElementoCorpo +
         "></" + p + ":Body></" + p + ":Envelope>";
    Envelope = e;
}

std::string TDFeWebService::GerarCabecalhoSoap() { return GerarUFSoap() + GerarVersaoDadosSoap(); }

std::string TDFeWebService::GerarUFSoap() {
    return "<cUF>" + std::to_string(configuracoes_.WebServices().UFCodigo()) + "</cUF>";
}

// NomeServico splits a Servico built on this text at the same "/wsdl/".
std::string TDFeWebService::GetUrlWsdl() { return owner_.GetNameSpaceURI() + "/wsdl/"; }

// Called once for the request files and again for the reply files, so the two prefixes of one call
// can differ by the time the answer took.
std::string TDFeWebService::GerarPrefixoArquivo() {
    return platform::FormatDateTime("yyyymmddhhnnss", platform::Now());
}

// An empty SufixoEnvio turns request files off for the service. The two settings are independent:
// Geral saves the bare request, WebServices the envelope. The last argument tells Gravar that
// signed text is to be taken as UTF-8 already.
void TDFeWebService::SalvarEnvio() {
    if (SufixoEnvio.empty()) return;
    const std::string prefixo = NomeArquivoSeguro(GerarPrefixoArquivo());
    if (configuracoes_.Geral().Salvar())
        owner_.Gravar(prefixo + "-" + SufixoEnvio + ".xml", DadosEnvio, "", XMLAssinado(DadosEnvio));
    if (configuracoes_.WebServices().Salvar())
        owner_.Gravar(prefixo + "-" + SufixoEnvio + "-soap.xml", Envelope, "", XMLAssinado(Envelope));
}

// Executar gets here after TratarResposta has returned normally, so a reply that made it throw
// leaves no file.
void TDFeWebService::SalvarResposta() {
    if (SufixoResposta.empty()) return;
    const std::string prefixo = NomeArquivoSeguro(GerarPrefixoArquivo());
    if (configuracoes_.Geral().Salvar()) owner_.Gravar(prefixo + "-" + SufixoResposta + ".xml", RespostaXML, "", true);
    if (configuracoes_.WebServices().Salvar())
        owner_.Gravar(prefixo + "-" + SufixoResposta + "-soap.xml", RespostaBruta, "", true);
}

void TDFeWebService::EnviarDados() {
    RespostaXML.clear();
    RespostaBruta.clear();
    // Changing the bytes of signed content can break its digest, so a signed envelope is posted
    // exactly as it stands.
    if (!XMLAssinado(Envelope)) Envelope = ConverterXMLParaUTF8(Envelope);
    auto& ssl = owner_.SSL();
    bool retentar = true;
    // Repeats when OnTransmitError sets retentar. The loop keeps no count, so the handler decides
    // when to stop; both flags start false again in each pass.
    while (retentar) {
        retentar = false;
        bool tratado = false;
        const auto& cert = configuracoes_.Certificados();
        // Stands outside the try, so an expired certificate is not offered to OnTransmitError. The
        // expiry date is read when a serial number is set and VerificarValidade is on.
        if (!cert.NumeroSerie().empty() && cert.VerificarValidade() && platform::Now() > ssl.CertDataValidade())
            throw EZorvDFeException("Data de Validade do Certificado já expirou: " +
                                    FormatarDataBR(ssl.CertDataValidade()));
        try {
            RespostaBruta = ssl.Enviar(Envelope, URL, SoapAction, TipoConteudo);
        } catch (const std::exception& e) {
            const int http = ssl.HTTPResultCode();
            const int interno = ssl.InternalErrorCode();
            if (owner_.OnTransmitError)
                owner_.OnTransmitError(http, interno, URL, Envelope, SoapAction, retentar, tratado);
            // A retry takes precedence over tratado.
            if (retentar) continue;
            if (!tratado) {
                const std::string msg =
                    DescreverFalhaEnvio(interno, http, ssl.InternalErrorText(), ssl.TimeOut(), NomeServico(), URL) +
                    "\r\n" + e.what();
                // No HTTP status: 0, or the 4 the store client gives when none could be read.
                if (http < 100) throw EZorvDFeSemResposta(msg);
                // With a status such as 500 the service did answer, so the plain type is used; a
                // time-out with status 0 takes the line above.
                throw EZorvDFeException(msg);
            }
            // A handled failure returns normally with an empty reply, so TratarResposta must cope
            // with that; ExtrairResultado answers "" to it.
            RespostaBruta.clear();
        }
    }
}

// DadosEnvio is assigned once signing has succeeded, so a failure leaves its previous text in
// place.
void TDFeWebService::AssinarXML(const std::string& xml, const std::string& docElement, const std::string& infElement,
                                const std::string& msgErro, const std::string& signatureNode,
                                const std::string& selectionNamespaces, const std::string& idSignature) {
    try {
        DadosEnvio = owner_.SSL().Assinar(xml, docElement, infElement, signatureNode, selectionNamespaces, idSignature);
    } catch (const std::exception& e) {
        GerarException(msgErro + (msgErro.empty() ? "" : "\r\n") + e.what());
    }
}

std::string TDFeWebService::ExtrairResultado(const std::vector<std::string>& elementos) {
    if (RespostaBruta.empty()) return {};
    const std::string servico = NomeServico();
    // Without the recover option malformed text gives a null document. NONET keeps the parser off
    // the network and the other two flags stop it from printing errors.
    XmlDocPtr doc(xmlReadMemory(RespostaBruta.data(), static_cast<int>(RespostaBruta.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // A reply never carries a DTD: one that does could define entities of its own.
    if (!doc || doc->intSubset || doc->extSubset)
        throw EZorvDFeException("Resposta do serviço " + servico + " não é um XML válido (mal formado ou incompleto)" +
                                (doc ? std::string(": contém DOCTYPE") : std::string()));
    xmlNode* raiz = xmlDocGetRootElement(doc.get());
    // The result is looked for before Fault, so a reply holding both counts as a result.
    xmlNode* resultado = procurar(raiz, elementos);
    if (!resultado) {
        if (xmlNode* falha = procurar(raiz, {"Fault"}))
            throw EZorvDFeException("O serviço " + servico + " respondeu com uma falha SOAP: " + conteudoTexto(falha));
        // elementos must hold at least one name, since front() is used here.
        throw EZorvDFeException("Resposta do serviço " + servico + " sem o elemento " + elementos.front());
    }
    // The namespace is tested on the first element inside the result, not on the result itself. A
    // result holding nothing but text has no such element and is refused.
    xmlNode* mensagem = primeiroElemento(resultado);
    const std::string ns =
        mensagem && mensagem->ns && mensagem->ns->href ? reinterpret_cast<const char*>(mensagem->ns->href) : "";
    if (!mensagem || ns != owner_.GetNameSpaceURI())
        throw EZorvDFeException("Resposta do serviço " + servico + " de outro namespace: \"" + ns + "\" (esperado \"" +
                                owner_.GetNameSpaceURI() + "\")");
    // The parsed tree serves for checking; the content is taken from the raw reply, not written
    // out again by libxml2. The search ignored case, so the tag name comes from the element found.
    return LerConteudoTag(RespostaBruta, reinterpret_cast<const char*>(resultado->name));
}

}  // namespace zorv::fiscal
