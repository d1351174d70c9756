/*
 * Sends the events held in the component's model as one signed batch and turns the reply into a
 * stored document per registered event. EnviarEventos completes the events from the loaded
 * invoices and runs the service; CancelarNotas feeds it one cancellation at a time. Within the
 * service, DefinirURL must run before DefinirDadosMsg, which reads the VersaoServico and tpAmb it
 * sets. DefinirDadosMsg leaves the signed text in DadosEnvio and montarProcEvento later cuts
 * pieces out of it, so that text must not change in between. Events are matched to the text sent
 * by position and to the reply by invoice key.
 */
#include "fiscal/services/envevento.h"

#include "fiscal/model/codigos/chaveacesso.h"
#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/model/util/excecoes.h"
#include "fiscal/model/util/zorvutil_arquivo.h"
#include "fiscal/model/util/zorvutil_numero.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/model/xml/leitor.h"
#include "fiscal/services/nfewebservices.h"
#include "fiscal/services/notasfiscais.h"
#include "fiscal/services/statusservico.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

namespace {

// Raised when the log handler handled a failed schema check: the batch is not sent.
struct LoteRecusado {};

const char* const kNamespaceAssinatura = "http://www.w3.org/2000/09/xmldsig#";

// An empty batch answers false and so gets the general event schema. A single event of another
// kind among many cancellations has the same effect.
bool todosCancelamento(const TInfEventoCollection& eventos) {
    for (int i = 0; i < eventos.Count(); ++i)
        if (eventos.Items(i).InfEvento.tpEvento != teCancelamento) return false;
    return eventos.Count() > 0;
}

// Drops just these two spellings. A declaration that also names an encoding stays, and
// DefinirDadosMsg looks for it to place the batch header behind it.
void removerDeclaracaoSimples(std::string& texto) {
    static const std::string declaracoes[] = {"<?xml version=\"1.0\"?>", "<?xml version='1.0'?>"};
    for (const auto& d : declaracoes)
        for (auto p = texto.find(d); p != std::string::npos; p = texto.find(d)) texto.erase(p, d.size());
}

}  // namespace

TNFeEnvEvento::TNFeEnvEvento(TZorvNFe& owner, TEventoNFe& evento) : TNFeWebService(owner), evento_(evento) {
    TNFeEnvEvento::Clear();
}

// IdLote is left alone here; the caller sets it before Executar.
void TNFeEnvEvento::Clear() {
    TNFeWebService::Clear();
    Status = stNFeEvento;
    Layout = lsRecepcaoEvento;
    SufixoEnvio = "ped-eve";
    SufixoResposta = "eve";
    CNPJEvento.clear();
    EventoRetorno = TRetEventoNFe();
}

// Turns the refusal thrown by DefinirDadosMsg into a plain false, with the schema's reason left in
// Msg. Other exceptions pass through to the caller.
bool TNFeEnvEvento::Executar() {
    try {
        return TNFeWebService::Executar();
    } catch (const LoteRecusado&) {
        return false;
    }
}

// The first event alone decides address, environment and layout for the whole batch, so events of
// different kinds or states should not be mixed. An empty batch leaves URL and VersaoServico
// empty.
void TNFeEnvEvento::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    if (evento_.Evento.Count() == 0) return;
    const TInfEvento& ev = evento_.Evento.Items(0).InfEvento;
    const auto& geral = conf_.Geral();
    Layout = lsRecepcaoEvento;
    double versao = VersaoDFToDbl(geral.VersaoDF());
    CNPJEvento = ev.CNPJ;
    tpAmb = ev.tpAmb;

    const std::string chave = SomenteNumeros(ev.chNFe);
    const std::string modelo = ModeloDaChave(chave);
    // The model digits inside the key win over the configured model: a key of model 65 uses the
    // NFCe addresses even when the component is set to NFe. The component's model serves for other
    // or missing keys.
    const std::string prefixo = modelo == "65" ? "NFCe" : modelo == "55" ? "NFe" : nfe_.GetNomeModeloDFe();
    const int cUFChave = CodigoUFDaChave(chave);
    // The state comes from the key, since the invoice's issuer may be in another state than the
    // configured one; the configured state is the fallback. The contingency modes then replace
    // either.
    std::string local = cUFChave > 0 ? CodigoIBGEParaUF(cUFChave) : conf_.WebServices().UF();
    if (geral.FormaEmissao() == teSVCAN)
        local = "SVC-AN";
    else if (geral.FormaEmissao() == teSVCRS)
        local = "SVC-RS";

    // This test must stay ahead of the next one, which would otherwise send the São Paulo NFC-e
    // EPEC to the national environment.
    if (ev.tpEvento == teEPECNFe && conf_.WebServices().UFCodigo() == 35 && geral.ModeloDF() == moNFCe) {
        Layout = lsEventoEPEC;
    } else if (ev.tpEvento != teCCe && ev.tpEvento != teCancelamento) {
        // Kinds other than correction letter and cancellation go to the national environment. This
        // comes after the contingency choice and overrides it, so such an event goes to AN even
        // under SVC.
        Layout = lsRecepcaoEventoAN;
        local = "AN";
    }
    nfe_.LerServicoDeParams(prefixo, local, tpAmb, LayoutServicoToStr(Layout), versao, URL);
    // Fixed point and two decimals, so 1 becomes "1.00". The text goes into the batch XML and into
    // the message about a missing schema.
    VersaoServico = FloatParaTexto(versao, '.', "0.00");
}

