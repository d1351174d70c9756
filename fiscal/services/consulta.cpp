/*
 * Asks the tax authority for the situation of one access key and brings the answer to the loaded
 * invoice. DefinirURL derives address, state, environment and version from the key, the settings
 * and the first loaded invoice; the other Definir methods use them to build the request.
 * TratarResposta reads the reply, decides which protocol number, date and message stand for the
 * key, and hands over to atualizarNota. That method applies the protocol, joins invoice and events
 * into XMLNFeDFe and saves the files. chaveConsulta_ links all the steps.
 */
#include "fiscal/services/consulta.h"

#include "fiscal/model/codigos/chaveacesso.h"
#include "fiscal/model/mensagens/conssitnfe.h"
#include "fiscal/model/util/zorvutil_numero.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/services/notasfiscais.h"
#include "fiscal/services/protocolo.h"
#include "fiscal/services/statusservico.h"

namespace zorv::fiscal {

TNFeConsulta::TNFeConsulta(TZorvNFe& owner, TNotasFiscais& notas) : TNFeWebService(owner), notas_(notas) {
    TNFeConsulta::Clear();
}

// chaveConsulta_ is kept, so a key set before Clear is still the one consulted.
void TNFeConsulta::Clear() {
    TNFeWebService::Clear();
    Status = stNfeConsulta;
    Layout = lsNfeConsultaProtocolo;
    SufixoEnvio = "ped-sit";
    SufixoResposta = "sit";
    NumeroProtocolo.clear();
    DhRecbtoConsulta = 0;
    ProtocoloNFe = TProcNFe();
    RetornoCancelamento = TRetCancNFe();
    EventosNFe.Clear();
    XMLNFeDFe.clear();
    ResumoEventos.clear();
}

void TNFeConsulta::SetChaveConsulta(const std::string& valor) {
    if (valor == chaveConsulta_) return;
    const std::string digitos = SomenteNumeros(valor);
    // Checked before storing, so a bad key leaves the former one in place; separators in the text
    // are dropped, not refused.
    if (!ValidarChave(digitos)) throw EZorvNFeException("Chave \"" + valor + "\" inválida.");
    chaveConsulta_ = digitos;
}

// Sets cUF, tpAmb and VersaoServico besides URL. GerarUFSoap and DefinirDadosMsg read them, so
// this must run first.
void TNFeConsulta::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    const std::string modelo = ModeloDaChave(chaveConsulta_);
    cUF = CodigoUFDaChave(chaveConsulta_);
    double versao = VersaoDFToDbl(conf_.Geral().VersaoDF());
    tpAmb = conf_.WebServices().Ambiente();
    // The first loaded invoice, whatever its key, overrides the configured environment and
    // version.
    if (notas_.Count() > 0) {
        tpAmb = notas_.Items(0).NFe.Ide.tpAmb;
        versao = notas_.Items(0).NFe.infNFe.Versao();
    }
    // Normally the state in the key answers; under SVC contingency the lookup goes to the virtual
    // authority's section instead.
    std::string local = CodigoIBGEParaUF(cUF);
    if (conf_.Geral().FormaEmissao() == teSVCAN)
        local = "SVC-AN";
    else if (conf_.Geral().FormaEmissao() == teSVCRS)
        local = "SVC-RS";
    const std::string prefixo = modelo == "65" ? "NFCe" : modelo == "55" ? "NFe" : "";
    nfe_.LerServicoDeParams(prefixo, local, tpAmb, LayoutServicoToStr(Layout), versao, URL);
    VersaoServico = FloatParaTexto(versao, '.', "0.00");
}

void TNFeConsulta::DefinirServicoEAction() {
    const auto& g = conf_.Geral();
    // Code 29 is Bahia. Its older service name applies only when all four conditions hold; one
    // difference, such as contingency emission, selects NfeConsulta2.
    const bool bahia = conf_.WebServices().UFCodigo() == 29 && g.ModeloDF() == moNFe && g.VersaoDF() == ve310 &&
                       g.FormaEmissao() == teNormal;
    Servico = ServicoWsdl(bahia ? "NfeConsulta" : "NfeConsulta2");
    SoapAction = Servico;
}

std::string TNFeConsulta::GerarUFSoap() { return "<cUF>" + std::to_string(cUF) + "</cUF>"; }

