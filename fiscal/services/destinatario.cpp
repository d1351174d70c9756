/*
 * Fetches documents from the national authority in three ways: a list of invoices addressed to a
 * CNPJ, a download by request model, and the distribution of documents by NSU. Each service builds
 * its request from its fields or model, then reads the reply in TratarResposta. Download and
 * distribution read it twice: once raw, to write each document as it came, and once with entities
 * decoded, to keep the result in the component. gravarDocumento is the shared way to disk, and
 * tipoDistribuido decides how a distributed document is named and filed.
 */
#include "fiscal/services/destinatario.h"

#include <cstdio>

#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/model/mensagens/consnfedest.h"
#include "fiscal/model/mensagens/distdfeint.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/services/statusservico.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

namespace {

// The national authority's section.
const char* const kAN = "AN";

// A distributed or downloaded document: written as UTF-8, its name one safe path component and
// its CNPJ folder digits only.
void gravarDocumento(TZorvNFe& nfe, TConfiguracoesNFe& conf, const std::string& nome, const std::string& xml,
                     const std::string& cnpj, platform::TDateTime emissao) {
    // A zero date means that the emission is unknown, so the folder falls back to the current
    // date, as it does when EmissaoPathNFe is off.
    const platform::TDateTime data = conf.Arquivos().EmissaoPathNFe() && emissao != 0 ? emissao : platform::Now();
    nfe.Gravar(NomeArquivoSeguro(nome), xml, conf.Arquivos().GetPathDownload("", SomenteNumeros(cnpj), data), true);
}

// Trimmed after the declaration is removed, so that a line break between the two does not hide the
// first element from the prefix tests.
std::string comecoSemDeclaracao(const std::string& xml) { return Aparar(RemoverDeclaracaoXML(xml)); }

}  // namespace

// ---- recipient list

TNFeConsNFeDest::TNFeConsNFeDest(TZorvNFe& owner) : TNFeWebService(owner) { TNFeConsNFeDest::Clear(); }

// The query fields and RetConsNFeDest stay, so ultNSU can be moved forward between calls.
void TNFeConsNFeDest::Clear() {
    TNFeWebService::Clear();
    Status = stConsNFeDest;
    Layout = lsNfeConsultaDest;
    SufixoEnvio = "con-nfe-dest";
    SufixoResposta = "nfe-dest";
}

void TNFeConsNFeDest::DefinirURL() { DefinirURLEm(nfe_.GetNomeModeloDFe(), kAN); }

void TNFeConsNFeDest::DefinirServicoEAction() {
    Servico = ServicoWsdl("NfeConsultaDest");
    // The action is the service name plus the operation, unlike the key consultation, where the
    // service name alone is enough.
    SoapAction = Servico + "/nfeConsultaNFDest";
}

void TNFeConsNFeDest::DefinirDadosMsg() {
    TConsNFeDest cons;
    AjustarOpcoes(cons.Gerador.Opcoes);
    cons.tpAmb = conf_.WebServices().Ambiente();
    cons.CNPJ = CNPJ;
    cons.indNFe = indNFe;
    cons.indEmi = indEmi;
    cons.ultNSU = ultNSU;
    cons.Versao = VersaoServico;
    cons.GerarXML();
    DadosEnvio = cons.Gerador.ArquivoFormatoXML;
}

bool TNFeConsNFeDest::TratarResposta() {
    RespostaXML = ExtrairResultado({"nfeConsultaNFDestResult"});
    // Replaced before reading, so a failed reading leaves no invoices of the previous reply
    // behind.
    RetConsNFeDest = TRetConsNFeDest();
    RetConsNFeDest.Leitor.Arquivo = TratarEntidadesXML(RespostaXML);
    if (!RetConsNFeDest.LerXML()) return false;
    LerStatus(RetConsNFeDest);
    Msg = xMotivo;
    // The set also decides for TDistribuicaoDFe, so a change to it affects both services.
    return situacoes::DocumentosConsultados.contem(cStat);
}

std::string TNFeConsNFeDest::GerarMsgLog() {
    const auto& r = RetConsNFeDest;
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) +
           " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
           " \r\nStatus Descrição: " + xMotivo + " \r\nRecebimento: " + DataHoraBROuVazio(r.dhResp) +
           " \r\nInd. Continuação: " + IndicadorContinuacaoToStr(r.indCont) + " \r\nÚltimo NSU: " + r.ultNSU + " \r\n";
}