void TNFeEnvEvento::DefinirServicoEAction() {
    Servico = ServicoWsdl("RecepcaoEvento");
    SoapAction = Servico;
}

// Needs VersaoServico from DefinirURL. A missing schema file raises an exception naming the folder
// searched, so the batch is not sent unchecked.
std::string TNFeEnvEvento::arquivoSchemaLote() {
    const std::string stem =
        todosCancelamento(evento_.Evento) ? SchemaNFeToStr(schEnvEventoCancNFe) : SchemaNFeToStr(schenvEvento);
    double versao = TextoParaFloatPadrao(VersaoServico, 1);
    std::string arquivo;
    nfe_.LocalizarSchema(stem, versao, arquivo);
    if (arquivo.empty())
        throw EZorvDFeException("Arquivo de Schema " + stem + "_v" + VersaoServico +
                                ".xsd não encontrado na pasta: \r\n" + conf_.Arquivos().PathSchemas());
    return arquivo;
}

// Works on a copy of the events, so the environment and issuing body filled in for sending do not
// alter the model. The generated text is then split, signed event by event and joined again under
// the original batch header.
void TNFeEnvEvento::DefinirDadosMsg() {
    TEventoNFe lote;
    lote.idLote = IdLote;
    for (int i = 0; i < evento_.Evento.Count(); ++i) {
        TInfEvento ev = evento_.Evento.Items(i).InfEvento;
        ev.tpAmb = tpAmb;
        ev.cOrgao = ev.GetcOrgao();
        lote.Evento.Add().InfEvento = ev;
    }
    lote.Versao = VersaoServico;
    lote.GerarXML();
    const std::string gerado = lote.Gerador.ArquivoFormatoXML;

    const auto inicio = gerado.find("<evento ");
    // Everything before the first event is the batch opening, with its number. It is kept apart
    // because signing handles one event at a time.
    const std::string cabecalho = gerado.substr(0, inicio);
    std::string eventos;
    if (inicio != std::string::npos) {
        const auto fim = gerado.rfind("</envEvento>");
        eventos = gerado.substr(inicio, fim == std::string::npos || fim < inicio ? std::string::npos : fim - inicio);
    }
    std::string assinados;
    // Each round takes the text up to and including the next closing tag, which is 9 characters
    // long, and removes it from the front. Three events thus give three rounds, and the original
    // order is kept; montarProcEvento depends on that order.
    for (auto p = eventos.find("</evento>"); p != std::string::npos; p = eventos.find("</evento>")) {
        const std::string pedaco = eventos.substr(0, p + 9);
        AssinarXML(pedaco, "evento", "infEvento", "Falha ao assinar o Envio de Evento ");
        // AssinarXML leaves its result in DadosEnvio, so it is copied out before the next round
        // overwrites it. DadosEnvio holds the full batch only after the loop.
        std::string assinado = DadosEnvio;
        removerDeclaracaoSimples(assinado);
        assinados += assinado;
        eventos.erase(0, p + 9);
    }
    // A declaration must stand at the very start of an XML document, so when the signed text
    // brings one the batch header goes right after it instead of before it.
    const auto declaracao = assinados.find("?>");
    if (declaracao != std::string::npos)
        DadosEnvio =
            assinados.substr(0, declaracao + 2) + cabecalho + assinados.substr(declaracao + 2) + "</envEvento>";
    else
        DadosEnvio = cabecalho + assinados + "</envEvento>";

    // The Ids were generated on the copy. The model needs them back because montarProcEvento names
    // its files after them.
    for (int i = 0; i < evento_.Evento.Count() && i < lote.Evento.Count(); ++i)
        evento_.Evento.Items(i).InfEvento.Id = lote.Evento.Items(i).InfEvento.Id;

    std::string erro;
    if (!nfe_.SSL().Validar(DadosEnvio, arquivoSchemaLote(), erro)) {
        Msg = erro;
        GerarException("Falha na validação dos dados do evento: \r\n" + erro);
        // Reached when GerarException returns because the log handler took the failure. Without
        // this throw the refused batch would go on to be sent.
        throw LoteRecusado{};
    }
}