void TNFeConsulta::DefinirDadosMsg() {
    TConsSitNFe cons;
    cons.tpAmb = tpAmb;
    cons.chNFe = chaveConsulta_;
    cons.Versao = VersaoServico;
    cons.GerarXML();
    DadosEnvio = cons.Gerador.ArquivoFormatoXML;
}

bool TNFeConsulta::TratarResposta() {
    RespostaXML = ExtrairResultado({"nfeConsultaNF2Result", "NfeConsultaNFResult"});
    TRetConsSitNFe ret;
    ret.Leitor.Arquivo = TratarEntidadesXML(RespostaXML);
    if (!ret.LerXML()) return false;
    LerCabecalho(ret);
    // A missing or invalid key in the reply leaves the requested one, which atualizarNota needs to
    // find the invoice.
    if (ValidarChave(SomenteNumeros(ret.chNfe))) chaveConsulta_ = SomenteNumeros(ret.chNfe);
    Msg = xMotivo;

    bool decidido = false;
    // A cStat above zero means that the reply carries a cancellation record; its protocol then
    // takes precedence over the authorisation.
    if (ret.retCancNFe.cStat > 0) {
        RetornoCancelamento = ret.retCancNFe;
        NumeroProtocolo = ret.retCancNFe.nProt;
        DhRecbtoConsulta = ret.retCancNFe.dhRecbto;
        Msg = ret.xMotivo;
        decidido = true;
    }
    ProtocoloNFe = ret.protNFe;
    ProtocoloNFe.XML_prot = ret.XMLprotNFe;

    if (ret.procEventoNFe.Count() > 0) {
        EventosNFe = ret.procEventoNFe;
        ResumoEventos =
            "=====================================================\r\n"
            "================== Eventos da NF-e ==================\r\n"
            "=====================================================\r\n\r\n"
            "Quantidade total de eventos: " +
            std::to_string(ret.procEventoNFe.Count());
        for (int i = 0; i < EventosNFe.Count(); ++i) {
            const auto& evento = EventosNFe[i].RetEventoNFe;
            for (int j = 0; j < evento.retEvento.Count(); ++j) {
                const auto& r = evento.retEvento[j].RetInfEvento;
                std::string descricao;
                // An event without a known description must not stop the summary or the search for
                // a cancellation; its description just stays empty.
                try {
                    descricao = evento.InfEvento.DescricaoEvento();
                } catch (const std::exception&) {
                }
                ResumoEventos += "Número de sequência: " + std::to_string(evento.InfEvento.nSeqEvento) +
                                 " \r\nCódigo do evento: " + TpEventoToStr(evento.InfEvento.tpEvento) +
                                 " \r\nDescrição do evento: " + descricao +
                                 " \r\nStatus do evento: " + std::to_string(r.cStat) +
                                 " \r\nDescrição do status: " + r.xMotivo + " \r\nProtocolo: " + r.nProt +
                                 " \r\nData/Hora do registro: " + DataHoraBROuVazio(r.dhRegEvento) + " \r\n\r\n";
                // Runs after the cancellation record and overrides it, and the last cancellation
                // event wins: with protocol 11 in the record and 12 here, NumeroProtocolo ends as
                // 12.
                if (r.tpEvento == teCancelamento) {
                    NumeroProtocolo = r.nProt;
                    DhRecbtoConsulta = r.dhRegEvento;
                    Msg = r.xMotivo;
                    decidido = true;
                }
            }
        }
    }
    // The authorisation serves only when no cancellation was found; without this test a cancelled
    // invoice would show its authorisation protocol.
    if (!decidido && !ProtocoloNFe.nProt.empty()) {
        NumeroProtocolo = ProtocoloNFe.nProt;
        DhRecbtoConsulta = ProtocoloNFe.dhRecbto;
        Msg = ProtocoloNFe.xMotivo;
    }
    const bool resultado = TZorvNFe::CstatProcessado(cStat) || TZorvNFe::CstatCancelada(cStat);
    // Called for every status that was read, not only successful ones. An exception on a digest
    // mismatch leaves here with the reply fields already filled.
    atualizarNota(ret, resultado);
    return resultado;
}