// The exception's own text is dropped; the user gets this fixed message whatever the cause.
std::string TNFeConsNFeDest::GerarMsgErro(const std::exception&) {
    return "WebService Consulta NF-e Destinadas:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---- download

TNFeDownloadNFe::TNFeDownloadNFe(TZorvNFe& owner, TDownloadNFe& modelo) : TNFeWebService(owner), modelo_(modelo) {
    TNFeDownloadNFe::Clear();
}

// The request in modelo_ belongs to someone else and is not emptied here.
void TNFeDownloadNFe::Clear() {
    TNFeWebService::Clear();
    Status = stDownloadNFe;
    Layout = lsNfeDownloadNF;
    SufixoEnvio = "ped-down-nfe";
    SufixoResposta = "down-nfe";
}

void TNFeDownloadNFe::DefinirURL() { DefinirURLEm(nfe_.GetNomeModeloDFe(), kAN); }

void TNFeDownloadNFe::DefinirServicoEAction() {
    Servico = ServicoWsdl("NfeDownloadNF");
    SoapAction = Servico + "/nfeDownloadNF";
}

// Writes environment, version and options into the referenced model itself, so the model must
// outlive this service and shows these values afterwards.
void TNFeDownloadNFe::DefinirDadosMsg() {
    AjustarOpcoes(modelo_.Gerador.Opcoes);
    modelo_.tpAmb = conf_.WebServices().Ambiente();
    modelo_.Versao = VersaoServico;
    modelo_.GerarXML();
    DadosEnvio = modelo_.Gerador.ArquivoFormatoXML;
}

bool TNFeDownloadNFe::TratarResposta() {
    RespostaXML = ExtrairResultado({"nfeDownloadNFResult"});
    // The documents as they came; then the kept reply, entities decoded.
    TRetDownloadNFe comoVeio;
    // The raw text is used because decoding entities would alter the documents to be written. The
    // result of this reading is not tested; the second one decides on failure.
    comoVeio.Leitor.Arquivo = RespostaXML;
    comoVeio.LerXML();
    for (int i = 0; i < comoVeio.retNFe.Count(); ++i) {
        const TRetNFeCollectionItem& doc = comoVeio.retNFe[i];
        // One request can bring several keys with different outcomes; only those with a document
        // available are written. Arquivos.Salvar has no say here, unlike in the distribution.
        if (doc.cStat != situacoes::DownloadDisponivel) continue;
        // An access key starts with state (2 digits) and year and month (4), so the issuer's CNPJ
        // is the 14 digits from index 6. The length test keeps substr within the key; a shorter
        // key gives an empty folder CNPJ.
        gravarDocumento(nfe_, conf_, doc.chNFe + "-nfe.xml", doc.procNFe,
                        doc.chNFe.size() >= 20 ? doc.chNFe.substr(6, 14) : std::string(), doc.dhEmi);
    }
    // The reply lives in the component, not in this service, so it survives Clear and GerarMsgLog
    // can read it from there.
    TRetDownloadNFe& ret = nfe_.RetDownloadNFe();
    ret = TRetDownloadNFe();
    ret.Leitor.Arquivo = TratarEntidadesXML(RespostaXML);
    if (!ret.LerXML()) return false;
    LerStatus(ret);
    Msg = xMotivo;
    // This is the status of the whole request; single invoices may still have been refused.
    return cStat == situacoes::DownloadProcessado;
}

std::string TNFeDownloadNFe::GerarMsgLog() {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) +
           " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
           " \r\nStatus Descrição: " + xMotivo +
           " \r\nRecebimento: " + DataHoraBROuVazio(nfe_.RetDownloadNFe().dhResp) + " \r\n";
}

