/*
 * Checks the entry window for chart nodes, from its title bar to the rows it writes. Tests open it
 * through `abre`, which first prepares the window for an insertion or a change and then runs the
 * steps as the answer to its modal call. Message answers are queued before the click that needs
 * them and used in that order. The stored rows and the company's counter of reduced codes are read
 * back afterwards, since a save has to change both consistently.
 */
#include "accounts/frmplcontacadastro.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <memory>

#include "accounts/frmcontabancaria.h"
#include "app/globais.h"
#include "platform/ui/dialogs.h"
#include "tests/registries/bancoregistros.h"

namespace ac = zorv::accounts;
namespace ui = zorv::platform::ui;

namespace {

// The title bar keeps its close button beside the minimise one, and closing there closes the window.
class JanelasContas : public zorv::test::BancoRegistros {};

TEST_F(JanelasContas, TitleBarHasItsCloseButton) {
    // Holds factories rather than windows, so each one is built inside the loop and destroyed
    // before the next.
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> janelas[] = {
        {"frmPlContaCadastro", [] { return std::make_unique<ac::TfrmPlContaCadastro>(); }},
        {"frmContaBancaria", [] { return std::make_unique<ac::TfrmContaBancaria>(); }},
    };
    for (const auto& [nome, cria] : janelas) {
        SCOPED_TRACE(nome);
        const auto w = cria();
        // Both hints are tested because customised window flags can drop one button while keeping
        // the other.
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        w->show();
        // `close` returns false when the close event is ignored, so a window that vetoes closing
        // is caught here, even one never prepared for an entry.
        EXPECT_TRUE(w->close());
        EXPECT_FALSE(w->isVisible());
    }
}

class PlContaCadastroDb : public zorv::test::BancoRegistros {
protected:
    // Opens the window as the chart browser does: created into its variable, prepared, run
    // modally (here: `passos` drive it while shown), released and the variable emptied.
    int abre(const std::function<void(ac::TfrmPlContaCadastro&)>& prepara,
             const std::function<void(ac::TfrmPlContaCadastro&)>& passos) {
        // The window lives in a shared variable. It is prepared before it is shown, and the
        // variable must be emptied after the delete, or the next call in a loop would reuse a
        // dangling pointer.
        if (!ac::frmPlContaCadastro) ac::frmPlContaCadastro = new ac::TfrmPlContaCadastro(nullptr);
        prepara(*ac::frmPlContaCadastro);
        ui::teste::ResponderModal([&](QDialog& d) {
            d.show();
            passos(static_cast<ac::TfrmPlContaCadastro&>(d));
            // Unlike a real modal loop, this does not wait for the window to close: the result is
            // whatever the steps have left.
            return d.result();
        });
        const int r = ui::ExecModal(*ac::frmPlContaCadastro);
        delete ac::frmPlContaCadastro;
        ac::frmPlContaCadastro = nullptr;
        return r;
    }
    static QLineEdit* edit(QWidget& w, const char* nome) { return w.findChild<QLineEdit*>(QLatin1String(nome)); }
    static QPushButton* botao(QWidget& w, const char* nome) { return w.findChild<QPushButton*>(QLatin1String(nome)); }
    static QCheckBox* caixa(QWidget& w, const char* nome) { return w.findChild<QCheckBox*>(QLatin1String(nome)); }
    // Leaves the code edit as Tab would.
    static void saiDoCodigo(QWidget& w) {
        // Sent directly instead of moving the focus, so the check on leaving runs even where the
        // platform gives the window no focus.
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit(w, "edtCodigo"), &e);
    }
    std::string valor(const std::string& sql) {
        QSqlQuery q = c().Consultar(QString::fromStdString(sql));
        if (!q.next()) return {};
        return q.value(0).isNull() ? "NULL" : q.value(0).toString().toStdString();
    }
    std::vector<std::string> textos() {
        std::vector<std::string> r;
        for (const auto& d : ui::teste::Mostrados())
            if (d.tipo == QStringLiteral("message")) r.push_back(d.text.toStdString());
        return r;
    }
    // Mirrors demo account 4.01.001 as the browser would hand it over. The trailing blank and the
    // lower-case class are deliberate input: the edit must show a trimmed name and the table must
    // receive "DF".
    static ac::NoPlano aluguel() {
        ac::NoPlano no;
        no.nivel = 3;
        no.codigos = {"4", "1", "1", "0", "0", "0"};
        no.descricao = "ALUGUEL ";
        no.contacx = "13";
        no.relatorio = true;
        no.estrutura = false;
        no.oculta = false;
        no.classe = "df";
        return no;
    }
};