// Does nothing when no loaded invoice has the key. Otherwise it depends on TratarResposta having
// settled NumeroProtocolo, DhRecbtoConsulta and ProtocoloNFe.
void TNFeConsulta::atualizarNota(const TRetConsSitNFe& ret, bool resultado) {
    NotaFiscal* nota = notas_.PorChave(chaveConsulta_);
    if (!nota) return;
    const auto& geral = conf_.Geral();
    const bool cancelada = TZorvNFe::CstatCancelada(cStat);
    // The invoice is rewritten only if the reply holds a protocol, and for a cancelled one only if
    // the settings also allow it.
    bool atualizar = !ret.XMLprotNFe.empty();
    if (cancelada && !geral.AtualizarXMLCancelado()) atualizar = false;
    const RegraDigest regra = geral.ValidarDigest() ? RegraDigest::SemCaixa : RegraDigest::Nenhuma;
    if (!atualizar) {
        // Tested before the status is stored, so a mismatch leaves the invoice's cStat as it was.
        if (!DigestConfere(*nota, ProtocoloNFe.digVal, regra))
            throw EZorvNFeException("DigestValue do documento " + chaveConsulta_ + " não confere.");
        nota->NFe.procNFe.cStat = cStat;
    } else {
        // Filled by position, so the order must follow the fields of TProtNFeCollectionItem. Date
        // and number may be those of the cancellation.
        const TProtNFeCollectionItem prot{
            tpAmb, verAplic, chaveConsulta_, DhRecbtoConsulta, NumeroProtocolo, ProtocoloNFe.digVal,
            cStat, xMotivo,  ret.XMLprotNFe};
        AplicarProtocolo(notas_, prot,
                         {regra, cancelada ? Reconstrucao::GerarXML : Reconstrucao::NFeProc, VersaoServico, false});
    }

    XMLNFeDFe.clear();
    const auto inicioEventos = RespostaXML.find("<procEventoNFe");
    if (inicioEventos != std::string::npos) {
        // The cut runs to the end of the reply element, so consecutive events are all taken;
        // without that closing tag it runs to the end of the text.
        const auto fim = RespostaXML.find("</retConsSitNFe", inicioEventos);
        const std::string eventos =
            RespostaXML.substr(inicioEventos, fim == std::string::npos ? std::string::npos : fim - inicioEventos);
        XMLNFeDFe = std::string(CDeclaracaoXMLUTF8) + "<NFeDFe><procNFe versao=\"" + versao + "\">" +
                    LerConteudoTag(nota->TextoXML, "nfeProc") + "</procNFe><procEventoNFe versao=\"" + versao + "\">" +
                    eventos + "</procEventoNFe></NFeDFe>";
    }

    auto& arq = conf_.Arquivos();
    // SalvarApenasNFeProcessadas narrows the saving to invoices that count as processed, so this
    // is tested after the status or protocol was applied above.
    if (resultado && arq.Salvar() && (!arq.SalvarApenasNFeProcessadas() || nota->Processada())) {
        if (!XMLNFeDFe.empty()) {
            const platform::TDateTime data = arq.EmissaoPathNFe() ? nota->NFe.Ide.dEmi : platform::Now();
            const std::string pasta = arq.GetPathNFe(data, nota->NFe.Emit.CNPJCPF, nota->NFe.Ide.modelo);
            nfe_.Gravar(NomeArquivoSeguro(chaveConsulta_ + "-NFeDFe.xml"), XMLNFeDFe, pasta, true);
        }
        // The authorised file is written only when the protocol was applied in this call; the
        // NFeDFe file above does not depend on that.
        if (atualizar) nota->GravarAutorizada();
    }
}

std::string TNFeConsulta::GerarMsgLog() {
    std::string log = "Versão Layout: " + versao + " \r\nIdentificador: " + chaveConsulta_ +
                      " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) + " \r\nVersão Aplicativo: " + verAplic +
                      " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo +
                      " \r\nUF: " + CodigoIBGEParaUF(cUF) + " \r\nChave Acesso: " + chaveConsulta_ +
                      " \r\nRecebimento: " + DataHoraBROuVazio(DhRecbtoConsulta) +
                      " \r\nProtocolo: " + NumeroProtocolo + " \r\nDigest Value: " + ProtocoloNFe.digVal + " \r\n";
    if (!ResumoEventos.empty()) log += "\r\n" + ResumoEventos;
    return log;
}

}  // namespace zorv::fiscal
