/*
 * Drives the account-chart browser as a modal window over a test database, checking both what its
 * widgets show and what the tables hold afterwards. A test passes its steps to `abre`, which
 * queues them as the answer to the next modal window, opens the browser and hands back the picked
 * code. Answers to message boxes and nested windows are used in the order queued, so they must be
 * queued before the click or key that opens the box. Shown boxes pile up in a shared record until
 * `Limpar`, so tests that compare texts several times clear it in between.
 */
#include "accounts/frmplanocontaselecao.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "accounts/frmplcontacadastro.h"
#include "app/globais.h"
#include "platform/texto.h"
#include "platform/ui/dialogs.h"
#include "tests/registries/bancoregistros.h"
#include "tests/support/testsupport.h"

namespace ac = zorv::accounts;
namespace ui = zorv::platform::ui;
namespace fs = std::filesystem;

namespace {

// The user's name and id form the folder name of the saved grid layout, here MARIA(3), and the
// program folder is where that tree is created. Both are process-wide state, so they are set
// before each test and undone after it.
class PlanoContaSelecaoDb : public zorv::test::BancoRegistros {
protected:
    void SetUp() override {
        BancoRegistros::SetUp();
        // A skip raised in the base SetUp returns from that call alone, so it has to be tested for
        // here before anything else is prepared.
        if (IsSkipped()) return;
        setenv("ZORV_PROGRAM_DIR", dir_.str().c_str(), 1);
        zorv::app::NomeUsuario = "MARIA";
        zorv::app::IdUsuario = "3";
    }
    void TearDown() override {
        unsetenv("ZORV_PROGRAM_DIR");
        zorv::app::NomeUsuario.clear();
        zorv::app::IdUsuario.clear();
        BancoRegistros::TearDown();
    }
    // Opens the browser as the client window does, `passos` driving it while shown.
    std::optional<std::string> abre(const std::function<void(ac::TfrmPlanoContaSelecao&)>& passos) {
        // Must be queued before the browser opens, as the handler runs in place of the modal loop.
        // The cast inside is unchecked, so the next modal window has to be the browser itself.
        ui::teste::ResponderModal([&](QDialog& d) {
            d.show();
            passos(static_cast<ac::TfrmPlanoContaSelecao&>(d));
            // Steps that leave the window open count as a cancel and give nullopt. If a step has
            // already accepted, the window is hidden and its result must not be overwritten.
            if (d.isVisible()) d.reject();
            return d.result();
        });
        return ac::SelecionaContaPlano(nullptr);
    }
    // Answers the next entry window: its level and caption kept, closed without saving.
    void respondeCadastro(std::string& nivel, QString& titulo) {
        // The handler writes through references long after this method has returned, so both
        // variables must outlive the opening of the entry window.
        ui::teste::ResponderModal([&](QDialog& d) {
            auto& f = static_cast<ac::TfrmPlContaCadastro&>(d);
            nivel = f.Nivel;
            titulo = f.windowTitle();
            return static_cast<int>(QDialog::Rejected);
        });
    }
    // Descriptions are indented with leading blanks according to level, so they are trimmed to be
    // compared by name.
    static std::vector<std::string> descricoes(const ac::TfrmPlanoContaSelecao& f) {
        std::vector<std::string> r;
        for (const auto& l : f.Linhas()) r.push_back(zorv::platform::trimEspacos(l.descricao));
        return r;
    }
    // Row numbers shift whenever the chart expands, collapses or is filtered, so rows are looked
    // up by name just before use. The first exact match wins, and -1 means the row is not listed.
    static int linhaDe(const ac::TfrmPlanoContaSelecao& f, const std::string& descricao) {
        const auto d = descricoes(f);
        for (std::size_t i = 0; i < d.size(); ++i)
            if (d[i] == descricao) return static_cast<int>(i);
        return -1;
    }
    // The texts of the message boxes shown since the last Limpar.
    static std::vector<std::string> mensagens() {
        std::vector<std::string> r;
        for (const auto& d : ui::teste::Mostrados())
            if (d.tipo == QStringLiteral("message")) r.push_back(d.text.toStdString());
        return r;
    }
    static QPushButton* botao(QWidget& w, const char* nome) { return w.findChild<QPushButton*>(QLatin1String(nome)); }
    // Reads the first column of the first row. No row gives an empty string and a database null
    // gives "NULL", so the two can be told apart.
    std::string valor(const std::string& sql) {
        QSqlQuery q = c().Consultar(QString::fromStdString(sql));
        if (!q.next()) return {};
        return q.value(0).isNull() ? "NULL" : q.value(0).toString().toStdString();
    }
    zorv::test::TempDir dir_;
};

TEST_F(PlanoContaSelecaoDb, OpenedAsTheClientWindowBrowsesExpandsAndPicks) {
    const auto conta = abre([&](auto& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Plano de Contas"));
        // The demo chart opens fully expanded: 4 groups, 5 sub-groups and 4 accounts make 13 rows.
        ASSERT_EQ(f.Linhas().size(), 13u);
        EXPECT_EQ(zorv::platform::trimEspacos(f.Linhas()[0].mascara), "1");
        EXPECT_EQ(f.Linhas()[2].mascara, "1.01.001");
        EXPECT_EQ(f.Linhas()[2].descricao, std::string(16, ' ') + "CAIXA GERAL");
        EXPECT_EQ(f.ContaSelecionada(), "1");
        // L = 3: level 1 collapses, opens level 2, a level-2 row opens level 3, an account does nothing.
        f.GradeDblClick(0);
        EXPECT_EQ(descricoes(f), (std::vector<std::string>{"ATIVO", "PASSIVO", "RECEITAS", "DESPESAS"}));
        f.GradeDblClick(0);
        // Opening level 2 adds the 5 sub-groups to the 4 groups.
        EXPECT_EQ(f.Linhas().size(), 9u);
        EXPECT_EQ(f.LinhaAtual(), 0);
        // A sub-group opens the whole third level, not just its own children: 9 rows plus all 4
        // accounts is 13, though this one holds two of them. The cursor stays on the node that was
        // double-clicked.
        f.GradeDblClick(linhaDe(f, "CAIXA E BANCOS"));
        EXPECT_EQ(f.Linhas().size(), 13u);
        EXPECT_EQ(f.LinhaAtual(), linhaDe(f, "CAIXA E BANCOS"));
        f.GradeDblClick(linhaDe(f, "ALUGUEL"));
        EXPECT_EQ(f.Linhas().size(), 13u);
        f.IrPara(linhaDe(f, "ALUGUEL"));
        // F11 picks the current row, so the call returns ALUGUEL's reduced code, 13. The
        // `template` keyword is needed because `f` is an `auto` parameter and its type is
        // dependent.
        QTest::keyClick(f.template findChild<QTableView*>(QStringLiteral("Grade")), Qt::Key_F11);
    });
    EXPECT_EQ(conta, std::optional<std::string>("13"));
    // The shared window variable has to be empty again once the browser has returned.
    EXPECT_EQ(ac::frmPlanoContaSelecao, nullptr);
}

TEST_F(PlanoContaSelecaoDb, DefaultColumnsShowTheirTitlesAndEnterStartsNoInsertion) {
    abre([&](auto& f) {
        // Keyboard focus is given to widgets of the active window, so it is activated before
        // `setFocus` is relied upon.
        QApplication::setActiveWindow(&f);
        auto* grade = f.template findChild<QTableView*>(QStringLiteral("Grade"));
        QHeaderView* h = grade->horizontalHeader();
        // A section narrower than its size hint would cut off the column title.
        for (int i = 0; i < h->count(); ++i) EXPECT_GE(h->sectionSize(i), h->sectionSizeHint(i)) << i;
        // Drops what was recorded while opening, so the emptiness check below concerns the two
        // Enter presses alone.
        ui::teste::Limpar();
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Return);
        auto* busca = f.template findChild<QLineEdit*>(QStringLiteral("edtBusca"));
        busca->setFocus();
        QTest::keyClicks(busca, QStringLiteral("CAIXA"));
        QTest::keyClick(busca, Qt::Key_Return);
        EXPECT_TRUE(ui::teste::Mostrados().empty());
        // Return in a QDialog can press a default button. An insertion would show up as a recorded
        // window, and an accept or cancel would hide the browser, so both are checked.
        EXPECT_TRUE(f.isVisible());
    });
}