TEST_F(PlContaCadastroDb, NewAccountIsStoredOnceWithItsFlagsAndReducedCode) {
    abre(
        [](auto& f) {
            // A level-3 node under 1.01. Codes 001 and 002 are taken there, so 003 is proposed,
            // padded to the width of 3 given here.
            f.AbreInclusao(3, {"1", "1", "0", "0", "0", "0"}, 3, true);
        },
        [&](auto& f) {
            EXPECT_EQ(edit(f, "edtCodigo")->text(), QStringLiteral("003"));
            // Without an active window no widget has the focus, and that is accepted too.
            EXPECT_TRUE(edit(f, "edtNome")->hasFocus() || !QApplication::focusWidget());
            // Saving stays disabled until a name has been typed.
            EXPECT_FALSE(botao(f, "btnGrava")->isEnabled());
            EXPECT_TRUE(caixa(f, "cbRelatorio")->isVisible());
            EXPECT_FALSE(caixa(f, "cbOculta")->isVisible());
            QTest::keyClicks(edit(f, "edtNome"), QStringLiteral("BANCO DO BRASIL"));
            EXPECT_TRUE(botao(f, "btnGrava")->isEnabled());
            caixa(f, "cbEstrutura")->setChecked(false);
            ui::teste::ResponderBotao(ui::idOK);  // "Gravado com sucesso !"
            ui::teste::ResponderBotao(ui::idNo);  // no new node
            // Uses both queued answers: OK closes the success message, then No declines another
            // entry and leaves the window on the saved node.
            botao(f, "btnGrava")->click();
            // The reduced code is drawn while saving and follows the demo's last one, 13.
            EXPECT_EQ(f.IdContacx, "14");
            // A second save without "Novo": refused before a code is drawn.
            ui::teste::ResponderBotao(ui::idOK);
            botao(f, "btnGrava")->click();
        });
    EXPECT_EQ(textos(), (std::vector<std::string>{"Gravado com sucesso !", "Deseja gerar um novo lançamento?",
                                                  "Código já existe !"}));
    // The flags read S, N, S: the report box stayed ticked, the structure box was cleared above,
    // and the hidden box is stored as ticked though it is not visible. No class was chosen, so it
    // is null.
    EXPECT_EQ(valor("select concat_ws('|', ds_plano3, id_contacx, sn_exiberelatorio, sn_estrutura, sn_oculta, "
                    "ifnull(ds_classe, 'NULL')) from plano3 where id_plano1 = 1 and id_plano2 = 1 and id_plano3 = 3"),
              "BANCO DO BRASIL|14|S|N|S|NULL");
    EXPECT_EQ(valor("select count(*) from plano3"), "5");
    // Still 14, which shows that the refused second save did not use up a code.
    EXPECT_EQ(valor("select id_contacx from empresaalmoxarifado where id_empresa = 1"), "14");
}

