/*
 * Drives the payment window against a prepared database: amounts are keyed into the payment grid,
 * the window is confirmed through its OK handler or F12, and the result, total paid and change are
 * read back. Dialogs raised on the way take their answers from a queue, so a test queues them
 * before the step that raises the dialog, and mostrados() then gives the texts shown. c() reaches
 * the database directly, to alter the payment processes beforehand or check what was stored.
 */
#include "pos/frmpagamento.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "app/frmprocurar.h"
#include "platform/db/conexao.h"
#include "tests/pos/bancovenda.h"

namespace ui = zorv::platform::ui;
using zorv::pos::TfrmVendaFinaliza;

namespace {
class PagamentoTest : public zorv::test::BancoVenda {
protected:
    std::unique_ptr<TfrmVendaFinaliza> abre(const char* total) {
        auto p = std::make_unique<TfrmVendaFinaliza>();
        p->DefineTotal(total);
        p->show();
        // Keys go to whatever QApplication::focusWidget() returns, which needs an active window,
        // hence the activation and the wait.
        QApplication::setActiveWindow(p.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(p.get()));
        return p;
    }
    // Types an amount into a row's "VALOR" cell through the grid's editor.
    static void digita(TfrmVendaFinaliza& p, int linha, const char* valor, bool sai = true) {
        // Column 1 holds the amount. With sai false no Return is sent, so the editor stays open
        // with its text not yet committed. The ASSERT leaves only this helper; the calling test
        // goes on.
        auto* g = p.findChild<QTableView*>(QStringLiteral("dbPagamento"));
        g->setCurrentIndex(g->model()->index(linha, 1));
        g->edit(g->currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(valor));
        if (sai) QTest::keyClick(editor, Qt::Key_Return);
    }
    static std::vector<std::string> formas(TfrmVendaFinaliza& p) {
        std::vector<std::string> r;
        // One "name=amount" text per payment row, in the window's order, with two decimals and a
        // point whatever the screen shows.
        for (const auto& l : p.Pagamentos()) r.push_back(l.dsProcesso + "=" + l.vlrPago.toString(2));
        return r;
    }
};
using V = std::vector<std::string>;
}  // namespace

TEST_F(PagamentoTest, ListsActiveProcessesAndRefusesAnUnderpayment) {
    auto p = abre("49,80");
    EXPECT_EQ(p->windowTitle().toStdString(), "Finalizar Venda");
    EXPECT_EQ(formas(*p), (V{"Dinheiro=0.00", "Cartão de Crédito=0.00", "Crediário=0.00"}));
    digita(*p, 0, "20");
    digita(*p, 1, "29.79");  // "." is taken as the decimal comma
    ui::teste::ResponderBotao(ui::idOK);
    p->btnOKClick();
    EXPECT_EQ(mostrados(), V{"Valor total pago inferior ao valor a pagar."});
    EXPECT_EQ(ui::teste::Mostrados()[0].caption.toStdString(), "Atenção");
    EXPECT_EQ(p->VlrPago(), "49,79");
    // Rejected is also the result of a dialog nobody has closed, so the visibility check is what
    // proves the window stayed open.
    EXPECT_EQ(p->result(), QDialog::Rejected);
    EXPECT_TRUE(p->isVisible());

    // Paying more gives change; the amount still being typed counts when F12 is pressed.
    digita(*p, 1, "40,00", false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    EXPECT_EQ(p->result(), QDialog::Accepted);
    EXPECT_EQ(p->VlrPago(), "60,00");
    // 20,00 + 40,00 - 49,80 = 10,20.
    EXPECT_EQ(p->Troco(), "10,20");
    EXPECT_EQ(p->IdCliente(), "");
    EXPECT_EQ(formas(*p), (V{"Dinheiro=20.00", "Cartão de Crédito=40.00", "Crediário=0.00"}));
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT SUM(vlr_pago) FROM PagamentoTMP")).toDouble(), 60.0);
}

TEST_F(PagamentoTest, ExactPaymentGivesNoChangeAndEachWindowStartsAtZero) {
    {
        auto p = abre("1.234,56");
        digita(*p, 0, "1234,56");
        p->btnOKClick();
        EXPECT_EQ(p->result(), QDialog::Accepted);
        EXPECT_EQ(p->Troco(), "0,00");
        EXPECT_EQ(p->VlrPago(), "1.234,56");
    }
    auto p = abre("0,00");
    EXPECT_EQ(formas(*p), (V{"Dinheiro=0.00", "Cartão de Crédito=0.00", "Crediário=0.00"}));
    p->btnOKClick();  // nothing due, nothing paid
    EXPECT_EQ(p->result(), QDialog::Accepted);
    EXPECT_TRUE(mostrados().empty());
}

TEST_F(PagamentoTest, OrderPaymentNeedsAClientFromTheLookup) {
    // The new process becomes the fourth row, index 3, so two rows that call for a client carry an
    // amount below.
    c().Executar(QStringLiteral("INSERT INTO processo VALUES (5, 'Convênio', 'S', '02', NULL)"));
    auto p = abre("30,00");
    digita(*p, 2, "10");
    digita(*p, 3, "25");
    // Cancelled lookup: the first "02" process is named and the window stays.
    ui::teste::ResponderBotao(QDialog::Rejected);
    ui::teste::ResponderBotao(ui::idOK);
    p->btnOKClick();
    // The lookup itself is recorded as the first window shown, which puts the message at index 1.
    ASSERT_EQ(mostrados().size(), 2u);
    EXPECT_EQ(mostrados()[1], "Para a forma de pagamento 'Crediário', um cliente deve ser selecionado.");
    EXPECT_EQ(p->result(), QDialog::Rejected);

    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = static_cast<zorv::app::TfrmProcurar&>(d);
        f.show();
        EXPECT_EQ(f.Linhas(), 2);  // the supplier of the demo is not offered
        QTest::keyClicks(f.findChild<QLineEdit*>(QStringLiteral("Edit1")), QStringLiteral("comercio"));
        // The double-click handler picks the row left by the typed filter and closes the lookup,
        // so its result can be handed back as the answer.
        f.DBGrid1DblClick();
        return f.result();
    });
    p->btnOKClick();
    EXPECT_EQ(p->result(), QDialog::Accepted);
    EXPECT_EQ(p->IdCliente(), "2");
    // 10,00 + 25,00 - 30,00 = 5,00; the amounts typed before the refusal are still there.
    EXPECT_EQ(p->Troco(), "5,00");
}

