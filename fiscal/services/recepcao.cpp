/*
 * Sends a batch of invoices to the tax authority and interprets the reply. The overrides share
 * state: the address step fills Layout and VersaoServico, which the service name, the message and
 * the reply handling then read, so it has to run first. A reply is read either as a receipt, which
 * leaves a number to poll, or as an immediate result, whose protocol is handed to AplicarProtocolo
 * to be attached to its invoice and saved. One predicate, leituraAssincrona, makes that choice for
 * the reply, the log text and the file names alike.
 */
#include "fiscal/services/recepcao.h"

#include <algorithm>
#include <cctype>

#include "fiscal/model/util/zorvutil_numero.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/model/xml/textoxml.h"
#include "fiscal/services/notasfiscais.h"
#include "fiscal/services/protocolo.h"
#include "fiscal/services/statusservico.h"
#include "platform/texto.h"

namespace zorv::fiscal {

namespace {

// Every occurrence of de (any case) replaced by para; false when there was none.
bool trocarSemCaixa(std::string& texto, const std::string& de, const std::string& para) {
    // The search runs on lowercase copies while the pieces are cut from the original, which keeps
    // the case of everything not replaced. This relies on both strings having the same length,
    // since positions found in one are used in the other. An empty de is not allowed, because ini
    // advances by its length.
    const std::string baixo = platform::lower(texto), alvo = platform::lower(de);
    std::string r;
    std::size_t ini = 0, p;
    bool achou = false;
    while ((p = baixo.find(alvo, ini)) != std::string::npos) {
        r += texto.substr(ini, p - ini) + para;
        ini = p + alvo.size();
        achou = true;
    }
    // Adds what follows the last match. Without a match r is empty and ini is 0, so the text is
    // put back as it was.
    texto = r + texto.substr(ini);
    return achou;
}

}  // namespace

// Without invoices the model, state and version come from the settings; with them, the first
// invoice speaks for the whole batch. The environment comes from the settings in both cases. The
// three output parameters are written only after the environment check, so a mismatch leaves them
// as the caller passed them.
void DefinirURLLote(TZorvNFe& nfe, TNotasFiscais& notas, bool recibo, TLayoutServico& layout, std::string& url,
                    std::string& versaoServico) {
    const auto& conf = nfe.Configuracoes();
    TnfModeloDF modelo = conf.Geral().ModeloDF();
    int cUF = conf.WebServices().UFCodigo();
    double versao = VersaoDFToDbl(conf.Geral().VersaoDF());
    if (notas.Count() > 0) {
        const auto& n = notas.Items(0).NFe;
        // Model 65 is the NFC-e; every other value is handled as an NF-e.
        modelo = n.Ide.modelo == 65 ? moNFCe : moNFe;
        cUF = n.Ide.cUF;
        versao = n.infNFe.Versao();
        if (n.Ide.tpAmb != conf.WebServices().Ambiente())
            throw EZorvNFeException(
                "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                "(Configuracoes.WebServices.Ambiente)");
    }
    const TnfTipoAmbiente tpAmb = conf.WebServices().Ambiente();
    bool ok = false;
    const bool autorizacao = TZorvNFe::UsarAutorizacao(DblToVersaoDF(ok, versao), modelo, cUF);
    // Two independent choices give four layouts: the service family, decided by UsarAutorizacao
    // from version, model and state, and the direction, decided by recibo. For example, the
    // authorisation family with recibo true gives lsNfeRetAutorizacao, and with false
    // lsNfeAutorizacao.
    layout =
        autorizacao ? (recibo ? lsNfeRetAutorizacao : lsNfeAutorizacao) : (recibo ? lsNfeRetRecepcao : lsNfeRecepcao);
    std::string local = CodigoIBGEParaUF(cUF);
    // In the two SVC contingency modes the state's own service is bypassed, so the place name is
    // replaced whatever cUF says. The names have the form used in the section titles of the
    // endpoint table, such as NFe_SVC-AN_P.
    if (conf.Geral().FormaEmissao() == teSVCAN)
        local = "SVC-AN";
    else if (conf.Geral().FormaEmissao() == teSVCRS)
        local = "SVC-RS";
    // Cleared first so that an address from an earlier call can't survive a lookup that finds
    // nothing.
    url.clear();
    nfe.LerServicoDeParams(ModeloDFToPrefixo(modelo), local, tpAmb, LayoutServicoToStr(layout), versao, url);
    // Two decimals and a dot whatever the locale: 3.1 becomes "3.10". The send message carries
    // this text as its versao attribute, and it is later the version of the nfeProc too.
    versaoServico = FloatParaTexto(versao, '.', "0.00");
}

// Keeps only a reference to the collection, which must therefore outlive this object. The
// qualified call to Clear states what the language does anyway in a constructor: no override of a
// further derived class would run here.
TNFeRecepcao::TNFeRecepcao(TZorvNFe& owner, TNotasFiscais& notas) : TNFeWebService(owner), notas_(notas) {
    TNFeRecepcao::Clear();
}

// The base is cleared first, so the status, layout and suffixes set below stand whatever it
// resets. NumeroLote and EnvioSincrono are left alone: they are the caller's choices for the send
// and survive a Clear.
void TNFeRecepcao::Clear() {
    TNFeWebService::Clear();
    Status = stNFeRecepcao;
    // Only a starting value; DefinirURL replaces it with the layout that fits the batch.
    Layout = lsNfeRecepcao;
    SufixoEnvio = "env-lot";
    SufixoResposta = "rec";
    dhRecbto = 0;
    tMed = 0;
    NumeroRecibo.clear();
    ChaveNFe.clear();
    RetornoLote = TretEnvNFe();
    RetornoSincrono = TRetConsSitNFe();
}

// Passes recibo as false because this class sends the batch rather than asking for the result of a
// receipt. Layout, URL and VersaoServico are all set by the one call, so they agree with each
// other.
void TNFeRecepcao::DefinirURL() {
    VersaoServico.clear();
    DefinirURLLote(nfe_, notas_, false, Layout, URL, VersaoServico);
}

// Depends on the Layout chosen by DefinirURL; anything but lsNfeAutorizacao falls back to the
// older reception service.
void TNFeRecepcao::DefinirServicoEAction() {
    Servico = ServicoWsdl(Layout == lsNfeAutorizacao ? "NfeAutorizacao" : "NfeRecepcao2");
    SoapAction = Servico;
}

// Asking for synchronous sending is not enough: with the NF-e model and a version other than ve310
// the reply is still read as a receipt. So EnvioSincrono true gives false here for an NFC-e of any
// version and for an NF-e of ve310, and true for an NF-e of another version. Model and version are
// those of the settings, not of the first invoice.
bool TNFeRecepcao::leituraAssincrona() const {
    const auto& g = conf_.Geral();
    return !EnvioSincrono || (g.ModeloDF() == moNFe && g.VersaoDF() != ve310);
}

// Builds the enviNFe message from the signed text of each invoice, in collection order. It needs
// the Layout and VersaoServico left by DefinirURL. Calling it can change the invoices, because
// XML() signs those that have no signed text yet.
void TNFeRecepcao::DefinirDadosMsg() {
    const auto& g = conf_.Geral();
    std::string indSinc;
    // The indSinc element belongs to the 3.10 layout, so it is left out when an NF-e of another
    // version goes to the reception service. In the other cases it is written even for
    // asynchronous sending, with 0.
    if (!(Layout == lsNfeRecepcao && g.ModeloDF() == moNFe && g.VersaoDF() != ve310))
        indSinc = std::string("<indSinc>") + (EnvioSincrono ? "1" : "0") + "</indSinc>";
    std::string notas;
    // Cuts out just the NFe element, dropping an XML declaration or an enclosing nfeProc, neither
    // of which may stand inside enviNFe. The opening marker has no ">" so that the attributes of
    // the element, such as its namespace, stay in the extracted part; both markers are then put
    // back.
    for (std::size_t i = 0; i < notas_.Count(); ++i)
        notas += "<NFe" + ExtrairTextoEntre(notas_.Items(i).XML(), "<NFe", "</NFe>") + "</NFe>";
    // Trimmed in the field itself, because the same number is later used for file names and in the
    // error about a foreign key.
    NumeroLote = Aparar(NumeroLote);
    DadosEnvio = "<enviNFe xmlns=\"" + nfe_.GetNameSpaceURI() + "\" versao=\"" + VersaoServico + "\"><idLote>" +
                 NumeroLote + "</idLote>" + indSinc + notas + "</enviNFe>";
    // The limit is 500 x 1024 = 512000 bytes, counted on the UTF-8 text and not on characters;
    // exactly 512000 still passes. The size in the message is rounded down, so 600000 bytes are
    // reported as 585 Kbytes.
    if (DadosEnvio.size() > 512000)
        GerarException("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                       std::to_string(DadosEnvio.size() / 1024) + " Kbytes");
    // Forgets the receipt of an earlier send. GerarPrefixoArquivo tests this field, so an old
    // number would otherwise name the files of the new batch.
    NumeroRecibo.clear();
}

// The result says whether the reply moved the batch forward: for a receipt, that the batch was
// accepted for processing; for an immediate result, that a protocol was attached to its invoice.
// False is not an exception; the status and reason fields tell why, unless the reply was empty.
bool TNFeRecepcao::TratarResposta() {
    // The authorisation service is looked up under two result element names, while the older
    // reception service has one.
    RespostaXML = Layout == lsNfeAutorizacao ? ExtrairResultado({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult"})
                                             : ExtrairResultado({"nfeRecepcaoLote2Result"});
    // Leaves before any parsing, so the status fields are not updated from an empty reply.
    if (RespostaXML.empty()) return false;
    if (leituraAssincrona()) {
        // A fresh object for each reply, so elements absent from this one don't keep values read
        // from the last.
        RetornoLote = TretEnvNFe();
        RetornoLote.Leitor.Arquivo = TratarEntidadesXML(RespostaXML);
        RetornoLote.LerXML();
        LerCabecalho(RetornoLote);
        dhRecbto = RetornoLote.infRec.dhRecbto;
        tMed = RetornoLote.infRec.tMed;
        Msg = xMotivo;
        NumeroRecibo = Aparar(RetornoLote.infRec.nRec);
        // Being received is not being authorised: the invoices get no protocol here, and their
        // outcome has to be asked for later with NumeroRecibo.
        return cStat == situacoes::LoteRecebido;
    }
    return tratarSincrono();
}

// Reads the immediate reply with the reader of the single-invoice query, publishes its status in
// the fields and, if the invoice was processed, applies the protocol. The fields are filled before
// the success test so that a rejection can be reported as well. Besides returning false it can
// throw, for a digest mismatch or for a key that no invoice has.
bool TNFeRecepcao::tratarSincrono() {
    std::string texto = RespostaXML;
    // The reader expects retConsSitNFe, so the element name of the reply is swapped for it, in
    // opening and closing tags alike. The second name is tried only when the first was not found.
    // The work is done on a copy, which leaves RespostaXML as it was received.
    if (!trocarSemCaixa(texto, "retEnviNFe", "retConsSitNFe")) trocarSemCaixa(texto, "retConsReciNFe", "retConsSitNFe");
    RetornoSincrono = TRetConsSitNFe();
    RetornoSincrono.Leitor.Arquivo = TratarEntidadesXML(texto);
    RetornoSincrono.LerXML();
    const auto& ret = RetornoSincrono;
    // Refers into RetornoSincrono, so that object must not be reassigned while prot is in use.
    const auto& prot = ret.protNFe;
    versao = ret.versao;
    tpAmb = ret.tpAmb;
    verAplic = ret.verAplic;
    cUF = ret.cUF;
    NumeroRecibo = Aparar(ret.nRec);
    ChaveNFe = SomenteNumeros(prot.chNFe);
    // The status of the protocol, about the invoice, takes precedence over that of the reply,
    // about the batch. With 104 in the reply and 100 in the protocol, cStat becomes 100; without a
    // protocol status it stays 104. The reason text below follows the same preference on its own
    // test.
    cStat = prot.cStat >= 1 ? prot.cStat : ret.cStat;
    xMotivo = !prot.xMotivo.empty() ? prot.xMotivo : ret.xMotivo;
    Msg = xMotivo;
    if (situacoes::Duplicidade.contem(cStat) && notas_.Count() > 0) {
        // A duplicate rejection may come without a protocol key, in which case the key of the
        // first invoice is used. It is added to Msg only when the text doesn't already hold it,
        // and xMotivo keeps the authority's own wording.
        const std::string chave = ChaveNFe.empty() ? notas_.Items(0).NumID() : ChaveNFe;
        if (Msg.find(chave) == std::string::npos) Msg += " [chNFe:" + chave + "]";
    }
    // Tests ret.cStat and not the field cStat, which by now may hold the status of the protocol.
    // Both levels must agree: the batch was processed and the protocol has a processed status.
    // Otherwise no invoice is changed.
    if (!(ret.cStat == situacoes::LoteProcessado && TZorvNFe::CstatProcessado(prot.cStat))) return false;

    // Filled by position, so the values must follow the member order of TProtNFeCollectionItem.
    // Environment and application version come from the reply, the rest from the protocol, and the
    // last value is the protocol's XML text that goes into the nfeProc.
    const TProtNFeCollectionItem recebido{ret.tpAmb,   ret.verAplic, prot.chNFe,   prot.dhRecbto, prot.nProt,
                                          prot.digVal, prot.cStat,   prot.xMotivo, ret.XMLprotNFe};
    // The settings can switch the digest comparison off, but when it is on it is the exact one.
    // The invoice text is always turned into an nfeProc with the service version, and saving is
    // requested.
    const OpcoesProtocolo opcoes{conf_.Geral().ValidarDigest() ? RegraDigest::Exata : RegraDigest::Nenhuma,
                                 Reconstrucao::NFeProc, VersaoServico, true};
    // A null result means that no invoice of the collection has the protocol's key. That is raised
    // rather than returned as false, since the authority has processed something this batch can't
    // account for.
    if (!AplicarProtocolo(notas_, recebido, opcoes))
        throw EZorvNFeException("Protocolo recebido para a chave " + ChaveNFe +
                                ", que não pertence a nenhuma NF-e do lote " + NumeroLote);
    return true;
}

// Branches on the same test as TratarResposta, so it prints the fields that the reading just done
// has filled: receipt number and average time for a receipt, access key for an immediate result.
std::string TNFeRecepcao::GerarMsgLog() {
    if (leituraAssincrona())
        return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) +
               " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
               " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + CodigoIBGEParaUF(cUF) +
               " \r\nRecibo: " + NumeroRecibo + " \r\nRecebimento: " + DataHoraBROuVazio(dhRecbto) +
               " \r\nTempo Médio: " + std::to_string(tMed) + " \r\n";
    // The reception date is read from the protocol because the dhRecbto field is filled only by
    // the asynchronous reading.
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) +
           " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
           " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + CodigoIBGEParaUF(cUF) +
           " \r\ndhRecbto: " + DataHoraBROuVazio(RetornoSincrono.protNFe.dhRecbto) + " \r\nchNFe: " + ChaveNFe +
           " \r\n";
}

// Besides returning the prefix, it sets SufixoResposta for immediate replies, so that suffix is
// right only after this call. With receipt 123 the pair is "123" and "pro-rec"; without one it is
// the batch number and "pro-lot". The asynchronous path leaves the suffix as it stands, which is
// "rec" after a Clear.
std::string TNFeRecepcao::GerarPrefixoArquivo() {
    if (leituraAssincrona()) return NumeroLote;
    // DefinirDadosMsg empties the receipt and the reply handling fills it, so the answer can
    // change during one send: batch number before the reply, receipt number after it when the
    // reply carries one.
    if (!NumeroRecibo.empty()) {
        SufixoResposta = "pro-rec";
        return NumeroRecibo;
    }
    SufixoResposta = "pro-lot";
    return NumeroLote;
}

}  // namespace zorv::fiscal