// False when the reply is empty or its batch status is not a processed one; in the second case Msg
// holds the authority's reason. A reply that cannot be read as retEnvEvento raises instead.
bool TNFeEnvEvento::TratarResposta() {
    evento_.idLote = IdLote;
    RespostaXML = ExtrairResultado({"nfeRecepcaoEventoResult"});
    EventoRetorno = TRetEventoNFe();
    if (RespostaXML.empty()) return false;
    EventoRetorno.Leitor.Arquivo = TratarEntidadesXML(RespostaXML);
    if (!EventoRetorno.LerXML())
        throw EZorvDFeException("Resposta do serviço " + NomeServico() + " sem o elemento retEnvEvento");
    EventoRetorno.XML = RespostaXML;
    versao = EventoRetorno.versao;
    verAplic = EventoRetorno.verAplic;
    cStat = EventoRetorno.cStat;
    xMotivo = EventoRetorno.xMotivo;
    Msg = xMotivo;
    tpAmb = EventoRetorno.tpAmb;
    if (!situacoes::EventoProcessado.contem(cStat)) return false;

    // Failures to store a document are gathered and raised after the loop, so that one bad
    // document does not keep the remaining events from being stored.
    std::string falhas;
    for (int i = 0; i < evento_.Evento.Count(); ++i) {
        const std::string& chave = evento_.Evento.Items(i).InfEvento.chNFe;
        for (int j = 0; j < EventoRetorno.retEvento.Count(); ++j) {
            // An event whose key appears in no reply group keeps its former RetInfEvento and gets
            // no document.
            if (EventoRetorno.retEvento.Items(j).RetInfEvento.chNFe != chave) continue;
            montarProcEvento(i, j, falhas);
            break;
        }
    }
    if (!falhas.empty()) GerarException(falhas);
    return true;
}