TEST_F(PlanoContaSelecaoDb, EmptyChartHandsAnEmptyCodeAndCancelKeepsTheCallers) {
    c().Executar(QStringLiteral("delete from plano3"));
    c().Executar(QStringLiteral("delete from plano2"));
    c().Executar(QStringLiteral("delete from plano1"));
    // OK with no rows still counts as a pick and returns an engaged optional holding an empty
    // string. Callers rely on nullopt to mean that their present account stays.
    EXPECT_EQ(abre([](auto& f) {
                  EXPECT_TRUE(f.Linhas().empty());
                  botao(f, "btnOK")->click();
              }),
              std::optional<std::string>(""));
    EXPECT_EQ(abre([](auto&) {}), std::nullopt);
}

TEST_F(PlanoContaSelecaoDb, HundredsOfNodesBrowsedAndSearchedWithLiteralWildcards) {
    // Adds 300 accounts under 1.02 with reduced codes 101 to 400, using MariaDB's sequence table,
    // and five under 4.01 whose names hold wildcard and quote characters. The last row belongs to
    // company 2 and must not appear.
    db_->ExecutarScript(
        "INSERT INTO plano3 (id_empresa, id_almoxarifado, id_plano1, id_plano2, id_plano3, ds_plano3, id_contacx) "
        "SELECT 1, 1, 1, 2, seq, CONCAT('CLIENTE ', LPAD(seq, 3, '0')), 100 + seq FROM seq_1_to_300;"
        "INSERT INTO plano3 (id_empresa, id_almoxarifado, id_plano1, id_plano2, id_plano3, ds_plano3, id_contacx) "
        "VALUES (1, 1, 4, 1, 2, 'DESCONTO 10%', 501), (1, 1, 4, 1, 3, 'DESCONTO 100', 502),"
        "(1, 1, 4, 1, 4, 'D''AGUA', 503), (1, 1, 4, 1, 5, 'TAXA_A', 504), (1, 1, 4, 1, 6, 'TAXAXA', 505);"
        "INSERT INTO plano3 (id_empresa, id_almoxarifado, id_plano1, id_plano2, id_plano3, ds_plano3, id_contacx) "
        "VALUES (2, 1, 4, 1, 9, 'DESCONTO 10% OUTRA', 601);");
    const auto conta = abre([&](auto& f) {
        // 13 demo rows plus 300 clients plus 5 accounts; the row of the other company is left out.
        EXPECT_EQ(f.Linhas().size(), 318u);
        auto* busca = f.template findChild<QLineEdit*>(QStringLiteral("edtBusca"));
        struct Caso {
            const char* texto;
            std::vector<std::string> achados;
        } casos[] = {
            {"10%", {"DESCONTO 10%"}}, {"taxa_", {"TAXA_A"}}, {"'", {"D'AGUA"}}, {"CLIENTE 150", {"CLIENTE 150"}}};
        // The typed text is matched literally and without regard to case. "10%" must not find
        // DESCONTO 100, "taxa_" finds TAXA_A but not TAXAXA, and a lone quote must not break the
        // query.
        for (const auto& caso : casos) {
            busca->setText(QString::fromUtf8(caso.texto));
            EXPECT_EQ(descricoes(f), caso.achados) << caso.texto;
        }
        busca->setText(QStringLiteral("CLIENTE 2"));
        // Matches CLIENTE 200 to CLIENTE 299. Numbers such as 002 and 020 start with a zero and do
        // not match.
        EXPECT_EQ(f.Linhas().size(), 100u);
        // Moving the cursor is not a pick: the steps end without OK, so the result is nullopt.
        f.IrPara(5);
    });
    EXPECT_EQ(conta, std::nullopt);
    EXPECT_EQ(abre([&](auto& f) {
                  f.template findChild<QLineEdit*>(QStringLiteral("edtBusca"))->setText(QStringLiteral("CLIENTE 205"));
                  // The search leaves one row and OK takes it without a click in the grid. Its
                  // reduced code is 100 + 205 = 305.
                  botao(f, "btnOK")->click();
              }),
              std::optional<std::string>("305"));
}

