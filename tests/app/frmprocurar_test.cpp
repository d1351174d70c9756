/*
 * Covers the search window that lets a user pick a row, and the functions that build its SQL.
 * MontaListaProcura joins the parts of a statement into the full list, and MontaFiltroProcura adds
 * a condition on the description column, which ExpressaoDescricao finds in the select text. These
 * are checked as plain text without a server. The window itself runs against a small table: typing
 * filters the list, and Procurar returns the chosen code and description, or nothing on cancel.
 */
#include "app/frmprocurar.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "app/globais.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "tests/app/logservidor.h"
#include "tests/support/medidas.h"
#include "tests/support/testdb.h"

namespace ui = zorv::platform::ui;
using zorv::app::PartesProcura;
using zorv::app::SqlCond;
using zorv::app::TfrmProcurar;

TEST(ProcuraTest, BuildsListAndFilterStatements) {
    // The description is the text between the comma after the first column and the next "as", in
    // either case, with its spaces kept. Commas inside concat do not end it. A select with one
    // column has no description and gives nullopt.
    EXPECT_EQ(zorv::app::ExpressaoDescricao("Select id_usuario as Codigo,        nm_usuario as Descricao "),
              "        nm_usuario ");
    EXPECT_EQ(zorv::app::ExpressaoDescricao("Select id as Codigo, concat(a, ' ', b) AS Nome, x"),
              " concat(a, ' ', b) ");
    EXPECT_EQ(zorv::app::ExpressaoDescricao("Select id as Codigo"), std::nullopt);

    // This condition lacks the keyword, so WHERE is put in front. The next one brings its own
    // "where" and is left as written.
    PartesProcura p{"Select id as Codigo, nm as Nome ", "From t ", SqlCond("ativo <> \"N\""), "Order By nm "};
    EXPECT_EQ(zorv::app::MontaListaProcura(p).sql.toStdString(),
              "Select id as Codigo, nm as Nome \nFrom t \nWHERE ativo <> \"N\"\nOrder By nm ");
    p.where = SqlCond("where ativo = ?", {"S"});
    auto lista = zorv::app::MontaListaProcura(p);
    EXPECT_EQ(lista.sql.toStdString(), "Select id as Codigo, nm as Nome \nFrom t \nwhere ativo = ?\nOrder By nm ");
    ASSERT_EQ(lista.params.size(), 1u);

    // The existing condition goes in parentheses, so an OR inside it could not swallow the filter.
    // Its parameter stays first, matching the order of the question marks.
    auto f = zorv::app::MontaFiltroProcura(p, "5%_", zorv::app::cbIniciaCom);
    EXPECT_EQ(f.sql.toStdString(),
              "Select id as Codigo, nm as Nome \nFrom t \nWHERE (ativo = ?) AND ( NM  Like Upper(?))\nOrder By nm ");
    ASSERT_EQ(f.params.size(), 2u);
    // The typed % and _ are escaped to match themselves, and the last % is the wildcard added for
    // "starts with". The text 5%_ therefore becomes 5\%\_% once the C++ escapes are read.
    EXPECT_EQ(f.params[1].toString().toStdString(), "5\\%\\_%");
    p.where = SqlCond();
    auto c = zorv::app::MontaFiltroProcura(p, "jo", zorv::app::cbContem);
    EXPECT_EQ(c.sql.toStdString(), "Select id as Codigo, nm as Nome \nFrom t \nWhere  nm  Like Upper(?)\nOrder By nm ");
    EXPECT_EQ(c.params[0].toString().toStdString(), "%jo%");
    // Without a description column there is nothing to filter on, so building the filter throws,
    // although the search for the expression merely returned nullopt.
    p.select = "Select id as Codigo";
    EXPECT_THROW(zorv::app::MontaFiltroProcura(p, "x", zorv::app::cbContem), zorv::platform::Exception);
}

