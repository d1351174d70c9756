/*
 * Sends a request to the NFC-e security code service and reads its reply. The caller fills the
 * public fields; DefinirDadosMsg turns them into the request XML, and TratarResposta copies the
 * reply's status into the fields that GerarMsgLog prints.
 */
#include "fiscal/services/admcsc.h"

#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/model/mensagens/admcscnfce.h"
#include "fiscal/model/util/zorvutil_xml.h"

namespace zorv::fiscal {

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TZorvNFe& owner) : TNFeWebService(owner) { TAdministrarCSCNFCe::Clear(); }

// The base is cleared first so that its reset cannot undo the values set here. The request fields,
// such as RaizCNPJ and idCsc, keep their values.
void TAdministrarCSCNFCe::Clear() {
    TNFeWebService::Clear();
    Status = stAdmCSCNFCe;
    Layout = lsAdministrarCSCNFCe;
    SufixoEnvio = "ped-csc";
    SufixoResposta = "csc";
}

void TAdministrarCSCNFCe::DefinirServicoEAction() {
    Servico = ServicoWsdl("CscNFCe");
    SoapAction = Servico + "/admCscNFCe";
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
    TAdmCSCNFCe adm;
    AjustarOpcoes(adm.Gerador.Opcoes);
    adm.tpAmb = conf_.WebServices().Ambiente();
    adm.indOP = indOP;
    adm.raizCNPJ = RaizCNPJ;
    adm.idCsc = idCsc;
    adm.codigoCsc = codigoCsc;
    adm.Versao = VersaoServico;
    adm.GerarXML();
    DadosEnvio = adm.Gerador.ArquivoFormatoXML;
}

bool TAdministrarCSCNFCe::TratarResposta() {
    RespostaXML = ExtrairResultado({"cscNFCeResult"});
    // A fresh object, so that nothing from an earlier reply survives.
    RetAdmCSCNFCe = TRetAdmCSCNFCe();
    RetAdmCSCNFCe.Leitor.Arquivo = TratarEntidadesXML(RespostaXML);
    // On an unreadable reply the status fields are left unchanged.
    if (!RetAdmCSCNFCe.LerXML()) return false;
    versao = RetAdmCSCNFCe.versao;
    tpAmb = RetAdmCSCNFCe.tpAmb;
    cStat = RetAdmCSCNFCe.cStat;
    xMotivo = RetAdmCSCNFCe.xMotivo;
    Msg = xMotivo;
    // Success depends on the status code, not merely on a readable reply.
    return situacoes::CSCProcessado.contem(cStat);
}

std::string TAdministrarCSCNFCe::GerarMsgLog() {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) +
           " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\n";
}

std::string TAdministrarCSCNFCe::GerarMsgErro(const std::exception&) {
    return "WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace zorv::fiscal
