/*
 * Posts XML supplied by the caller without building, signing or checking it, by copying the three
 * public fields into the ones the base class sends from.
 */
#include "fiscal/services/enviowebservice.h"

#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/model/xml/leitor.h"

namespace zorv::fiscal {

TNFeEnvioWebService::TNFeEnvioWebService(TZorvNFe& owner) : TNFeWebService(owner) { TNFeEnvioWebService::Clear(); }

void TNFeEnvioWebService::Clear() {
    TNFeWebService::Clear();
    Status = stEnvioWebService;
    // No request or reply file.
    SufixoEnvio.clear();
    SufixoResposta.clear();
}

// The data version is taken from the XML's own versao attribute and reused in the SOAP header.
void TNFeEnvioWebService::DefinirURL() {
    URL = URLEnvio;
    TLeitor l;
    l.Grupo = XMLEnvio;
    VersaoServico = l.LerAtributo("versao");
}

void TNFeEnvioWebService::DefinirServicoEAction() {
    Servico = SoapActionEnvio;
    SoapAction = SoapActionEnvio;
}

void TNFeEnvioWebService::DefinirDadosMsg() { DadosEnvio = XMLEnvio; }

std::string TNFeEnvioWebService::GerarVersaoDadosSoap() { return "<versaoDados>" + VersaoServico + "</versaoDados>"; }

// The reply's status is not interpreted; the caller must read RespostaXML.
bool TNFeEnvioWebService::TratarResposta() {
    RespostaXML = LerConteudoTag(RespostaBruta, "soap:Body");
    return true;
}

std::string TNFeEnvioWebService::GerarMsgErro(const std::exception&) {
    return "WebService: " + Servico + "\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace zorv::fiscal