TEST_F(PlanoContaSelecaoDb, InsertionLevelsWithFourLevels) {
    // Set before opening. With four levels, the third becomes a sub-group level and accounts move
    // down to the fourth, so the same row yields other parents than in the three-level demo.
    c().Executar(QStringLiteral("update empresaalmoxarifado set id_nivelcontabil = 4"));
    abre([&](auto& f) {
        std::string nivel;
        QString titulo;
        f.IrPara(linhaDe(f, "CAIXA GERAL"));
        // Each queued answer serves one window, so it is queued again before every insertion;
        // `nivel` and `titulo` are overwritten each time.
        respondeCadastro(nivel, titulo);
        QTest::keyClick(&f, Qt::Key_F7);
        // From account row 1.01.001, F7 inserts a sibling at level 3, so the caption names the
        // parent 1.01. The account button goes one level deeper and names 1.01.001 itself.
        EXPECT_EQ(nivel, "3");
        EXPECT_EQ(titulo, QStringLiteral("Inserção de sub-grupo no grupo 1.01"));
        EXPECT_EQ(f.LinhaAtual(), linhaDe(f, "CAIXA GERAL"));
        respondeCadastro(nivel, titulo);
        botao(f, "btnConta")->click();
        EXPECT_EQ(nivel, "4");
        EXPECT_EQ(titulo, QStringLiteral("Inserção de conta no sub-grupo 1.01.001"));
        respondeCadastro(nivel, titulo);
        botao(f, "btnGrupo")->click();
        EXPECT_EQ(nivel, "1");
        // A group has no parent, so nothing follows the blank at the end of the caption.
        EXPECT_EQ(titulo, QStringLiteral("Inserção de grupo "));
        // CLIENTES is a level-2 row, while a level-4 account needs a level-3 parent. The insertion
        // is refused before an entry window is created, hence the null variable below.
        f.IrPara(linhaDe(f, "CLIENTES"));
        ui::teste::Limpar();
        ui::teste::ResponderBotao(ui::idOK);
        QTest::keyClick(&f, Qt::Key_F8);
        EXPECT_EQ(mensagens(), (std::vector<std::string>{"Para inserir uma conta, deve selecionar um sub-grupo"}));
        EXPECT_EQ(ui::teste::Pendentes(), 0u);
        EXPECT_EQ(ac::frmPlContaCadastro, nullptr);
    });
}

