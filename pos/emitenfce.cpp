/*
 * Issues or prints the NFC-e of a sale and stores the authority's answer. ImprimirNFCe is the
 * entry and turns exceptions into messages; issuing goes from the sale's stored situation through
 * settings, consumer and number to a query of the pending key or a new sending, then stores the
 * answer and prints. The steps share the component's invoice collection, whose first invoice the
 * storing and printing steps read, and the venda and nfceenvio rows, which hold the key and signed
 * text before sending so that an interrupted issue can be resumed.
 */
#include "pos/emitenfce.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QXmlStreamReader>
#include <exception>
#include <utility>
#include <vector>

#include "app/frmprincipal.h"
#include "app/frmwait.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/registro_janelas.h"
#include "fiscal/model/codigos/chaveacesso.h"
#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/util/excecoes.h"
#include "fiscal/services/nfewebservices.h"
#include "fiscal/services/protocolo.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/db/conexao.h"
#include "platform/ui/conversao.h"
#include "pos/configuranfcecomponentes.h"
#include "pos/finalizavenda.h"
#include "pos/frmconfiguranfce.h"
#include "pos/frmconsumidor.h"
#include "pos/textosql.h"
#include "printing/nfedanfeclass.h"

namespace zorv::pos {

namespace {

using namespace zorv::fiscal;

using platform::ui::q;

// The progress box, closed in every case.
struct Aguarde {
    // A successful issue advances the box four times on either path: after the query or the
    // building of the invoice, after the answer, after the storing and at the end.
    Aguarde() { app::MostraAguarde(0, 4, kMsgGerando); }
    ~Aguarde() { app::FechaAguarde(); }
    void avanca() { app::AvancaAguarde(); }
};

// Starts from an empty collection because later steps take Items(0) as this sale's invoice. The
// settings callback runs last, so where it sets one of these values too, its value prevails.
void preparaComponente(ContextoNFCe& ctx) {
    ctx.nfce.NotasFiscais().Clear();
    auto& geral = ctx.nfce.Configuracoes().Geral();
    geral.SetModeloDF(moNFCe);
    geral.SetVersaoDF(ve310);
    geral.SetIncluirQRCodeXMLNFCe(true);
    if (ctx.configura) ctx.configura();
}

// The consumer question and window; false when the consumer could not be stored.
bool identificaConsumidor(ContextoNFCe& ctx, const std::string& idVenda) {
    if (!app::Confirma(kMsgVincularConsumidor, app::tmPergunta, 2)) return true;
    if (!ctx.consumidor) return true;
    // An empty result lets the issue go on, just as declining the question does; only a returned
    // false stops it.
    const std::optional<bool> r = ctx.consumidor(idVenda);
    if (r && !*r) {
        app::Mensagem(kMsgErroConsumidor, app::tmErro);
        return false;
    }
    return true;
}

// Key and text are written together because a later query asks for this key and falls back on this
// text when no recorded sending has the digest found.
void gravaPendente(platform::Conexao& c, const std::string& idVenda, const NotaFiscal& nota) {
    c.Executar(QStringLiteral("UPDATE venda SET ds_chave = ?, ds_xmlpendente = ? WHERE id_venda = ?"),
               {q(nota.NumID()), q(nota.TextoAssinado), q(idVenda)});
}

// The sending's request and reply file names, as the authorisation service saves them (no reply
// file when no reply came).
std::string arquivosDoEnvio(const std::string& lote, const TNFeRecepcao& envio) {
    if (envio.RespostaBruta.empty()) return lote + "-env-lot.xml";
    // For batch 57001 without a receipt number the result is
    // "57001-env-lot.xml;57001-pro-lot.xml"; with one, the reply is named after the receipt.
    return lote + "-env-lot.xml;" +
           (envio.NumeroRecibo.empty() ? lote + "-pro-lot.xml" : envio.NumeroRecibo + "-pro-rec.xml");
}

// Keeps the signed text about to be sent as the sale's next sending; returns its batch number
// (the NFC-e number and the sending's count, at most 15 digits), so no sending's files overwrite
// another's.
std::string registraEnvio(platform::Conexao& c, const std::string& idVenda, const NotaFiscal& nota) {
    std::string lote;
    platform::ExecutarTransacao(c, [&] {
        // The highest count is read with a lock inside the transaction that inserts the new row,
        // so the count and its row belong together. A sale with no sending yet starts at 1.
        const int envio = c.Escalar(QStringLiteral("SELECT COALESCE(MAX(nr_envio), 0) + 1 FROM nfceenvio "
                                                   "WHERE id_venda = ? FOR UPDATE"),
                                    {q(idVenda)})
                              .toInt();
        std::string contagem = std::to_string(envio);
        // The count is padded to three digits: the third sending of invoice 1234 gives batch
        // 1234003. A count of 1000 or more keeps its own length.
        if (contagem.size() < 3) contagem.insert(0, 3 - contagem.size(), '0');
        lote = (std::to_string(nota.NFe.Ide.nNF) + contagem).substr(0, 15);
        // The reply's name is not known yet, so ds_arquivos starts with the request file alone and
        // is completed after the sending.
        c.Executar(QStringLiteral("INSERT INTO nfceenvio (id_venda, nr_envio, dt_envio, ds_chave, ds_digest, ds_lote, "
                                  "ds_arquivos, ds_xml) VALUES (?, ?, NOW(), ?, ?, ?, ?, ?)"),
                   {q(idVenda), envio, q(nota.NumID()), q(nota.NFe.signature.DigestValue), q(lote),
                    q(lote + "-env-lot.xml"), q(nota.TextoAssinado)});
    });
    return lote;
}

// The signed texts sent for the sale, newest first.
std::vector<std::pair<std::string, std::string>> enviosDaVenda(platform::Conexao& c, const std::string& idVenda) {
    // The newest comes first, so where two sendings have the same digest the search in
    // consultaPendente takes the later one.
    QSqlQuery r =
        c.Consultar(QStringLiteral("SELECT ds_digest, ds_xml FROM nfceenvio WHERE id_venda = ? ORDER BY nr_envio DESC"),
                    {q(idVenda)});
    std::vector<std::pair<std::string, std::string>> envios;
    while (r.next()) envios.emplace_back(TextoDe(r.value(0)), TextoDe(r.value(1)));
    return envios;
}

bool consultaPendente(ContextoNFCe& ctx, const SituacaoNFCe& s, const std::string& idVenda, std::string& resposta);

// Builds, signs and sends; the key and the signed text are stored before the sending.
// Returns whether the authority answered with a protocol (authorised or denied).
bool enviaNova(ContextoNFCe& ctx, const std::string& numero, const std::string& idVenda, int cNF, Aguarde& aguarde,
               std::string& resposta) {
    NotaFiscal& nota = MontaNFCe(ctx.conexao, ctx.nfce, numero, idVenda, ctx.loja, cNF);
    aguarde.avanca();
    // Signing must come before the two stores below, which take the key, the digest and the signed
    // text from the signed invoice.
    nota.Assinar();
    gravaPendente(ctx.conexao, idVenda, nota);
    const std::string lote = registraEnvio(ctx.conexao, idVenda, nota);
    TWebServices ws(ctx.nfce);
    bool ok = false;
    std::exception_ptr falha;
    try {
        ok = EnviarNotas(ctx.nfce, ws, lote, false, true);
    } catch (...) {
        // The exception is held, not handled: the file names are still recorded and a duplicate
        // key is still looked up before it goes on to the caller.
        falha = std::current_exception();
    }
    // The raw reply is handed out even after a failure; a query made further down replaces it with
    // its own.
    resposta = ws.Enviar.RespostaBruta;
    try {
        // An error of this update is dropped, since letting it out would hide the sending's own
        // result, and only the list of file names is lost.
        ctx.conexao.Executar(QStringLiteral("UPDATE nfceenvio SET ds_arquivos = ? WHERE id_venda = ? AND ds_lote = ?"),
                             {q(arquivosDoEnvio(lote, ws.Enviar)), q(idVenda), q(lote)});
    } catch (const std::exception&) {
    }
    if (falha) {
        // What went out is the last signed text.
        try {
            // A failure of this store is dropped too, so that the query below is still tried.
            gravaPendente(ctx.conexao, idVenda, nota);
        } catch (const std::exception&) {
        }
        // The authority already holds this key: its protocol is found by consulting it.
        if (situacoes::Duplicidade.contem(ws.Enviar.cStat) &&
            consultaPendente(ctx, LeSituacaoNFCe(ctx.conexao, idVenda), idVenda, resposta))
            return true;
        // Reached when the failure was no duplicate or the authority does not know the key. The
        // query clears the collection, so nota may no longer exist here and must not be used.
        std::rethrow_exception(falha);
    }
    // A denial comes with a protocol as well, so it counts as answered and goes on to be stored.
    // After another refusal the sale keeps the key and text stored above.
    if (!ok && !fiscal::TZorvNFe::CstatDenegada(nota.NFe.procNFe.cStat)) {
        app::Mensagem(kMsgErroProcessar, app::tmErro);
        return false;
    }
    return true;
}

// A pending sale: the authority is asked for its key. True when the protocol found is attached to
// the invoice in the collection; false when the authority does not know the key (send again).
bool consultaPendente(ContextoNFCe& ctx, const SituacaoNFCe& s, const std::string& idVenda, std::string& resposta) {
    auto& notas = ctx.nfce.NotasFiscais();
    // Consulted with no invoice loaded: the protocol found is attached below to the sending it names.
    notas.Clear();
    TWebServices ws(ctx.nfce);
    ws.Consulta.SetChaveConsulta(s.chave);
    ws.Consulta.Executar();
    resposta = ws.Consulta.RespostaBruta;
    const int cStat = ws.Consulta.cStat;
    // Only an unknown key permits a new sending. Any other status that is neither authorised nor
    // denied throws, so nothing is sent again while the key's state is unclear.
    if (cStat == fiscal::situacoes::ChaveDesconhecida) return false;
    if (!CstatAutorizada(cStat) && !fiscal::TZorvNFe::CstatDenegada(cStat))
        throw platform::Exception("Consulta do cupom fiscal " + s.chave + ": " + std::to_string(cStat) + " - " +
                                  ws.Consulta.xMotivo);
    const auto& achado = ws.Consulta.ProtocoloNFe;
    // The protocol must go with the very text it was given for. If the sale was sent twice and the
    // authority accepted the first, venda holds the second text, but the digest picks the first
    // from nfceenvio. Without a match the text from venda is used.
    std::string enviado = s.xmlPendente;
    for (const auto& [digest, xml] : enviosDaVenda(ctx.conexao, idVenda))
        if (!achado.digVal.empty() && digest == achado.digVal) {
            enviado = xml;
            break;
        }
    // With no text at all the collection stays empty, and the check after AplicarProtocolo throws.
    if (!enviado.empty()) notas.LoadFromString(enviado);
    // The protocol is given the key of the sale, the same one PorChave looks for below.
    const TProtNFeCollectionItem protocolo{achado.tpAmb,    achado.verAplic, s.chave,
                                           achado.dhRecbto, achado.nProt,    achado.digVal,
                                           achado.cStat,    achado.xMotivo,  achado.XML_prot};
    const bool validar = ctx.nfce.Configuracoes().Geral().ValidarDigest();
    AplicarProtocolo(notas, protocolo,
                     {validar ? RegraDigest::SemCaixa : RegraDigest::Nenhuma, Reconstrucao::NFeProc,
                      ws.Consulta.VersaoServico, true});
    // Without an invoice that carries the protocol number there is no document to store. Throwing
    // leaves the key in the sale, so it can be queried again.
    NotaFiscal* nota = notas.PorChave(s.chave);
    if (!nota || nota->NFe.procNFe.nProt.empty())
        throw platform::Exception("O cupom fiscal " + s.chave + " consta na SEFAZ (" + std::to_string(cStat) +
                                  "), mas o XML enviado da venda " + idVenda + " não foi encontrado.");
    return true;
}

// The payments as paid for the DANFCe; returns the change, printed apart (0 when no sale).
platform::Currency pagamentosImpressao(platform::Conexao& c, const std::string& idVenda, TNFe& nfe) {
    QSqlQuery v = c.Consultar(QStringLiteral("SELECT id_processo1, id_processo2, id_processo3, id_processo4, "
                                             "id_processo5, vlr_processo1, vlr_processo2, vlr_processo3, "
                                             "vlr_processo4, vlr_processo5, vlr_troco FROM venda WHERE id_venda = ?"),
                              {q(idVenda)});
    // Cleared before the sale is read, so payments loaded with the XML are not printed twice; a
    // sale not found leaves the list empty.
    nfe.pag.Clear();
    if (!v.next()) return platform::Currency();
    // Columns 0 to 4 are the payment forms, 5 to 9 their amounts and 10 the change, so n = 1 pairs
    // columns 1 and 6.
    for (int n = 0; n < 5; ++n) {
        // A slot lacking its form or its amount is skipped, as is an amount of zero or less below.
        if (v.value(n).isNull() || v.value(n + 5).isNull()) continue;
        const platform::Currency valor = platform::DecimalDe(v.value(n + 5));
        if (valor <= platform::Currency()) continue;
        auto& pag = nfe.pag.Add();
        bool ok = false;
        pag.tPag = StrToFormaPagamento(ok, CodigoFormaPagamento(c, TextoDe(v.value(n))));
        pag.vPag = valor;
        pag.tpIntegra = tiPagNaoIntegrado;
    }
    return platform::DecimalDe(v.value(10));
}

void imprime(ContextoNFCe& ctx, const std::string& idVenda) {
    auto& notas = ctx.nfce.NotasFiscais();
    if (notas.Count() == 0) return;
    const platform::Currency troco = pagamentosImpressao(ctx.conexao, idVenda, notas.Items(0).NFe);
    // The change is a property of the DANFE printer, not of the invoice; with no printer set, or
    // one of another class, the cast gives null and the step is skipped.
    if (auto* danfe = dynamic_cast<printing::TZorvNFeDANFEClass*>(ctx.nfce.DANFE())) danfe->vTroco = troco;
    notas.Imprimir();
}

// The nfeProc about to be stored as authorised is well-formed and valid against its schema; the
// failure's text otherwise.
std::string falhaNFeProc(ContextoNFCe& ctx, const NotaFiscal& nota) {
    // atEnd also becomes true on a parse error, so the loop ends either way and hasError tells the
    // two apart.
    QXmlStreamReader leitor(q(nota.TextoXML));
    while (!leitor.atEnd()) leitor.readNext();
    if (leitor.hasError()) return "XML mal formado: " + leitor.errorString().toStdString();
    // An invoice without its protocol wrapper is well-formed too, so the wrapper is looked for
    // separately.
    if (nota.TextoXML.find("<nfeProc") == std::string::npos) return "XML sem o grupo nfeProc";
    double versao = 3.10;
    std::string schema;
    try {
        ctx.nfce.LocalizarSchema("procNFe", versao, schema);
    } catch (const std::exception&) {
        // When no schema can be located the validation is left out, and the two checks above
        // decide alone.
        schema.clear();
    }
    std::string erro;
    if (!schema.empty() && !ctx.nfce.SSL().Validar(nota.TextoXML, schema, erro)) return erro;
    return {};
}

// An authorisation whose nfeProc could not be built sound: the authority's reply is kept in the
// sale, which stays pending (issuing it again consults the key), and the cashier is told.
bool guardaRespostaBruta(ContextoNFCe& ctx, const std::string& idVenda, const NotaFiscal& nota,
                         const std::string& resposta, const std::string& falha) {
    std::string aviso = "O cupom fiscal " + nota.NumID() + " foi autorizado pela SEFAZ (protocolo " +
                        nota.NFe.procNFe.nProt + "), mas o XML autorizado é inválido. ";
    try {
        // Only the reply is written; ds_chave and ds_xmlpendente stay untouched, which lets the
        // next issue query the key.
        ctx.conexao.Executar(QStringLiteral("UPDATE venda SET ds_xmlresposta = ? WHERE id_venda = ?"),
                             {q(resposta), q(idVenda)});
        aviso += "A resposta da SEFAZ foi guardada na venda; emita o cupom fiscal desta venda novamente.";
    } catch (const std::exception& e) {
        // A failed store is added to the same message, so the cashier still learns of the
        // authorisation and its protocol.
        aviso += "A resposta da SEFAZ não foi gravada na venda: " + std::string(e.what());
    }
    app::Mensagem(aviso + "\n" + falha, app::tmErro);
    // The result is always false, so the caller can return it directly and no receipt is printed.
    return false;
}

// The answer found: the nfeProc into the documents folder, then the sale and the number.
// True when authorised and stored.
bool guardaResposta(ContextoNFCe& ctx, const std::string& idVenda, const std::string& resposta) {
    NotaFiscal& nota = ctx.nfce.NotasFiscais().Items(0);
    // Only an authorised document is checked here; a denial goes straight on, since
    // GravaRetornoNFCe stores no XML for it.
    if (CstatAutorizada(nota.NFe.procNFe.cStat))
        if (const std::string falha = falhaNFeProc(ctx, nota); !falha.empty())
            return guardaRespostaBruta(ctx, idVenda, nota, resposta, falha);
    std::string falhaArquivo;
    // A file that cannot be written must not keep the answer out of the database, so the failure
    // is noted here and reported after the sale is stored.
    try {
        if (!nota.GravarXML()) falhaArquivo = nota.NomeArquivo;
    } catch (const std::exception& e) {
        falhaArquivo = e.what();
    }
    const int cStat = nota.NFe.procNFe.cStat;
    try {
        GravaRetornoNFCe(ctx.conexao, idVenda, nota, ctx.nfce.Configuracoes().WebServices().Ambiente());
    } catch (const std::exception& e) {
        app::Mensagem("O cupom fiscal " + nota.NumID() + " teve resposta da SEFAZ (" + std::to_string(cStat) +
                          "), mas não foi gravado na venda: " + e.what() +
                          "\nEmita o cupom fiscal desta venda novamente para gravar o protocolo.",
                      app::tmErro);
        return false;
    }
    if (!falhaArquivo.empty())
        app::Mensagem("Não foi possível gravar o XML do cupom fiscal na pasta de documentos: " + falhaArquivo,
                      app::tmAtencao);
    // The denial is already in the sale at this point, so a later attempt stops at the start of
    // emite. False here means no receipt, not that nothing was stored.
    if (fiscal::TZorvNFe::CstatDenegada(cStat)) {
        app::Mensagem("Uso denegado do cupom fiscal: " + std::to_string(cStat) + " - " + nota.NFe.procNFe.xMotivo,
                      app::tmErro);
        return false;
    }
    return true;
}

bool emite(ContextoNFCe& ctx, std::string& numero, const std::string& idVenda, bool imprimir) {
    // The stored situation decides first: an authorised or denied sale ends here, before the
    // component is touched.
    const SituacaoNFCe s = LeSituacaoNFCe(ctx.conexao, idVenda);
    if (!s.xmlAutorizado.empty()) {
        app::Mensagem("O cupom fiscal desta venda já foi autorizado.", app::tmAtencao);
        return false;
    }
    if (fiscal::TZorvNFe::CstatDenegada(s.cStat)) {
        app::Mensagem("O uso do cupom fiscal desta venda foi denegado.", app::tmAtencao);
        return false;
    }
    // Settings that do not load stop the issue before anything is asked or a number is taken.
    preparaComponente(ctx);
    const bool pendente = s.pendente();
    if (!pendente) {
        // The consumer before the number, so a refusal leaves no gap in the numbering.
        if (!identificaConsumidor(ctx, idVenda)) return false;
        numero = ProximoNumeroNFCe(ctx.conexao, idVenda);
    } else {
        // A pending sale keeps the number it already has, and the consumer question is not
        // repeated.
        numero = std::to_string(s.numero);
    }
    Aguarde aguarde;
    bool respondida = false;
    std::string resposta;
    // The query comes before any new sending, because an earlier attempt may have been accepted
    // without its answer being stored.
    if (s.consultar() && consultaPendente(ctx, s, idVenda, resposta)) {
        aguarde.avanca();
        respondida = true;
    } else {
        // The numeric code is part of the 44-digit key. Taking it from the earlier key lets the
        // rebuilt invoice have that key again, provided the key's other parts are unchanged.
        const int cNF = s.consultar() ? CodigoNumericoDaChave(s.chave, 3.10) : 0;
        respondida = enviaNova(ctx, numero, idVenda, cNF, aguarde, resposta);
    }
    if (!respondida) return false;
    aguarde.avanca();
    if (!guardaResposta(ctx, idVenda, resposta)) return false;
    aguarde.avanca();
    if (imprimir) {
        // The receipt shows what the authorised document says (in homologation its texts differ from the
        // model's), read back from the stored nfeProc as a reprint does.
        const SituacaoNFCe autorizada = LeSituacaoNFCe(ctx.conexao, idVenda);
        // If no authorised XML is read back, the invoice still in the collection is printed
        // instead.
        if (!autorizada.xmlAutorizado.empty()) {
            ctx.nfce.NotasFiscais().Clear();
            ctx.nfce.NotasFiscais().LoadFromString(autorizada.xmlAutorizado);
        }
        imprime(ctx, idVenda);
    }
    aguarde.avanca();
    return true;
}

}  // namespace

SituacaoNFCe LeSituacaoNFCe(platform::Conexao& c, const std::string& idVenda) {
    QSqlQuery r = c.Consultar(QStringLiteral("SELECT id_nfce, ds_chave, ds_xmlnfce, ds_xmlpendente, ds_cStat "
                                             "FROM venda WHERE id_venda = ?"),
                              {q(idVenda)});
    // A missing sale throws, so callers can use the result without a check of their own.
    if (!r.next()) throw platform::Exception("Venda " + idVenda + " não encontrada.");
    SituacaoNFCe s;
    // A null column converts to 0, so a sale without a number or status yet reads as 0.
    s.numero = r.value(0).toInt();
    s.chave = TextoDe(r.value(1));
    s.xmlAutorizado = TextoDe(r.value(2));
    s.xmlPendente = TextoDe(r.value(3));
    s.cStat = r.value(4).toInt();
    return s;
}

std::string ProximoNumeroNFCe(platform::Conexao& c, const std::string& idVenda) {
    long long numero = 0;
    platform::ExecutarTransacao(c, [&] {
        // LAST_INSERT_ID with an argument keeps the new value for this connection. From a stored
        // 41 the row becomes 42, and the select below returns 42 even if another till has since
        // moved the row to 43. No affected row means the table is empty.
        if (c.Executar(QStringLiteral("UPDATE nfceconfigura SET id_nfce = LAST_INSERT_ID(COALESCE(id_nfce, 0) + 1)")) ==
            0)
            throw platform::Exception("A numeração do cupom fiscal (nfceconfigura) não está cadastrada.");
        numero = c.Escalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        // The sale receives its number and series in the same transaction that advances the
        // counter.
        c.Executar(QStringLiteral("UPDATE venda SET id_nfce = ?, no_serienfce = (SELECT id_serie FROM nfceconfigura "
                                  "LIMIT 1) WHERE id_venda = ?"),
                   {numero, q(idVenda)});
    });
    return std::to_string(numero);
}

void AtualizaNumeroNFCe(platform::Conexao& c, int numero) {
    // The counter is never lowered: from 50, a call with 47 leaves 50 and a call with 52 gives 52.
    c.Executar(QStringLiteral("UPDATE nfceconfigura SET id_nfce = GREATEST(COALESCE(id_nfce, 0), ?)"), {numero});
}

void GravaRetornoNFCe(platform::Conexao& c, const std::string& idVenda, const NotaFiscal& nota,
                      TnfTipoAmbiente ambiente) {
    const auto& p = nota.NFe.procNFe;
    const bool autorizada = CstatAutorizada(p.cStat);
    // The protocol's key comes first; the invoice's own is used when the protocol brings none.
    const std::string chave = p.chNFe.empty() ? nota.NumID() : p.chNFe;
    // Without authorisation this is a null, so ds_xmlnfce has content only for an authorised sale.
    // That is what emite and the reprint test.
    const QVariant xml = autorizada ? QVariant(q(nota.TextoXML)) : QVariant();
    // The values follow the order of the question marks in the update below, so a column added
    // there needs its value at the same position.
    const std::vector<QVariant> params{
        xml,
        q(TipoAmbienteToStr(ambiente)),
        q(p.verAplic),
        q(std::to_string(p.cStat)),
        q(std::to_string(nota.NFe.Ide.cUF)),
        q(p.xMotivo),
        q(p.xMotivo),
        q(p.nProt),
        q(chave),
        q(p.dhRecbto == 0 ? std::string() : platform::FormatDateTime("dd/mm/yyyy hh:nn:ss", p.dhRecbto)),
        nota.NFe.Ide.nNF,
        nota.NFe.Ide.serie,
        q(idVenda)};
    platform::ExecutarTransacao(c, [&] {
        // The same statement stores the answer and removes the pending text, so the sale is never
        // left with one change and not the other.
        c.Executar(QStringLiteral("UPDATE venda SET ds_xmlnfce = ?, ds_tpAmb = ?, ds_verAplic = ?, ds_cStat = ?, "
                                  "ds_cUF = ?, ds_xMotivo = ?, ds_recibo = ?, ds_protocolo = ?, ds_chave = ?, "
                                  "ds_dhRecbto = ?, id_nfce = ?, no_serienfce = ?, ds_xmlpendente = NULL "
                                  "WHERE id_venda = ?"),
                   params);
        // Brings the counter up to the stored number if it was behind, so that this number is not
        // given out again.
        AtualizaNumeroNFCe(c, nota.NFe.Ide.nNF);
    });
}

bool ImprimirNFCe(ContextoNFCe& ctx, std::string& numero, const std::string& idVenda, bool emitir, bool imprimir) {
    try {
        if (emitir) return emite(ctx, numero, idVenda, imprimir);
        // Printing only: the stored nfeProc, or the invoice rebuilt with the key's numeric code.
        const SituacaoNFCe s = LeSituacaoNFCe(ctx.conexao, idVenda);
        Aguarde aguarde;
        preparaComponente(ctx);
        if (!s.xmlAutorizado.empty())
            ctx.nfce.NotasFiscais().LoadFromString(s.xmlAutorizado);
        else
            MontaNFCe(ctx.conexao, ctx.nfce, numero, idVenda, ctx.loja,
                      s.chave.size() == 44 ? CodigoNumericoDaChave(s.chave, 3.10) : 0);
        // With imprimir false the invoice is only left loaded in the component.
        if (imprimir) imprime(ctx, idVenda);
        return true;
    } catch (const fiscal::EZorvDFeSemResposta& e) {
        // Without a reply it is open whether the authority received the invoice. The key and text
        // were stored before the sending, so issuing the sale again asks for that key first.
        std::string texto = kMsgSemResposta;
        // The first character is tested, so an empty text adds not even the space.
        if (*kMsgOndeEmitirPendente) texto += std::string(" ") + kMsgOndeEmitirPendente;
        app::Mensagem(texto + "\r\n" + e.what(), app::tmErro);
        return false;
    } catch (const std::exception& e) {
        app::Mensagem(e.what(), app::tmErro);
        return false;
    }
}

void RegistraEmissaoNFCe() {
    EmiteNFCe = [](const std::string& idVenda) {
        // The components are looked up at each issue, not at registration, so a main window
        // created later is still found.
        const DestinoNFCe destino = DestinoPrincipal();
        if (!destino.NFCe) {
            app::Mensagem(app::kMsgModuloIndisponivel, app::tmAviso);
            return;
        }
        ContextoNFCe ctx{app::ConexaoMySQL(), *destino.NFCe, {app::IdEmpresa, app::IdAlmoxarifado}, {}, {}};
        // The file is checked on a scratch component before the reload, so a bad value throws
        // while the program's own components are still unchanged.
        ctx.configura = [] {
            ConfereConfiguracaoNFCe(ArquivoConfiguracaoNFCe());
            RecarregaConfiguracaoNFCe(app::frmPrincipal);
        };
        ctx.consumidor = [](const std::string& id) { return IdentificaConsumidorNFCe(app::frmPrincipal, id); };
        std::string numero;
        ImprimirNFCe(ctx, numero, idVenda, true, true);
    };
}

}  // namespace zorv::pos
