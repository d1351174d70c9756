/*
 * Checks the prompts that ask for a start and an end: whole numbers, dates and money values.
 * CriterioIntervalo, CriterioData and CriterioValor open the same modal form on different pages,
 * return whether it was confirmed and write both ends back as text. A handler queued with
 * ResponderModal plays the user: it fills the fields by object name, presses the page's button and
 * returns the result that closes the form. One test calls the form's exit handler directly,
 * without opening it.
 */
#include "app/frmcriteriopesquisa.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/dialogs.h"

namespace ui = zorv::platform::ui;
using zorv::app::TfrmCriterioPesquisa;

namespace {
// Switches scripted dialogs on for one test and clears what earlier tests recorded. The destructor
// switches them off even when an ASSERT leaves the test early.
struct Hook {
    Hook() {
        ui::teste::Ativar(true);
        ui::teste::Limpar();
    }
    ~Hook() { ui::teste::Ativar(false); }
};

QLineEdit* edit(QDialog& d, const char* nome) { return d.findChild<QLineEdit*>(QLatin1String(nome)); }
// Dereferences the search result directly, so the name must be that of an existing button.
void clica(QDialog& d, const char* nome) { d.findChild<QPushButton*>(QLatin1String(nome))->click(); }
}  // namespace

TEST(CriterioPesquisaTest, IntervaloFillsBlanksAndRefusesAnInvertedRange) {
    Hook h;
    // A null mensagem marks a range that must be accepted; otherwise the range is refused with
    // that text and both ends come back empty.
    struct Caso {
        const char* ini;
        const char* fim;
        bool ok;
        const char* esperadoIni;
        const char* esperadoFim;
        const char* mensagem;
    };
    // Two blanks become 0 to 0, and a lone start of 5 becomes 5 to 5. The handler only sets texts
    // and clicks, so these blanks are filled without the test calling edtCompra1Exit. A lone "-"
    // is refused as not being a number, before any comparison of the ends.
    const Caso casos[] = {
        {"", "", true, "0", "0", nullptr},
        {"5", "", true, "5", "5", nullptr},
        {"3", "9", true, "3", "9", nullptr},
        {"9", "3", false, "", "", "Valor inicial maior que valor final !"},
        {"-", "3", false, "", "", "Valor inválido !"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ini) + " .. " + c.fim);
        ui::teste::Limpar();
        ui::teste::ResponderModal([&](QDialog& d) {
            EXPECT_EQ(zorv::app::frmCriterioPesquisa, &d);
            EXPECT_EQ(d.windowTitle().toStdString(), "Critério de Pesquisa");
            edit(d, "edtCompra1")->setText(QString::fromUtf8(c.ini));
            edit(d, "edtCompra2")->setText(QString::fromUtf8(c.fim));
            // Queued ahead of the click, because the click itself opens the message and waits for
            // its answer.
            if (c.mensagem) ui::teste::ResponderBotao(ui::idOK);
            clica(d, "BtNCentro");
            // After a refusal the form is still open and not accepted, so the handler leaves it as
            // a cancel, which makes CriterioIntervalo return false.
            return d.result() == QDialog::Accepted ? d.result() : static_cast<int>(QDialog::Rejected);
        });
        // Starts from values no case expects, so an empty result proves that a refusal clears both
        // ends instead of leaving them untouched.
        std::string ini = "x", fim = "y";
        EXPECT_EQ(zorv::app::CriterioIntervalo(ini, fim, " ", "De", "Até"), c.ok);
        EXPECT_EQ(ini, c.esperadoIni);
        EXPECT_EQ(fim, c.esperadoFim);
        if (c.mensagem) {
            // The modal form is recorded too, as entry 0, so the message is entry 1.
            ASSERT_EQ(ui::teste::Mostrados().size(), 2u);
            EXPECT_EQ(ui::teste::Mostrados()[1].text.toStdString(), c.mensagem);
        }
        EXPECT_EQ(zorv::app::frmCriterioPesquisa, nullptr);
    }
}

TEST(CriterioPesquisaTest, LeavingTheStartCopiesItToAnEmptyEnd) {
    TfrmCriterioPesquisa f;
    f.MostraPagina(TfrmCriterioPesquisa::pgIntervalo);
    edit(f, "edtCompra1")->setText(QStringLiteral("12"));
    // The form is never shown and gets no focus events, hence the direct call. The end takes 12
    // while it is empty, but a typed 40 stays when the start changes to 13.
    f.edtCompra1Exit();
    EXPECT_EQ(edit(f, "edtCompra2")->text().toStdString(), "12");
    edit(f, "edtCompra2")->setText(QStringLiteral("40"));
    edit(f, "edtCompra1")->setText(QStringLiteral("13"));
    f.edtCompra1Exit();
    EXPECT_EQ(edit(f, "edtCompra2")->text().toStdString(), "40");
}

