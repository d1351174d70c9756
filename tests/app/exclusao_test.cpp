/*
 * Tests ExcluiRegistro, which deletes the rows matching a condition and records the deletion in
 * the same transaction. Ordinary tables get a row in log_gerais with a readable form of the
 * condition, while the bank movement tables have their rows copied to bancocontamovimentoexclusao
 * instead. Triggers make the server refuse a chosen statement or report a deadlock, so that each
 * step can fail on its own. After a failure neither the data nor the record of its deletion may
 * have changed.
 */
#include "app/exclusao.h"

#include <gtest/gtest.h>

#include "app/mensagens.h"
#include "tests/app/logservidor.h"
#include "tests/app/registros.h"

using zorv::app::ExcluiRegistro;
using zorv::app::SqlCond;

namespace {

class ExcluiRegistroDb : public zorv::test::Registros {
protected:
    void SetUp() override {
        Registros::SetUp();
        if (IsSkipped()) return;
        // A small table of its own, in which AZUL appears twice, so that one condition can match
        // several rows.
        db_->ExecutarScript(
            "CREATE TABLE cor (id INT NOT NULL PRIMARY KEY, nm_cor VARCHAR(40) NULL);"
            "INSERT INTO cor VALUES (1, 'AZUL'), (2, 'VERDE'), (3, 'AZUL');");
    }
    // A trigger on the table that fails the statement the first time, with a deadlock's code.
    void deadlockUmaVez(const std::string& tabela, const std::string& momento) {
        // User variables outlive a rollback, so @falhas stays set when the transaction is repeated
        // and the trigger then lets the row pass. The table is part of the trigger's name, which
        // allows one on each table in the same test.
        db_->ExecutarScript("DELIMITER //\nCREATE TRIGGER falha_" + tabela + " " + momento + " ON " + tabela +
                            " FOR EACH ROW BEGIN IF @falhas IS NULL THEN SET @falhas = 1; "
                            "SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, MESSAGE_TEXT = 'Deadlock found'; "
                            "END IF; END//\nDELIMITER ;\n");
    }
    // Refuses the statement on every attempt. SQLSTATE 45000 is the general state for user-defined
    // errors and not a deadlock, so a repeat is of no use here.
    void recusa(const std::string& tabela, const std::string& momento) {
        db_->ExecutarScript("CREATE TRIGGER recusa_" + tabela + " " + momento + " ON " + tabela +
                            " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado';");
    }
};

// The word WHERE is cut from the logged condition, the bound value is put in place of its mark and
// the text is lowercased, while the table name is stored in capitals. The space after WHERE stays,
// hence the one before nm_cor.
TEST_F(ExcluiRegistroDb, LogsTheReadableCriterionThenDeletes) {
    ASSERT_TRUE(ExcluiRegistro(c(), "cor", SqlCond("WHERE nm_cor = ?", {"AZUL"})));
    EXPECT_EQ(valor("select group_concat(id) from cor"), "2");
    EXPECT_EQ(valor("select concat_ws('|', id_empresa, id_almoxarifado, id_log, id_usuario, ds_tabela, "
                    "ds_criterioexclusao) from log_gerais"),
              "1|1|1|1|COR| nm_cor = \"azul\"");
    EXPECT_EQ(valor("select dt_data = curdate() and nm_computador = ? from log_gerais",
                    {QString::fromStdString(zorv::app::NomeComputador())}),
              "1");
    // Two rows were deleted before under a single log row, so this deletion gets log code 2.
    ASSERT_TRUE(ExcluiRegistro(c(), "Cor", SqlCond("id = ?", {2})));
    EXPECT_EQ(valor("select max(id_log) from log_gerais"), "2");
    EXPECT_TRUE(mostrados().empty());
}

// CriterioExclusao builds text for people to read, not SQL to run again: single quotes become
// double ones, and numbers stay without quotes.
TEST_F(ExcluiRegistroDb, CriterionCases) {
    struct Caso {
        SqlCond cond;
        std::string criterio;
    } casos[] = {
        {SqlCond("nm_cor = ?", {"O'Brien"}), "nm_cor = \"o\\\"brien\""},
        {SqlCond("Where id = ? AND nm_cor LIKE 'SOMEWHERE%'"), " id = ? and nm_cor like \"some%\""},
        {SqlCond("id = ?", {7}), "id = 7"},
        {SqlCond("nm_cor = ?", {std::string(300, 'a')}), "nm_cor = \"" + std::string(245, 'a')},
    };
    for (const auto& caso : casos) EXPECT_EQ(zorv::app::CriterioExclusao(caso.cond), caso.criterio) << caso.cond.texto;
}

// An empty condition would match the whole table, so blanks alone are refused with a message. A
// table name that is no plain identifier raises an exception instead, since it would become part
// of the statement.
TEST_F(ExcluiRegistroDb, RefusesEmptyConditionAndBadNames) {
    ok();
    EXPECT_FALSE(ExcluiRegistro(c(), "cor", SqlCond("  ")));
    ASSERT_EQ(mostrados().size(), 1u);
    EXPECT_EQ(mostrados()[0], std::string(zorv::app::kMsgCondicaoVazia) + "COR.");
    EXPECT_THROW(ExcluiRegistro(c(), "cor where 1=1 or id", SqlCond("id = ?", {1})), zorv::platform::Exception);
    EXPECT_EQ(contagem("cor"), 3);
    EXPECT_EQ(contagem("log_gerais"), 0);
}

TEST_F(ExcluiRegistroDb, RefusedLogRowShowsItsMessageAndDeletesNothing) {
    recusa("log_gerais", "BEFORE INSERT");
    ok();
    // The log row is written before the deletion, so when it is refused both AZUL rows are still
    // there.
    EXPECT_FALSE(ExcluiRegistro(c(), "cor", SqlCond("nm_cor = ?", {"AZUL"})));
    EXPECT_EQ(mostrados(), std::vector<std::string>{zorv::app::kMsgLogExclusao});
    EXPECT_EQ(contagem("cor"), 3);
    EXPECT_EQ(contagem("contadorcodigo"), 0);  // the drawn log code went back with the rest
}

// A refused deletion returns false without a message, unlike a refused log row. The caller has to
// report it.
TEST_F(ExcluiRegistroDb, FailedDeletionTakesItsLogRowBack) {
    recusa("cor", "BEFORE DELETE");
    EXPECT_FALSE(ExcluiRegistro(c(), "cor", SqlCond("id = ?", {1})));
    EXPECT_TRUE(mostrados().empty());
    EXPECT_EQ(contagem("cor"), 3);
    EXPECT_EQ(contagem("log_gerais"), 0);
}

TEST_F(ExcluiRegistroDb, DeadlockRunsTheWholeTransactionAgain) {
    // The log row's insert (a statement builder) meets the deadlock: it must reach the retry
    // loop, which runs the log and the deletion again from the start.
    deadlockUmaVez("log_gerais", "BEFORE INSERT");
    ASSERT_TRUE(ExcluiRegistro(c(), "cor", SqlCond("nm_cor = ?", {"AZUL"})));
    EXPECT_EQ(valor("select @falhas"), "1");
    // A single log row with code 1 shows that the first attempt left neither a row nor a used-up
    // code behind.
    EXPECT_EQ(valor("select group_concat(id_log) from log_gerais"), "1");
    EXPECT_EQ(contagem("cor"), 1);
    // The same when the deletion itself meets it after the log row was written.
    c().Executar(QStringLiteral("set @falhas = null"));
    deadlockUmaVez("cor", "BEFORE DELETE");
    ASSERT_TRUE(ExcluiRegistro(c(), "cor", SqlCond("id = ?", {2})));
    EXPECT_EQ(valor("select group_concat(id_log order by id_log) from log_gerais"), "1,2");
    EXPECT_EQ(contagem("cor"), 0);
    EXPECT_TRUE(mostrados().empty());
}

// The value holds a quote and a second statement. Bound as a parameter it is only compared with
// nm_cor, so just the row that contains it goes.
TEST_F(ExcluiRegistroDb, HostileCriterionReachesTheServerOnlyAsValues) {
    zorv::test::LigaLogGeral(c());
    const std::string hostil = "x'; DELETE FROM cor; --%";
    c().Executar(QStringLiteral("insert into cor values (9, ?)"), {QString::fromStdString(hostil)});
    ASSERT_TRUE(ExcluiRegistro(c(), "cor", SqlCond("nm_cor = ?", {hostil})));
    // Row 9 is gone and the three original colours remain, so the DELETE inside the value was
    // never run.
    EXPECT_EQ(contagem("cor"), 3);
    EXPECT_EQ(valor("select ds_criterioexclusao from log_gerais"), "nm_cor = \"x\\\"; delete from cor; --%\"");
    // The search is case-sensitive: the value contains cor in small letters, so the capitals in
    // DELETE FROM COR don't match the value's own text.
    for (const auto& texto : zorv::test::TextosDoLog(c()))
        if (texto.find("log_gerais") != std::string::npos || texto.find("DELETE FROM COR") != std::string::npos) {
            EXPECT_EQ(texto.find("x'"), std::string::npos) << texto;
        }
}

// One bank movement table with sample rows. documento is the type code expected in the copy and
// also names the test; chave is the column compared with 5 in the condition.
struct CasoMovimento {
    const char* tabela;
    const char* documento;
    const char* insere;  // two rows, the second without a bank
    const char* chave;
};

class MovimentoDb : public ExcluiRegistroDb, public ::testing::WithParamInterface<CasoMovimento> {};

// Only the row with a bank is copied, but the condition deletes both. The copy takes the place of
// the usual log row, so log_gerais stays empty.
TEST_P(MovimentoDb, RowsWithABankAreCopiedWithTheirCodeAndAllAreDeleted) {
    const CasoMovimento& caso = GetParam();
    db_->ExecutarScript(caso.insere);
    ASSERT_TRUE(ExcluiRegistro(c(), caso.tabela, SqlCond(std::string(caso.chave) + " = ?", {5})));
    EXPECT_EQ(contagem(caso.tabela), 0);
    EXPECT_EQ(contagem("log_gerais"), 0);
    // The count of 1 makes each max() the value of that single copied row. The last two fields are
    // the user who deleted it and the date of deletion.
    EXPECT_EQ(valor("select concat_ws('|', count(*), max(tp_documento), max(id_banco), max(vlr_valor), "
                    "max(dt_emissao), max(id_usuarioexclusao), max(dt_exclusao) = curdate()) "
                    "from bancocontamovimentoexclusao"),
              std::string("1|") + caso.documento + "|341|12.50|2024-03-15|1|1");
}

// The tables name their amount and date differently, such as vlr_pago and dt_recebido, yet all
// must arrive in vlr_valor and dt_emissao. The mixed case of the table names shows that the
// movement tables are recognised in any case. Some second rows belong to warehouse 2 and are
// deleted too, because the caller's condition alone selects the rows.
INSTANTIATE_TEST_SUITE_P(
    Tabelas, MovimentoDb,
    ::testing::Values(
        CasoMovimento{"bancocontamovimento", "BCM",
                      "INSERT INTO bancocontamovimento (id_empresa, id_almoxarifado, id_movimento, id_banco, "
                      "vlr_valor, dt_emissao, id_chave1) VALUES (1, 1, 5, 341, 12.5, '2024-03-15', 'k'), "
                      "(1, 2, 5, NULL, 3, '2024-03-16', 'k');",
                      "id_movimento"},
        CasoMovimento{"PagarQuitado", "PQ",
                      "INSERT INTO pagarquitado (id_empresa, id_almoxarifado, id_pagar, no_parcela, id_pagarquitado, "
                      "id_banco, vlr_pago, dt_pago) VALUES (1, 1, 5, 1, 1, 341, 12.5, '2024-03-15'), "
                      "(1, 1, 5, 2, 1, NULL, 3, '2024-03-16');",
                      "id_pagar"},
        CasoMovimento{"receberquitado", "RQ",
                      "INSERT INTO receberquitado (id_empresa, id_almoxarifado, id_receber, no_parcela, "
                      "id_receberquitado, id_banco, vlr_recebido, dt_recebido) VALUES "
                      "(1, 1, 5, 1, 1, 341, 12.5, '2024-03-15'), (1, 1, 5, 2, 1, NULL, 3, '2024-03-16');",
                      "id_receber"},
        CasoMovimento{"PAGARCHEQUE", "PC",
                      "INSERT INTO pagarcheque (id_empresa, id_almoxarifado, id_pagarcheque, id_banco, no_cheque, "
                      "vlr_valor, dt_emissao) VALUES (1, 1, 5, 341, '000123', 12.5, '2024-03-15'), "
                      "(1, 2, 5, NULL, '000124', 3, '2024-03-16');",
                      "id_pagarcheque"},
        CasoMovimento{"recebercheque", "RC",
                      "INSERT INTO recebercheque (id_empresa, id_almoxarifado, id_recebercheque, id_banco, "
                      "no_cheque, vlr_valor, dt_emissao) VALUES (1, 1, 5, 341, '000123', 12.5, '2024-03-15'), "
                      "(1, 2, 5, NULL, '000124', 3, '2024-03-16');",
                      "id_recebercheque"}),
    [](const ::testing::TestParamInfo<CasoMovimento>& i) { return std::string(i.param.documento); });

// Receivables share the columns of payables in the copy: id_receber 8 goes to id_pagar,
// id_receberquitado 2 to id_pagarquitado and dt_compensado to dt_compensacao. A cheque's number
// goes to no_documento with its leading zeros.
TEST_F(ExcluiRegistroDb, MovementCopyKeepsTheColumnMapping) {
    db_->ExecutarScript(
        "INSERT INTO pagarcheque (id_empresa, id_almoxarifado, id_pagarcheque, id_banco, no_agencia, "
        "no_contacorrente, no_cheque, dt_compensacao) VALUES (1, 1, 5, 1, '0001', '12345-6', '000777', '2024-04-01');"
        "INSERT INTO receberquitado (id_empresa, id_almoxarifado, id_receber, no_parcela, id_receberquitado, "
        "id_banco, dt_compensado) VALUES (1, 1, 8, 3, 2, 1, '2024-05-02');");
    ASSERT_TRUE(ExcluiRegistro(c(), "pagarcheque", SqlCond("id_pagarcheque = ?", {5})));
    ASSERT_TRUE(ExcluiRegistro(c(), "receberquitado", SqlCond("id_receber = ?", {8})));
    EXPECT_EQ(valor("select concat_ws('|', no_agencia, no_contacorrente, no_documento, dt_compensacao) from "
                    "bancocontamovimentoexclusao where tp_documento = 'PC'"),
              "0001|12345-6|000777|2024-04-01");
    EXPECT_EQ(valor("select concat_ws('|', id_pagar, no_parcela, id_pagarquitado, dt_compensacao) from "
                    "bancocontamovimentoexclusao where tp_documento = 'RQ'"),
              "8|3|2|2024-05-02");
}

// The copy is made before the deletion, so a refused copy leaves the payment in place. No message
// appears here, in contrast to a refused row in log_gerais.
TEST_F(ExcluiRegistroDb, FailedMovementCopyDeletesNothingAndShowsNothing) {
    db_->ExecutarScript(
        "INSERT INTO pagarquitado (id_empresa, id_almoxarifado, id_pagar, no_parcela, id_pagarquitado, id_banco) "
        "VALUES (1, 1, 5, 1, 1, 341);");
    recusa("bancocontamovimentoexclusao", "BEFORE INSERT");
    EXPECT_FALSE(ExcluiRegistro(c(), "pagarquitado", SqlCond("id_pagar = ?", {5})));
    EXPECT_TRUE(mostrados().empty());
    EXPECT_EQ(contagem("pagarquitado"), 1);
}

}  // namespace