// Here i is the event's index in the model and j the index of its reply group, both from zero;
// ExtrairGrupo counts occurrences from one, hence the additions below.
void TNFeEnvEvento::montarProcEvento(int i, int j, std::string& falhas) {
    auto& item = evento_.Evento.Items(i);
    TRetInfEvento& ret = EventoRetorno.retEvento.Items(j).RetInfEvento;
    item.RetInfEvento.tpAmb = ret.tpAmb;
    item.RetInfEvento.nProt = ret.nProt;
    item.RetInfEvento.dhRegEvento = ret.dhRegEvento;
    item.RetInfEvento.cStat = ret.cStat;
    item.RetInfEvento.xMotivo = ret.xMotivo;

    const std::string versaoEvento = nfe_.LerVersaoDeParams(Layout);
    TLeitor envio;
    envio.Arquivo = DadosEnvio;
    TLeitor resposta;
    resposta.Arquivo = RespostaXML;
    // The signed parts are cut from the text actually sent, not generated again: the digest and
    // signature cover that exact content, and a rewritten infEvento could stop matching them. For
    // the second event, i is 1 and the second infEvento, SignedInfo, SignatureValue and KeyInfo
    // are taken.
    const std::string proc = "<procEventoNFe versao=\"" + versaoEvento + "\" xmlns=\"" + nfe_.GetNameSpaceURI() +
                             "\"><evento versao=\"" + versaoEvento + "\">" + envio.ExtrairGrupo(1, "infEvento", i + 1) +
                             "<Signature xmlns=\"" + kNamespaceAssinatura + "\">" +
                             envio.ExtrairGrupo(1, "SignedInfo", i + 1) +
                             envio.ExtrairGrupo(1, "SignatureValue", i + 1) + envio.ExtrairGrupo(1, "KeyInfo", i + 1) +
                             "</Signature></evento><retEvento versao=\"" + versaoEvento + "\">" +
                             resposta.ExtrairGrupo(1, "infEvento", j + 1) + "</retEvento></procEventoNFe>";
    // The model receives the text with entities treated, while the schema check and the file below
    // use proc as built.
    item.RetInfEvento.XML = TratarEntidadesXML(proc);
    ret.XML = item.RetInfEvento.XML;

    auto& arquivos = conf_.Arquivos();
    // With saving off the document exists only in the model, and the schema check is skipped too.
    if (!arquivos.Salvar()) return;
    const std::string nome = NomeArquivoSeguro(SomenteNumeros(item.InfEvento.Id));
    const std::string pasta =
        CaminhoComBarra(arquivos.GetPathEvento(evento_.Evento.Items(0).InfEvento.tpEvento, item.InfEvento.CNPJ));
    const bool cancelamento = item.InfEvento.tpEvento == teCancelamento;
    double versaoSchema = TextoParaFloatPadrao(versaoEvento, 1);
    std::string schema;
    nfe_.LocalizarSchema(cancelamento ? "procEventoCancNFe" : "procEventoNFe", versaoSchema, schema);
    std::string erro;
    bool valido = false;
    if (schema.empty()) {
        erro = "Arquivo de Schema " + std::string(cancelamento ? "procEventoCancNFe" : "procEventoNFe") + "_v" +
               versaoEvento + ".xsd não encontrado";
    } else {
        valido = nfe_.SSL().Validar(proc, schema, erro);
        if (!valido && erro.empty()) erro = "documento inválido";
    }
    if (!valido) {
        // The authority has already answered the event, so its raw reply is kept when the joined
        // document cannot be stored. Otherwise the evidence of the registration would be lost.
        nfe_.Gravar(nome + "-eve-resposta.xml", RespostaBruta, pasta, true);
        falhas += (falhas.empty() ? "" : "\r\n") + std::string("O procEventoNFe do evento ") + item.InfEvento.Id +
                  " não foi gravado (" + erro + "); a resposta da autoridade foi guardada em " + pasta + nome +
                  "-eve-resposta.xml";
        return;
    }
    nfe_.Gravar(nome + "-procEventoNFe.xml", proc, pasta, true);
    // Set only after the document was written, so an empty NomeArquivo in a fresh reply means no
    // document was saved.
    item.RetInfEvento.NomeArquivo = pasta + nome + "-procEventoNFe.xml";
    ret.NomeArquivo = item.RetInfEvento.NomeArquivo;
}

// Besides what the base class saves, a copy goes to the folder of the first event's kind and
// CNPJEvento, which DefinirURL filled.
void TNFeEnvEvento::SalvarEnvio() {
    TNFeWebService::SalvarEnvio();
    if (!conf_.Geral().Salvar() || evento_.Evento.Count() == 0) return;
    const std::string pasta = conf_.Arquivos().GetPathEvento(evento_.Evento.Items(0).InfEvento.tpEvento, CNPJEvento);
    owner_.Gravar(NomeArquivoSeguro(GerarPrefixoArquivo()) + "-" + SufixoEnvio + ".xml", DadosEnvio, pasta, true);
}

void TNFeEnvEvento::SalvarResposta() {
    TNFeWebService::SalvarResposta();
    if (!conf_.Geral().Salvar() || evento_.Evento.Count() == 0) return;
    const std::string pasta = conf_.Arquivos().GetPathEvento(evento_.Evento.Items(0).InfEvento.tpEvento, CNPJEvento);
    owner_.Gravar(NomeArquivoSeguro(GerarPrefixoArquivo()) + "-" + SufixoResposta + ".xml", RespostaXML, pasta, true);
}

std::string TNFeEnvEvento::GerarMsgLog() {
    std::string log = "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) +
                      " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
                      " \r\nStatus Descrição: " + xMotivo + " \r\n";
    // Only the first reply group's registration time is logged, even for a batch of several
    // events.
    if (EventoRetorno.retEvento.Count() > 0)
        log += "Recebimento: " + DataHoraBROuVazio(EventoRetorno.retEvento.Items(0).RetInfEvento.dhRegEvento) + " \r\n";
    return log;
}

