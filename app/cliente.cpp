/*
 * Stores, changes, looks up and deletes the rows of Cli_For, which holds both clients and
 * suppliers. Insert and update share one column list built by colunasCliente, with callbacks
 * adding what only one of them writes. Inserting may also open an account in the chart of
 * accounts, whose last code is the client's own code; deleting removes that account again when
 * nothing else uses it. Both run in a transaction whose body can be repeated, so variables that
 * outlive the body are reset at its start and messages wait until it has ended.
 */
#include "app/cliente.h"

#include <QDate>
#include <QSqlQuery>
#include <array>
#include <utility>
#include <vector>

#include "app/exclusao.h"
#include "app/geracodigo.h"
#include "app/mensagens.h"
#include "app/planocontas.h"
#include "app/rotinas.h"
#include "platform/datetime.h"
#include "platform/db/conexao.h"
#include "platform/texto.h"

namespace zorv::app {

namespace {

using Colunas = std::vector<std::pair<const char*, QVariant>>;

// A null that still carries the text type, so the driver receives a typed NULL instead of an
// invalid QVariant.
QVariant nulo() { return QVariant(QMetaType::fromType<QString>()); }

// A text as typed; an empty one stays an empty text.
QVariant texto(const std::string& s) { return s.empty() ? QVariant(QStringLiteral("")) : QString::fromStdString(s); }
// A code of another table or a number: NULL when blank.
QVariant codigo(const std::string& s) {
    // The trimmed text is what gets bound, so blanks around a code do not reach the database.
    const std::string t = platform::trimControles(s);
    return t.empty() ? nulo() : QVariant(QString::fromStdString(t));
}
// A displayed date: NULL when empty, blank-masked or not a date.
QVariant data(const std::string& s) {
    // The check comes first because DecodeDate needs a real value; a cleared or half-typed date is
    // stored as NULL and does not stop the save.
    const auto d = DataVariant(s);
    if (!d) return nulo();
    const platform::DateParts p = platform::DecodeDate(*d);
    return QDate(p.year, p.month, p.day);
}
// A displayed percentage as SQL decimal text (throws EConvertError for a text that is no number).
QVariant percentual(const std::string& s) { return QString::fromStdString(ValorSQL(s)); }

// The columns both the insert and the update write, in the row's order, around the parts that
// differ (marked by the callbacks).
template <class F1, class F2, class F3>
Colunas colunasCliente(const DadosCliente& d, QVariant tipo, QVariant conta, F1 usuario, F2 meio, F3 fim) {
    // Names and values stay together as pairs, so a column can be added in one place without
    // shifting the others. The type and the account are parameters because the insert has only
    // just determined its account, while the update takes the one in the data.
    Colunas c = {{"nm_cliente", texto(d.nm_cliente)},
                 {"rs_cliente", texto(d.rs_cliente)},
                 {"tp_pessoa", texto(d.tp_pessoa)},
                 {"dt_nascimento", data(d.dt_nascimento)},
                 {"ds_rua", texto(d.ds_rua)},
                 {"ds_numero", texto(d.ds_numero)},
                 {"ds_complemento", texto(d.ds_complemento)},
                 {"no_cep", texto(d.no_cep)},
                 {"ds_bairro", texto(d.ds_bairro)},
                 {"ds_cidade", texto(d.ds_cidade)},
                 {"ds_uf", texto(d.ds_uf)},
                 {"nm_contato", texto(d.nm_contato)},
                 {"cgc_cpf", texto(d.cgc_cpf)},
                 {"inscr_rg", texto(d.inscr_rg)},
                 {"homepage", texto(d.homepage)},
                 {"email", texto(d.email)}};
    usuario(c, 0);  // dt_cadastro (insert)
    c.insert(c.end(), {{"nm_pai", texto(d.nm_pai)},
                       {"nm_mae", texto(d.nm_mae)},
                       {"id_classe", codigo(d.id_classe)},
                       {"id_classeSub", codigo(d.id_classeSub)},
                       {"id_tipo", tipo},
                       {"id_civil", codigo(d.id_civil)},
                       {"ds_naturalidade", texto(d.ds_naturalidade)},
                       {"ds_nacionalidade", texto(d.ds_nacionalidade)},
                       {"nm_conjuge", texto(d.nm_conjuge)},
                       {"dt_nasc_conjuge", data(d.dt_nasc_conjuge)},
                       {"rg_conjuge", texto(d.rg_conjuge)},
                       {"cpf_conjuge", texto(d.cpf_conjuge)},
                       {"no_habilitacao", texto(d.no_habilitacao)},
                       {"dt_val_habilitacao", data(d.dt_val_habilitacao)},
                       {"no_passaporte", texto(d.no_passaporte)},
                       {"dt_val_passaporte", data(d.dt_val_passaporte)},
                       {"id_contacx", conta},
                       {"ds_procedimento", texto(d.ds_procedimento)},
                       {"sn_isentoIE", texto(d.sn_isentoIE)},
                       {"id_pais", codigo(d.id_pais)},
                       {"sn_optantesimples", texto(d.sn_optantesimples)},
                       {"no_diafechamento", codigo(d.no_diafechamento)},
                       {"no_diafaturamento", codigo(d.no_diafaturamento)},
                       {"sn_cancelado", texto(d.sn_cancelado)},
                       {"id_usuariocomissao", codigo(d.id_usuariocomissao)},
                       {"per_comissao", percentual(d.per_comissao)}});
    usuario(c, 1);  // id_usuarioinsert / id_usuarioupdate
    c.insert(c.end(), {{"id_contabil", codigo(d.id_contabil)},
                       {"per_iss", percentual(d.per_iss)},
                       {"per_encargosocial", percentual(d.per_encargosocial)},
                       {"id_banco", codigo(d.id_banco)},
                       {"no_agencia", texto(d.no_agencia)},
                       {"no_contacorrente", texto(d.no_contacorrente)},
                       {"sn_destacaretemiss", texto(d.sn_destacaretemiss)},
                       {"per_icms", percentual(d.per_icms)},
                       {"no_substituicaotributaria", texto(d.no_substituicaotributaria)}});
    // Only the update adds columns here and at the next callback; the insert passes empty
    // functions for both.
    meio(c);
    c.insert(c.end(), {{"sn_destacaicms", texto(d.sn_destacaicms)},
                       {"id_veiculomidia", codigo(d.id_veiculomidia)},
                       {"dt_emissao_habilitacao", data(d.dt_emissao_habilitacao)}});
    fim(c);
    // Zero or a negative number means no city was chosen and is stored as NULL.
    c.push_back({"id_cidade", d.id_cidade > 0 ? QVariant(d.id_cidade) : nulo()});
    return c;
}

// Builds names, placeholders and values in one pass, so their counts and order agree. Two columns
// a and b give "(a,b) VALUES (?,?)", apart from the line breaks. Table and column names go into
// the text directly and must be constants of the program.
InstrucaoSQL insertDe(const char* tabela, const Colunas& colunas) {
    std::string cols, vals;
    InstrucaoSQL i;
    for (std::size_t n = 0; n < colunas.size(); ++n) {
        const char* sep = n + 1 < colunas.size() ? ",\r" : "\r";
        cols += std::string(colunas[n].first) + sep;
        vals += std::string("?") + sep;
        i.params.push_back(colunas[n].second);
    }
    i.sql = QString::fromStdString(std::string("INSERT INTO ") + tabela + " (\r" + cols + ") VALUES (\r" + vals + ")");
    return i;
}

// A table whose rows forbid deleting a client. legenda is the name shown to the user, and
// daEmpresa tells whether the search is limited to the running company and store.
struct Dependente {
    const char* tabela;
    const char* legenda;
    bool daEmpresa;
};
// Checked in this order, and the first table with a row is the one named in the refusal.
constexpr std::array<Dependente, 14> kDependentes = {{
    {"BancoConta", "Conta Bancária", true},
    {"cli_forfone", "Telefone", false},
    {"coletaproduto", "Produto da Coleta", true},
    {"orcamento", "Orçamento", true},
    {"receber", "Contas à Receber", true},
    {"pagar", "Contas à Pagar", true},
    {"pdv", "PDV", true},
    {"pdvautorizado", "Autorização PDV", true},
    {"pdvservicocli_for", "Serviço PDV", true},
    {"pedidovenda", "Pedido Venda", true},
    {"pedidocompra", "PedidoCompra", true},
    {"pedidovendido", "Nota Fiscal - Venda", true},
    {"pedidocomprado", "Nota Fiscal - Compra", true},
    {"notafiscalentrada", "Nota Fiscal - Entrada", false},
}};
// Deleted in this order, with the client's own row last, so that rows referring to it are gone
// before it is.
constexpr std::array<const char*, 5> kExcluidas = {"cli_forcarreira", "cli_forcartao", "cli_forendant",
                                                   "cli_forreferencia", "Cli_For"};

}  // namespace

// Any type other than 1, 2 and 4 counts as a supplier, both for the account levels in
// InsereCliente and for the label in VerificaCGCCPF.
bool EhCliente(int idTipo) { return idTipo == 1 || idTipo == 2 || idTipo == 4; }

// Returns the client's code, or an empty text when no settings row exists or an error is caught.
// On success d.id_contacx is replaced by the account stored with the client, which is empty when
// none was opened or given.
std::string InsereCliente(platform::Conexao& c, DadosCliente& d) {
    // Taken before the transaction starts: it tells whether the transaction will belong to this
    // call or to the caller, which decides how errors are passed on below.
    const bool propria = !c.InTransaction();
    try {
        QSqlQuery r =
            c.Consultar(QStringLiteral("Select id_nivelcli1, id_nivelcli2, id_nivelcli3, id_nivelcli4, id_nivelcli5, "
                                       "id_nivelfor1, id_nivelfor2, id_nivelfor3, id_nivelfor4, id_nivelfor5\r"
                                       "from EmpresaAlmoxarifado where id_empresa = ? and id_almoxarifado = ?"),
                        {QString::fromStdString(IdEmpresa), QString::fromStdString(IdAlmoxarifado)});
        if (!r.next()) {
            Mensagem(kMsgSemEmpresa, tmErro);
            return {};
        }
        std::array<std::string, 6> niveis;
        // The row holds five client codes in columns 0 to 4 and five supplier codes in 5 to 9, so
        // a supplier reads from column 5 on.
        const int desloca = EhCliente(d.id_tipo) ? 0 : 5;
        for (int i = 0; i < 5; ++i) niveis[static_cast<std::size_t>(i)] = r.value(i + desloca).toString().toStdString();

        const std::string contaDada = platform::trimControles(d.id_contacx);
        std::string codigoCliente, conta;
        bool falhaConta = false;
        platform::ExecutarTransacao(c, [&] {
            // The body may be run again after a deadlock, so the results of an abandoned attempt
            // are cleared first. Otherwise an account number drawn then would be taken for one
            // given by the caller.
            falhaConta = false;
            conta = contaDada;
            codigoCliente = platform::trimControles(d.id_clifor);
            // A code given by the caller is kept; a number is drawn only for a blank one.
            if (codigoCliente.empty()) codigoCliente = std::to_string(GeraCodigo(c, "Cli_For", "id_clifor"));
            // An account already given, or integration switched off, leaves n at 0 and skips the
            // whole chart part.
            const int n = conta.empty() && IntegraClienteCaixa(c) ? NivelContabil(c) : 0;
            // Levels 0, 1 and 7 to 10 have no parent table here: the client gets no account.
            if (n >= 2 && n <= 6) {
                std::array<std::string, 6> codigos = niveis;
                // The client becomes the last level under the configured parents. With n = 3 the
                // codes are the first two configured ones and the client's code, the parent is
                // sought at level 2 and the new row goes into Plano3.
                codigos[static_cast<std::size_t>(n - 1)] = codigoCliente;
                // Without the parent node no account is opened and no error is raised; the client
                // is then stored with a NULL account.
                if (ExisteContaPlano(c, std::to_string(n - 1), codigos)) {
                    conta = ProximoNumeroEmpresa(c, "id_contacx");
                    const std::string nivel = std::to_string(n);
                    std::vector<std::string> cols = {"id_empresa", "id_almoxarifado", "ds_plano" + nivel, "id_contacx"};
                    std::vector<Valor> vals = {IdEmpresa, IdAlmoxarifado, d.nm_cliente, conta};
                    // Each column needs its value at the same position, so both lists are extended
                    // together, from level 1 down to the client's own code.
                    for (int i = 1; i <= n; ++i) {
                        cols.push_back("id_plano" + std::to_string(i));
                        vals.push_back(codigos[static_cast<std::size_t>(i - 1)]);
                    }
                    try {
                        if (!InsereRegistro(c, "Plano" + nivel, cols, vals)) {
                            // A failed account does not stop the registration: the client is still
                            // inserted, without an account, and the user is told afterwards.
                            falhaConta = true;
                            conta.clear();
                        }
                    } catch (const platform::EDatabaseError& e) {
                        // A repeatable error such as a deadlock must leave the body, so that the
                        // whole transaction is run again. Swallowing it here would carry on in a
                        // transaction the server may already have undone.
                        if (detail::Repetivel(e)) throw;
                        falhaConta = true;
                        conta.clear();
                    }
                }
            }
            const QVariant contaValor = conta.empty() ? nulo() : QVariant(QString::fromStdString(conta));
            Colunas colunas = {{"id_clifor", QString::fromStdString(codigoCliente)},
                               {"id_empresa", QString::fromStdString(IdEmpresa)},
                               {"id_almoxarifado", QString::fromStdString(IdAlmoxarifado)}};
            const Colunas resto = colunasCliente(
                d, QVariant(d.id_tipo), contaValor,
                [&](Colunas& cs, int etapa) {
                    // Stage 0 stamps the registration date and stage 1 the inserting user. The
                    // update has no counterpart for the date, so it stays as first stored.
                    if (etapa == 0)
                        cs.push_back({"dt_cadastro", QDate::currentDate()});
                    else
                        cs.push_back({"id_usuarioinsert", codigo(IdUsuario)});
                },
                [](Colunas&) {}, [](Colunas&) {});
            colunas.insert(colunas.end(), resto.begin(), resto.end());
            // The column is named only for "S"; in the other cases the table's default applies.
            if (d.sn_empreiteiro == "S") colunas.push_back({"sn_empreiteiro", QStringLiteral("S")});
            ExecutaSQL(c, insertDe("Cli_For", colunas), false);
        });
        // Shown after the transaction, so no locks are held while the dialog waits, and a repeated
        // body does not show it twice.
        if (falhaConta)
            Mensagem(
                "Erro na inclusão de conta na estrutura do caixa,provável causa:\r\r"
                "   ->Já existe classificação do caixa cadastrado com o código '" +
                    codigoCliente + "'\r\rP.S.: A classificação do caixa herda o código do cliente.",
                tmErro);
        // Written back only once the transaction is through, so after a failure the caller's data
        // keeps the account it came with.
        d.id_contacx = conta;
        return codigoCliente;
    } catch (const platform::EDatabaseError& e) {
        // Inside a caller's transaction only that caller can start over, so a repeatable error is
        // handed up. In a transaction of its own the retries are already used up, and the result
        // is empty.
        if (!propria && detail::Repetivel(e)) throw;
        return {};
    } catch (const platform::EConvertError&) {
        return {};
    }
}

bool AlteraCliente(platform::Conexao& c, const DadosCliente& d) {
    try {
        const Colunas colunas = colunasCliente(
            d, QVariant(QString::number(d.id_tipo)), codigo(d.id_contacx),
            [&](Colunas& cs, int etapa) {
                // Stage 0 is passed over, which leaves dt_cadastro out of the update.
                if (etapa == 1) cs.push_back({"id_usuarioupdate", codigo(IdUsuario)});
            },
            [&](Colunas& cs) {
                cs.push_back({"sn_imprimecalculoimposto", texto(d.sn_imprimecalculoimposto)});
                cs.push_back({"id_operacao", codigo(d.id_operacao)});
            },
            [&](Colunas& cs) {
                cs.push_back({"sn_controleconsumo", texto(d.sn_controleconsumo)});
                cs.push_back({"sn_produto_dif", texto(d.sn_produto_dif)});
            });
        InstrucaoSQL i;
        std::string sets;
        for (std::size_t n = 0; n < colunas.size(); ++n) {
            // The last assignment gets no comma, because "Where" follows it directly.
            sets += std::string(colunas[n].first) + " = ?" + (n + 1 < colunas.size() ? ",\r" : "\r");
            i.params.push_back(colunas[n].second);
        }
        i.sql = QString::fromStdString("UPDATE Cli_For SET\r" + sets + "Where id_clifor = ?");
        // Added after the column values, since its placeholder is the last one in the text. If it
        // came earlier, each value would land in the wrong column.
        i.params.push_back(QString::fromStdString(platform::trimControles(d.id_clifor)));
        return ExecutaSQL(c, i, false);
    } catch (const platform::EConvertError&) {
        return false;
    }
}

// Tells whether another row has this number. With mostra false the answer is the same but nothing
// is shown, so the caller can decide what to do with a duplicate.
bool VerificaCGCCPF(platform::Conexao& c, const std::string& cgcCpf, const std::string& cliente, bool mostra) {
    QString sql = QStringLiteral("Select id_clifor, nm_cliente, id_tipo from cli_for where cgc_cpf = ?");
    std::vector<QVariant> params = {QString::fromStdString(cgcCpf)};
    // When a stored client is edited its own row would match, so it is left out by code. A new
    // client has no code yet and is compared with all rows.
    if (!platform::trimControles(cliente).empty()) {
        sql += QStringLiteral(" and id_clifor <> ?");
        params.push_back(QString::fromStdString(platform::trimControles(cliente)));
    }
    QSqlQuery r = c.Consultar(sql + QStringLiteral(" order by id_clifor"), params);
    std::string linhas;
    bool achou = false;
    while (r.next()) {
        achou = true;
        // Each match adds one line such as " >> 12 - NAME (Cliente)", so all the duplicates appear
        // in a single message.
        linhas += " >> " + r.value(0).toString().toStdString() + " - " + r.value(1).toString().toStdString() + " " +
                  (EhCliente(r.value(2).toInt()) ? "(Cliente)" : "(Fornecedor)") + "\r";
    }
    if (achou && mostra) Mensagem("CGC/CPF já cadastrado !!!\r\r" + linhas, tmAtencao);
    return achou;
}

// Goes through three stages: refuse when a dependent row exists, ask the user, then delete the
// client with its side tables and perhaps its account. False covers a refusal, a declined question
// and a failure alike.
bool ExcluiCliente(platform::Conexao& c, const std::string& cliente, const std::string& conta) {
    const std::string codigoCliente = platform::trimControles(cliente);
    // A blank code ends the call at once, without a message and before any table is searched.
    if (codigoCliente.empty()) return false;
    for (const auto& dep : kDependentes) {
        const SqlCond cond = dep.daEmpresa ? SqlCond("id_empresa = ? and id_almoxarifado = ? and id_clifor = ?",
                                                     {IdEmpresa, IdAlmoxarifado, codigoCliente})
                                           : SqlCond("id_clifor = ?", {codigoCliente});
        // Searching for id_clifor itself makes the test plain: a row that matches cannot return it
        // empty, so an empty answer means no link.
        if (!BuscaCampo(c, dep.tabela, "id_clifor", cond).empty()) {
            Mensagem(std::string("Não é possível realizar a exclusão \rpois existe vínculo em '") + dep.legenda + "'.",
                     tmAtencao);
            return false;
        }
    }
    // Read only to let the user recognise the record in the question below.
    const std::string nome = BuscaCampo(c, "Cli_For", "nm_cliente", SqlCond("id_clifor = ?", {codigoCliente}));
    if (!Confirma("Confirma a Exclusão do Registro ?\r\r" + codigoCliente + " - " + nome, tmPergunta, 2)) return false;

    const std::string contaCliente = platform::trimControles(conta);
    const bool propria = !c.InTransaction();
    std::string tabelaFalha;
    bool falhaLog = false, falhaConta = false;
    try {
        platform::ExecutarTransacao(c, [&] {
            // Cleared for each run, so that the message after a repeated transaction describes the
            // last attempt and not an earlier one.
            tabelaFalha.clear();
            falhaLog = falhaConta = false;
            for (const char* tabela : kExcluidas) {
                try {
                    detail::ExcluiNaTransacao(c, tabela, SqlCond("id_clifor = ?", {codigoCliente}));
                } catch (const detail::FalhaExclusao& f) {
                    // The table's name is noted before the exception goes on, because the handler
                    // outside the transaction can no longer tell which step failed.
                    tabelaFalha = tabela;
                    falhaLog = f.etapa() == detail::EtapaExclusao::Log;
                    // Throwing again abandons the whole transaction, so a client does not lose its
                    // references or cards while its own row stays.
                    throw;
                }
            }
            // Asked only after the client's rows have been deleted in this transaction, so they
            // cannot count as a link themselves. Returning here just ends the body: the client is
            // deleted and an account still in use stays.
            if (contaCliente.empty() || ContaPossuiVinculo(c, contaCliente)) return;
            const int n = NivelContabil(c);
            if (n < 1 || n > 6) return;  // no chart table of that level here
            try {
                // Selected by reduced code, which needs no level codes; the company and store are
                // part of the condition because the reduced code is numbered per company.
                detail::ExcluiNaTransacao(c, "Plano" + std::to_string(n),
                                          SqlCond("id_empresa = ? and id_almoxarifado = ? and id_contacx = ?",
                                                  {IdEmpresa, IdAlmoxarifado, contaCliente}));
            } catch (const detail::FalhaExclusao& f) {
                // Tells the handler to name the account; tabelaFalha is still empty at this point,
                // since each client table was deleted without error.
                falhaConta = true;
                falhaLog = f.etapa() == detail::EtapaExclusao::Log;
                throw;
            }
        });
        return true;
    } catch (const detail::FalhaExclusao&) {
        // When writing the deletion log was the step that failed, this message comes in addition
        // to the one that names the table or the account.
        if (falhaLog) Mensagem(kMsgLogExclusao, tmErro);
        if (falhaConta)
            Mensagem("Erro ao excluir a conta vinculada ao plano de contas !", tmErro);
        else
            Mensagem("Não foi possível realizar a exclusão na tabela '" + tabelaFalha + "'. Operação Cancelada.",
                     tmErro);
        return false;
    } catch (const platform::EDatabaseError& e) {
        // In a caller's transaction any database error is passed up, repeatable or not, so the
        // caller can undo or repeat its whole work. Otherwise the driver's text is shown and the
        // call ends with false.
        if (!propria) throw;
        Mensagem(e.what(), tmErro);
        return false;
    }
}

}  // namespace zorv::app
