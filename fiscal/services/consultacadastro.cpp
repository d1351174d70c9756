/*
 * Looks up a taxpayer in a state's registry by IE, CNPJ or CPF. The caller fills the public
 * fields; ufConsultada settles the state once for the address, the header and the request, so that
 * the three agree. TratarResposta then keeps the whole reply in RetConsCad and copies its status
 * into the common fields that GerarMsgLog prints.
 */
#include "fiscal/services/consultacadastro.h"

#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/model/mensagens/conscad.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/services/statusservico.h"

namespace zorv::fiscal {

TNFeConsultaCadastro::TNFeConsultaCadastro(TZorvNFe& owner) : TNFeWebService(owner) { TNFeConsultaCadastro::Clear(); }

// The search fields and RetConsCad are left alone, so a Clear loses neither the question nor the
// last answer.
void TNFeConsultaCadastro::Clear() {
    TNFeWebService::Clear();
    Status = stNFeCadastro;
    Layout = lsNfeConsultaCadastro;
    SufixoEnvio = "ped-cad";
    SufixoResposta = "cad";
    dhCons = 0;
}

std::string TNFeConsultaCadastro::ufConsultada() const { return UF.empty() ? conf_.WebServices().UF() : UF; }

void TNFeConsultaCadastro::DefinirURL() { DefinirURLEm(nfe_.GetNomeModeloDFe(), ufConsultada()); }

void TNFeConsultaCadastro::DefinirServicoEAction() {
    Servico = ServicoWsdl("CadConsultaCadastro2");
    SoapAction = Servico;
}

// The header names the consulted state, not the configured one.
std::string TNFeConsultaCadastro::GerarUFSoap() {
    // Turns the state's letters into its numeric code: BA gives <cUF>29</cUF>.
    return "<cUF>" + std::to_string(UFParaCodigoUF(ufConsultada())) + "</cUF>";
}

void TNFeConsultaCadastro::DefinirDadosMsg() {
    TConsCad cons;
    AjustarOpcoes(cons.Gerador.Opcoes);
    cons.UF = ufConsultada();
    cons.IE = IE;
    cons.CNPJ = CNPJ;
    cons.CPF = CPF;
    cons.Versao = VersaoServico;
    cons.GerarXML();
    DadosEnvio = cons.Gerador.ArquivoFormatoXML;
}

bool TNFeConsultaCadastro::TratarResposta() {
    RespostaXML = ExtrairResultado({"consultaCadastro2Result"});
    // A fresh object keeps entries of an earlier reply from mixing with the new ones. If reading
    // fails, the status fields below keep their former values.
    RetConsCad = TRetConsCad();
    RetConsCad.Leitor.Arquivo = TratarEntidadesXML(RespostaXML);
    if (!RetConsCad.LerXML()) return false;
    versao = RetConsCad.versao;
    verAplic = RetConsCad.verAplic;
    cStat = RetConsCad.cStat;
    xMotivo = RetConsCad.xMotivo;
    cUF = RetConsCad.cUF;
    dhCons = RetConsCad.dhCons;
    Msg = xMotivo;
    // Success means that the status is among those for a registry entry found, so a well-formed
    // reply can still give false.
    return situacoes::CadastroEncontrado.contem(cStat);
}

std::string TNFeConsultaCadastro::GerarMsgLog() {
    return "Versão Layout: " + versao + " \r\nVersão Aplicativo: " + verAplic +
           " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo +
           " \r\nUF: " + CodigoIBGEParaUF(cUF) + " \r\nConsulta: " + DataHoraBROuVazio(dhCons) + " \r\n";
}

}  // namespace zorv::fiscal
