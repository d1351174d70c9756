/*
 * Checks a modal dialog that offers rows in a table and returns the index of the chosen one, or
 * -1. No person answers it: the test mode of the dialogs passes each dialog to a callback, which
 * works its widgets and returns the modal result. The callback must be installed before the dialog
 * is asked for, because that call returns only once it is answered.
 */
#include "platform/ui/selecaolista.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>

#include "platform/ui/dialogs.h"

namespace ui = zorv::platform::ui;

namespace {

class SelecaoListaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::teste::Ativar(true);
        // The count of shown dialogs is compared with exactly 1, so records of earlier tests must
        // go first.
        ui::teste::Limpar();
    }
    void TearDown() override { ui::teste::Ativar(false); }
    const std::vector<QStringList> linhas_ = {{QStringLiteral("CN=A"), QStringLiteral("01")},
                                              {QStringLiteral("CN=B"), QStringLiteral("02")}};
};

TEST_F(SelecaoListaTest, ReturnsTheRowChosen) {
    ui::teste::ResponderModal([](QDialog& d) {
        auto* lista = d.findChild<QTableWidget*>(QStringLiteral("tblLista"));
        EXPECT_EQ(lista->rowCount(), 2);
        // Row and column count from zero: (1, 1) is the second cell of CN=B.
        EXPECT_EQ(lista->item(1, 1)->text(), QStringLiteral("02"));
        EXPECT_EQ(lista->horizontalHeaderItem(1)->text(), QStringLiteral("Série"));
        lista->selectRow(1);
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        return d.result();
    });
    EXPECT_EQ(ui::SelecionarDaLista(QStringLiteral("Título"), QStringLiteral("Escolha"),
                                    {QStringLiteral("Nome"), QStringLiteral("Série")}, linhas_),
              1);
    // The record of shown dialogs outlives the dialog, so name and caption can be checked after it
    // has closed.
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_EQ(ui::teste::Mostrados()[0].objectName, QStringLiteral("dlgSelecaoLista"));
    EXPECT_EQ(ui::teste::Mostrados()[0].caption, QStringLiteral("Título"));
}

TEST_F(SelecaoListaTest, CancelOrNoRowChoosesNone) {
    ui::teste::ResponderModal([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    EXPECT_EQ(ui::SelecionarDaLista(QStringLiteral("T"), QStringLiteral("x"), {QStringLiteral("Nome")}, linhas_), -1);
    // Accepting is not enough: the list is empty, so no row can be selected and the answer is
    // still -1.
    ui::teste::ResponderModal([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
    EXPECT_EQ(ui::SelecionarDaLista(QStringLiteral("T"), QStringLiteral("x"), {QStringLiteral("Nome")}, {}), -1);
}

}  // namespace
