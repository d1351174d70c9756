/*
 * Asks the tax authority what became of a batch, by its receipt number. TNFeReciboBase builds the
 * request and lerResposta turns the reply into RetornoRecibo and the header copies. The two
 * derived classes differ in what they make of it: TNFeRetRecepcao repeats the query while the
 * batch is in processing and then hands the protocols to the invoices in notas_, while TNFeRecibo
 * only reports the reply. Their TratarResposta results have opposite senses, one meaning "ask
 * again" and the other "done".
 */
#include "fiscal/services/retrecepcao.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "fiscal/model/mensagens/consrecinfe.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/services/notasfiscais.h"
#include "fiscal/services/protocolo.h"
#include "fiscal/services/recepcao.h"
#include "platform/aosair.h"

namespace zorv::fiscal {

namespace {

void esperar(unsigned milissegundos) { std::this_thread::sleep_for(std::chrono::milliseconds(milissegundos)); }

}  // namespace

TNFeReciboBase::TNFeReciboBase(TZorvNFe& owner, TNotasFiscais& notas) : TNFeWebService(owner), notas_(notas) {
    // The qualified call names this class's own version, the one a virtual call would reach inside
    // a constructor anyway. Each derived constructor therefore runs its own Clear again to set its
    // Status.
    TNFeReciboBase::Clear();
}

void TNFeReciboBase::Clear() {
    TNFeWebService::Clear();
    // Starting value only: DefinirServicoEAction and lerResposta choose the service and the result
    // element by what Layout holds when they run.
    Layout = lsNfeRetRecepcao;
    SufixoEnvio = "ped-rec";
    SufixoResposta = "pro-rec";
    xMsg.clear();
    cMsg = 0;
}

void TNFeReciboBase::DefinirURL() {
    // DefinirDadosMsg and TratarRecibo use VersaoServico later, so the address has to be resolved
    // before the message is built.
    VersaoServico.clear();
    DefinirURLLote(nfe_, notas_, true, Layout, URL, VersaoServico);
}

void TNFeReciboBase::DefinirServicoEAction() {
    Servico = ServicoWsdl(Layout == lsNfeRetAutorizacao ? "NfeRetAutorizacao" : "NfeRetRecepcao2");
    SoapAction = Servico;
}

void TNFeReciboBase::DefinirDadosMsg() {
    TConsReciNFe cons;
    cons.tpAmb = conf_.WebServices().Ambiente();
    cons.nRec = Aparar(NumeroRecibo);
    cons.Versao = VersaoServico;
    cons.GerarXML();
    DadosEnvio = cons.Gerador.ArquivoFormatoXML;
}

bool TNFeReciboBase::lerResposta() {
    RespostaXML = Layout == lsNfeRetRecepcao
                      ? ExtrairResultado({"nfeRetRecepcao2Result"})
                      : ExtrairResultado({"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult"});
    // Emptied before the test for an empty reply, so that a failed poll doesn't leave the
    // protocols of an earlier one behind.
    RetornoRecibo = TRetConsReciNFe();
    if (RespostaXML.empty()) return false;
    RetornoRecibo.Leitor.Arquivo = TratarEntidadesXML(RespostaXML);
    RetornoRecibo.LerXML();
    LerCabecalho(RetornoRecibo);
    Msg = xMotivo;
    cMsg = RetornoRecibo.cMsg;
    xMsg = RetornoRecibo.xMsg;
    return true;
}

std::string TNFeReciboBase::GerarMsgLog() {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) +
           " \r\nVersão Aplicativo: " + verAplic + " \r\nRecibo: " + NumeroRecibo +
           " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo +
           " \r\nUF: " + CodigoIBGEParaUF(cUF) + " \r\ncMsg: " + std::to_string(cMsg) + " \r\nxMsg: " + xMsg + " \r\n";
}

TNFeRetRecepcao::TNFeRetRecepcao(TZorvNFe& owner, TNotasFiscais& notas) : TNFeReciboBase(owner, notas) {
    TNFeRetRecepcao::Clear();
}

void TNFeRetRecepcao::Clear() {
    // The keys of the previous reply tell which invoices to wipe, so this loop must run before
    // RetornoRecibo is reset below. Keys that match no loaded invoice are skipped, and on
    // construction the list is still empty.
    const auto& protocolos = RetornoRecibo.ProtNFe;
    for (int i = 0; i < protocolos.Count(); ++i)
        if (NotaFiscal* n = notas_.PorChave(protocolos[i].chNFe)) {
            auto& p = n->NFe.procNFe;
            p.verAplic.clear();
            p.chNFe.clear();
            p.dhRecbto = 0;
            p.nProt.clear();
            p.digVal.clear();
            p.cStat = 0;
            p.xMotivo.clear();
        }
    TNFeReciboBase::Clear();
    Status = stNfeRetRecepcao;
    // The base Clear leaves RetornoRecibo alone, which is why each derived class empties it
    // itself.
    RetornoRecibo = TRetConsReciNFe();
}

