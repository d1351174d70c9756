/*
 * Feeds the chart browser: it flattens the six level tables into one temporary table, reads that
 * back as rows, and deletes or classifies the node a row stands for. MontaTabelaPlanoContas has to
 * run before LePlanoContas and on the same connection, since a temporary table is visible only to
 * the connection that made it. ExcluiConta relies on VinculosConta to find what still uses a node.
 * The SQL is assembled from small condition helpers that append their values to a shared list, so
 * text and values must be built in the same order. The last functions keep the grid's column
 * layout in a text file.
 */
#include "accounts/planocontaselecao.h"

#include <QSqlQuery>
#include <QVariant>
#include <charconv>
#include <fstream>
#include <sstream>

#include "app/exclusao.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "platform/db/conexao.h"
#include "platform/texto.h"

namespace zorv::accounts {

namespace {

std::string n(int i) { return std::to_string(i); }

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string texto(const QVariant& v) { return v.isNull() ? std::string() : v.toString().toStdString(); }

// " and "-joined "<prefix>id_plano<k> = ?" for levels 1 to ate, their values appended.
std::string condicaoCodigos(const std::string& prefixo, int ate, const CodigosPlano& codigos,
                            std::vector<QVariant>& valores) {
    // With ate 2 and prefix "P3." this gives "P3.id_plano1 = ? and P3.id_plano2 = ?" and appends
    // two values. The caller must place the text after the conditions whose values are already in
    // the list.
    std::string r;
    for (int k = 1; k <= ate; ++k) {
        if (k > 1) r += " and ";
        r += prefixo + "id_plano" + n(k) + " = ?";
        valores.emplace_back(q(codigos[static_cast<std::size_t>(k - 1)]));
    }
    return r;
}

// "<prefix>id_empresa = ? and <prefix>id_almoxarifado = ?" unless registries are shared.
std::string condicaoEmpresa(const std::string& prefixo, std::vector<QVariant>& valores) {
    // With shared registries neither text nor values are added, so the placeholders still match
    // and callers must cope with an empty condition.
    if (app::CadastroCompartilhado) return {};
    valores.emplace_back(q(app::IdEmpresa));
    valores.emplace_back(q(app::IdAlmoxarifado));
    return prefixo + "id_empresa = ? and " + prefixo + "id_almoxarifado = ?";
}

std::string junta(const std::string& a, const std::string& b) {
    // An empty side is dropped together with the " and ", which would otherwise dangle when
    // condicaoEmpresa returns nothing.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + " and " + b;
}

// The masked code of level nivel in SQL.
std::string mascaraSql(int nivel, const ConfiguracaoPlano& cfg) {
    // Level 2 with digits 1 and 3 becomes CONCAT(LPad(P2.id_plano1, 1, '0'), '.',
    // LPad(P2.id_plano2, 3, '0')), the SQL counterpart of MascaraConta.
    const std::string p = "P" + n(nivel) + ".";
    std::string r = "CONCAT(";
    for (int k = 1; k <= nivel; ++k) {
        if (k > 1) r += ", '.', ";
        r += "LPad(" + p + "id_plano" + n(k) + ", " + n(cfg.digitos[static_cast<std::size_t>(k - 1)]) + ", '0')";
    }
    // These blanks stay in the row that LePlanoContas returns, so a comparison with a bare level-1
    // mask has to trim them first.
    if (nivel == 1) r += ", Space(35)";
    return r + ") as ds_mascara";
}

}  // namespace

void MontaTabelaPlanoContas(platform::Conexao& propria, const ConfiguracaoPlano& cfg) {
    // Blanks put before a description, indexed by level minus one: a level-3 name starts after 16
    // of them.
    static constexpr int kRecuo[] = {0, 8, 16, 21, 26, 31};
    std::vector<QVariant> valores;
    std::string sql = "create temporary table PlanoContas ";
    for (int nivel = 1; nivel <= 6; ++nivel) {
        const std::string a = "P" + n(nivel);
        if (nivel > 1) sql += " union ";
        sql += "select distinct " + mascaraSql(nivel, cfg) + ", " + a + ".id_contacx";
        // Each select of the union must yield the same columns, so the codes below the node's
        // level are filled with 0. This also puts a parent ahead of its children: 1.2 is (1, 2, 0,
        // ...) and sorts before 1.2.1, which is (1, 2, 1, ...).
        for (int k = 1; k <= 6; ++k) sql += k <= nivel ? ", " + a + ".id_plano" + n(k) : ", 0 as id_plano" + n(k);
        sql += nivel == 1
                   ? ", Concat(P1.ds_plano1, SPACE(200)) as ds_plano"
                   : ", Concat(SPACE(" + n(kRecuo[nivel - 1]) + "), " + a + ".ds_plano" + n(nivel) + ") as ds_plano";
        sql += ", " + n(nivel) + " as no_nivel, sn_exiberelatorio, sn_estrutura, sn_oculta, ds_classe from Plano" +
               n(nivel) + " " + a;
        // Called once per level inside the loop, so without shared registries the list ends with
        // twelve values, two for each select in the order of the text.
        const std::string w = condicaoEmpresa(a + ".", valores);
        if (!w.empty()) sql += " Where " + w;
    }
    sql += " Order by id_plano1, id_plano2, id_plano3, id_plano4, id_plano5, id_plano6 ";
    // The browser may rebuild its tree on the same connection, where the table of the previous
    // build still exists and would make the create fail.
    propria.Executar(QStringLiteral("DROP TABLE IF EXISTS PLANOCONTAS"));
    propria.Executar(q(sql), valores);
}

std::vector<LinhaPlano> LePlanoContas(platform::Conexao& propria, int nivelExibido, const std::string& busca) {
    std::string sql = "Select * from PlanoContas ";
    std::vector<QVariant> valores;
    if (nivelExibido > 0) {
        sql += "Where no_nivel <= ? ";
        valores.emplace_back(nivelExibido);
        if (!busca.empty()) {
            sql += "and ds_plano like ? ";
            // The escaping applies to the typed text alone; the outer "%" signs stay wildcards and
            // let the match start anywhere in the indented description.
            valores.emplace_back(q("%" + app::EscapaLike(busca) + "%"));
        }
    }
    sql += "Order by id_plano1, id_plano2, id_plano3, id_plano4, id_plano5, id_plano6 ";
    QSqlQuery r = propria.Consultar(q(sql), valores);
    std::vector<LinhaPlano> linhas;
    while (r.next()) {
        LinhaPlano l;
        // Columns are read by position from "Select *", so this order is tied to the select list
        // in MontaTabelaPlanoContas: mask, reduced code, six codes from 2 to 7, description,
        // level, three flags and classification.
        l.mascara = texto(r.value(0));
        l.contacx = texto(r.value(1));
        for (int k = 0; k < 6; ++k) l.codigos[static_cast<std::size_t>(k)] = texto(r.value(2 + k));
        l.descricao = texto(r.value(8));
        l.nivel = r.value(9).toInt();
        l.relatorio = texto(r.value(10));
        l.estrutura = texto(r.value(11));
        l.oculta = texto(r.value(12));
        l.classe = texto(r.value(13));
        linhas.push_back(std::move(l));
    }
    return linhas;
}

std::string VinculosConta(platform::Conexao& c, const LinhaPlano& no) {
    // The level picks a table name and bounds the code index, so an out-of-range value is brought
    // to the nearest level.
    const int nivel = std::clamp(no.nivel, 1, 6);
    std::string lista;
    {
        std::vector<QVariant> v;
        const std::string empresa = condicaoEmpresa("", v);
        // The company values must enter v before the codes, because their placeholders come first
        // in the text. Matching only the codes down to this level also finds postings made on
        // nodes below it.
        const std::string w = junta(empresa, condicaoCodigos("", nivel, no.codigos, v));
        QSqlQuery r = c.Consultar(q("Select Distinct id_contacx,tp_documento,   id_chave1,id_chave2,id_chave3,"
                                    "id_chave4,id_chave5 From Contabil Where " +
                                    w),
                                  v);
        while (r.next()) {
            std::array<std::string, 5> chaves;
            for (int k = 0; k < 5; ++k) chaves[static_cast<std::size_t>(k)] = texto(r.value(2 + k));
            // A posting of an unknown kind yields no text and so does not hold back the deletion.
            const std::string t = TextoLancamento(texto(r.value(1)), chaves);
            if (!t.empty()) lista += "\r" + t;
        }
    }
    // Level 6 has no child table. For the others a join with the next level on company, store and
    // the shared codes shows whether a child exists; one row is enough, hence the limit.
    if (nivel < 6) {
        const std::string a = "P" + n(nivel) + ".", b = "P" + n(nivel + 1) + ".";
        std::string on = a + "id_empresa = " + b + "id_empresa and " + a + "id_almoxarifado = " + b + "id_almoxarifado";
        for (int k = 1; k <= nivel; ++k) on += " and " + a + "id_plano" + n(k) + " = " + b + "id_plano" + n(k);
        std::vector<QVariant> v;
        const std::string codigos = condicaoCodigos(a, nivel, no.codigos, v);
        // Here the codes come first in both the text and the values, the reverse of the postings
        // query above.
        const std::string w = junta(codigos, condicaoEmpresa(a, v));
        const std::string sql = "select " + a + "id_plano" + n(nivel) + " from Plano" + n(nivel) + " P" + n(nivel) +
                                " inner join Plano" + n(nivel + 1) + " P" + n(nivel + 1) + " on " + on + " where " + w +
                                " limit 1";
        if (c.Consultar(q(sql), v).next()) lista += "\r->Vículo no Plano de Contas; ";
    }
    const std::string contacx = platform::trimControles(no.contacx);
    // Looks for one row linked by reduced code or, when comCodigos is set, by the node's codes as
    // well. The values are added in the order company, reduced code, codes, which is how the
    // finished condition reads.
    auto existe = [&](const std::string& tabela, const std::string& extra, bool comCodigos) {
        std::vector<QVariant> v;
        std::string w = condicaoEmpresa("", v);
        std::string ou;
        if (!contacx.empty()) {
            ou = "id_contacx = ?";
            v.emplace_back(q(contacx));
        }
        if (comCodigos) {
            std::string codigos = condicaoCodigos("", nivel, no.codigos, v);
            // Restricts the match to the node itself: for level 2 the line's id_plano3 must be 0
            // or NULL, so lines of a child account are not counted here.
            if (nivel < 6) codigos += " and coalesce(id_plano" + n(nivel + 1) + ", 0) = 0";
            ou = ou.empty() ? codigos : ou + " or (" + codigos + ")";
        }
        // Without a reduced code and without codes there is nothing to match by, and the query
        // would otherwise test the company alone.
        if (ou.empty()) return;
        // The brackets are needed because "and" binds tighter than "or"; without them the second
        // alternative would escape the company condition.
        w = junta(w, "(" + ou + ")");
        if (c.Consultar(q("select 1 from " + tabela + " where " + w + " limit 1"), v).next()) lista += extra;
    };
    existe("Cli_For", "\r->Vínculo em Clientes/Fornecedores; ", false);
    existe("BancoConta", "\r->Vínculo em Contas Bancárias; ", false);
    existe("CentroCustoRateio", "\r->Vínculo em Rateio de Centro de Custo; ", true);
    return lista;
}

bool ExcluiConta(platform::Conexao& c, const LinhaPlano& no) {
    // Links are checked before the question is asked, so the user is never asked to confirm a
    // deletion that would be refused.
    const std::string lista = VinculosConta(c, no);
    if (!lista.empty()) {
        app::Mensagem("Operação de caixa já movimentada com o(s) documento(s) abaixo:" + lista, app::tmAviso);
        return false;
    }
    if (!app::Confirma("Confirma a exclusão da conta ?", app::tmPergunta, 2)) return false;
    const int nivel = std::clamp(no.nivel, 1, 6);
    std::vector<QVariant> v;
    const std::string empresa = condicaoEmpresa("", v);
    const std::string w = junta(empresa, condicaoCodigos("", nivel, no.codigos, v));
    std::vector<app::Valor> valores;
    // SqlCond takes app::Valor, so the bound values are carried over as text in the same order.
    for (const auto& x : v) valores.emplace_back(x.toString().toStdString());
    const bool ok = app::ExcluiRegistro(c, "Plano" + n(nivel), app::SqlCond("Where " + w, valores));
    if (!ok) app::Mensagem("Erro ao excluir a conta !", app::tmErro);
    return ok;
}

bool GravaClassificacao(platform::Conexao& c, const LinhaPlano& no, int niveis, const std::string& codigo) {
    // The new classification is the first value because "set ds_classe = ?" precedes the where
    // clause.
    std::vector<QVariant> v{q(codigo)};
    std::string w = condicaoEmpresa("", v);
    for (int k = 1; k <= 6; ++k) {
        const std::string cod = platform::trimControles(no.codigos[static_cast<std::size_t>(k - 1)]);
        // Blank and "0" codes mark levels below the node and are left out, which widens the match
        // to its whole branch. Codes 1, 2, 0, 0, 0, 0 select everything under 1.2 and name no
        // column that Plano2 lacks.
        if (cod.empty() || cod == "0") continue;
        v.emplace_back(q(cod));
        w = junta(w, "id_plano" + n(k) + " = ?");
    }
    try {
        platform::ExecutarTransacao(c, [&] {
            // The same condition and values serve each table, and nothing outside the transaction
            // is changed, so the body can run again from the start.
            for (int m = std::max(no.nivel, 1); m <= std::min(niveis, 6); ++m)
                c.Executar(q("update Plano" + n(m) + " set ds_classe = ? where " + w), v);
        });
    } catch (const platform::Exception&) {
        app::Mensagem("Erro ao gravar a classificação", app::tmErro);
        return false;
    }
    app::Mensagem("Gravado com sucesso !", app::tmAviso);
    return true;
}

// LeLayoutGrade also checks a file against this list, so a field added or renamed here makes
// earlier layout files unreadable and the reader returns nothing.
std::vector<ColunaGrade> LayoutPadraoPlano() {
    return {{"ds_mascara", "Máscara", 140}, {"id_contacx", "Cód Reduzido", 110}, {"ds_plano", "Descrição", 420}};
}

std::string ArquivoLayoutPlano() {
    const std::string dir = app::DiretorioConfiguracao(app::NomeUsuario + "(" + app::IdUsuario + ")");
    return dir.empty() ? std::string() : dir + "/GRADEPLANOCONTA.TXT";
}

bool GravaLayoutGrade(const std::string& arquivo, const std::vector<ColunaGrade>& colunas) {
    if (arquivo.empty()) return false;
    std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
    // The title goes last because the reader takes everything after the second ";" as title, so it
    // may contain one itself.
    for (const auto& col : colunas) f << col.campo << ';' << col.largura << ';' << col.titulo << '\n';
    // Closing flushes the buffer, so a write that fails only at that point is still seen by the
    // check below.
    f.close();
    return !f.fail();
}

std::optional<std::vector<ColunaGrade>> LeLayoutGrade(const std::string& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    if (!f) return std::nullopt;
    std::vector<ColunaGrade> r;
    std::string linha;
    const auto padrao = LayoutPadraoPlano();
    while (std::getline(f, linha)) {
        // Accepts files saved with CRLF line ends, whose "\r" would otherwise end up in the title.
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (linha.empty()) continue;
        const auto a = linha.find(';');
        const auto b = a == std::string::npos ? a : linha.find(';', a + 1);
        if (b == std::string::npos) return std::nullopt;
        ColunaGrade col;
        col.campo = linha.substr(0, a);
        // For "ds_plano;420;Descrição" the separators are at 8 and 12, so three characters from
        // position 9 give "420".
        const std::string largura = linha.substr(a + 1, b - a - 1);
        const auto res = std::from_chars(largura.data(), largura.data() + largura.size(), col.largura);
        // The width must be a whole number from 1 to 5000. One bad line rejects the whole file
        // instead of giving a partial layout.
        if (res.ec != std::errc() || res.ptr != largura.data() + largura.size() || col.largura <= 0 ||
            col.largura > 5000)
            return std::nullopt;
        col.titulo = linha.substr(b + 1);
        const bool conhecido =
            std::any_of(padrao.begin(), padrao.end(), [&](const auto& p) { return p.campo == col.campo; });
        const bool repetido = std::any_of(r.begin(), r.end(), [&](const auto& p) { return p.campo == col.campo; });
        if (!conhecido || repetido) return std::nullopt;
        r.push_back(std::move(col));
    }
    // Known fields, no repeats and the same count together mean each default column appears
    // exactly once; their order is free and is kept.
    if (r.size() != padrao.size()) return std::nullopt;
    return r;
}

}  // namespace zorv::accounts