TEST_F(PagamentoTest, WithNoActiveProcessEveryAmountDueIsRefused) {
    c().Executar(QStringLiteral("UPDATE processo SET sn_ativo = 'N'"));
    // With no rows the total paid is zero, so even the smallest amount due is not covered.
    auto p = abre("0,01");
    EXPECT_TRUE(formas(*p).empty());
    ui::teste::ResponderBotao(ui::idOK);
    p->btnOKClick();
    EXPECT_EQ(mostrados(), V{"Valor total pago inferior ao valor a pagar."});
}

TEST_F(PagamentoTest, AnAmountTheColumnCannotHoldIsRefusedWithTheDriversMessage) {
    auto p = abre("10,00");
    // Both answers go in first because the driver's message already comes up while digita commits
    // the cell; the second answer serves the underpayment message.
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderBotao(ui::idOK);
    digita(*p, 0, "9999999999999");
    p->btnOKClick();
    ASSERT_EQ(mostrados().size(), 2u);
    EXPECT_NE(mostrados()[0].find("vlr_pago"), std::string::npos);
    EXPECT_EQ(mostrados()[1], "Valor total pago inferior ao valor a pagar.");
    // The refused amount is not kept in the row: it reads zero again, which is why the
    // confirmation then finds too little paid.
    EXPECT_EQ(formas(*p), (V{"Dinheiro=0.00", "Cartão de Crédito=0.00", "Crediário=0.00"}));
    EXPECT_TRUE(p->isVisible());
}

// The window opens on the amount cell: what the cashier types replaces "0,00", with Enter or F12.
TEST_F(PagamentoTest, TypingIntoTheFocusedAmountReplacesIt) {
    auto p = abre("49,80");
    auto* grade = p->findChild<QTableView*>(QStringLiteral("dbPagamento"));
    // isAncestorOf is false for the grid itself, so the focus must be on a widget inside it.
    ASSERT_TRUE(grade->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    EXPECT_EQ(p->result(), QDialog::Accepted);
    EXPECT_EQ(formas(*p), (V{"Dinheiro=50.00", "Cartão de Crédito=0.00", "Crediário=0.00"}));
    EXPECT_EQ(p->Troco(), "0,20");
}