TEST_F(PlContaCadastroDb, NewGroupInAnEmptyChartAndYesPreparesTheNext) {
    c().Executar(QStringLiteral("delete from plano1"));
    abre([](auto& f) { f.AbreInclusao(1, {}, 2, false); },
         [&](auto& f) {
             // Numbering starts at 1 when there are no groups, padded to the width of 2.
             EXPECT_EQ(edit(f, "edtCodigo")->text(), QStringLiteral("01"));
             EXPECT_FALSE(caixa(f, "cbRelatorio")->isVisible());
             // Unticked boxes of a hidden panel are of no account for a group: "Novo" ticked them.
             QTest::keyClicks(edit(f, "edtNome"), QStringLiteral("ATIVO"));
             ui::teste::ResponderBotao(ui::idOK);
             ui::teste::ResponderBotao(ui::idYes);
             botao(f, "btnGrava")->click();
             // Yes keeps the window open and asks for the next free code. The group just saved is
             // already counted, so 02 follows 01.
             EXPECT_EQ(edit(f, "edtCodigo")->text(), QStringLiteral("02"));
             EXPECT_TRUE(edit(f, "edtNome")->text().isEmpty());
         });
    EXPECT_EQ(valor("select concat_ws('|', id_plano1, ds_plano1, sn_exiberelatorio, sn_estrutura, sn_oculta, "
                    "ifnull(ds_classe, 'NULL')) from plano1"),
              "1|ATIVO|S|S|S|NULL");
}

TEST_F(PlContaCadastroDb, LeavingTheCodeEditPadsChecksAndRefuses) {
    // Pads before looking for duplicates: "7" becomes 007, "2" becomes 002 and is then found to
    // exist. Longer input keeps its first three digits. Zero, blanks and letters are refused and
    // stay as typed.
    struct Caso {
        const char* digitado;
        const char* mostrado;
        const char* mensagem;
    } casos[] = {{"7", "007", ""},
                 {"12345", "123", ""},
                 {"0", "0", "Para prosseguir digite o código !"},
                 {"  ", "  ", "Para prosseguir digite o código !"},
                 {"abc", "abc", "Para prosseguir digite o código !"},
                 {"2", "002", "Código já existe !"}};
    abre(
        [](auto& f) {
            f.AbreInclusao(3, {"1", "1", "0", "0", "0", "0"}, 3, true);
        },
        [&](auto& f) {
            for (const auto& caso : casos) {
                ui::teste::Limpar();
                // An answer is queued only where a message is due; one left over would show up in
                // the pending count after the loop.
                if (*caso.mensagem) ui::teste::ResponderBotao(ui::idOK);
                edit(f, "edtCodigo")->setText(QString::fromLatin1(caso.digitado));
                saiDoCodigo(f);
                EXPECT_EQ(edit(f, "edtCodigo")->text(), QString::fromLatin1(caso.mostrado)) << caso.digitado;
                EXPECT_EQ(textos(),
                          *caso.mensagem ? std::vector<std::string>{caso.mensagem} : std::vector<std::string>{})
                    << caso.digitado;
            }
            EXPECT_EQ(ui::teste::Pendentes(), 0u);
        });
}

