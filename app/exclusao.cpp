/*
 * Deletes rows and leaves a trace of them in the same transaction: rows of the tables in
 * kMovimentos are copied to BANCOCONTAMOVIMENTOEXCLUSAO, while a deletion from another table gets
 * a Log_gerais row holding its condition. ExcluiRegistro refuses an empty condition and then runs
 * detail::ExcluiNaTransacao, which writes the trace first because the copy reads the rows about to
 * go. A failed step becomes a FalhaExclusao naming its stage, except for lock conflicts, which
 * pass unchanged so that the transaction can be run again.
 */
#include "app/exclusao.h"

#include <array>

#include "app/geracodigo.h"
#include "app/mensagens.h"
#include "platform/datetime.h"
#include "platform/db/conexao.h"
#include "platform/texto.h"

namespace zorv::app {

namespace {

// The two column lists are paired by position in an INSERT ... SELECT, so they need the same
// length and order. For PAGARQUITADO, the eleventh source column, dt_pago, lands in the eleventh
// target, dt_emissao.
struct Movimento {
    const char* tabela;
    const char* documento;
    const char* destino;  // target columns of BANCOCONTAMOVIMENTOEXCLUSAO
    const char* origem;   // the source columns, in the same order
};

constexpr const char* kColunasBCM =
    "id_banco, no_agencia, no_contacorrente, id_movimento, id_empresa, id_almoxarifado, id_operacao, id_usuario, "
    "ds_historico, no_documento, vlr_valor, dt_emissao, dt_predatado, sn_compensado, dt_compensacao, cd_movimento, "
    "sn_estorno, id_contacx, id_historicocx, id_transferencia, id_pdv, id_chave1, id_chave2, id_chave3, id_chave4, "
    "id_chave5, id_funcionario, id_funcionariobancario, id_movimentoorigem, sn_transferido";
// Also serves RECEBERQUITADO, whose id_receber and id_receberquitado are stored in id_pagar and
// id_pagarquitado; the document code, "PQ" or "RQ", tells the two apart.
constexpr const char* kDestinoQuitado =
    "id_empresa, id_almoxarifado, id_banco, no_agencia, no_contacorrente, id_pagar, no_parcela, id_pagarquitado, "
    "id_operacao, ds_historico, dt_emissao, vlr_valor, id_contacx, id_historicocx, dt_predatado, sn_compensado, "
    "dt_compensacao";
constexpr const char* kDestinoCheque =
    "id_empresa, id_almoxarifado, id_banco, no_agencia, no_contacorrente, no_documento, id_operacao, ds_historico, "
    "vlr_valor, dt_emissao, dt_predatado, sn_compensado, dt_compensacao";
// Differs from the target list only in the sixth column: no_cheque is stored as no_documento.
constexpr const char* kOrigemCheque =
    "id_empresa, id_almoxarifado, id_banco, no_agencia, no_contacorrente, no_cheque, id_operacao, ds_historico, "
    "vlr_valor, dt_emissao, dt_predatado, sn_compensado, dt_compensacao";

constexpr std::array<Movimento, 5> kMovimentos = {{
    {"BANCOCONTAMOVIMENTO", "BCM", kColunasBCM, kColunasBCM},
    {"PAGARQUITADO", "PQ", kDestinoQuitado,
     "id_empresa, id_almoxarifado, id_banco, no_agencia, no_contacorrente, id_pagar, no_parcela, id_pagarquitado, "
     "id_operacao, ds_historico, dt_pago, vlr_pago, id_contacx, id_historicocx, dt_predatado, sn_compensado, "
     "dt_compensado"},
    {"RECEBERQUITADO", "RQ", kDestinoQuitado,
     "id_empresa, id_almoxarifado, id_banco, no_agencia, no_contacorrente, id_receber, no_parcela, "
     "id_receberquitado, id_operacao, ds_historico, dt_recebido, vlr_recebido, id_contacx, id_historicocx, "
     "dt_predatado, sn_compensado, dt_compensado"},
    {"PAGARCHEQUE", "PC", kDestinoCheque, kOrigemCheque},
    {"RECEBERCHEQUE", "RC", kDestinoCheque, kOrigemCheque},
}};

// The argument is upper-cased before comparing, so table names in kMovimentos must be in capitals.
// Null selects the Log_gerais route.
const Movimento* movimento(const std::string& tabela) {
    const std::string t = platform::upper(tabela);
    for (const auto& m : kMovimentos)
        if (t == m.tabela) return &m;
    return nullptr;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

std::vector<QVariant> parametros(const SqlCond& cond) {
    std::vector<QVariant> r;
    for (const auto& v : cond.valores) r.push_back(ParametroCondicao(v));
    return r;
}

std::string hoje() { return platform::FormatDateTime("yyyy-mm-dd", platform::Date()); }
std::string agora() { return platform::FormatDateTime("hh:nn:ss", platform::Now()); }

void gravaLog(platform::Conexao& c, const std::string& tabela, const SqlCond& condicao) {
    // The new id_log is generated under the same company and warehouse pair that the row stores.
    const SqlCond daEmpresa("id_empresa = ? and id_almoxarifado = ?", {IdEmpresa, IdAlmoxarifado});
    const long long idLog = GeraCodigo(c, "Log_gerais", "id_log", daEmpresa);
    const bool ok = InsereRegistro(c, "Log_gerais",
                                   {"id_empresa", "id_almoxarifado", "id_log", "dt_data", "hr_hora", "id_usuario",
                                    "ds_tabela", "nm_computador", "ds_criterioexclusao"},
                                   {IdEmpresa, IdAlmoxarifado, idLog, hoje(), agora(), IdUsuario, tabela,
                                    NomeComputador(), CriterioExclusao(condicao)});
    // InsereRegistro reports failure by its result; throwing makes the transaction and the
    // callers' handlers see it. Code 0 is not one that Repetivel accepts.
    if (!ok) throw platform::EDatabaseError(UltimoErroSQL(), 0);
}

void gravaExclusaoMovimento(platform::Conexao& c, const Movimento& m, const SqlCond& condicao) {
    // Only rows with a bank are copied. The DELETE in ExcluiNaTransacao uses the condition without
    // this test, so rows whose id_banco is null go without a copy.
    const SqlCond cond = condicao.SemWhere().E(SqlCond("id_banco is not null"));
    const std::string sql = std::string("INSERT INTO BANCOCONTAMOVIMENTOEXCLUSAO (") + m.destino +
                            ", tp_documento, dt_exclusao, hr_exclusao, id_usuarioexclusao, nm_computadorexclusao)\r"
                            "SELECT " +
                            m.origem + ", ?, ?, ?, ?, ?\rFROM " + m.tabela + "\rWhere " + cond.texto;
    // The five values of the select list come first and the condition's values after them,
    // matching the order of the placeholders. An empty user is bound as a null text, not as an
    // empty one.
    std::vector<QVariant> params = {
        q(m.documento), q(hoje()), q(agora()),
        IdUsuario.empty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(q(IdUsuario)), q(NomeComputador())};
    for (auto& p : parametros(cond)) params.push_back(std::move(p));
    c.Executar(q(sql), params);
}

void refusaVazia(const std::string& tabela) { Mensagem(kMsgCondicaoVazia + tabela + ".", tmErro); }

}  // namespace

namespace detail {

// MySQL's codes for a deadlock (1213) and a lock wait timeout (1205), both of which may succeed
// when the transaction is run again.
bool Repetivel(const platform::Exception& e) {
    const auto* db = dynamic_cast<const platform::EDatabaseError*>(&e);
    return db && (db->nativeCode() == 1213 || db->nativeCode() == 1205);
}

// Neither opens a transaction nor refuses an empty condition; ExcluiRegistro sees to both before
// calling it.
void ExcluiNaTransacao(platform::Conexao& c, const std::string& tabela, const SqlCond& condicao) {
    const std::string t = platform::upper(tabela);
    ConfereNomeSQL(t);
    const Movimento* m = movimento(t);
    try {
        if (m)
            gravaExclusaoMovimento(c, *m, condicao);
        else
            gravaLog(c, t, condicao);
    } catch (const platform::EDatabaseError& e) {
        // Wrapping this error in FalhaExclusao would hide the native code that marks it as
        // repeatable.
        if (Repetivel(e)) throw;
        throw FalhaExclusao(m ? EtapaExclusao::Copia : EtapaExclusao::Log, e.what());
    }
    try {
        c.Executar(q("DELETE FROM " + t + "\r" + ClausulaWhere(condicao.texto)), parametros(condicao));
    } catch (const platform::EDatabaseError& e) {
        if (Repetivel(e)) throw;
        throw FalhaExclusao(EtapaExclusao::Exclusao, e.what());
    }
}

}  // namespace detail

bool TabelaMovimento(const std::string& tabela) { return movimento(tabela) != nullptr; }

// Produces a text for reading, not for running again: lower-casing loses the case of the values,
// and the result is cut to 255 characters. A readable condition "where nm = 'ANA'" becomes nm =
// "ana", leaving spaces aside.
std::string CriterioExclusao(const SqlCond& condicao) {
    std::string t = platform::lower(condicao.Legivel());
    t = SubstituiTexto(t, "where", "");
    t = SubstituiTexto(t, "'", "\"");
    return Esquerda(t, 255);
}

bool ExcluiRegistro(platform::Conexao& c, const std::string& tabela, const SqlCond& condicao) {
    const std::string t = platform::upper(tabela);
    ConfereNomeSQL(t);
    if (condicao.vazia()) {
        refusaVazia(t);
        return false;
    }
    // Read before ExecutarTransacao, since afterwards an open transaction could no longer be told
    // from the caller's own.
    const bool propria = !c.InTransaction();
    try {
        platform::ExecutarTransacao(c, [&] { detail::ExcluiNaTransacao(c, t, condicao); });
        return true;
    } catch (const detail::FalhaExclusao& f) {
        // Only a failed log shows a message; a failed copy or DELETE returns false silently. This
        // holds inside a caller's transaction too, so the caller must test the result.
        if (f.etapa() == detail::EtapaExclusao::Log) Mensagem(kMsgLogExclusao, tmErro);
        return false;
    } catch (const platform::EDatabaseError&) {
        if (!propria) throw;  // the caller's transaction runs again
        // With no outer transaction to repeat, a remaining lock conflict ends as a plain false.
        return false;
    }
}

// Writes the log row without deleting anything. The table name is logged as given, whereas
// ExcluiRegistro logs it in capitals.
bool GravaLog(platform::Conexao& c, const std::string& tabela, const SqlCond& condicao) {
    ConfereNomeSQL(tabela);
    const bool propria = !c.InTransaction();
    try {
        platform::ExecutarTransacao(c, [&] { gravaLog(c, tabela, condicao); });
        return true;
    } catch (const platform::EDatabaseError& e) {
        // Inside a caller's transaction a lock conflict must reach the code that can repeat the
        // whole of it; other database errors are shown and end as false.
        if (!propria && detail::Repetivel(e)) throw;
        Mensagem(kMsgLogExclusao, tmErro);
        return false;
    }
}

bool GravaExclusaoMovimento(platform::Conexao& c, const std::string& tabela, const SqlCond& condicao) {
    const Movimento* m = movimento(tabela);
    // A table outside kMovimentos or an empty condition gives false before any SQL runs, and no
    // message is shown, unlike the refusal in ExcluiRegistro.
    if (!m || condicao.vazia()) return false;
    const bool propria = !c.InTransaction();
    try {
        platform::ExecutarTransacao(c, [&] { gravaExclusaoMovimento(c, *m, condicao); });
        return true;
    } catch (const platform::EDatabaseError& e) {
        if (!propria && detail::Repetivel(e)) throw;
        return false;
    }
}

}  // namespace zorv::app