TEST(CriterioPesquisaTest, DataRefusesAnEndBeforeTheStart) {
    Hook h;
    ui::teste::ResponderModal([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Data de Emissão");
        edit(d, "edtEmissao1")->setText(QStringLiteral("02/01/2026"));
        edit(d, "edtEmissao2")->setText(QStringLiteral("01/01/2026"));
        ui::teste::ResponderBotao(ui::idOK);
        clica(d, "btnDataOk");
        EXPECT_NE(d.result(), QDialog::Accepted);
        return static_cast<int>(QDialog::Rejected);
    });
    std::string ini = "x", fim = "y";
    EXPECT_FALSE(zorv::app::CriterioData(ini, fim, "Data de Emissão"));
    EXPECT_EQ(ini, "");
    EXPECT_EQ(fim, "");
    ASSERT_EQ(ui::teste::Mostrados().size(), 2u);
    EXPECT_EQ(ui::teste::Mostrados()[1].text.toStdString(), "Data inicial não pode ser maior que a data final !!!");

    // Drops the records of the first prompt, so the indexes below count from the second one.
    ui::teste::Limpar();
    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = static_cast<TfrmCriterioPesquisa&>(d);
        EXPECT_EQ(f.Pagina(), TfrmCriterioPesquisa::pgData);
        auto* fimCal = d.findChild<QCalendarWidget*>(QStringLiteral("DataFim"));
        edit(d, "edtEmissao1")->setText(QStringLiteral("01/01/2026"));
        // 31 February does not exist: leaving the field returns false and shows the one message
        // answered here. The corrected 31 January is accepted and also moves the calendar passed
        // along with the field.
        edit(d, "edtEmissao2")->setText(QStringLiteral("31/02/2026"));
        ui::teste::ResponderBotao(ui::idOK);
        EXPECT_FALSE(f.edtEmissaoExit(edit(d, "edtEmissao2"), fimCal));
        edit(d, "edtEmissao2")->setText(QStringLiteral("31/01/2026"));
        EXPECT_TRUE(f.edtEmissaoExit(edit(d, "edtEmissao2"), fimCal));
        EXPECT_EQ(fimCal->selectedDate(), QDate(2026, 1, 31));
        clica(d, "btnDataOk");
        return d.result();
    });
    EXPECT_TRUE(zorv::app::CriterioData(ini, fim, ""));
    EXPECT_EQ(ini, "01/01/2026");
    EXPECT_EQ(fim, "31/01/2026");
    ASSERT_EQ(ui::teste::Mostrados().size(), 2u);
    EXPECT_NE(ui::teste::Mostrados()[1].text.toStdString().find("não é uma data válida"), std::string::npos);
}

TEST(CriterioPesquisaTest, ValorFormatsAndCopiesTheStart) {
    Hook h;
    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = static_cast<TfrmCriterioPesquisa&>(d);
        EXPECT_EQ(edit(d, "edtValor2")->text().toStdString(), "99999,99");
        edit(d, "edtValor1")->setText(QStringLiteral("1.234,5"));
        // Leaving the start pads 1.234,5 to two decimals and copies it over the preset end of
        // 99999,99. Unlike the interval page, a filled end is replaced here.
        f.edtValor1Exit();
        EXPECT_EQ(edit(d, "edtValor1")->text().toStdString(), "1.234,50");
        EXPECT_EQ(edit(d, "edtValor2")->text().toStdString(), "1.234,50");
        clica(d, "btnValorOk");
        return d.result();
    });
    std::string ini, fim;
    EXPECT_TRUE(zorv::app::CriterioValor(ini, fim, "Valor Total"));
    EXPECT_EQ(ini, "1.234,50");
    EXPECT_EQ(fim, "1.234,50");

    // Answers the form itself with a cancel. Both ends then become 0,00, replacing the values just
    // confirmed, whereas the other two prompts return empty text.
    ui::teste::ResponderBotao(QDialog::Rejected);
    EXPECT_FALSE(zorv::app::CriterioValor(ini, fim, ""));
    EXPECT_EQ(ini, "0,00");
    EXPECT_EQ(fim, "0,00");
}
