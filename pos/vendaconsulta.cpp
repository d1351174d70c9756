/*
 * Lists stored sales through filters and carries out the actions on a chosen one: reprint or late
 * issue, cancellation and order printing. Filters hold a condition with bound values, which
 * ConsultaVenda joins into one statement. Each NFC-e action first passes through vendaDaAcao,
 * which reads the sale afresh and stops when its use was denied. A cancellation loads the stored
 * XML into the shared fiscal component, asks the authority, and writes to the sale only once a
 * registration is confirmed. The component keeps the loaded invoice and the last replies between
 * these steps, so their order matters.
 */
#include "pos/vendaconsulta.h"

#include <QSqlQuery>
#include <QVariant>
#include <chrono>

#include "app/mensagens.h"
#include "app/rotinas.h"
#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/services/nfewebservices.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/db/conexao.h"
#include "platform/exception.h"
#include "platform/formatos.h"
#include "platform/ui/dialogs.h"
#include "pos/emitenfce.h"

namespace zorv::pos {

namespace fs = zorv::fiscal;
namespace situacoes = zorv::fiscal::situacoes;

namespace {

// The first event's answer of the last batch, or nothing when the reply listed no event.
const fs::TRetInfEvento* primeiroRetorno(fs::TZorvNFe& nfce) {
    // The pointer leads into the component's own reply, so what is needed should be copied before
    // another event is sent.
    const auto& ret = nfce.WebServices().EnvEvento.EventoRetorno.retEvento;
    return ret.Count() > 0 ? &ret.Items(0).RetInfEvento : nullptr;
}

// The registered cancellation the consultation found.
CancelamentoNFCe daConsulta(const fs::TNFeConsulta& consulta) {
    // A consultation counts as a registered cancellation only when it brings a protocol number,
    // since that number is what the sale stores as its mark of being cancelled.
    CancelamentoNFCe r;
    r.registrado = !consulta.NumeroProtocolo.empty();
    r.nProt = consulta.NumeroProtocolo;
    r.dhRegEvento = consulta.DhRecbtoConsulta;
    return r;
}

// Asks for the justification until it is acceptable; nullopt on Cancel.
std::optional<std::string> pedeJustificativa() {
    // Kept outside the loop so that a refused text comes back in the next box and can be completed
    // instead of typed again.
    QString texto;
    for (;;) {
        const auto r =
            platform::ui::InputBox(QStringLiteral("Cancelamento"), QStringLiteral("Informe a justificativa:"), texto);
        if (!r) return std::nullopt;
        texto = *r;
        // Blankness is tested on the trimmed text and first, so an entry of spaces gets the blank
        // message rather than the one about length.
        if (texto.trimmed().isEmpty())
            app::Mensagem(kMsgJustificativaBranco, app::tmAtencao);
        else if (texto.size() < 15)
            app::Mensagem(kMsgJustificativaCurta, app::tmAtencao);
        else
            return texto.toStdString();
    }
}

// The selected sale for an NFC-e action; nullopt (after its message) when none is selected or the
// sale's use was denied (D15: its reason is shown instead).
std::optional<VendaConsultada> vendaDaAcao(ContextoNFCe& ctx, const std::string& idVenda) {
    if (idVenda.empty()) {
        app::Mensagem(kMsgNenhumRegistro, app::tmAtencao);
        return std::nullopt;
    }
    VendaConsultada v = LeVendaConsultada(ctx.conexao, idVenda);
    if (v.denegada()) {
        app::Mensagem(v.xMotivo, app::tmAtencao);
        return std::nullopt;
    }
    return v;
}

// Emptying the collection first puts the loaded invoice at index 0, where CancelaNaAutoridade
// looks for its key.
void carregaXML(ContextoNFCe& ctx, const std::string& xml) {
    ctx.nfce.NotasFiscais().Clear();
    ctx.nfce.NotasFiscais().LoadFromString(xml);
}

}  // namespace

// Both ends are included. std::stoll throws when the text does not begin with a number or the
// number is too large, so the caller has to check the input first.
FiltroVenda FiltroNumero(const std::string& inicio, const std::string& fim) {
    return {app::SqlCond("id_venda BETWEEN ? AND ?", {std::stoll(inicio), std::stoll(fim)}),
            "Número entre '" + inicio + "' e '" + fim + "'"};
}

// The opening flag changes only the wording of the description; the condition is the same either
// way.
FiltroVenda FiltroEmissao(const std::string& inicio, const std::string& fim, bool abertura) {
    return {app::SqlCond("dt_emissao BETWEEN ? AND ?", {app::DataSQL(inicio), app::DataSQL(fim)}),
            std::string("Emissão ") + (abertura ? "entre '" : "em '") + inicio + "' e '" + fim + "'"};
}

FiltroVenda FiltroValor(const std::string& inicio, const std::string& fim) {
    return {app::SqlCond("vlr_total BETWEEN ? AND ?", {app::ValorSQL(inicio), app::ValorSQL(fim)}),
            "Valores entre: " + inicio + " e " + fim};
}

app::InstrucaoSQL ConsultaVenda(const std::vector<FiltroVenda>& filtros) {
    // The condition on id_venda is there so that every active filter can be appended with " AND ",
    // with no special case for the first.
    std::string sql =
        "SELECT id_venda AS id_documento, dt_emissao, vlr_total, ds_xmlnfce, ds_protocolocanc, vlr_troco, "
        "id_processo1, id_processo2, id_processo3, id_processo4, id_processo5, vlr_processo1, vlr_processo2, "
        "vlr_processo3, vlr_processo4, vlr_processo5 FROM venda WHERE id_venda IS NOT NULL";
    std::vector<QVariant> params;
    for (const auto& f : filtros) {
        if (!f.ativo()) continue;
        // Text and values are appended together, so the parameters follow the order of the
        // question marks. A number filter followed by a value filter gives two BETWEEN conditions
        // and four parameters: first and last number, then lowest and highest amount.
        sql += " AND " + f.condicao.texto;
        for (const auto& v : f.condicao.valores) params.push_back(app::ParametroCondicao(v));
    }
    // Sorts by the first selected column, so id_venda has to stay at the head of the list.
    sql += " ORDER BY 1 DESC";
    return {QString::fromStdString(sql), std::move(params)};
}

std::string DicaFiltros(const std::vector<FiltroVenda>& filtros) {
    std::string dica = "Filtro(s) ";
    for (const auto& f : filtros)
        if (f.ativo()) dica += "\n" + f.descricao;
    return dica;
}

// The status alone is not enough: a sale that has its XML stored is not treated as denied,
// whatever ds_cStat holds.
bool VendaConsultada::denegada() const { return xml.empty() && situacoes::Denegada.contem(cStat); }

VendaConsultada LeVendaConsultada(platform::Conexao& c, const std::string& idVenda) {
    QSqlQuery q = c.Consultar(QStringLiteral("SELECT ds_xmlnfce, ds_protocolocanc, ds_cStat, ds_xMotivo FROM venda "
                                             "WHERE id_venda = ?"),
                              {QString::fromStdString(idVenda)});
    if (!q.next()) throw platform::Exception("Venda " + idVenda + " não encontrada.");
    VendaConsultada v;
    v.idVenda = idVenda;
    v.xml = q.value(0).toString().toStdString();
    // Trimmed because an empty protocol means "not cancelled"; a column holding only spaces must
    // not block the cancellation.
    v.protocoloCanc = q.value(1).toString().trimmed().toStdString();
    // A NULL or non-numeric status becomes 0 instead of an error.
    v.cStat = q.value(2).toString().trimmed().toInt();
    v.xMotivo = q.value(3).toString().toStdString();
    return v;
}

bool GravaCancelamentoNFCe(platform::Conexao& c, const std::string& idVenda, const std::string& nProt,
                           platform::TDateTime dhRegEvento, const std::string& justificativa) {
    const auto& f = platform::Formatos::Padrao();
    // The moment is stored as text, so its form follows the short date format in use when the
    // cancellation is saved.
    const std::string dh = platform::FormatDateTime(f.ShortDateFormat + " hh:nn:ss", dhRegEvento);
    app::InstrucaoSQL update{
        QStringLiteral("update venda set ds_protocolocanc = ?, ds_dhcanc = ?, ds_justificacanc = ? where id_venda = ?"),
        {QString::fromStdString(nProt), QString::fromStdString(dh), QString::fromStdString(justificativa),
         QString::fromStdString(idVenda)}};
    return app::ExecutaSQL(c, update, true);
}

// When the clock has not advanced, or has been set back, the last number plus one is used: two
// calls within millisecond 1700000000000 give that number and 1700000000001. The last number lives
// in a plain static, so this holds for calls from one thread within one run.
std::int64_t LoteDeEnvio() {
    using namespace std::chrono;
    static std::int64_t ultimo = 0;
    std::int64_t agora = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    if (agora <= ultimo) agora = ultimo + 1;
    ultimo = agora;
    return agora;
}

// The invoice must already be loaded. There are three ways to a registered result: the
// consultation already shows it cancelled, the event is accepted, or the event is a duplicate and
// a new consultation confirms it. Otherwise the result carries the event's code and reason with
// registrado false.
std::optional<CancelamentoNFCe> CancelaNaAutoridade(ContextoNFCe& ctx, const std::string& justificativa) {
    auto& ws = ctx.nfce.WebServices();
    if (!ctx.nfce.Cancelamento(justificativa, LoteDeEnvio())) return std::nullopt;
    // Already cancelled at the authority: no event was sent.
    if (situacoes::Cancelada.contem(ws.Consulta.cStat)) return daConsulta(ws.Consulta);
    CancelamentoNFCe r;
    if (const fs::TRetInfEvento* ev = primeiroRetorno(ctx.nfce)) {
        r.cStat = ev->cStat;
        r.xMotivo = ev->xMotivo;
        if (situacoes::CancelamentoRegistrado.contem(ev->cStat)) {
            r.registrado = true;
            r.nProt = ev->nProt;
            r.dhRegEvento = ev->dhRegEvento;
            return r;
        }
    }
    if (r.cStat == situacoes::EventoDuplicado) {
        // A cancellation registered before and never stored: the consultation gives it back.
        ws.Consulta.SetChaveConsulta(ctx.nfce.NotasFiscais().Items(0).NumID());
        // If this consultation fails or does not show the invoice cancelled, the duplicate answer
        // is returned as a refusal.
        if (ws.Consulta.Executar() && situacoes::Cancelada.contem(ws.Consulta.cStat)) {
            CancelamentoNFCe c = daConsulta(ws.Consulta);
            // The event's code and reason are kept beside the protocol and date of the
            // consultation, so the caller can still tell that the event itself was refused as a
            // duplicate.
            c.cStat = r.cStat;
            c.xMotivo = r.xMotivo;
            return c;
        }
    }
    return r;
}

bool ImprimeCupomVenda(ContextoNFCe& ctx, const std::string& idVenda) {
    const std::optional<VendaConsultada> venda = vendaDaAcao(ctx, idVenda);
    if (!venda) return false;
    const VendaConsultada& v = *venda;
    std::string numero;
    if (v.xml.empty()) {
        if (!app::Confirma(kMsgGerarCupom, app::tmPergunta, 2)) return false;
        // A late issue returns what ImprimirNFCe answers, so the list is reopened only if that
        // succeeded. The reprint below differs in the fourth argument, and its answer is not used.
        return ImprimirNFCe(ctx, numero, idVenda, true, true);
    }
    ImprimirNFCe(ctx, numero, idVenda, false, true);
    return true;
}

// The checks on the stored sale and both dialogs come before the component is touched, so giving
// up at any of them changes nothing.
bool CancelaCupomVenda(ContextoNFCe& ctx, const std::string& idVenda) {
    const std::optional<VendaConsultada> venda = vendaDaAcao(ctx, idVenda);
    if (!venda) return false;
    const VendaConsultada& v = *venda;
    if (v.xml.empty()) {
        app::Mensagem(kMsgCupomNaoGerado, app::tmAtencao);
        return false;
    }
    if (!v.protocoloCanc.empty()) {
        app::Mensagem(kMsgJaCancelado, app::tmAtencao);
        return false;
    }
    if (!app::Confirma(kMsgConfirmaCancelamento, app::tmPergunta, 2)) return false;
    const std::optional<std::string> justificativa = pedeJustificativa();
    if (!justificativa) return false;

    // The setup callback is optional and runs before the XML is loaded and the authority
    // contacted.
    if (ctx.configura) ctx.configura();
    carregaXML(ctx, v.xml);
    const std::optional<CancelamentoNFCe> r = CancelaNaAutoridade(ctx, *justificativa);
    if (!r) {
        app::Mensagem(kMsgCancelamentoNaoRealizado, app::tmErro);
        return false;
    }
    if (!r->registrado) {
        // The reason is cut while still a QString, so the limit counts characters and cannot split
        // an accented letter as a cut in UTF-8 bytes could.
        app::Mensagem(kMsgErroCancelamento + std::to_string(r->cStat) +
                          "\rMotivo: " + QString::fromStdString(r->xMotivo).left(255).toStdString(),
                      app::tmErro);
        return false;
    }
    // By now the authority holds the cancellation. If storing fails, the sale still has no
    // protocol, so the action can be repeated: the consultation then finds the invoice cancelled
    // and its protocol is stored.
    if (!GravaCancelamentoNFCe(ctx.conexao, idVenda, r->nProt, r->dhRegEvento, *justificativa)) return false;
    app::Mensagem(kMsgCancelamentoRealizado, app::tmAviso);
    return true;
}

// The printing itself is passed in, so this part needs no printer. The callback must be set, as
// calling an empty std::function throws.
bool ImprimePedidoVenda(platform::Conexao& c, const std::string& idVenda,
                        const std::function<bool(const std::string& idVenda)>& imprime) {
    if (idVenda.empty()) {
        app::Mensagem(kMsgNenhumRegistro, app::tmAtencao);
        return false;
    }
    if (!app::Confirma(kMsgConfirmaPedido, app::tmPergunta, 2)) return false;
    return imprime(idVenda);
}

}  // namespace zorv::pos