// Fills only what the caller left blank, apart from the environment, which is overwritten with the
// configured one.
bool EnviarEventos(TZorvNFe& nfe, TWebServices& ws, std::int64_t lote) {
    auto& eventos = nfe.EventoNFe().Evento;
    if (eventos.Count() == 0) nfe.GerarException("ERRO: Nenhum Evento adicionado ao Lote");
    if (eventos.Count() > 20)
        nfe.GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
                           std::to_string(eventos.Count()));
    ws.EnvEvento.IdLote = lote;
    auto& notas = nfe.NotasFiscais();
    for (int i = 0; i < eventos.Count(); ++i) {
        TInfEvento& ev = eventos.Items(i).InfEvento;
        if (ev.nSeqEvento == 0) ev.nSeqEvento = 1;
        ev.tpAmb = nfe.Configuracoes().WebServices().Ambiente();
        // Events may be sent with no invoice loaded; they then need their own key, CNPJ and
        // protocol.
        if (notas.Count() == 0) continue;
        const std::string digitos = SomenteNumeros(ev.chNFe);
        // An event without a key belongs to the first loaded invoice. One with a key must find
        // that invoice among those loaded.
        NotaFiscal* nota = &notas.Items(0);
        if (!digitos.empty()) {
            nota = notas.PorChave(digitos);
            if (!nota) {
                nfe.GerarException("Não existe NFe com a chave [" + digitos + "] carregada");
                continue;
            }
        }
        if (Aparar(ev.CNPJ).empty()) ev.CNPJ = nota->NFe.Emit.CNPJCPF;
        if (digitos.empty()) ev.chNFe = nota->NumID();
        // The protocol is sought in three places, cheapest first: the event, the loaded invoice,
        // then a consultation to the authority. The consultation uses ev.chNFe, so the key must be
        // filled before this point.
        if (ev.tpEvento == teCancelamento && Aparar(ev.detEvento.nProt).empty()) {
            ev.detEvento.nProt = nota->NFe.procNFe.nProt;
            if (Aparar(ev.detEvento.nProt).empty()) {
                ws.Consulta.SetChaveConsulta(ev.chNFe);
                if (!ws.Consulta.Executar()) ws.Consulta.GerarException(ws.Consulta.Msg);
                ev.detEvento.nProt = ws.Consulta.NumeroProtocolo;
            }
        }
    }
    const bool resultado = ws.EnvEvento.Executar();
    if (!resultado) ws.EnvEvento.GerarException(ws.EnvEvento.Msg);
    return resultado;
}

bool CancelarNotas(TZorvNFe& nfe, TWebServices& ws, const std::string& justificativa, std::int64_t lote) {
    auto& notas = nfe.NotasFiscais();
    if (notas.Count() == 0) nfe.GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!");
    for (std::size_t i = 0; i < notas.Count(); ++i) {
        ws.Consulta.SetChaveConsulta(notas.Items(i).NumID());
        if (!ws.Consulta.Executar()) {
            ws.Consulta.GerarException(ws.Consulta.Msg);
            continue;
        }
        // The status comes from the consultation just made, so an invoice cancelled earlier is not
        // cancelled again.
        if (situacoes::Cancelada.contem(ws.Consulta.cStat)) continue;
        const std::string chave = ws.Consulta.ChaveConsulta();
        auto& eventos = nfe.EventoNFe().Evento;
        // The model's event list is emptied for each invoice, so every batch holds one
        // cancellation and events the caller had added are discarded.
        eventos.Clear();
        TInfEvento& ev = eventos.Add().InfEvento;
        // In the key the state takes 2 digits and year and month 4, so the 14 digits of the CNPJ
        // start at index 6 and end before 20. A shorter key leaves it blank, and EnviarEventos
        // then takes the issuer's.
        ev.CNPJ = chave.size() >= 20 ? chave.substr(6, 14) : std::string();
        const std::string uf = chave.substr(0, 2);
        // The digit test keeps std::stoi from throwing; a key starting with "35" gives 35.
        ev.cOrgao = uf.size() == 2 && TextoSoDigitos(uf) ? std::stoi(uf) : 0;
        ev.dhEvento = platform::Now();
        ev.tpEvento = teCancelamento;
        ev.chNFe = chave;
        ev.detEvento.nProt = ws.Consulta.NumeroProtocolo;
        ev.detEvento.xJust = justificativa;
        EnviarEventos(nfe, ws, lote);
    }
    return true;
}

}  // namespace zorv::fiscal