TEST_F(PlanoContaSelecaoDb, AlterOpensTheEntryWindowWithTheRow) {
    abre([&](auto& f) {
        f.IrPara(linhaDe(f, "ALUGUEL"));
        ui::teste::ResponderModal([&](QDialog& d) {
            auto& e = static_cast<ac::TfrmPlContaCadastro&>(d);
            EXPECT_EQ(e.windowTitle(), QStringLiteral("Alteração "));
            EXPECT_EQ(e.IdContacx, "13");
            auto* nome = e.findChild<QLineEdit*>(QStringLiteral("edtNome"));
            auto* codigo = e.findChild<QLineEdit*>(QStringLiteral("edtCodigo"));
            EXPECT_EQ(codigo->text(), QStringLiteral("4.01.001"));
            // An existing account keeps its code, since its place in the chart depends on it.
            EXPECT_FALSE(codigo->isEnabled());
            EXPECT_EQ(nome->text(), QStringLiteral("ALUGUEL"));
            return static_cast<int>(QDialog::Rejected);
        });
        botao(f, "btnAltera")->click();
        // Proves that the entry window really opened; otherwise the expectations inside the
        // handler would never have run and the test would pass unnoticed.
        EXPECT_EQ(ui::teste::Pendentes(), 0u);
    });
}