std::string TNFeDownloadNFe::GerarMsgErro(const std::exception&) {
    return "WebService Download de NF-e:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---- distribution

namespace {

enum class TipoDistribuido { nenhum, resNFe, resEvento, nfeProc, procEvento };

// The kind of a distributed document by the element it holds.
TipoDistribuido tipoDistribuido(const TdocZipCollectionItem& doc) {
    // Decided by the text itself and not by which fields were filled. Empty or unknown content
    // gives nenhum, which leads to an empty name.
    if (doc.XML.empty()) return TipoDistribuido::nenhum;
    const std::string corpo = comecoSemDeclaracao(doc.XML);
    // rfind with position 0 tests the prefix only, so an element of the same name deeper in the
    // document does not count.
    if (corpo.rfind("<resNFe", 0) == 0) return TipoDistribuido::resNFe;
    if (corpo.rfind("<resEvento", 0) == 0) return TipoDistribuido::resEvento;
    if (corpo.rfind("<nfeProc", 0) == 0) return TipoDistribuido::nfeProc;
    if (corpo.rfind("<procEventoNFe", 0) == 0) return TipoDistribuido::procEvento;
    return TipoDistribuido::nenhum;
}

}  // namespace

// An empty result means that the document is not to be saved. The suffix differs by kind, so a
// summary and the full invoice of one key do not overwrite each other.
std::string NomeArquivoDocumentoDistribuido(const TdocZipCollectionItem& doc) {
    switch (tipoDistribuido(doc)) {
        case TipoDistribuido::resNFe:
            return doc.resNFe.chNFe + "-resNFe.xml";
        case TipoDistribuido::resEvento: {
            char seq[16];
            // Pads to two digits: 1 becomes 01, while 12 stays as it is.
            std::snprintf(seq, sizeof seq, "%.2d", doc.resEvento.nSeqEvento);
            // Event type, key and sequence together keep several events of one invoice apart: type
            // 110111 and sequence 1 give 110111, the key, then 01.
            return SomenteNumeros(TpEventoToStr(doc.resEvento.tpEvento) + doc.resEvento.chNFe + seq) +
                   "-resEventoNFe.xml";
        }
        case TipoDistribuido::nfeProc:
            // The key of a full invoice is also taken from resNFe, so the reader must have filled
            // that part for both kinds.
            return doc.resNFe.chNFe + "-nfe.xml";
        case TipoDistribuido::procEvento:
            // Leaves the digits of the Id alone, so its leading letters do not reach the file
            // name.
            return SomenteNumeros(doc.procEvento.Id) + "-procEventoNFe.xml";
        case TipoDistribuido::nenhum:
            break;
    }
    return {};
}

TDistribuicaoDFe::TDistribuicaoDFe(TZorvNFe& owner) : TNFeWebService(owner) {
    // Set once here and not in Clear, so these two need no repeating after a Clear.
    TDistribuicaoDFe::Clear();
    // The request goes inside its operation element, with no SOAP header.
    ElementoCorpo = "nfeDistDFeInteresse";
    ElementoCabecalho.clear();
}

void TDistribuicaoDFe::Clear() {
    TNFeWebService::Clear();
    Status = stDistDFeInt;
    Layout = lsNFeDistribuicaoDFe;
    SufixoEnvio = "con-dist-dfe";
    SufixoResposta = "dist-dfe";
}

void TDistribuicaoDFe::DefinirURL() { DefinirURLEm(nfe_.GetNomeModeloDFe(), kAN); }

void TDistribuicaoDFe::DefinirServicoEAction() {
    Servico = ServicoWsdl("NFeDistribuicaoDFe");
    SoapAction = Servico + "/nfeDistDFeInteresse";
}

// ultNSU and NSU are both handed over as they stand; TDistDFeInt decides how they appear in the
// request.
void TDistribuicaoDFe::DefinirDadosMsg() {
    TDistDFeInt dist;
    AjustarOpcoes(dist.Gerador.Opcoes);
    dist.tpAmb = conf_.WebServices().Ambiente();
    dist.cUFAutor = cUFAutor;
    dist.CNPJCPF = CNPJCPF;
    dist.ultNSU = ultNSU;
    dist.NSU = NSU;
    dist.Versao = VersaoServico;
    dist.GerarXML();
    DadosEnvio = dist.Gerador.ArquivoFormatoXML;
}

bool TDistribuicaoDFe::TratarResposta() {
    RespostaXML = ExtrairResultado({"nfeDistDFeInteresseResult"});
    TRetDistDFeInt comoVeio;
    comoVeio.Leitor.Arquivo = RespostaXML;
    // As in the download, the raw reading serves only for writing files, and its result is not
    // tested.
    comoVeio.LerXML();
    if (conf_.Arquivos().Salvar()) {
        for (int i = 0; i < comoVeio.docZip.Count(); ++i) {
            const TdocZipCollectionItem& doc = comoVeio.docZip[i];
            const std::string nome = NomeArquivoDocumentoDistribuido(doc);
            // Content of an unknown kind is passed over without stopping the rest.
            if (nome.empty()) continue;
            const TipoDistribuido tipo = tipoDistribuido(doc);
            // Events carry their own CNPJ and date; invoices and their summaries both use resNFe.
            // The folder therefore follows the same part that the kind points to.
            const std::string& cnpj = tipo == TipoDistribuido::resEvento    ? doc.resEvento.CNPJCPF
                                      : tipo == TipoDistribuido::procEvento ? doc.procEvento.CNPJ
                                                                            : doc.resNFe.CNPJCPF;
            const platform::TDateTime data = tipo == TipoDistribuido::resEvento    ? doc.resEvento.dhEvento
                                             : tipo == TipoDistribuido::procEvento ? doc.procEvento.dhEvento
                                                                                   : doc.resNFe.dhEmi;
            gravarDocumento(nfe_, conf_, nome, doc.XML, cnpj, data);
        }
    }
    TRetDistDFeInt& ret = nfe_.RetDistDFeInt();
    // Emptied after the files were written, so documents may already be on disk when this second
    // reading fails and the method returns false.
    ret = TRetDistDFeInt();
    ret.Leitor.Arquivo = TratarEntidadesXML(RespostaXML);
    if (!ret.LerXML()) return false;
    LerStatus(ret);
    Msg = xMotivo;
    return situacoes::DocumentosConsultados.contem(cStat);
}

// Prints the last NSU delivered beside the highest one available; while the first is lower, there
// is more to fetch.
std::string TDistribuicaoDFe::GerarMsgLog() {
    const auto& r = nfe_.RetDistDFeInt();
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) +
           " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
           " \r\nStatus Descrição: " + xMotivo + " \r\nResposta: " + DataHoraBROuVazio(r.dhResp) +
           " \r\nÚltimo NSU: " + r.ultNSU + " \r\nMáximo NSU: " + r.maxNSU + " \r\n";
}

std::string TDistribuicaoDFe::GerarMsgErro(const std::exception&) {
    return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace zorv::fiscal