TEST_F(PlContaCadastroDb, ChangeWritesTheFlagsItCannotEdit) {
    // The class is stored in upper case, and an unknown one such as XX becomes null. The hidden
    // flag has no visible box here, so it must pass through unchanged instead of falling back to a
    // default.
    struct Caso {
        const char* classe;
        bool oculta;
        const char* gravado;
    } casos[] = {{"df", false, "N|DF"}, {"Rc", true, "S|RC"}, {"XX", false, "N|NULL"}};
    for (const auto& caso : casos) {
        abre(
            [&](auto& f) {
                ac::NoPlano no = aluguel();
                no.classe = caso.classe;
                no.oculta = caso.oculta;
                f.AbreAlteracao(no, "4.01.001", 3, true);
            },
            [&](auto& f) {
                EXPECT_FALSE(edit(f, "edtCodigo")->isEnabled());
                EXPECT_EQ(edit(f, "edtCodigo")->text(), QStringLiteral("4.01.001"));
                EXPECT_EQ(edit(f, "edtNome")->text(), QStringLiteral("ALUGUEL"));
                // Unlike an insertion, a change starts with a name, so saving is possible at once.
                EXPECT_TRUE(botao(f, "btnGrava")->isEnabled());
                edit(f, "edtNome")->setText(QStringLiteral("ALUGUEL DA LOJA"));
                // One answer is enough, because a change does not ask about a further entry.
                ui::teste::ResponderBotao(ui::idOK);
                botao(f, "btnGrava")->click();
            });
        EXPECT_EQ(valor("select concat_ws('|', ds_plano3, id_contacx, sn_estrutura, sn_oculta, "
                        "ifnull(ds_classe, 'NULL')) from plano3 where id_plano1 = 4 and id_plano3 = 1"),
                  std::string("ALUGUEL DA LOJA|13|N|") + caso.gravado)
            << caso.classe;
    }
    // Changing a node keeps its reduced code, so three saves leave the counter at 13.
    EXPECT_EQ(valor("select id_contacx from empresaalmoxarifado where id_empresa = 1"), "13");
}

TEST_F(PlContaCadastroDb, NovoInAChangeProposesTheNextSibling) {
    abre([&](auto& f) { f.AbreAlteracao(aluguel(), "4.01.001", 3, true); },
         [&](auto& f) {
             // Turns the change into an insertion beside the same node: 001 is the only account
             // under 4.01, so 002 is proposed. The reduced code is cleared, or the new node would
             // carry that of the old one.
             botao(f, "BtnNovo")->click();
             EXPECT_TRUE(edit(f, "edtCodigo")->isEnabled());
             EXPECT_EQ(edit(f, "edtCodigo")->text(), QStringLiteral("002"));
             EXPECT_TRUE(edit(f, "edtNome")->text().isEmpty());
             EXPECT_TRUE(f.IdContacx.empty());
         });
    EXPECT_TRUE(textos().empty());
}

TEST_F(PlContaCadastroDb, SharesOffOneHundredWarnButTheWindowCloses) {
    // The other share is 70, so the sums are 99.99, 100.01 and 100. One hundredth either way is
    // enough for the warning.
    struct Caso {
        const char* segunda;
        bool avisa;
    } casos[] = {{"29.99", true}, {"30.01", true}, {"30.00", false}};
    for (const auto& caso : casos) {
        // The share is passed as text, so 29.99 is not first turned into a binary fraction.
        c().Executar(QStringLiteral("update centrocustorateio set per_rateio = ? where id_centrocusto = 2"),
                     {QString::fromLatin1(caso.segunda)});
        ui::teste::Limpar();
        const int r = abre([&](auto& f) { f.AbreAlteracao(aluguel(), "4.01.001", 3, true); },
                           [&](auto& f) {
                               if (caso.avisa) ui::teste::ResponderBotao(ui::idOK);  // "Novo" stops
                               botao(f, "BtnNovo")->click();
                               // When the warning stops "Novo", the window stays in the change and
                               // the code remains disabled.
                               EXPECT_EQ(edit(f, "edtCodigo")->isEnabled(), !caso.avisa) << caso.segunda;
                               if (caso.avisa) ui::teste::ResponderBotao(ui::idOK);  // on closing
                               // Closing checks the shares again but only warns, so a user is not
                               // trapped in the window.
                               botao(f, "btnCancela")->click();
                               EXPECT_FALSE(f.isVisible()) << caso.segunda;
                           });
        EXPECT_EQ(r, QDialog::Rejected);
        // Two equal warnings are expected, one from "Novo" and one from closing.
        const std::vector<std::string> esperado =
            caso.avisa ? std::vector<std::string>(2, "A soma do percentual de rateio diferente de 100 %")
                       : std::vector<std::string>{};
        EXPECT_EQ(textos(), esperado) << caso.segunda;
    }
}

}  // namespace