namespace {
class ProcurarDb : public ::testing::Test {
protected:
    void SetUp() override {
        if (!zorv::test::TestDatabase::Disponivel()) GTEST_SKIP() << "no test database server";
        db_ = std::make_unique<zorv::test::TestDatabase>();
        // Rows 5 and 6, and 7 and 8, differ where a wildcard would match both: an unescaped "50%"
        // also finds "500 off", and "a_b" also finds "axb". Row 4 is inactive, so 9 of the 10 rows
        // are listed. The four backslashes of row 9 are two in SQL and one in the table.
        db_->ExecutarScript(
            "CREATE TABLE pessoa (id INT PRIMARY KEY, nm VARCHAR(40), ativo CHAR(1));"
            "INSERT INTO pessoa VALUES (1,'JOÃO','S'),(2,'joana','S'),(3,'Ana Jo','S'),(4,'Jonas','N'),"
            "(5,'50% off','S'),(6,'500 off','S'),(7,'a_b','S'),(8,'axb','S'),(9,'O''Brien\\\\x','S'),"
            "(10,'日本','S');");
        // Switched on after the inserts, whose text holds the very strings that the log is later
        // required not to contain.
        zorv::test::LigaLogGeral(db_->conexao());
        ui::teste::Ativar(true);
        ui::teste::Limpar();
    }
    void TearDown() override { ui::teste::Ativar(false); }
    PartesProcura partes() {
        return {"Select id as Codigo, nm as Descricao ", "From pessoa ", SqlCond("ativo <> \"N\""), "Order By id "};
    }
    // Reads the first column from top to bottom. The expected lists rely on the "Order By id" of
    // partes().
    std::vector<std::string> codigos(TfrmProcurar& f) {
        std::vector<std::string> r;
        auto* grid = f.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        for (int i = 0; i < f.Linhas(); ++i) r.push_back(grid->model()->index(i, 0).data().toString().toStdString());
        return r;
    }
    std::unique_ptr<zorv::test::TestDatabase> db_;
};
using V = std::vector<std::string>;
}  // namespace

TEST_F(ProcurarDb, FiltersByCriterionAndReturnsTheChosenCode) {
    ui::teste::ResponderModal([this](QDialog& d) {
        auto& f = static_cast<TfrmProcurar&>(d);
        EXPECT_EQ(zorv::app::frmProcurar, &f);
        EXPECT_EQ(f.windowTitle().toStdString(), "Pessoas");
        f.show();
        EXPECT_EQ(f.Linhas(), 9);
        // Every code and name shows whole in its column.
        auto* grade = f.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        for (int linha = 0; linha < f.Linhas(); ++linha)
            for (int coluna = 0; coluna < grade->model()->columnCount(); ++coluna) {
                const QString texto = grade->model()->index(linha, coluna).data().toString();
                EXPECT_EQ(zorv::test::FaltaNaColuna(grade, coluna, texto), 0) << texto.toStdString();
            }
        auto* edit = f.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        struct Caso {
            const char* texto;
            int criterio;
            V esperado;
        };
        // Matching ignores case, so "jo" finds JOÃO and joana at the start, and also "Ana Jo"
        // anywhere. Jonas never appears, because the filter is added to the list's own condition
        // and does not replace it.
        const std::vector<Caso> casos = {
            {"jo", zorv::app::cbIniciaCom, V{"1", "2"}},
            {"jo", zorv::app::cbContem, V{"1", "2", "3"}},
            {"50%", zorv::app::cbIniciaCom, V{"5"}},
            {"a_b", zorv::app::cbContem, V{"7"}},
            {"o'brien\\", zorv::app::cbIniciaCom, V{"9"}},
            {"日", zorv::app::cbContem, V{"10"}},
            {"zz", zorv::app::cbContem, V{}},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.texto);
            // Choosing a criterion empties the text and brings back all 9 rows, even when that
            // button was already selected, as happens for the last case.
            f.findChild<QRadioButton*>(c.criterio == zorv::app::cbContem ? QStringLiteral("rbContem")
                                                                         : QStringLiteral("rbIniciaCom"))
                ->click();
            EXPECT_EQ(f.Tag(), c.criterio);
            EXPECT_TRUE(edit->text().isEmpty());
            EXPECT_EQ(f.Linhas(), 9);
            edit->setText(QString::fromStdString(c.texto));
            EXPECT_EQ(codigos(f), c.esperado);
        }
        // Emptying the text shows the whole list again; Down moves to the next row.
        edit->clear();
        EXPECT_EQ(f.Linhas(), 9);
        // The keys go to the text field but move the grid's current row: from code 1, two Downs
        // reach 3 and one Up returns to 2.
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::keyClick(edit, Qt::Key_Down);
        // Column names are matched without regard to case, hence the two spellings.
        EXPECT_EQ(f.Campo("codigo"), "3");
        QTest::keyClick(edit, Qt::Key_Up);
        EXPECT_EQ(f.Campo("Codigo"), "2");
        // A double click accepts the current row, so code 2 is what Procurar returns.
        f.DBGrid1DblClick();
        return f.result();
    });
    auto r = zorv::app::Procurar(partes(), "Pessoas", {}, nullptr, &db_->conexao());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->codigo, "2");
    EXPECT_EQ(r->descricao, "joana");
    EXPECT_EQ(zorv::app::frmProcurar, nullptr);
    EXPECT_EQ(db_->conexao().Escalar(QStringLiteral("SELECT COUNT(*) FROM pessoa")).toInt(), 10);
    const auto log = zorv::test::TextosDoLog(db_->conexao());
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& e) { return e.find("Like Upper(?)") != std::string::npos; }));
    // The typed text must travel as a parameter. The log has to hold the statement with its
    // question mark, and none of these typed strings in any entry returned.
    for (const auto& entrada : log)
        for (const char* hostil : {"50%", "a_b", "o'brien", "日", "jo"})
            EXPECT_EQ(entrada.find(hostil), std::string::npos) << entrada;
}