TEST_F(PlanoContaSelecaoDb, DeletionRefusedForLinksAndChildrenElseConfirmed) {
    // Links reduced code 11, BANCO CONTA MOVIMENTO, to a client/supplier record so that the first
    // case has something to be refused for.
    c().Executar(QStringLiteral("update cli_for set id_contacx = 11 where id_clifor = 2"));
    abre([&](auto& f) {
        // One case per kind of obstacle: a linked record, child nodes and cost-centre shares.
        // Texts are compared character by character, with the leading carriage return and the
        // closing separator.
        struct Caso {
            const char* no;
            const char* lista;
        } casos[] = {{"BANCO CONTA MOVIMENTO", "\r->Vínculo em Clientes/Fornecedores; "},
                     {"ATIVO", "\r->Vículo no Plano de Contas; "},
                     {"ALUGUEL", "\r->Vínculo em Rateio de Centro de Custo; "}};
        for (const auto& caso : casos) {
            ui::teste::Limpar();
            ui::teste::ResponderBotao(ui::idOK);
            f.IrPara(linhaDe(f, caso.no));
            botao(f, "SpeedButton3")->click();
            EXPECT_EQ(mensagens(),
                      (std::vector<std::string>{
                          std::string("Operação de caixa já movimentada com o(s) documento(s) abaixo:") + caso.lista}))
                << caso.no;
            EXPECT_NE(linhaDe(f, caso.no), -1);
        }
        ui::teste::Limpar();
        ui::teste::ResponderBotao(ui::idNo);
        f.IrPara(linhaDe(f, "VENDAS A VISTA"));
        botao(f, "SpeedButton3")->click();
        EXPECT_NE(linhaDe(f, "VENDAS A VISTA"), -1);
        ui::teste::ResponderBotao(ui::idYes);
        // The cursor is still on the row after the No, so the second click acts on the same
        // account. Without a clear in between, both confirmations remain in the record, which is
        // why two are expected.
        botao(f, "SpeedButton3")->click();
        EXPECT_EQ(mensagens(), (std::vector<std::string>(2, "Confirma a exclusão da conta ?")));
        EXPECT_EQ(linhaDe(f, "VENDAS A VISTA"), -1);
        EXPECT_EQ(f.LinhaAtual(), 0);
    });
    // One account of the four is gone and the sub-group above it stays, so the count of sub-groups
    // is still 5.
    EXPECT_EQ(valor("select count(*) from plano3"), "3");
    EXPECT_EQ(valor("select count(*) from plano2"), "5");
}

