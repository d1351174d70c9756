/*
 * Checks how clients are stored, changed, looked up by document and deleted, by calling the
 * zorv::app functions on a test database and comparing the resulting rows, log rows and shown
 * messages. ClienteDb prepares the account chart and an input record, and the deletion tests start
 * from a client that InsereCliente has created with its account. The client row, its Plano3 node
 * and the account counter in empresaalmoxarifado have to agree after success, failure and a
 * repeated transaction. Chart settings must be written before the insert, and answers to message
 * boxes given before the call that opens them.
 */
#include "app/cliente.h"

#include <gtest/gtest.h>

#include "app/planocontas.h"
#include "tests/app/registros.h"

using zorv::app::DadosCliente;
using zorv::app::SqlCond;

namespace {

// Shared helpers for the client tests. A test that never calls plano() runs with the chart
// settings the base fixture left, and there InsereCliente stores no account.
class ClienteDb : public zorv::test::Registros {
protected:
    // A chart of `niveis` levels with client parents 1/5 and supplier parents 2/8, integration on.
    void plano(int niveis, bool integra = true) {
        // There is no where clause, so the settings reach the rows of all companies. The 10 in
        // id_contacx is the last account handed out: the next client that needs one gets 11, and
        // the counter then stands at 11.
        c().Executar(QStringLiteral("update empresaalmoxarifado set id_nivelcontabil = ?, sn_cliintegracaixa = ?, "
                                    "id_nivelcli1 = 1, id_nivelcli2 = 5, id_nivelfor1 = 2, id_nivelfor2 = 8, "
                                    "id_contacx = 10"),
                     {niveis, QString::fromLatin1(integra ? "S" : "N")});
    }
    // Adds the Plano2 node that a client's Plano3 node hangs from, for company 1 and warehouse 1.
    // When it is absent the insert still succeeds, but the client gets no account.
    void noPai(int p1, int p2) {
        c().Executar(QStringLiteral("insert into plano2 (id_empresa, id_almoxarifado, id_plano1, id_plano2, "
                                    "ds_plano2) values (1, 1, ?, ?, 'CLIENTES')"),
                     {p1, p2});
    }
    // Fills the record in the format of the screen, so the insert has to convert it: 15/03/1980 is
    // stored as 1980-03-15 and 1.234,5 as 1234.50. An empty codigo makes InsereCliente choose the
    // next free code itself.
    static DadosCliente cliente(const std::string& codigo, int tipo = 1) {
        DadosCliente d;
        d.id_clifor = codigo;
        d.id_tipo = tipo;
        d.tp_pessoa = "F";
        d.nm_cliente = "JOAO DA SILVA";
        d.cgc_cpf = "529.982.247-25";
        d.dt_nascimento = "15/03/1980";
        d.per_comissao = "1.234,5";
        d.sn_empreiteiro = "N";
        return d;
    }
};

// One combination of chart settings and client kind with its expected result. In contaGravada the
// text NULL stands for a database NULL, as valor() reports it; an empty no means the Plano3 query
// found no row at all.
struct CasoConta {
    const char* nome;
    int niveis;
    bool integra;
    int tipo;
    bool pai;                  // parents 1/5 and 2/8 exist in Plano2
    const char* contaDada;     // account typed by the user
    const char* contaGravada;  // id_contacx of the new client
    const char* no;            // the Plano3 node's codes, or "" for none
};

class ContaClienteDb : public ClienteDb, public ::testing::WithParamInterface<CasoConta> {};

// An account is created only when the integration is on, the chart has a fitting depth, the parent
// node exists and the user typed no account. For ThreeLevels the counter goes from 10 to 11, and
// client 77 becomes node 77 under 1/5 with account 11.
TEST_P(ContaClienteDb, AccountNodeOfANewClient) {
    const CasoConta& caso = GetParam();
    plano(caso.niveis, caso.integra);
    if (caso.pai) {
        noPai(1, 5);
        noPai(2, 8);
    }
    // The code is given here, so the node's last part is known in advance: id_plano3 takes the
    // client's code.
    DadosCliente d = cliente("77", caso.tipo);
    d.id_contacx = caso.contaDada;
    ASSERT_EQ(zorv::app::InsereCliente(c(), d), "77");
    EXPECT_EQ(valor("select id_contacx from cli_for where id_clifor = 77"), caso.contaGravada);
    // InsereCliente also writes the account back into the record it was given. A client without an
    // account leaves that field empty, hence the change from the text NULL to an empty string.
    EXPECT_EQ(d.id_contacx, std::string(caso.contaGravada) == "NULL" ? "" : caso.contaGravada);
    EXPECT_EQ(valor("select concat_ws('/', id_plano1, id_plano2, id_plano3, id_contacx, ds_plano3) from plano3"),
              caso.no);
    EXPECT_TRUE(mostrados().empty());
}

// Kinds 1 and 2 use the client parents 1/5, and kind 3 the supplier parents 2/8. An account typed
// by the user, such as 33, is stored as it is and adds no node. Charts of one or seven levels give
// no account even with the parents in place.
INSTANTIATE_TEST_SUITE_P(
    Casos, ContaClienteDb,
    ::testing::Values(CasoConta{"ThreeLevels", 3, true, 1, true, "", "11", "1/5/77/11/JOAO DA SILVA"},
                      CasoConta{"WithoutParent", 3, true, 1, false, "", "NULL", ""},
                      CasoConta{"Supplier", 3, true, 3, true, "", "11", "2/8/77/11/JOAO DA SILVA"},
                      CasoConta{"KindTwoIsAClient", 3, true, 2, true, "", "11", "1/5/77/11/JOAO DA SILVA"},
                      CasoConta{"GivenAccount", 3, true, 1, true, "33", "33", ""},
                      CasoConta{"IntegrationOff", 3, false, 1, true, "", "NULL", ""},
                      CasoConta{"OneLevel", 1, true, 1, true, "", "NULL", ""},
                      CasoConta{"SevenLevels", 7, true, 1, true, "", "NULL", ""}),
    [](const ::testing::TestParamInfo<CasoConta>& i) { return std::string(i.param.nome); });

// Covers the conversion of each sort of input. Blank optional values must become NULL, with the
// e-mail as the exception, and a quote inside a name must arrive unchanged.
TEST_F(ClienteDb, InsertWritesTheFieldsAsTheyAreMeant) {
    DadosCliente d = cliente("");
    d.email = "";
    d.ds_naturalidade = "CURITIBA";
    d.ds_nacionalidade = "BRASILEIRA";
    // A date mask with no digits counts as no date, a single space as no class, and city 0 as no
    // city; the loop below expects NULL for all three.
    d.dt_val_passaporte = "  /  /    ";
    d.id_classe = " ";
    d.nm_mae = "Maria d'Ávila";
    d.id_cidade = 0;
    ASSERT_EQ(zorv::app::InsereCliente(c(), d), "4");  // after the demo's clients 1 to 3
    EXPECT_EQ(valor("select concat_ws('|', id_empresa, id_almoxarifado, id_tipo, dt_nascimento, per_comissao, "
                    "ds_naturalidade, ds_nacionalidade, nm_mae, dt_cadastro = curdate(), id_usuarioinsert) "
                    "from cli_for where id_clifor = 4"),
              "1|1|1|1980-03-15|1234.50|CURITIBA|BRASILEIRA|Maria d'Ávila|1|1");
    EXPECT_EQ(valor("select email from cli_for where id_clifor = 4"), "");  // an empty text, not NULL
    // sn_empreiteiro is in this list although cliente() sets it to N: the column holds S or NULL,
    // so code that reads it can't compare with N.
    for (const char* nulo : {"dt_val_passaporte", "id_classe", "id_cidade", "sn_empreiteiro", "id_contacx"})
        EXPECT_EQ(valor(std::string("select ") + nulo + " from cli_for where id_clifor = 4"), "NULL") << nulo;
    // A fresh record shows the other side of the two optional fields: S and a real city code are
    // kept. Its code is 5 because the previous insert took 4.
    d = cliente("");
    d.sn_empreiteiro = "S";
    d.id_cidade = 4106902;
    ASSERT_EQ(zorv::app::InsereCliente(c(), d), "5");
    EXPECT_EQ(valor("select concat_ws('|', sn_empreiteiro, id_cidade) from cli_for where id_clifor = 5"), "S|4106902");
}

TEST_F(ClienteDb, InsertNeedsTheCompanyRow) {
    // No row exists for company 9, so the insert must stop before writing anything. The empty
    // return value marks the failure, and the three demo clients remain the only ones.
    zorv::app::IdEmpresa = "9";
    ok();
    DadosCliente d = cliente("");
    EXPECT_EQ(zorv::app::InsereCliente(c(), d), "");
    EXPECT_EQ(mostrados(), std::vector<std::string>{zorv::app::kMsgSemEmpresa});
    EXPECT_EQ(contagem("cli_for"), 3);
}

// With no rows there is no highest code to count from, so numbering has to start at 1 and not fail
// on a NULL maximum.
TEST_F(ClienteDb, EmptyTableGivesCodeOne) {
    c().Executar(QStringLiteral("delete from cli_for"));
    DadosCliente d = cliente("");
    EXPECT_EQ(zorv::app::InsereCliente(c(), d), "1");
}

// The node, the counter and the client row belong to one transaction. When the client row is
// refused, the counter must return to 10 and the node must not exist, otherwise an account number
// would be used up for nobody.
TEST_F(ClienteDb, FailingClientRowLeavesNoAccountNode) {
    plano(3);
    noPai(1, 5);
    DadosCliente d = cliente("77");
    d.nm_cliente = std::string(61, 'X');  // longer than the column: refused, never cut
    EXPECT_EQ(zorv::app::InsereCliente(c(), d), "");
    EXPECT_FALSE(zorv::app::UltimoErroSQL().empty());
    EXPECT_EQ(contagem("plano3"), 0);
    EXPECT_EQ(valor("select id_contacx from empresaalmoxarifado"), "10");
    EXPECT_EQ(valor("select count(*) from cli_for where id_clifor = 77"), "0");
}

// The opposite case: a node that can't be created does not cost the user the client. The client
// row is kept with a NULL account and the reason is shown.
TEST_F(ClienteDb, FailingNodeLeavesTheClientWithoutAccount) {
    plano(3);
    noPai(1, 5);
    // Takes code 77 under 1/5 before the client does. The new node would have the same key, so its
    // insert fails while the client row itself is acceptable.
    c().Executar(
        QStringLiteral("insert into plano3 (id_empresa, id_almoxarifado, id_plano1, id_plano2, id_plano3, "
                       "ds_plano3, id_contacx) values (1, 1, 1, 5, 77, 'OUTRO', 3)"));
    ok();
    DadosCliente d = cliente("77");
    ASSERT_EQ(zorv::app::InsereCliente(c(), d), "77");
    ASSERT_EQ(mostrados().size(), 1u);
    EXPECT_EQ(mostrados()[0],
              "Erro na inclusão de conta na estrutura do caixa,provável causa:\r\r"
              "   ->Já existe classificação do caixa cadastrado com o código '77'\r\r"
              "P.S.: A classificação do caixa herda o código do cliente.");
    EXPECT_EQ(valor("select id_contacx from cli_for where id_clifor = 77"), "NULL");
    // The record must not keep an account that was drawn but never stored, or the caller would go
    // on with a number that has no node.
    EXPECT_EQ(d.id_contacx, "");
    EXPECT_EQ(valor("select ds_plano3 from plano3"), "OUTRO");
}

// A deadlock makes the server roll back the whole transaction, so repeating only the failed
// statement would lose the node and the counter step. The insert has to start again from its
// beginning.
TEST_F(ClienteDb, DeadlockOnTheClientRowRunsTheWholeInsertAgain) {
    plano(3);
    noPai(1, 5);
    // The trigger raises error 1213 once. User variables are not undone by a rollback, so @falhas
    // is still 1 at the second attempt and the row passes. The DELIMITER change keeps the
    // semicolons in the trigger body from ending the statement early.
    db_->ExecutarScript(
        "DELIMITER //\nCREATE TRIGGER falha_cli BEFORE INSERT ON cli_for FOR EACH ROW BEGIN IF @falhas IS NULL "
        "THEN SET @falhas = 1; SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, MESSAGE_TEXT = 'Deadlock found'; "
        "END IF; END//\nDELIMITER ;\n");
    DadosCliente d = cliente("77");
    ASSERT_EQ(zorv::app::InsereCliente(c(), d), "77");
    EXPECT_EQ(valor("select @falhas"), "1");
    // One node with account 11 shows that nothing of the first attempt survived; a leftover draw
    // would have moved the counter to 12.
    EXPECT_EQ(valor("select concat_ws('/', count(*), max(id_contacx)) from plano3"), "1/11");
    EXPECT_EQ(valor("select id_contacx from empresaalmoxarifado"), "11");
    EXPECT_EQ(valor("select id_contacx from cli_for where id_clifor = 77"), "11");
    EXPECT_TRUE(mostrados().empty());
}

TEST_F(ClienteDb, UpdateWritesItsColumns) {
    DadosCliente d = cliente("2", 2);
    d.nm_cliente = "COMERCIO NOVO";
    d.ds_nacionalidade = "ITALIANA";
    d.id_operacao = "5";
    d.sn_produto_dif = "S";
    d.id_contacx = "";
    // The user code is read from this global when the row is written, and ends up in
    // id_usuarioupdate.
    zorv::app::IdUsuario = "7";
    ASSERT_TRUE(zorv::app::AlteraCliente(c(), d));
    // concat_ws leaves out NULL arguments, so without ifnull an empty account or city would vanish
    // from the text and the check could not tell which column was missing.
    EXPECT_EQ(valor("select concat_ws('|', nm_cliente, id_tipo, ds_nacionalidade, id_operacao, sn_produto_dif, "
                    "id_usuarioupdate, ifnull(id_contacx, 'NULL'), ifnull(id_cidade, 'NULL')) from cli_for "
                    "where id_clifor = 2"),
              "COMERCIO NOVO|2|ITALIANA|5|S|7|NULL|NULL");
    EXPECT_EQ(valor("select nm_cliente from cli_for where id_clifor = 1"), "MARIA DA SILVA");
    // 61 characters exceed the column, so the update returns false. It shows no message itself;
    // telling the user is left to the caller.
    d.nm_cliente = std::string(61, 'X');
    EXPECT_FALSE(zorv::app::AlteraCliente(c(), d));
    EXPECT_TRUE(mostrados().empty());
}

// The third argument is the code of the client being edited, whose own row must not count as a
// duplicate. The last one decides whether the list is shown.
TEST_F(ClienteDb, DuplicateDocumentListsTheOtherRows) {
    c().Executar(QStringLiteral("update cli_for set cgc_cpf = '123.456.789-09'"));
    EXPECT_FALSE(zorv::app::VerificaCGCCPF(c(), "111.111.111-11", "", true));
    ok();
    // All three rows share the document, but client 2 is the one being edited, so only 1 and 3 are
    // listed, each with its kind.
    EXPECT_TRUE(zorv::app::VerificaCGCCPF(c(), "123.456.789-09", "2", true));
    EXPECT_EQ(mostrados(), std::vector<std::string>{"CGC/CPF já cadastrado !!!\r\r"
                                                    " >> 1 - MARIA DA SILVA (Cliente)\r"
                                                    " >> 3 - DISTRIBUIDORA NORTE LTDA (Fornecedor)\r"});
    c().Executar(QStringLiteral("update cli_for set cgc_cpf = null where id_clifor <> 2"));
    EXPECT_FALSE(zorv::app::VerificaCGCCPF(c(), "123.456.789-09", "2", true));  // its own row only
    // With an empty code no row is left out, so client 2 is now found. The false flag keeps it
    // silent, and the message count stays at 1.
    EXPECT_TRUE(zorv::app::VerificaCGCCPF(c(), "123.456.789-09", "", false));
    EXPECT_EQ(mostrados().size(), 1u);
}

// Starts each test with client 77, its account 11 and its sub-records, together with one
// sub-record of client 1 that must survive every deletion.
class ExcluiClienteDb : public ClienteDb {
protected:
    void SetUp() override {
        ClienteDb::SetUp();
        // A skip in the base SetUp only leaves that function. Without this check the lines below
        // would run with no database prepared.
        if (IsSkipped()) return;
        plano(3);
        noPai(1, 5);
        DadosCliente d = cliente("77");
        ASSERT_EQ(zorv::app::InsereCliente(c(), d), "77");
        conta_ = d.id_contacx;
        db_->ExecutarScript(
            "INSERT INTO cli_forcarreira (id_clifor, id_carreira) VALUES (77, 1), (77, 2);"
            "INSERT INTO cli_forcartao (id_clifor, id_administradora, id_cartao) VALUES (77, 1, '4111');"
            "INSERT INTO cli_forreferencia (id_clifor, sequencial_do_cliente) VALUES (77, 1);"
            "INSERT INTO cli_forcarreira (id_clifor, id_carreira) VALUES (1, 1);");
    }
    // Prepares the answer to the confirmation question. It has to come before ExcluiCliente, which
    // opens the question during the call.
    void confirma(bool sim) {
        namespace ui = zorv::platform::ui;
        ui::teste::ResponderBotao(sim ? ui::idYes : ui::idNo);
    }
    std::string conta_;
};

TEST_F(ExcluiClienteDb, DeletesSubRecordsRowAndUnusedAccountWithTheirLogs) {
    ASSERT_EQ(conta_, "11");
    confirma(true);
    ASSERT_TRUE(zorv::app::ExcluiCliente(c(), "77", conta_));
    EXPECT_EQ(mostrados(), std::vector<std::string>{"Confirma a Exclusão do Registro ?\r\r77 - JOAO DA SILVA"});
    EXPECT_EQ(valor("select count(*) from cli_for where id_clifor = 77"), "0");
    EXPECT_EQ(valor("select count(*) from cli_forcarreira"), "1");  // another client's stays
    EXPECT_EQ(contagem("plano3"), 0);
    // The log order is the deletion order: sub-records first, then the client, then the account
    // node. CLI_FORENDANT is logged although the fixture adds no row for it, so a log row is
    // written per table and not per deleted row.
    EXPECT_EQ(valor("select group_concat(ds_tabela order by id_log) from log_gerais"),
              "CLI_FORCARREIRA,CLI_FORCARTAO,CLI_FORENDANT,CLI_FORREFERENCIA,CLI_FOR,PLANO3");
}

// The node is removed with the client only if nothing else in the same company refers to its
// account. In both cases the client itself is deleted.
TEST_F(ExcluiClienteDb, AccountStaysWhileSomethingUsesIt) {
    struct Caso {
        const char* uso;
        long long nos;
    } casos[] = {
        {"INSERT INTO bancoconta (id_empresa, id_almoxarifado, id_clifor, id_banco, no_agencia, no_contacorrente, "
         "id_contacx) VALUES (1, 1, 1, 341, '1', '2', 11);",
         1},
        // Another company's use does not count.
        {"INSERT INTO receberquitado (id_empresa, id_almoxarifado, id_receber, no_parcela, id_receberquitado, "
         "id_contacx) VALUES (2, 1, 1, 1, 1, 11);",
         0},
    };
    for (const auto& caso : casos) {
        // Each round rebuilds its state, because the previous one has deleted client 77 and may
        // have left the node. The insert ignore below does nothing in the first round, where the
        // client still exists.
        db_->ExecutarScript(std::string("DELETE FROM bancoconta; DELETE FROM receberquitado;") + caso.uso);
        c().Executar(QStringLiteral("delete from plano3"));
        c().Executar(
            QStringLiteral("insert into plano3 (id_empresa, id_almoxarifado, id_plano1, id_plano2, "
                           "id_plano3, id_contacx) values (1, 1, 1, 5, 77, 11)"));
        c().Executar(QStringLiteral("insert ignore into cli_for (id_clifor, nm_cliente) values (77, 'X')"));
        EXPECT_EQ(zorv::app::ContaPossuiVinculo(c(), "11"), caso.nos == 1) << caso.uso;
        confirma(true);
        ASSERT_TRUE(zorv::app::ExcluiCliente(c(), "77", "11")) << caso.uso;
        EXPECT_EQ(contagem("plano3"), caso.nos) << caso.uso;
    }
}

// References are checked before the question is asked, so a client in use is refused with a single
// message and no confirmation.
TEST_F(ExcluiClienteDb, RefusedByAReferenceOrTheAnswer) {
    db_->ExecutarScript("INSERT INTO cli_forfone (id_clifor, id_clientecontato, numero) VALUES (77, 1, '3333');");
    ok();
    EXPECT_FALSE(zorv::app::ExcluiCliente(c(), "77", conta_));
    EXPECT_EQ(mostrados(),
              std::vector<std::string>{"Não é possível realizar a exclusão \rpois existe vínculo em 'Telefone'."});
    db_->ExecutarScript("DELETE FROM cli_forfone;");
    // Another company's order does not hold the client; this company's does.
    db_->ExecutarScript(
        "INSERT INTO pedidovenda (id_empresa, id_almoxarifado, id_pedidovenda, id_clifor) "
        "VALUES (2, 1, 1, 77);");
    // The order of company 2 does not block, so the call gets as far as the question, and the
    // answer no is what stops it.
    confirma(false);
    EXPECT_FALSE(zorv::app::ExcluiCliente(c(), "77", conta_));
    db_->ExecutarScript(
        "INSERT INTO pedidovenda (id_empresa, id_almoxarifado, id_pedidovenda, id_clifor) "
        "VALUES (1, 1, 1, 77);");
    ok();
    EXPECT_FALSE(zorv::app::ExcluiCliente(c(), "77", conta_));
    EXPECT_EQ(mostrados().back(), "Não é possível realizar a exclusão \rpois existe vínculo em 'Pedido Venda'.");
    EXPECT_FALSE(zorv::app::ExcluiCliente(c(), "  ", conta_));
    EXPECT_EQ(valor("select count(*) from cli_for where id_clifor = 77"), "1");
    // Two rows of client 77 and one of client 1: none of the four refusals may delete or log
    // anything.
    EXPECT_EQ(contagem("cli_forcarreira"), 3);
    EXPECT_EQ(contagem("log_gerais"), 0);
}

TEST_F(ExcluiClienteDb, FailurePartWayRestoresEveryRowAndLogRow) {
    // The client row comes after its sub-records, so when this trigger refuses it their deletions
    // and log rows are already written and must be taken back.
    db_->ExecutarScript(
        "CREATE TRIGGER recusa BEFORE DELETE ON cli_for FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado';");
    // The answers are given in the order of the boxes: first the confirmation, then the error
    // message.
    confirma(true);
    ok();
    EXPECT_FALSE(zorv::app::ExcluiCliente(c(), "77", conta_));
    EXPECT_EQ(mostrados().back(), "Não foi possível realizar a exclusão na tabela 'Cli_For'. Operação Cancelada.");
    EXPECT_EQ(contagem("cli_forcarreira"), 3);
    EXPECT_EQ(contagem("cli_forcartao"), 1);
    EXPECT_EQ(contagem("cli_forreferencia"), 1);
    EXPECT_EQ(contagem("log_gerais"), 0);
    EXPECT_EQ(contagem("plano3"), 1);
    // A node that cannot be deleted takes the client's deletion back too.
    db_->ExecutarScript(
        "DROP TRIGGER recusa; CREATE TRIGGER recusa BEFORE DELETE ON plano3 FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado';");
    confirma(true);
    ok();
    EXPECT_FALSE(zorv::app::ExcluiCliente(c(), "77", conta_));
    EXPECT_EQ(mostrados().back(), "Erro ao excluir a conta vinculada ao plano de contas !");
    EXPECT_EQ(valor("select count(*) from cli_for where id_clifor = 77"), "1");
    EXPECT_EQ(contagem("log_gerais"), 0);
}

// Levels outside 1 to 10, and NULL, have no table name. MascaraPlano separates a NULL width, which
// gives 0, from a missing company row, which gives 1.
TEST_F(ClienteDb, ChartChecks) {
    struct Caso {
        const char* niveis;
        const char* tabela;
    } casos[] = {{"4", "Plano4"}, {"0", ""}, {"11", ""}, {"NULL", ""}, {"10", "Plano10"}};
    for (const auto& caso : casos) {
        c().Executar(
            QString::fromStdString(std::string("update empresaalmoxarifado set id_nivelcontabil = ") + caso.niveis));
        EXPECT_EQ(zorv::app::TabelaNivelContabil(c()), caso.tabela) << caso.niveis;
    }
    c().Executar(QStringLiteral("update empresaalmoxarifado set no_charplano3 = 4"));
    EXPECT_EQ(zorv::app::MascaraPlano(c(), "1", "1", "3"), 4);
    EXPECT_EQ(zorv::app::MascaraPlano(c(), "1", "1", "2"), 0);  // NULL
    EXPECT_EQ(zorv::app::MascaraPlano(c(), "9", "1", "3"), 1);  // no such company
    EXPECT_THROW(zorv::app::MascaraPlano(c(), "1", "1", "3 or 1"), zorv::platform::Exception);
    EXPECT_FALSE(zorv::app::IntegraClienteCaixa(c()));
    // A node of another company counts only when registries are shared.
    c().Executar(
        QStringLiteral("insert into plano2 (id_empresa, id_almoxarifado, id_plano1, id_plano2) "
                       "values (2, 1, 1, 5)"));
    // One code per chart level, top first. The level passed to ExisteContaPlano decides how many
    // are compared, so level 2 looks for 1/5.
    const std::array<std::string, 6> codigos = {"1", "5", "", "", "", ""};
    EXPECT_FALSE(zorv::app::ExisteContaPlano(c(), "2", codigos));
    zorv::app::CadastroCompartilhado = true;
    EXPECT_TRUE(zorv::app::ExisteContaPlano(c(), "2", codigos));
    EXPECT_TRUE(zorv::app::ExisteContaPlano(c(), "1", {"1", "9", "9", "", "", ""}) == false);
    EXPECT_FALSE(zorv::app::ExisteContaPlano(c(), "7", codigos));
    // Sharing is switched off again before company 1 gets its own node, so the last check can
    // succeed only through that node.
    zorv::app::CadastroCompartilhado = false;
    noPai(1, 5);
    EXPECT_TRUE(zorv::app::ExisteContaPlano(c(), "2", codigos));
}

}  // namespace
