/*
 * Asks the authority whether its service is running and keeps the answer's times and remarks. The
 * request is built from the settings, and TratarResposta copies the reply into the fields that
 * GerarMsgLog prints. The reply can also feed back into the settings, where the mean time becomes
 * the wait before a batch receipt is queried.
 */
#include "fiscal/services/statusservico.h"

#include <cstdio>

#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/model/mensagens/consstatserv.h"
#include "fiscal/model/mensagens/retconsstatserv.h"
#include "fiscal/model/util/zorvutil_data.h"
#include "fiscal/model/util/zorvutil_xml.h"

namespace zorv::fiscal {

std::string DataHoraBROuVazio(platform::TDateTime d) { return d == 0 ? std::string() : FormatarDataHoraBR(d); }

TNFeStatusServico::TNFeStatusServico(TZorvNFe& owner) : TNFeWebService(owner) { TNFeStatusServico::Clear(); }

void TNFeStatusServico::Clear() {
    TNFeWebService::Clear();
    Status = stNFeStatusServico;
    Layout = lsNfeStatusServico;
    SufixoEnvio = "ped-sta";
    SufixoResposta = "sta";
    xObs.clear();
    tMed = 0;
    dhRecbto = 0;
    dhRetorno = 0;
}

void TNFeStatusServico::DefinirServicoEAction() {
    const auto& g = conf_.Geral();
    // All four conditions must hold for the older service name, whose action carries the method
    // name as well. The same state in another emission form or layout version uses
    // NfeStatusServico2.
    if (conf_.WebServices().UFCodigo() == 29 && g.ModeloDF() == moNFe && g.VersaoDF() == ve310 &&
        g.FormaEmissao() == teNormal) {
        Servico = ServicoWsdl("NfeStatusServico");
        SoapAction = Servico + "/NfeStatusServicoNF";
    } else {
        Servico = ServicoWsdl("NfeStatusServico2");
        SoapAction = Servico;
    }
}

void TNFeStatusServico::DefinirDadosMsg() {
    TConsStatServ cons;
    cons.tpAmb = conf_.WebServices().Ambiente();
    cons.cUF = conf_.WebServices().UFCodigo();
    cons.Versao = VersaoServico;
    cons.GerarXML();
    DadosEnvio = cons.Gerador.ArquivoFormatoXML;
}

bool TNFeStatusServico::TratarResposta() {
    // Two result names, because the two services chosen in DefinirServicoEAction answer with
    // different elements.
    RespostaXML = ExtrairResultado({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult"});
    TRetConsStatServ ret;
    ret.Leitor.Arquivo = TratarEntidadesXML(RespostaXML);
    // An unreadable reply returns before anything is copied, so the fields and the waiting time
    // keep their earlier values.
    if (!ret.LerXML()) return false;
    LerCabecalho(ret);
    dhRecbto = ret.dhRecbto;
    tMed = ret.tMed;
    dhRetorno = ret.dhRetorno;
    xObs = ret.xObs;
    Msg = xMotivo + "\r\n" + xObs;
    // tMed is multiplied into milliseconds, the unit the receipt polling sleeps in: 3 gives a wait
    // of 3000. This happens before the status is judged, so a reply saying the service is down
    // adjusts the wait too.
    if (conf_.WebServices().AjustaAguardaConsultaRet())
        conf_.WebServices().SetAguardarConsultaRet(static_cast<unsigned>(tMed) * 1000u);
    return cStat == situacoes::ServicoEmOperacao;
}

std::string TNFeStatusServico::GerarMsgLog() {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) +
           "\r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
           "\r\nStatus Descrição: " + xMotivo + "\r\nUF: " + CodigoIBGEParaUF(cUF) +
           "\r\nRecebimento: " + DataHoraBROuVazio(dhRecbto) + "\r\nTempo Médio: " + std::to_string(tMed) +
           "\r\nRetorno: " + DataHoraBROuVazio(dhRetorno) + "\r\nObservação: " + xObs + "\r\n";
}

// The exception's own text is left out: the user gets this fixed message for whatever failure
// occurred.
std::string TNFeStatusServico::GerarMsgErro(const std::exception&) {
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace zorv::fiscal