TEST_F(PlanoContaSelecaoDb, LongPostingListIsCutAt255) {
    std::string sql =
        "INSERT INTO contabil (id_empresa, id_almoxarifado, id_plano1, id_plano2, id_plano3, id_contacx, "
        "tp_documento, id_chave1, id_chave3, id_chave4, id_chave5) VALUES ";
    // Eight payments posted to account 10, CAIXA GERAL, with a different third key each. At about
    // fifty characters per entry, the list runs well past 255.
    for (int i = 1; i <= 8; ++i)
        sql += std::string(i > 1 ? "," : "") + "(1, 1, 1, 1, 1, 10, 'PC', '1', '" + std::to_string(i) + "', '1', '1')";
    sql += ",(1, 1, 1, 1, 1, 10, 'ZZ', '1', '1', '1', '1');";
    db_->ExecutarScript(sql);
    abre([&](auto& f) {
        f.IrPara(linhaDe(f, "CAIXA GERAL"));
        ui::teste::ResponderBotao(ui::idOK);
        botao(f, "SpeedButton3")->click();
        ASSERT_EQ(mensagens().size(), 1u);
        // Converted first because the limit counts characters: in UTF-8 the accented letters take
        // two bytes each, so the size of the std::string would be larger.
        const QString texto = QString::fromStdString(mensagens()[0]);
        EXPECT_EQ(texto.size(), 255);
        EXPECT_TRUE(texto.startsWith(
            QStringLiteral("Operação de caixa já movimentada com o(s) documento(s) abaixo:\r->Pagamento, título(")));
    });
    EXPECT_EQ(valor("select count(*) from plano3 where id_contacx = 10"), "1");
}

TEST_F(PlanoContaSelecaoDb, ClassificationIsAllOrNothing) {
    abre([&](auto& f) {
        // Classifying a group also marks the sub-groups and accounts below it, so three tables are
        // written for one confirmation.
        f.IrPara(linhaDe(f, "ATIVO"));
        ui::teste::ResponderBotao(ui::idYes);
        ui::teste::ResponderBotao(ui::idOK);
        f.template findChild<QAction*>(QStringLiteral("mnuDespesaVariavel"))->trigger();
        EXPECT_EQ(mensagens(), (std::vector<std::string>{"Confirma a classificação para 'DESPESA VARIÁVEL' ?",
                                                         "Gravado com sucesso !"}));
    });
    EXPECT_EQ(valor("select group_concat(ds_classe) from plano1 where id_plano1 = 1"), "DV");
    EXPECT_EQ(valor("select group_concat(ds_classe) from plano2 where id_plano1 = 1"), "DV,DV");
    EXPECT_EQ(valor("select group_concat(ds_classe) from plano3 where id_plano1 = 1"), "DV,DV");
    // Two marked accounts in the whole table, the same two as under group 1: accounts of other
    // groups were left alone.
    EXPECT_EQ(valor("select count(*) from plano3 where ds_classe = 'DV'"), "2");

    // Rebuilds the column so that it accepts nothing but null. Classifying then fails on the
    // account table, which shows whether the writes to the two upper tables are undone.
    c().Executar(QStringLiteral("alter table plano3 drop column ds_classe"));
    c().Executar(QStringLiteral("alter table plano3 add column ds_classe int null"));
    c().Executar(QStringLiteral("alter table plano3 add constraint sem_classe check (ds_classe is null)"));
    // The messages of the first half would otherwise still be in the record and spoil the exact
    // comparison.
    ui::teste::Limpar();
    abre([&](auto& f) {
        f.IrPara(linhaDe(f, "ATIVO"));
        ui::teste::ResponderBotao(ui::idYes);
        ui::teste::ResponderBotao(ui::idOK);
        f.template findChild<QAction*>(QStringLiteral("mnuReceita"))->trigger();
        EXPECT_EQ(mensagens(), (std::vector<std::string>{"Confirma a classificação para 'RECEITA' ?",
                                                         "Erro ao gravar a classificação"}));
    });
    // Group and sub-groups keep the DV of the first half, so the failed change left no partial
    // result.
    EXPECT_EQ(valor("select ds_classe from plano1 where id_plano1 = 1"), "DV");
    EXPECT_EQ(valor("select group_concat(ds_classe) from plano2 where id_plano1 = 1"), "DV,DV");
}

