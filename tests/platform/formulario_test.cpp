/*
 * Checks the Formulario window builder by showing real dialogs and then measuring positions,
 * pressing keys and reading which widget has the focus. Most tests share Janela, whose constructor
 * uses the builder as the program's windows do; the others build small dialogs for button rows,
 * tabs and stacked pages. Widgets are created in a scrambled order, so a tab order that merely
 * followed creation would fail. Key and focus checks need an active window, which is why mostra
 * comes first in those tests.
 */
#include "platform/ui/formulario.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

using zorv::platform::ui::Formulario;
using zorv::platform::ui::Rotulos;

namespace {

// A window built the way the program's windows are: members named by the builder.
struct Janela : QDialog {
    // The members start null and are filled by cria in the constructor. The dialog owns the
    // widgets as its children, so nothing here deletes them.
    QLineEdit* edtNome = nullptr;
    QLineEdit* edtCidade = nullptr;
    QPushButton* btnPesq = nullptr;
    QLineEdit* edtQtd = nullptr;
    QLineEdit* edtPreco = nullptr;
    QGroupBox* gbTipo = nullptr;
    QCheckBox* cbxAtivo = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* rotuloCidade = nullptr;

    explicit Janela(Rotulos rotulos = Rotulos::AEsquerda) {
        setObjectName(QStringLiteral("frmJanela"));
        Formulario f(this, rotulos);
        // Created out of reading order on purpose: the tab order must follow the rows, not creation.
        f.cria(ZORV_MEMBRO(btnPesq), QStringLiteral("..."));
        f.cria(ZORV_MEMBRO(edtCidade));
        f.cria(ZORV_MEMBRO(edtNome));
        // Click focus takes the search button out of the Tab chain while the mouse still reaches
        // it.
        btnPesq->setFocusPolicy(Qt::ClickFocus);
        f.linha(QStringLiteral("Nome"), edtNome);
        // With several widgets in a row the label is paired with the first, so its buddy is
        // edtCidade and not the button.
        rotuloCidade = f.linha(QStringLiteral("Cidade"), {edtCidade, btnPesq});
        f.colunas({{QStringLiteral("Quantidade"), f.cria(ZORV_MEMBRO(edtQtd))},
                   {QStringLiteral("Preço"), f.cria(ZORV_MEMBRO(edtPreco)), 1}});
        // The group gets a builder of its own, while f goes on adding rows below it.
        Formulario g = f.grupo(ZORV_MEMBRO(gbTipo), QStringLiteral("Tipo"));
        // These have no member to take a name from, so the name is given as text and the tests
        // find them by it.
        g.linha({g.cria<QRadioButton>("rbFisica", QStringLiteral("Física")),
                 g.cria<QRadioButton>("rbJuridica", QStringLiteral("Jurídica"))});
        f.linha(f.cria(ZORV_MEMBRO(cbxAtivo), QStringLiteral("Ativo")));
        f.okCancelar(ZORV_MEMBRO(BitBtn1), ZORV_MEMBRO(BitBtn2));
    }
};

// Shows the window active, as a cashier meets it.
void mostra(QWidget& w) {
    w.show();
    w.activateWindow();
    // Focus and key events depend on the window being active. A failed ASSERT only leaves this
    // helper, so the calling test carries on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

std::string foco() {
    // Nothing may have the focus, in which case an empty name shows up in the compared text
    // instead of a crash.
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() : std::string();
}

}  // namespace

TEST(FormularioTest, NamesWidgetsAfterTheirMembersAndPairsLabelsWithFields) {
    Janela j;
    for (const char* nome : {"edtNome", "edtCidade", "btnPesq", "edtQtd", "edtPreco", "gbTipo", "cbxAtivo", "BitBtn1",
                             "BitBtn2", "rbFisica", "rbJuridica"}) {
        SCOPED_TRACE(nome);
        auto* w = j.findChild<QWidget*>(QLatin1String(nome));
        // findChild searches all levels, so the radio buttons are found although they sit inside
        // the group box.
        ASSERT_NE(w, nullptr);
    }
    EXPECT_EQ(j.edtNome->objectName(), QStringLiteral("edtNome"));
    EXPECT_EQ(j.rotuloCidade->text(), QStringLiteral("Cidade"));
    EXPECT_EQ(j.rotuloCidade->buddy(), j.edtCidade);
    EXPECT_EQ(j.gbTipo->title(), QStringLiteral("Tipo"));
    EXPECT_EQ(j.findChild<QRadioButton*>(QStringLiteral("rbFisica"))->parentWidget(), j.gbTipo);
}

TEST(FormularioTest, LabelsStandLeftOrAboveTheirFields) {
    for (Rotulos r : {Rotulos::AEsquerda, Rotulos::Acima}) {
        Janela j(r);
        mostra(j);
        const QRect rotulo = j.rotuloCidade->geometry();
        const QRect campo = j.edtCidade->geometry();
        if (r == Rotulos::AEsquerda) {
            EXPECT_LE(rotulo.right(), campo.left());
            // Not merely to the left: the field must start above the label's bottom edge, which
            // puts both in one row.
            EXPECT_LT(campo.top(), rotulo.bottom());
        } else {
            EXPECT_LE(rotulo.bottom(), campo.top());
            // Above its field, the label also shares the field's left edge.
            EXPECT_EQ(rotulo.left(), campo.left());
        }
        // Side by side: the search button right of its field; the columns' labels above their fields.
        EXPECT_LE(j.edtCidade->geometry().right(), j.btnPesq->geometry().left());
        EXPECT_LT(j.edtQtd->geometry().right(), j.edtPreco->geometry().left());
    }
}

TEST(FormularioTest, OkComesFirstIsDefaultAndCancelarRejects) {
    Janela j;
    mostra(j);
    EXPECT_EQ(j.BitBtn1->text(), QStringLiteral("&OK"));
    EXPECT_EQ(j.BitBtn2->text(), QStringLiteral("&Cancelar"));
    EXPECT_LT(j.BitBtn1->geometry().right(), j.BitBtn2->geometry().left());
    EXPECT_EQ(j.BitBtn1->geometry().top(), j.BitBtn2->geometry().top());
    EXPECT_TRUE(j.BitBtn1->isDefault());
    EXPECT_FALSE(j.BitBtn2->isDefault());
    // Qt makes buttons in a dialog auto-default, and such a button takes over Enter when it has
    // the focus. Cancelar must have this turned off.
    EXPECT_FALSE(j.BitBtn2->autoDefault());
    // The row stands at the bottom, under every field.
    EXPECT_GT(j.BitBtn1->geometry().top(), j.cbxAtivo->geometry().bottom());

    // Enter in a field presses OK, the default button; Cancelar closes with Cancel.
    int oks = 0;
    QObject::connect(j.BitBtn1, &QPushButton::clicked, [&] { ++oks; });
    j.edtNome->setFocus();
    QTest::keyClick(j.edtNome, Qt::Key_Return);
    EXPECT_EQ(oks, 1);
    // okCancelar leaves the action of OK to the window: here the click is only counted and the
    // dialog stays open.
    EXPECT_TRUE(j.isVisible());
    j.BitBtn2->click();
    // Rejected is also the result of a dialog that was never closed, so the visibility check below
    // is needed to show that the click closed it.
    EXPECT_EQ(j.result(), QDialog::Rejected);
    EXPECT_FALSE(j.isVisible());
}

TEST(FormularioTest, ButtonRowKeepsTheGivenCaptionsAndOrder) {
    QDialog d;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;
    {
        // The builder's scope ends before the window is shown, just as it does at the end of
        // Janela's constructor.
        Formulario f(&d);
        f.botoes({{ZORV_MEMBRO(BitBtn1), QStringLiteral("&Incluir")},
                  {ZORV_MEMBRO(BitBtn2), QStringLiteral("&Alterar")},
                  {ZORV_MEMBRO(BitBtn3), QStringLiteral("Im&primir")}});
    }
    mostra(d);
    EXPECT_EQ(BitBtn3->objectName(), QStringLiteral("BitBtn3"));
    EXPECT_EQ(BitBtn2->text(), QStringLiteral("&Alterar"));
    EXPECT_LT(BitBtn1->x(), BitBtn2->x());
    EXPECT_LT(BitBtn2->x(), BitBtn3->x());
    // Without an OK button, the first of the row becomes the default.
    EXPECT_TRUE(BitBtn1->isDefault());
}

TEST(FormularioTest, TabFollowsReadingOrderAndSkipsClickOnlyWidgets) {
    Janela j;
    mostra(j);
    j.edtNome->setFocus();
    std::string visitados = foco();
    // Eight stops and eight presses, so the last one must come back to edtNome. btnPesq does not
    // appear because it takes focus by click only.
    for (int i = 0; i < 8; ++i) {
        // The key goes to whichever widget has the focus now, since each press moves it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visitados += ' ' + foco();
    }
    // The radio buttons of one group are one stop (arrows move between them).
    EXPECT_EQ(visitados, "edtNome edtCidade edtQtd edtPreco rbFisica cbxAtivo BitBtn1 BitBtn2 edtNome");
}

TEST(FormularioTest, PagesJoinTheWindowsTabOrder) {
    QDialog d;
    QTabWidget* abas = nullptr;
    QLineEdit *edtA = nullptr, *edtB = nullptr, *edtFim = nullptr;
    {
        Formulario f(&d);
        // Created first but placed last: edtFim must still come after both fields of the page.
        f.cria(ZORV_MEMBRO(edtFim));
        f.linha(f.cria(ZORV_MEMBRO(abas)), 1);
        Formulario p = f.pagina(abas, QStringLiteral("Geral"), "tsGeral");
        // edtB exists before edtA, yet its row is second, so Tab must go from A to B.
        p.cria(ZORV_MEMBRO(edtB));
        p.linha(QStringLiteral("A"), p.cria(ZORV_MEMBRO(edtA)));
        p.linha(QStringLiteral("B"), edtB);
        f.linha(QStringLiteral("Fim"), edtFim);
    }
    EXPECT_EQ(abas->tabText(0), QStringLiteral("Geral"));
    EXPECT_EQ(abas->widget(0)->objectName(), QStringLiteral("tsGeral"));
    mostra(d);
    edtA->setFocus();
    // Two presses cover both cases: moving within the page, then leaving it for the window's own
    // row.
    QTest::keyClick(edtA, Qt::Key_Tab);
    EXPECT_EQ(foco(), "edtB");
    QTest::keyClick(edtB, Qt::Key_Tab);
    EXPECT_EQ(foco(), "edtFim");
}

TEST(FormularioTest, StackPagesKeepOneStopPerWidget) {
    QDialog d;
    QStackedWidget* pilha = nullptr;
    QLineEdit *edtA = nullptr, *edtB = nullptr, *edtFim = nullptr;
    {
        Formulario f(&d);
        f.linha(f.cria(ZORV_MEMBRO(pilha)), 1);
        // Here the page is a plain widget made by hand, and parte lays fields out on it, where
        // pagina made the tab page itself.
        auto* pagina = new QWidget(pilha);
        pilha->addWidget(pagina);
        Formulario p = f.parte(pagina, Rotulos::Acima);
        p.cria(ZORV_MEMBRO(edtB));
        // Fields side by side are read from left to right, so edtA leads although edtB was created
        // first.
        p.colunas({{QStringLiteral("A"), p.cria(ZORV_MEMBRO(edtA))}, {QStringLiteral("B"), edtB}});
        f.linha(QStringLiteral("Fim"), f.cria(ZORV_MEMBRO(edtFim)));
    }
    // The stack is listed before its page's fields; they still come once each, in reading order.
    const auto cadeia = zorv::platform::ui::CadeiaDeFoco({pilha, edtA, edtB, edtFim});
    // The stack itself is no stop and drops out of the chain, leaving its page's fields in its
    // place.
    EXPECT_EQ(cadeia, (std::vector<QWidget*>{edtA, edtB, edtFim}));
    mostra(d);
    edtA->setFocus();
    std::string visitados = foco();
    // Three stops and three presses return to edtA. A field chained twice would break this
    // sequence.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visitados += ' ' + foco();
    }
    EXPECT_EQ(visitados, "edtA edtB edtFim edtA");
}
