/*
 * Reads and writes the nodes of a chart of accounts whose six levels are kept in the tables Plano1
 * to Plano6. A level number becomes the suffix of table and column names, so nivelTexto checks it
 * before such a statement is built. Both writers pass the classification through ClassePlano,
 * which ItemClasse also uses, so the stored text and the radio item follow one rule.
 * LeConfiguracaoPlano supplies the digits that MascaraConta needs, and InsereNo draws the reduced
 * code that LinhasRateio later filters by.
 */
#include "accounts/planoconta.h"

#include <QSqlQuery>
#include <charconv>

#include "app/geracodigo.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/planocontas.h"
#include "platform/db/conexao.h"
#include "platform/texto.h"

namespace zorv::accounts {

using app::SqlCond;
using app::Valor;

namespace {

std::string sn(bool v) { return v ? "S" : "N"; }

std::string nivelTexto(int nivel) {
    // The level also indexes the six codes in the callers, so a 0 or a 7 has to throw here, before
    // any element is read.
    if (nivel < 1 || nivel > 6)
        throw platform::Exception("Nível do plano de contas inválido: " + std::to_string(nivel));
    return std::to_string(nivel);
}

}  // namespace

int DigitosPlano(const std::string& valor) {
    const std::string t = platform::trimControles(valor);
    int n = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    // The number must fill the whole trimmed text: "3" gives 3, while "3a", "-2" and a value too
    // large for int all give 1.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || n <= 0) return 1;
    return n;
}

std::string CodigoPlano(const std::string& codigo, int digitos) { return app::CompletaEsquerda(codigo, "0", digitos); }

// Codes "1", "2", "15" with digits 1, 2, 3 and nivel 3 give "1.02.015". A nivel of 0 gives an
// empty text, and one above 6 stops at the sixth code.
std::string MascaraConta(const CodigosPlano& codigos, const std::array<int, 6>& digitos, int nivel) {
    std::string r;
    for (int i = 0; i < nivel && i < 6; ++i) {
        if (i) r += '.';
        r += CodigoPlano(codigos[static_cast<std::size_t>(i)], digitos[static_cast<std::size_t>(i)]);
    }
    return r;
}

std::string ClassePlano(const std::string& armazenada) {
    const std::string c = platform::upper(platform::trimControles(armazenada));
    return c == "RC" || c == "DF" || c == "DV" ? c : std::string();
}

int ItemClasse(const std::string& classe) {
    // Normalising first makes "df" item 1 and sends an unknown text to item 3, just like an empty
    // one.
    const std::string c = ClassePlano(classe);
    return c == "RC" ? 0 : c == "DF" ? 1 : c == "DV" ? 2 : 3;
}

std::string ClasseDoItem(int item) {
    switch (item) {
        case 0:
            return "RC";
        case 1:
            return "DF";
        case 2:
            return "DV";
        default:
            return {};
    }
}

// The kind decides which keys are read: a bank posting uses items 0, 2 and 3, a title uses 2, 3
// and 4, and "AV" uses none. VinculosConta leaves a posting with an empty result out of its list.
std::string TextoLancamento(const std::string& tipoDocumento, const std::array<std::string, 5>& chaves) {
    const std::string t = platform::upper(platform::trimControles(tipoDocumento));
    if (t == "BCM")
        return "->Lanç. bancário avulso, banco(" + chaves[0] + "), conta(" + chaves[2] + "), documento(" + chaves[3] +
               "); ";
    if (t == "PC" || t == "PQ" || t == "RC" || t == "RQ")
        return std::string(t[0] == 'P' ? "->Pagamento" : "->Recebimento") + ", título(" + chaves[2] + "), parcela(" +
               chaves[3] + "), lançamento(" + chaves[4] + "); ";
    if (t == "AV") return "->Lanç. de caixa avulso; ";
    return {};
}

ConfiguracaoPlano LeConfiguracaoPlano(platform::Conexao& c) {
    ConfiguracaoPlano r;
    // Filled before the query, so the early return for a missing row still carries one digit per
    // level.
    r.digitos.fill(1);
    QSqlQuery q = c.Consultar(
        QStringLiteral("Select id_nivelcontabil, no_charplano1, no_charplano2, no_charplano3, no_charplano4, "
                       "no_charplano5, no_charplano6 from EmpresaAlmoxarifado where id_empresa = ? and "
                       "id_almoxarifado = ?"),
        {QString::fromStdString(app::IdEmpresa), QString::fromStdString(app::IdAlmoxarifado)});
    if (!q.next()) return r;
    r.niveis = q.value(0).toInt();
    for (int i = 0; i < 6; ++i)
        r.digitos[static_cast<std::size_t>(i)] = DigitosPlano(q.value(i + 1).toString().toStdString());
    return r;
}

long long ProximoCodigoNo(platform::Conexao& c, int nivel, const CodigosPlano& codigos) {
    const std::string n = nivelTexto(nivel);
    // The number is sought among siblings: nivel 3 looks at id_plano3 in Plano3 under the first
    // two codes, while nivel 1 has no parent code to filter by.
    return app::GeraCodigo(c, "Plano" + n, "id_plano" + n,
                           app::CondicaoCodigosPlano(nivel - 1, codigos, !app::CadastroCompartilhado));
}

std::string ProximaContaReduzida(platform::Conexao& c) { return app::ProximoNumeroEmpresa(c, "id_contacx"); }

bool InsereNo(platform::Conexao& c, NoPlano& no) {
    const std::string n = nivelTexto(no.nivel);
    no.contacx = ProximaContaReduzida(c);
    std::vector<std::string> campos = {"id_empresa", "id_almoxarifado"};
    std::vector<Valor> valores = {app::IdEmpresa, app::IdAlmoxarifado};
    // Names and values are paired by position, so both lists must grow in step. A level-2 node
    // writes id_plano1 and id_plano2, its parent's code and its own.
    for (int i = 1; i <= no.nivel; ++i) {
        campos.push_back("id_plano" + std::to_string(i));
        valores.push_back(no.codigos[static_cast<std::size_t>(i - 1)]);
    }
    campos.insert(campos.end(),
                  {"ds_plano" + n, "id_contacx", "sn_exiberelatorio", "sn_estrutura", "sn_oculta", "ds_classe"});
    valores.insert(valores.end(), {Valor(no.descricao), Valor(no.contacx), Valor(sn(no.relatorio)),
                                   Valor(sn(no.estrutura)), Valor(sn(no.oculta)), Valor(ClassePlano(no.classe))});
    return app::InsereRegistro(c, "Plano" + n, campos, valores);
}

bool AlteraNo(platform::Conexao& c, const NoPlano& no) {
    const std::string n = nivelTexto(no.nivel);
    const std::string classe = ClassePlano(no.classe);
    // The codes only select the row. DaEmpresa brings the company condition, so the code condition
    // is asked for without it.
    return app::AlteraRegistro(
        c, "Plano" + n, {"ds_plano" + n, "sn_exiberelatorio", "sn_estrutura", "sn_oculta", "ds_classe"},
        {no.descricao, sn(no.relatorio), sn(no.estrutura), sn(no.oculta), classe.empty() ? Valor() : Valor(classe)},
        app::DaEmpresa().E(app::CondicaoCodigosPlano(no.nivel, no.codigos, false)), "");
}

int LinhasRateio(platform::Conexao& c, int nivel, const CodigosPlano& codigos, const std::string& contacx) {
    if (platform::trimControles(contacx).empty()) return 0;
    const SqlCond cond = app::CondicaoCodigosPlano(nivel, codigos, true).E(SqlCond("id_contacx = ?", {contacx}));
    const std::string n = app::BuscaCampo(c, "CentroCustoRateio", app::ExpressaoSQL("count(*)"), cond);
    // An empty answer counts as no lines, because std::stoi would throw on it.
    return n.empty() ? 0 : std::stoi(n);
}

bool RateioFechado(platform::Conexao& c, int nivel, const CodigosPlano& codigos) {
    const SqlCond cond = app::CondicaoCodigosPlano(nivel, codigos, true);
    std::vector<QVariant> params;
    for (const auto& v : cond.valores) params.push_back(app::ParametroCondicao(v));
    const QVariant soma = c.Escalar(
        QString::fromStdString("Select round(sum(per_rateio), 2) from CentroCustoRateio where " + cond.texto), params);
    // A sum over no rows is NULL, so a node without lines does not pass. Shares of 33.33, 33.33
    // and 33.34 make 100.00 and pass; three of 33.33 make 99.99 and fail.
    return !soma.isNull() && platform::DecimalDe(soma) == platform::Currency::parse("100");
}

}  // namespace zorv::accounts