TEST_F(PlanoContaSelecaoDb, RestrictedUserIsRefused) {
    // Set before the browser opens; this category is refused by every button tried below.
    zorv::app::CategoriaUsuario = "C";
    abre([&](auto& f) {
        for (const char* b : {"btnGrupo", "btnSubGrupo", "btnConta", "btnAltera", "SpeedButton3"}) {
            ui::teste::Limpar();
            ui::teste::ResponderBotao(ui::idOK);
            botao(f, b)->click();
            // Comparing the whole list also shows that no other box, such as a deletion prompt,
            // came before the refusal.
            EXPECT_EQ(mensagens(), (std::vector<std::string>{"Usuário com restrições\rOperação cancelada"})) << b;
        }
    });
    EXPECT_EQ(valor("select count(*) from plano1"), "4");
}

TEST_F(PlanoContaSelecaoDb, GridLayoutKeptPerUserInsideItsFolder) {
    const fs::path arquivo = dir_ / "Configuracao" / "MARIA(3)" / "GRADEPLANOCONTA.TXT";
    abre([&](auto& f) {
        auto* h = f.template findChild<QTableView*>(QStringLiteral("Grade"))->horizontalHeader();
        // `resizeSection` takes a logical column, while `moveSection` takes visual positions: the
        // second column is moved to the front and the third is widened.
        h->resizeSection(2, 333);
        h->moveSection(1, 0);
    });
    ASSERT_TRUE(fs::exists(arquivo));
    const auto lidas = ac::LeLayoutGrade(arquivo.string());
    ASSERT_TRUE(lidas);
    // The file lists columns in visual order, so the moved `id_contacx` comes first. The third
    // column did not move and is still found at index 2.
    EXPECT_EQ((*lidas)[0].campo, "id_contacx");
    EXPECT_EQ((*lidas)[2].largura, 333);
    abre([&](auto& f) {
        auto* h = f.template findChild<QTableView*>(QStringLiteral("Grade"))->horizontalHeader();
        EXPECT_EQ(h->sectionSize(2), 333);
        // Visual position 0 now holds logical column 1, so the saved order was applied on
        // reopening.
        EXPECT_EQ(h->logicalIndex(0), 1);
    });

    // A damaged file is ignored: the default layout is shown (and written back on closing).
    for (const char* estragado : {"lixo\n", "ds_mascara;abc;M\nid_contacx;10;C\nds_plano;10;D\n",
                                  "ds_mascara;10;M\nds_mascara;10;M\nds_plano;10;D\n"}) {
        // The temporary stream is flushed and closed at the end of this statement, so the next
        // line reads the complete file. The samples are a line without fields, a width that is not
        // a number, and a repeated column.
        std::ofstream(arquivo, std::ios::trunc) << estragado;
        EXPECT_FALSE(ac::LeLayoutGrade(arquivo.string())) << estragado;
        abre([&](auto& f) {
            auto* h = f.template findChild<QTableView*>(QStringLiteral("Grade"))->horizontalHeader();
            EXPECT_EQ(h->logicalIndex(0), 0) << estragado;
            EXPECT_EQ(h->sectionSize(2), ac::LayoutPadraoPlano()[2].largura) << estragado;
        });
    }
    // Closing the last browser replaced the damaged file with the default layout.
    EXPECT_EQ(ac::LeLayoutGrade(arquivo.string()), ac::LayoutPadraoPlano());

    // The name becomes part of a path. Taken as it stands it would climb out of Configuracao, so
    // both places it could reach are checked.
    zorv::app::NomeUsuario = "../../ESCAPE";
    abre([](auto&) {});
    EXPECT_FALSE(fs::exists(dir_ / "ESCAPE(3)"));
    EXPECT_FALSE(fs::exists(dir_.path().parent_path() / "ESCAPE(3)"));
    const fs::path dentro = fs::path(ac::ArquivoLayoutPlano());
    // Whatever folder name results, it must lie directly under Configuracao, and the layout must
    // still be saved there.
    EXPECT_EQ(dentro.parent_path().parent_path(), dir_ / "Configuracao");
    EXPECT_TRUE(fs::exists(dentro));
}

}  // namespace