// True asks Executar for another poll. An empty reply gives false and so ends the polling.
bool TNFeRetRecepcao::TratarResposta() { return lerResposta() && cStat == situacoes::LoteEmProcessamento; }

bool TNFeRetRecepcao::Executar() {
    const auto& ws = conf_.WebServices();
    nfe_.SetStatus(stNfeRetRecepcao);
    {
        // The guard sets the component back to idle when the block ends, also when a query throws.
        // The block closes before TratarRecibo, so protocols are attached with the status already
        // idle.
        platform::AoSair ocioso([this] { nfe_.SetStatus(stIdle); });
        esperar(ws.AguardarConsultaRet());
        // At least one second between polls: a setting of 200 waits 1000 ms, one of 5000 stays
        // 5000.
        const unsigned intervalo = std::max(1000u, ws.IntervaloTentativas());
        int extras = 0;
        bool processando = TNFeReciboBase::Executar();
        // The first query is not counted: with Tentativas at 5 there are at most 6 queries, and
        // with 0 just the one.
        while (processando && extras < ws.Tentativas()) {
            esperar(intervalo);
            ++extras;
            processando = TNFeReciboBase::Executar();
        }
    }
    // The batch status must be tested first, because TratarRecibo overwrites cStat with the status
    // of the first protocol. For a batch in any other state the protocols are not touched.
    return cStat == situacoes::LoteProcessado && TratarRecibo();
}

bool TNFeRetRecepcao::TratarRecibo() {
    const auto& protocolos = RetornoRecibo.ProtNFe;
    if (protocolos.Count() > 0) {
        Msg = protocolos[0].xMotivo;
        xMotivo = Msg;
    }
    for (int i = 0; i < protocolos.Count(); ++i) {
        const auto& prot = protocolos[i];
        const bool processado = TZorvNFe::CstatProcessado(prot.cStat);
        // The digest is compared only when the settings ask for it, and nfeProc is rebuilt only
        // for a protocol whose status counts as processed.
        const OpcoesProtocolo opcoes{conf_.Geral().ValidarDigest() ? RegraDigest::Exata : RegraDigest::Nenhuma,
                                     processado ? Reconstrucao::NFeProc : Reconstrucao::Nenhuma, VersaoServico,
                                     processado};
        // A protocol without a matching invoice stops the whole step; those before it in the list
        // have already been applied.
        if (!AplicarProtocolo(notas_, prot, opcoes))
            throw EZorvNFeException("Protocolo recebido para a chave " + SomenteNumeros(prot.chNFe) +
                                    ", que não pertence a nenhuma NF-e do recibo " + NumeroRecibo);
    }
    // Goes through all loaded invoices, not just those that got a protocol. One confirmed invoice
    // is enough for true: with two of three confirmed the result is true, and Msg still lists the
    // third as number->message.
    bool algumaConfirmada = false;
    std::string naoConfirmadas;
    for (std::size_t i = 0; i < notas_.Count(); ++i) {
        const NotaFiscal& n = notas_.Items(i);
        if (n.Confirmada())
            algumaConfirmada = true;
        else
            naoConfirmadas += std::to_string(n.NFe.Ide.nNF) + "->" + n.Msg() + "\r\n";
    }
    if (!naoConfirmadas.empty()) Msg = "Nota(s) não confirmadas:\r\n" + naoConfirmadas;
    // From here the object describes the first protocol instead of the batch, so cStat no longer
    // holds 104 but that invoice's own status.
    if (protocolos.Count() > 0) {
        ChaveNFe = protocolos[0].chNFe;
        NumeroProtocolo = protocolos[0].nProt;
        cStat = protocolos[0].cStat;
    }
    return algumaConfirmada;
}

TNFeRecibo::TNFeRecibo(TZorvNFe& owner, TNotasFiscais& notas) : TNFeReciboBase(owner, notas) { TNFeRecibo::Clear(); }

void TNFeRecibo::Clear() {
    TNFeReciboBase::Clear();
    Status = stNFeRecibo;
    RetornoRecibo = TRetConsReciNFe();
}

// Here true means the batch is finished; a batch still in processing gives false and is not asked
// for again by this class.
bool TNFeRecibo::TratarResposta() { return lerResposta() && cStat == situacoes::LoteProcessado; }

std::string TNFeRecibo::GerarMsgLog() {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) +
           " \r\nVersão Aplicativo: " + verAplic + " \r\nRecibo: " + NumeroRecibo +
           " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo +
           " \r\nUF: " + CodigoIBGEParaUF(cUF) + " \r\n";
}

}  // namespace zorv::fiscal