TEST_F(ProcurarDb, CancelReturnsNothingAndBadSelectShowsTheFilterError) {
    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = static_cast<TfrmProcurar&>(d);
        f.show();
        EXPECT_EQ(f.windowTitle().toStdString(), "Formulário de Pesquisa");
        ui::teste::ResponderBotao(ui::idOK);
        // The list itself opens, since SQL accepts an alias without "as". The error appears once
        // something is typed, because building the filter throws; the window then shows the
        // message and an empty grid.
        f.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("x"));
        EXPECT_EQ(f.Linhas(), 0);
        return static_cast<int>(QDialog::Rejected);
    });
    PartesProcura p = partes();
    p.select = "Select id as Codigo, nm Descricao ";  // no alias keyword: the description is not found
    EXPECT_FALSE(zorv::app::Procurar(p, "", {}, nullptr, &db_->conexao()).has_value());
    const auto& m = ui::teste::Mostrados();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].text.toStdString(), "Ocorreu um erro interno, por favor\rcomunicar o setor de informática.");
    EXPECT_EQ(zorv::app::frmProcurar, nullptr);
}

TEST_F(ProcurarDb, NovoChecksTheCategoryAndReadsTheListAgain) {
    int chamadas = 0;
    // Passing this function is what the New button depends on here. It adds an active row, so the
    // list must grow from 9 to 10 once it has been read again.
    auto incluir = [&](TfrmProcurar&) {
        ++chamadas;
        db_->conexao().Executar(QStringLiteral("INSERT INTO pessoa VALUES (11, 'Nova', 'S')"));
    };
    ui::teste::ResponderModal([&](QDialog& d) {
        auto& f = static_cast<TfrmProcurar&>(d);
        f.show();
        auto* novo = f.findChild<QPushButton*>(QStringLiteral("BtnNovo"));
        EXPECT_TRUE(novo->isVisible());
        // Category C is refused with a message and the function is not called, while S runs it.
        // The category is read at the click, so changing the global between two clicks is enough.
        zorv::app::CategoriaUsuario = "C";
        ui::teste::ResponderBotao(ui::idOK);
        novo->click();
        EXPECT_EQ(chamadas, 0);
        zorv::app::CategoriaUsuario = "S";
        novo->click();
        EXPECT_EQ(chamadas, 1);
        EXPECT_EQ(f.Linhas(), 10);
        return static_cast<int>(QDialog::Rejected);
    });
    zorv::app::Procurar(partes(), "", incluir, nullptr, &db_->conexao());
    // Restores the global by hand, since this fixture's TearDown does not touch it.
    zorv::app::CategoriaUsuario.clear();
    // The window and one refusal: the permitted click shows no message.
    ASSERT_EQ(ui::teste::Mostrados().size(), 2u);
    EXPECT_EQ(ui::teste::Mostrados()[1].text.toStdString(), "Usuário com restrições\rOperação cancelada");
    EXPECT_EQ(ui::teste::Mostrados()[1].caption.toStdString(), "Atenção");
}
