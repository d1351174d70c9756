/*
 * Exercises the modal city lookup, from its state and name filters to the row it hands back to the
 * caller. ConsultaIBGE blocks while the dialog runs, so each test first queues an answer that
 * works the controls, then checks the optional result. A chosen row fills the result and a closed
 * dialog leaves it empty. The global dialog pointer is set during the call and null after it.
 */
#include "registries/frmconsultaibge.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "tests/registries/bancoregistros.h"

namespace ui = zorv::platform::ui;
using zorv::registries::TfrmConsultaIBGE;

namespace {
// The added cities come in near-identical pairs around characters that mean something in SQL: a
// percent sign, an underscore and an apostrophe.
class ConsultaIBGETest : public zorv::test::BancoRegistros {
protected:
    void SetUp() override {
        BancoRegistros::SetUp();
        if (IsSkipped()) return;
        db_->ExecutarScript(
            "INSERT INTO ibge VALUES (3599901, 'SP', 'VILA 100% VERDE'), (3599902, 'SP', 'VILA 100 VERDE'),"
            "(3599903, 'SP', 'PAU D''ALHO'), (3599904, 'SP', 'SAO_X'), (3599905, 'SP', 'SAOAX');");
    }
    // Reads the first column of the grid in display order, so comparisons check the sorting as
    // well as the filter. The grid is found by object name, and renaming it would leave a null
    // pointer here.
    static std::vector<std::string> ids(TfrmConsultaIBGE& f) {
        std::vector<std::string> r;
        auto* grid = f.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        for (int i = 0; i < f.Linhas(); ++i) r.push_back(grid->model()->index(i, 0).data().toString().toStdString());
        return r;
    }
};
using V = std::vector<std::string>;
}  // namespace

TEST_F(ConsultaIBGETest, FiltersByStateAndNameFragmentAndReturnsTheChosenRow) {
    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = static_cast<TfrmConsultaIBGE&>(d);
        EXPECT_EQ(zorv::registries::frmConsultaIBGE, &f);
        f.show();
        EXPECT_EQ(f.windowTitle().toStdString(), "Consulta de Cidades - IBGE");
        auto* uf = f.findChild<QComboBox*>(QStringLiteral("cbUF"));
        auto* cidade = f.findChild<QLineEdit*>(QStringLiteral("edtCidade"));
        auto* pesquisar = f.findChild<QPushButton*>(QStringLiteral("SpeedButton1"));
        // "Todas" plus the 26 states and the Federal District, which puts AC at index 1 and TO at
        // index 27.
        EXPECT_EQ(uf->count(), 28);
        EXPECT_EQ(uf->currentText().toStdString(), "Todas");
        EXPECT_EQ(uf->itemText(1).toStdString(), "AC");
        EXPECT_EQ(uf->itemText(27).toStdString(), "TO");
        // Every municipality, by state and name.
        EXPECT_EQ(f.Linhas(), 17);
        EXPECT_EQ(ids(f).front(), "1302603");
        struct Caso {
            const char* uf;
            const char* texto;
            V esperado;
        };
        // Wildcards typed by the user must count as plain characters. If % were a wildcard, "100%"
        // would also find VILA 100 VERDE (3599902); if _ were one, "o_x" would also find SAOAX
        // (3599905). RJ with "paulo" is empty because both filters apply together, and it stays
        // last so that the next step starts from an empty list.
        const std::vector<Caso> casos = {
            {"SP", "",
             V{"3509502", "3599903", "3543402", "3548500", "3550308", "3599905", "3599904", "3599902", "3599901"}},
            {"PR", "rin", V{"4113700", "4115200"}},
            {"Todas", "rio", V{"3304557"}},
            {"SP", "100%", V{"3599901"}},
            {"SP", "o_x", V{"3599904"}},
            {"SP", "d'a", V{"3599903"}},
            {"RJ", "paulo", V{}},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.uf) + " " + c.texto);
            uf->setCurrentText(QString::fromUtf8(c.uf));
            cidade->clear();
            // Typed as keystrokes after clearing the previous case, so the conversion to capitals
            // is tested along with the search.
            QTest::keyClicks(cidade, QString::fromUtf8(c.texto));
            EXPECT_EQ(cidade->text(), QString::fromUtf8(c.texto).toUpper());
            pesquisar->click();
            EXPECT_EQ(ids(f), c.esperado);
        }
        // Double-clicking an empty list keeps the dialog open.
        f.DBGrid1DblClick();
        // A QDialog's result starts as Rejected, so this shows that the double click did not
        // accept.
        EXPECT_EQ(f.result(), QDialog::Rejected);
        uf->setCurrentText(QStringLiteral("AM"));
        cidade->clear();
        pesquisar->click();
        // No row is selected by hand: the search itself must leave one current. Returning the
        // dialog's own result then proves that the double click accepted it.
        f.DBGrid1DblClick();
        return f.result();
    });
    auto r = zorv::registries::ConsultaIBGE();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->id, "1302603");
    EXPECT_EQ(r->municipio, "MANAUS");
    EXPECT_EQ(r->uf, "AM");
    EXPECT_EQ(zorv::registries::frmConsultaIBGE, nullptr);
}

// No steps are needed inside the dialog, so a plain button answer closes it.
TEST_F(ConsultaIBGETest, ClosingReturnsCancel) {
    ui::teste::ResponderBotao(QDialog::Rejected);
    EXPECT_FALSE(zorv::registries::ConsultaIBGE().has_value());
    EXPECT_EQ(zorv::registries::frmConsultaIBGE, nullptr);
}

// The lookup opens with the focus in the city's name: what the cashier types goes there, not to the state.
TEST_F(ConsultaIBGETest, OpensWithTheFocusInTheCityName) {
    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = static_cast<TfrmConsultaIBGE&>(d);
        f.show();
        // Qt has no focus widget until one of its windows is active, so activation is requested
        // and awaited before the focus is checked.
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        auto* cidade = f.findChild<QLineEdit*>(QStringLiteral("edtCidade"));
        EXPECT_EQ(QApplication::focusWidget(), cidade);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("sao"));
        EXPECT_EQ(cidade->text().toStdString(), "SAO");
        // A combo box with the focus would take letter keys as a search among its items, so an
        // unchanged "Todas" confirms that none reached it.
        EXPECT_EQ(f.findChild<QComboBox*>(QStringLiteral("cbUF"))->currentText().toStdString(), "Todas");
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_FALSE(zorv::registries::ConsultaIBGE().has_value());
}
