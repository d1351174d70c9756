/*
 * Exercises the sale window the way a cashier uses it, mostly by sending keys to the focused
 * widget and reading fields and grid back. An item goes from the code field through quantity to
 * the save button, then shows up in the grid, in the CupomTMP table and in the sale total. Popup
 * and menu actions edit, discount or delete lines, and F12 hands the total to the payment window.
 * Modal dialogs take answers queued beforehand, so the queue has to be filled in the order the
 * dialogs appear. Some hooks and registries are global, and the tests that set them also reset
 * them.
 */
#include "pos/frmvenda.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <functional>

#include "app/tratateclas.h"
#include "platform/db/conexao.h"
#include "pos/finalizavenda.h"
#include "pos/frmpagamento.h"
#include "pos/vendacupom.h"
#include "pos/vendamodelos.h"
#include "tests/pos/bancovenda.h"
#include "tests/support/medidas.h"
#include "tests/support/testsupport.h"

namespace ui = zorv::platform::ui;
using zorv::pos::TfrmVenda;

namespace {
class VendaTest : public zorv::test::BancoVenda {
protected:
    void SetUp() override {
        BancoVenda::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // window would still be built. TearDown runs after a skip too, where resetting the empty
        // pointer does nothing.
        if (IsSkipped()) return;
        // Installs the Enter-as-Tab handling that digita relies on to move from field to field.
        zorv::app::InstalaTrataTeclas();
        janela_ = std::make_unique<TfrmVenda>();
        janela_->show();
        QApplication::setActiveWindow(janela_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela_.get()));
    }
    void TearDown() override {
        // The window goes before the fixture it was built on is torn down.
        janela_.reset();
        BancoVenda::TearDown();
    }
    template <typename T = QLineEdit>
    T* campo(const char* nome) {
        // Looks the widget or action up by object name and gives null when the name or the type
        // does not match; callers use the result unchecked.
        return janela_->findChild<T*>(QLatin1String(nome));
    }
    std::string texto(const char* nome) { return campo(nome)->text().toStdString(); }
    QWidget* foco() { return QApplication::focusWidget(); }
    // Types into the focused field and presses Enter.
    void digita(const char* t) {
        QTest::keyClicks(foco(), QString::fromUtf8(t));
        QTest::keyClick(foco(), Qt::Key_Return);
    }
    // Rings up one item from the code field: code, quantity (empty keeps 1,000), Gravar.
    void registra(const char* codigo, const char* qtd = "") {
        // The focus checks prove that Enter moved on by itself: code, quantity, save button. They
        // also make it a precondition that the code field has the focus, so a step before this
        // call must leave it there.
        ASSERT_EQ(foco(), campo("edtCodigo"));
        digita(codigo);
        ASSERT_EQ(foco(), campo("edtQtd"));
        // An empty quantity leaves the field alone and digita("") sends just Enter. Otherwise the
        // default text is cleared first.
        if (*qtd) campo("edtQtd")->clear();
        digita(qtd);
        ASSERT_EQ(foco(), campo<QPushButton>("btnGrava"));
        QTest::keyClick(foco(), Qt::Key_Return);
    }
    // Triggers the action directly, without opening the menu, so the keyboard route to it is not
    // covered here.
    void popup(const char* acao) { campo<QAction>(acao)->trigger(); }
    // Display texts of one grid column from top to bottom, which is newest item first.
    std::vector<std::string> coluna(int col) {
        auto* g = campo<QTableView>("DBGrid1");
        std::vector<std::string> r;
        for (int i = 0; i < g->model()->rowCount(); ++i)
            r.push_back(g->model()->index(i, col).data().toString().toStdString());
        return r;
    }
    std::unique_ptr<TfrmVenda> janela_;
};
using V = std::vector<std::string>;
}  // namespace

TEST_F(VendaTest, RingsUpByCodeWithTheKeyboardAndKeepsTheCodeFieldFocused) {
    EXPECT_EQ(janela_->windowTitle().toStdString(), "PDV");
    EXPECT_EQ(texto("edtTotalVenda"), "0,00");
    registra("1");
    EXPECT_EQ(foco(), campo("edtCodigo"));
    EXPECT_EQ(texto("edtCodigo"), "");
    EXPECT_EQ(texto("edtTotalVenda"), "24,90");
    registra("3", "0,125");  // 0,125 kg x 6,99 = 0,87375
    registra("7891000100103", "2");
    EXPECT_EQ(coluna(0), (V{"3", "2", "1"}));
    EXPECT_EQ(coluna(2), (V{"LEITE INTEGRAL 1L", "BANANA PRATA", "ARROZ TIPO 1 5KG"}));
    EXPECT_EQ(coluna(3), (V{"LT", "KG", "UN"}));
    EXPECT_EQ(coluna(4), (V{"2,000", "0,125", "1,000"}));
    EXPECT_EQ(coluna(7), (V{"10,58", "0,87", "24,90"}));
    // 24,90 + 0,87 + 10,58 = 36,35, the sum of the rounded lines.
    EXPECT_EQ(texto("edtTotalVenda"), "36,35");
    // The table keeps the quantity with its three decimals; the rounding to 0,87 touches the line
    // value, not the weight.
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT qtd FROM CupomTMP WHERE id_item = 2")).toString().toStdString(),
              "0.125");
    EXPECT_TRUE(mostrados().empty());
}

TEST_F(VendaTest, LineTotalsAddUpToTheSaleTotal) {
    // 0,333 x 1,00 rounds to 0,33 per line: three lines make 0,99, not the 1,00 of the rounded sum.
    c().Executar(QStringLiteral(
        "INSERT INTO produto (id_produto, ds_produto, vlr_valor, id_unidade) VALUES ('8', 'GRANEL', 1, 'KG')"));
    for (int i = 0; i < 3; ++i) registra("8", "0,333");
    EXPECT_EQ(coluna(7), (V{"0,33", "0,33", "0,33"}));
    EXPECT_EQ(texto("edtTotalVenda"), "0,99");
}

TEST_F(VendaTest, ValidatesTheItemBeforeSaving) {
    struct Caso {
        const char *codigo, *qtd, *mensagem;
        const char* foco;
    };
    // Code, quantity, expected message and the field that must have the focus afterwards. An empty
    // quantity means the field is not touched.
    const Caso casos[] = {
        {"", "", "Código do produto não informado !", "edtCodigo"},
        {"999", "", "Produto informado inválido !", "edtCodigo"},
        {"1", "0", "Quantidade não informada !", "edtQtd"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // The previous case left its message recorded and perhaps the focus elsewhere, so both are
        // reset before the next one.
        ui::teste::Limpar();
        campo("edtCodigo")->setFocus();
        campo("edtCodigo")->clear();
        digita(c.codigo);
        if (*c.qtd) {
            campo("edtQtd")->clear();
            QTest::keyClicks(campo("edtQtd"), QString::fromUtf8(c.qtd));
        }
        ui::teste::ResponderBotao(ui::idOK);
        // click() does not move the focus itself, so the field focused afterwards was chosen by
        // the validation.
        campo<QPushButton>("btnGrava")->click();
        EXPECT_EQ(mostrados(), V{c.mensagem});
        EXPECT_EQ(foco(), campo(c.foco));
    }
    // A price of zero on a product whose price may be typed.
    ui::teste::Limpar();
    // Product 5 allows a typed price, so its unit price field is enabled and a zero can be
    // corrected there; the refusal therefore sends the focus to that field.
    c().Executar(QStringLiteral("UPDATE produto SET vlr_valor = 0 WHERE id_produto = '5'"));
    campo("edtCodigo")->setFocus();
    campo("edtCodigo")->clear();
    digita("5");
    EXPECT_TRUE(campo("edtVlrUnit")->isEnabled());
    ui::teste::ResponderBotao(ui::idOK);
    campo<QPushButton>("btnGrava")->click();
    EXPECT_EQ(mostrados(), V{"Valor unitário não informado !"});
    EXPECT_EQ(foco(), campo("edtVlrUnit"));
    EXPECT_EQ(janela_->Itens(), 0);
}

TEST_F(VendaTest, DiscountIsCappedChangeDropsItAndDeletionAsks) {
    registra("1", "2");  // 2 x 24,90
    popup("Concederdesconto1");
    EXPECT_EQ(foco(), campo("edtDesconto"));
    EXPECT_FALSE(campo("edtCodigo")->isEnabled());
    campo("edtDesconto")->selectAll();
    // The Enter in digita leaves the field and applies the cap: 60,00 becomes 49,80 and the line
    // total 0,00. The next Enter, on the save button, stores it.
    digita("60,00");  // more than the line's 49,80
    EXPECT_EQ(texto("edtDesconto"), "49,80");
    EXPECT_EQ(texto("edtVlrTotal"), "0,00");
    QTest::keyClick(foco(), Qt::Key_Return);
    EXPECT_EQ(coluna(6), V{"49,80"});
    EXPECT_EQ(texto("edtTotalVenda"), "0,00");

    popup("Concederdesconto1");
    campo("edtDesconto")->selectAll();
    digita("10");
    QTest::keyClick(foco(), Qt::Key_Return);
    // The new discount replaces the earlier 49,80 instead of adding to it: 49,80 - 10,00 = 39,80.
    EXPECT_EQ(coluna(7), V{"39,80"});

    // "Alterar" saves the discount as 0,00.
    popup("Alterar1");
    EXPECT_EQ(foco(), campo("edtQtd"));
    EXPECT_EQ(texto("edtQtd"), "2,000");
    campo("edtQtd")->selectAll();
    digita("3");
    QTest::keyClick(foco(), Qt::Key_Return);
    EXPECT_EQ(coluna(4), V{"3,000"});
    EXPECT_EQ(coluna(6), V{"0,00"});
    // 3 x 24,90 with the discount of 10,00 gone gives 74,70; the item count stays at one because
    // the line is changed in place.
    EXPECT_EQ(texto("edtTotalVenda"), "74,70");
    EXPECT_EQ(janela_->Itens(), 1);

    // Answering No must leave the line alone; the same action answered with Yes then removes it.
    ui::teste::ResponderBotao(ui::idNo);
    popup("Excluir1");
    EXPECT_EQ(janela_->Itens(), 1);
    ui::teste::ResponderBotao(ui::idYes);
    popup("Excluir1");
    EXPECT_EQ(janela_->Itens(), 0);
    EXPECT_EQ(texto("edtTotalVenda"), "0,00");
    EXPECT_EQ(mostrados(), (V{"Confirma a exclusão do ítem 'ARROZ TIPO 1 5KG' ?",
                              "Confirma a exclusão do ítem 'ARROZ TIPO 1 5KG' ?"}));
    EXPECT_EQ(ui::teste::Mostrados()[0].caption.toStdString(), "Pergunta");

    ui::teste::Limpar();
    // With the grid empty, each action stops at its own message instead of asking or opening a
    // field.
    for (const char* acao : {"Alterar1", "Excluir1", "Concederdesconto1"}) {
        ui::teste::ResponderBotao(ui::idOK);
        popup(acao);
    }
    EXPECT_EQ(mostrados(),
              (V{"Nenhum registro selecionado para a alteração !", "Nenhum registro selecionado para a exclusão !",
                 "Nenhum registro selecionado para conceder o desconto !"}));
}

// After each ring-up, change, discount and deletion the grid and the total the window keeps item by
// item show what reading the whole sale again shows: rows newest first, the first current, the
// entry fields cleared.
TEST_F(VendaTest, GridAndTotalKeptPerItemMatchReadingTheSaleAgain) {
    // The code has a capital letter for the lower-case lookup further down, the price has three
    // decimals and the unit is NULL, so the comparison also covers a missing unit and a price
    // finer than a cent.
    c().Executar(
        QStringLiteral("INSERT INTO produto (id_produto, ds_produto, vlr_valor, sn_manipulavalor, id_unidade) "
                       "VALUES ('X9', 'Granel a Vista', 1.005, 'S', NULL)"));
    auto* grade = campo<QTableView>("DBGrid1");
    auto atual = [&](int linha) { grade->setCurrentIndex(grade->model()->index(linha, 0)); };
    // "Conceder desconto" or "Alterar" on a row, a new value typed into the field it focuses, saved.
    auto editaLinha = [&](int linha, const char* acao, const char* valor) {
        atual(linha);
        popup(acao);
        // The focused field depends on the action: the discount for "Concederdesconto1", the
        // quantity for "Alterar1".
        static_cast<QLineEdit*>(foco())->selectAll();
        digita(valor);
        QTest::keyClick(foco(), Qt::Key_Return);
    };
    auto exclui = [&](int linha) {
        atual(linha);
        ui::teste::ResponderBotao(ui::idYes);
        popup("Excluir1");
        // Checks the question and clears it here, since the loop below expects no message to be
        // left after a step.
        EXPECT_EQ(mostrados().size(), 1u);  // the question
        ui::teste::Limpar();
    };
    struct Passo {
        const char* nome;
        std::function<void()> faz;
        int itens;
    };
    // The steps build on each other, so their order and row numbers matter. After the first four,
    // row 0 is the milk, 1 the product with the typed price, 2 the banana and 3 the rice. Deleting
    // row 1 moves the banana and the rice up, and a new item pushes the older rows down again. The
    // last number is the item count expected after the step.
    const Passo passos[] = {
        {"first item", [&] { registra("1", "2"); }, 1},
        {"weighed item", [&] { registra("3", "0,125"); }, 2},  // 0,87375 -> 0,87
        {"price typed",
         [&] {
             // Fills the fields and calls the handlers directly instead of typing, so the exit
             // handler must run before the price is set: it looks the product up.
             campo("edtCodigo")->setText(QStringLiteral("5"));
             janela_->edtCodigoExit();
             campo("edtVlrUnit")->setText(QStringLiteral("10,05"));
             campo("edtQtd")->setText(QStringLiteral("1,255"));  // 12,61275 -> 12,61
             ASSERT_TRUE(janela_->GravaItem());
         },
         3},
        {"third item", [&] { registra("7891000100103", "3"); }, 4},
        {"discount in the middle", [&] { editaLinha(2, "Concederdesconto1", "0,50"); }, 4},
        {"discount on the newest", [&] { editaLinha(0, "Concederdesconto1", "99"); }, 4},  // capped at the line: 15,87
        {"change drops the discount", [&] { editaLinha(2, "Alterar1", "4"); }, 4},
        {"change of the oldest", [&] { editaLinha(3, "Alterar1", "0,5"); }, 4},
        {"deletion in the middle", [&] { exclui(1); }, 3},
        {"ring-up after a deletion", [&] { registra("2"); }, 4},
        // A code the product matches only without regard to case: the window reads the sale again.
        {"code not the product's own",
         [&] {
             campo("edtCodigo")->setText(QStringLiteral("x9"));
             janela_->edtCodigoExit();
             ASSERT_TRUE(janela_->GravaItem());
         },
         5},
        {"deletion of the newest", [&] { exclui(0); }, 4},
        {"deletion of the oldest", [&] { exclui(3); }, 3},
        {"every item deleted",
         [&] {
             for (int i = 0; i < 3; ++i) exclui(0);
         },
         0},
    };
    // Turns a model into the display texts of its cells, row by row, so two models can be compared
    // whole and a mismatch prints readable values.
    auto linhas = [](const QAbstractItemModel& m) {
        std::vector<V> r;
        for (int i = 0; i < m.rowCount(); ++i) {
            V linha;
            for (int col = 0; col < m.columnCount(); ++col)
                linha.push_back(m.index(i, col).data().toString().toStdString());
            r.push_back(linha);
        }
        return r;
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.nome);
        p.faz();
        zorv::pos::ModeloItensCupom lido;
        // A second model is filled from the database alone and serves as the reference for the one
        // the window has been updating item by item.
        lido.Carrega(zorv::pos::LeItens(c()));
        const auto& mostrado = *static_cast<const zorv::pos::ModeloItensCupom*>(grade->model());
        // Has to stop the test on a wrong count, because the loop below dereferences Item(i) for
        // that many rows.
        ASSERT_EQ(mostrado.rowCount(), p.itens);
        EXPECT_EQ(linhas(mostrado), linhas(lido));
        // Compared separately because linhas sees only the display texts of the cells.
        for (int i = 0; i < p.itens; ++i) EXPECT_EQ(mostrado.Item(i)->manipulaValor, lido.Item(i)->manipulaValor);
        // The field is checked against a total worked out from the database, and the model's own
        // total against that of the freshly loaded one.
        EXPECT_EQ(texto("edtTotalVenda"), zorv::pos::FormataNumero(zorv::pos::AtualizaTotal(c()), 2));
        EXPECT_EQ(mostrado.Total(), lido.Total());
        // An empty grid has no valid current index, and its row is then -1.
        EXPECT_EQ(grade->currentIndex().row(), p.itens > 0 ? 0 : -1);
        EXPECT_EQ(texto("edtQtd"), "1,000");
        EXPECT_EQ(texto("edtVlrTotal"), "0,00");
        EXPECT_FALSE(campo("edtDesconto")->isEnabled());
        EXPECT_TRUE(mostrados().empty());
    }
}

TEST_F(VendaTest, F3SearchesByLiteralDescriptionPrefixAndPicksWithEnter) {
    // The two descriptions tell a literal "%" from a wildcard: as a wildcard, "leite 50%" would
    // also match "LEITE 500 ML". Without the "%" both match, which gives the two rows after
    // Backspace.
    c().Executar(
        QStringLiteral("INSERT INTO produto (id_produto, ds_produto, vlr_valor, id_unidade) VALUES "
                       "('81', 'LEITE 50% DESNATADO', 4, 'LT'), ('82', 'LEITE 500 ML', 3, 'LT')"));
    QTest::keyClick(foco(), Qt::Key_F3);
    auto* nb = campo<QStackedWidget>("nbControle");
    EXPECT_EQ(nb->currentWidget()->objectName().toStdString(), "Consulta");
    EXPECT_EQ(foco(), campo("edtBuscaProduto"));
    auto* lista = campo<QTableView>("dbgBuscaProduto");
    EXPECT_EQ(lista->model()->rowCount(), 8);
    QTest::keyClicks(foco(), QStringLiteral("leite 50%"));
    EXPECT_EQ(lista->model()->rowCount(), 1);
    QTest::keyClick(foco(), Qt::Key_Backspace);
    EXPECT_EQ(lista->model()->rowCount(), 2);
    // The key goes to the search field, yet it is the list's current row that moves, so the
    // cashier can choose without leaving the field.
    QTest::keyClick(foco(), Qt::Key_Down);
    EXPECT_EQ(lista->currentIndex().row(), 1);
    EXPECT_EQ(lista->model()->index(1, 2).data().toString().toStdString(), "3,00");
    // F12 on the search page does nothing.
    QTest::keyClick(foco(), Qt::Key_F12);
    EXPECT_TRUE(mostrados().empty());
    // Enter takes the current row, product 82, back to the item page with code, description and
    // price filled in. The two Enters further down leave the quantity at its default and press the
    // save button.
    QTest::keyClick(foco(), Qt::Key_Return);
    EXPECT_EQ(nb->currentWidget()->objectName().toStdString(), "Principal");
    EXPECT_EQ(texto("edtCodigo"), "82");
    EXPECT_EQ(texto("lblProduto"), "LEITE 500 ML");
    EXPECT_EQ(texto("edtVlrUnit"), "3,00");
    EXPECT_EQ(foco(), campo("edtQtd"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QTest::keyClick(foco(), Qt::Key_Return);
    EXPECT_EQ(coluna(1), V{"82"});

    // Esc in the search field goes back to the code field.
    QTest::keyClick(foco(), Qt::Key_F3);
    QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_EQ(nb->currentWidget()->objectName().toStdString(), "Principal");
    EXPECT_EQ(foco(), campo("edtCodigo"));
}

TEST_F(VendaTest, LongCodeIsCutAndCloseIsRefusedWhileItemsRemain) {
    campo("edtCodigo")->setMaxLength(32767);  // as pasted past the field's limit
    // Seventeen characters, of which the first thirteen are the EAN of the milk; the exit handler
    // cuts the rest before looking it up.
    campo("edtCodigo")->setText(QStringLiteral("78910001001039999"));
    janela_->edtCodigoExit();
    EXPECT_EQ(texto("edtCodigo"), "7891000100103");
    EXPECT_EQ(texto("lblProduto"), "LEITE INTEGRAL 1L");
    // The handler was called directly, so the focus did not move as it does after a typed code and
    // is set by hand.
    campo("edtQtd")->setFocus();
    QTest::keyClick(foco(), Qt::Key_Return);
    QTest::keyClick(foco(), Qt::Key_Return);
    EXPECT_EQ(janela_->Itens(), 1);

    ui::teste::ResponderBotao(ui::idOK);
    EXPECT_FALSE(janela_->close());
    EXPECT_EQ(mostrados(), V{"Finalize a venda para poder encerrar !"});
    EXPECT_TRUE(janela_->isVisible());
    // The search page refuses the close too, and goes back to the item page.
    QTest::keyClick(foco(), Qt::Key_F3);
    EXPECT_FALSE(janela_->close());
    EXPECT_EQ(campo<QStackedWidget>("nbControle")->currentWidget()->objectName().toStdString(), "Principal");

    // Once the only item is deleted nothing blocks the close any more.
    ui::teste::ResponderBotao(ui::idYes);
    campo<QAction>("Excluir1")->trigger();
    EXPECT_TRUE(janela_->close());
}

TEST_F(VendaTest, FinishOpensThePaymentWindowWithTheTotalOnlyWhenItemsExist) {
    ui::teste::ResponderBotao(ui::idOK);
    QTest::keyClick(foco(), Qt::Key_F12);
    EXPECT_EQ(mostrados(), V{"Nenhum registro inserido."});

    registra("1", "2");
    ui::teste::Limpar();
    // A cancelled payment records nothing and keeps the items.
    ui::teste::ResponderModal([](QDialog& d) {
        auto& p = static_cast<zorv::pos::TfrmVendaFinaliza&>(d);
        EXPECT_EQ(zorv::pos::frmVendaFinaliza, &p);
        EXPECT_EQ(p.windowTitle().toStdString(), "Finalizar Venda");
        EXPECT_EQ(p.VlrTotal(), "49,80");
        return static_cast<int>(QDialog::Rejected);
    });
    QTest::keyClick(foco(), Qt::Key_F12);
    // An answer left in the queue would mean the payment window never opened and the checks inside
    // the handler never ran.
    EXPECT_EQ(ui::teste::Pendentes(), 0u);
    EXPECT_EQ(janela_->Itens(), 1);
    EXPECT_EQ(texto("edtTotalVenda"), "49,80");
    // The global pointer is valid only while the payment window is open.
    EXPECT_EQ(zorv::pos::frmVendaFinaliza, nullptr);
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT COUNT(*) FROM venda")).toInt(), 0);
    EXPECT_EQ(foco(), campo("edtCodigo"));
}

TEST_F(VendaTest, MenuItemsOpenTheirWindowsOrTheLastNumberDialog) {
    for (const char* acao : {"Vendasdodia1", "Empresa1"}) {
        ui::teste::ResponderBotao(ui::idOK);
        campo<QAction>(acao)->trigger();
    }
    EXPECT_EQ(mostrados(), (V{"Módulo não disponível", "Módulo não disponível"}));

    ui::teste::Limpar();
    // A refused entry brings up a message and then the question again, so answers alternate
    // between text and button. "abc" and "-1" are refused and "0" is accepted, which makes five
    // windows: the questions at 0, 2 and 4, the messages at 1 and 3.
    ui::teste::ResponderTexto(QStringLiteral("abc"));
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderTexto(QStringLiteral("-1"));
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderTexto(QStringLiteral("0"));
    campo<QAction>("ltimocupomgerado1")->trigger();
    const auto& m = ui::teste::Mostrados();
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].caption.toStdString(), "NFC-e");
    EXPECT_EQ(m[0].text.toStdString(), "Informe o número do último cupom utilizado:");
    EXPECT_EQ(m[1].text.toStdString(), "abc não é um número válido.");
    EXPECT_EQ(m[3].text.toStdString(), "-1 não é um número válido.");
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura")).toInt(), 0);

    // A starting value other than zero, so that the accepted 25 shows as a change. The cancelled
    // dialog afterwards must leave 25 in place.
    c().Executar(QStringLiteral("UPDATE nfceconfigura SET id_nfce = 17"));
    ui::teste::Limpar();
    ui::teste::ResponderTexto(QStringLiteral("25"));
    campo<QAction>("ltimocupomgerado1")->trigger();
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura")).toInt(), 25);
    ui::teste::ResponderBotao(ui::idCancel);
    campo<QAction>("ltimocupomgerado1")->trigger();
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura")).toInt(), 25);
}

TEST_F(VendaTest, DoubleClickOnTheDescriptionAppliesAChosenSkinFile) {
    zorv::test::TempDir dir;
    const std::string skin = (dir.path() / "azul.skn").string();
    zorv::test::WriteFile(skin, "QWidget { color: blue; }");
    // The style sheet belongs to the application, not the window, so it is saved here and put back
    // at the end; otherwise later tests would run with blue text.
    const QString antes = qApp->styleSheet();
    ui::teste::ResponderModal([&](QDialog& dlg) {
        auto& fd = static_cast<QFileDialog&>(dlg);
        EXPECT_EQ(fd.nameFilters(), QStringList{QStringLiteral("Arquivo de configuração (*.SKN)")});
        // The content of the chosen file becomes the application's style sheet as it stands.
        fd.selectFile(QString::fromStdString(skin));
        return int(QDialog::Accepted);
    });
    QTest::mouseDClick(campo("lblProduto"), Qt::LeftButton);
    EXPECT_EQ(qApp->styleSheet().toStdString(), "QWidget { color: blue; }");
    // Cancelled: the skin stays.
    ui::teste::ResponderModal([](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseDClick(campo("lblProduto"), Qt::LeftButton);
    EXPECT_EQ(qApp->styleSheet().toStdString(), "QWidget { color: blue; }");
    qApp->setStyleSheet(antes);
}

namespace {
// Derives from the database fixture directly, because here the registry has to create the sale
// window; VendaTest would already have one open.
class RegistroVendaTest : public zorv::test::BancoVenda {};
}  // namespace

TEST_F(RegistroVendaTest, SaleWindowOpensModallyThroughTheWindowRegistry) {
    // The registry is global: emptied first so the window is known to be unavailable until
    // registered, and again at the end for the tests that follow.
    zorv::app::LimpaRegistro();
    EXPECT_FALSE(zorv::app::JanelaDisponivel(zorv::app::Janela::Venda));
    zorv::pos::RegistraJanelasVenda();
    ui::teste::ResponderModal([](QDialog& d) {
        EXPECT_EQ(zorv::pos::frmVenda, &d);
        EXPECT_EQ(d.objectName().toStdString(), "frmVenda");
        d.show();
        // The fresh sale's table exists on the program's connection.
        EXPECT_EQ(zorv::app::ConexaoMySQL().Escalar(QStringLiteral("SELECT COUNT(*) FROM CupomTMP")).toInt(), 0);
        return static_cast<int>(QDialog::Rejected);
    });
    // AbreModal passes on the dialog's result, here the one returned by the handler, and by then
    // the global pointer to the window is null again.
    EXPECT_EQ(zorv::app::AbreModal(zorv::app::Janela::Venda, nullptr), QDialog::Rejected);
    EXPECT_EQ(zorv::pos::frmVenda, nullptr);
    zorv::app::LimpaRegistro();
}

namespace {
// The sale window with its fixture, for the cashier's keyboard paths.
class VendaTecladoTest : public VendaTest {
protected:
    // The item popup opened with the Menu key on the focused grid: the window system turns the key
    // into a keyboard context-menu event.
    QMenu* abrePopupPeloTeclado() {
        auto* grade = campo<QTableView>("DBGrid1");
        grade->setFocus();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(4, 4), grade->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(grade, &menu);
        // Gives null when no popup menu opened, which the callers check before sending it keys.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
};
}  // namespace

// Fields reached by the program have their text selected: typing replaces it, as after Tab.
TEST_F(VendaTecladoTest, TypingReplacesTheTextOfFieldsTheProgramFocuses) {
    QTest::keyClick(foco(), Qt::Key_F3);
    QTest::keyClicks(foco(), QStringLiteral("BAN"));
    QTest::keyClick(foco(), Qt::Key_Return);  // picks BANANA PRATA: focus on the quantity
    ASSERT_EQ(foco(), campo("edtQtd"));
    ASSERT_EQ(texto("edtQtd"), "1,000");
    // If the text were not selected, the 3 would be added to "1,000" instead of replacing it.
    digita("3");
    EXPECT_EQ(texto("edtQtd"), "3,000");
    QTest::keyClick(foco(), Qt::Key_Return);
    EXPECT_EQ(coluna(4), V{"3,000"});

    popup("Concederdesconto1");
    ASSERT_EQ(foco(), campo("edtDesconto"));
    // 3 x 6,99 = 20,97, so a discount of 4,80 stays under the cap and is stored as typed.
    digita("4,80");
    EXPECT_EQ(texto("edtDesconto"), "4,80");
    QTest::keyClick(foco(), Qt::Key_Return);
    EXPECT_EQ(coluna(6), V{"4,80"});

    // A discount that is not a number is refused, never saved as another value.
    popup("Concederdesconto1");
    // End drops the selection, so the second "4,80" is appended to the first.
    QTest::keyClick(foco(), Qt::Key_End);
    QTest::keyClicks(foco(), QStringLiteral("4,80"));  // "4,804,80"
    QTest::keyClick(foco(), Qt::Key_Return);
    EXPECT_EQ(texto("edtDesconto"), "4,804,80");
    ui::teste::ResponderBotao(ui::idOK);
    // The first Enter only left the field, with the text unchanged; this one presses the save
    // button, which refuses it. The text is then focused and selected, ready to be typed over, and
    // the stored discount is still 4,80.
    QTest::keyClick(foco(), Qt::Key_Return);
    EXPECT_EQ(mostrados(), V{"Valor de desconto inválido !"});
    EXPECT_EQ(foco(), campo("edtDesconto"));
    EXPECT_EQ(campo("edtDesconto")->selectedText().toStdString(), "4,804,80");
    EXPECT_EQ(coluna(6), V{"4,80"});
}

// Enter in the item popup and in the menu bar runs the item; the Enter-as-Tab handler leaves menus alone.
TEST_F(VendaTecladoTest, MenusTakeEnterSoItemsAreDeletedAndDiscountedFromTheKeyboard) {
    registra("1", "2");
    registra("2");
    // The keys are sent to the open menu itself, so this covers the route that popup() bypasses.
    // The item deletion asks its question from inside the Return, hence the answer queued before
    // it.
    QMenu* menu = abrePopupPeloTeclado();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Down);  // Alterar
    QTest::keyClick(menu, Qt::Key_Down);  // Excluir
    ui::teste::ResponderBotao(ui::idYes);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The queued Yes was used, so the question really came up through the menu.
    EXPECT_EQ(ui::teste::Pendentes(), 0u);
    EXPECT_EQ(janela_->Itens(), 1);
    EXPECT_EQ(foco(), campo("edtCodigo"));

    menu = abrePopupPeloTeclado();
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 3; ++i) QTest::keyClick(menu, Qt::Key_Down);  // Conceder desconto
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(foco(), campo("edtDesconto"));

    // The menu bar, reached from the keyboard, opens its menu and runs the item with Enter.
    auto* barra = janela_->findChild<QMenuBar*>();
    ASSERT_NE(barra, nullptr);
    barra->setFocus(Qt::MenuBarFocusReason);
    barra->setActiveAction(barra->actions().at(0));  // "Relatórios"
    auto* relatorios = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(relatorios, nullptr);
    // Drops the deletion question recorded earlier, so that the only message left is the one from
    // the menu bar item.
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idOK);
    QTest::keyClick(relatorios, Qt::Key_Down);
    QTest::keyClick(relatorios, Qt::Key_Return);
    EXPECT_EQ(mostrados(), V{"Módulo não disponível"});  // "Vendas do dia" ran
}

// The change stays on the sale screen while the document is made, and goes when the next sale starts.
TEST_F(VendaTecladoTest, TheChangeStaysOnScreenUntilTheNextSale) {
    registra("1", "2");  // 49,80
    ui::teste::ResponderModal([](QDialog& d) {
        auto& p = static_cast<zorv::pos::TfrmVendaFinaliza&>(d);
        auto* grade = p.findChild<QTableView*>(QStringLiteral("dbPagamento"));
        // Writes the amount straight into the model without an editor. 60,00 against 49,80 due
        // gives the change of 10,20.
        grade->model()->setData(grade->model()->index(0, 1), QStringLiteral("60,00"));  // Dinheiro, form "01"
        p.btnOKClick();
        return p.result();
    });
    std::vector<std::string> duranteONFCe;
    // This global hook is called while the sale is being finished, so it can record what the
    // screen shows at that moment. The label is read before and after the focus leaves and
    // returns, since arriving at the code field must not wipe the change yet. The item count shows
    // the sale is already emptied by then.
    zorv::pos::EmiteNFCe = [&](const std::string&) {
        duranteONFCe.push_back(texto("lblProduto"));
        // A dialog of the issue closes and the focus comes back to the code field.
        campo<QTableView>("DBGrid1")->setFocus();
        campo("edtCodigo")->setFocus();
        duranteONFCe.push_back(texto("lblProduto"));
        duranteONFCe.push_back(std::to_string(janela_->Itens()));
    };
    QTest::keyClick(foco(), Qt::Key_F12);
    // The lambda holds references to a local of this test and to the fixture, so it must not
    // outlive them.
    zorv::pos::EmiteNFCe = nullptr;
    EXPECT_EQ(duranteONFCe, (V{"Troco: R$10,20", "Troco: R$10,20", "0"}));
    // Once F12 has been handled the window is ready for the next sale: the label is empty and the
    // code field has the focus.
    EXPECT_EQ(texto("lblProduto"), "");
    EXPECT_EQ(foco(), campo("edtCodigo"));
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT vlr_troco FROM venda")).toString().toStdString(), "10.2");
}

// "TOTAL DA VENDA" stays disabled and out of the focus chain but reads as large black text; the search
// list shows codes, EANs, names and prices whole.
TEST_F(VendaTecladoTest, TheTotalReadsLargeAndBlackAndSearchColumnsShowWhole) {
    auto* total = campo("edtTotalVenda");
    EXPECT_FALSE(total->isEnabled());
    EXPECT_EQ(total->focusPolicy(), Qt::NoFocus);
    // A disabled field is painted with the Disabled colours of its palette, so that group must
    // carry the black text and the same background as an active field.
    EXPECT_EQ(total->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(total->palette().color(QPalette::Disabled, QPalette::Base),
              total->palette().color(QPalette::Active, QPalette::Base));
    EXPECT_GT(total->font().pointSizeF(), QApplication::font().pointSizeF() * 1.5);
    // The sample is a much larger amount than the tests ring up; a result of 0 means no room is
    // missing for it.
    EXPECT_EQ(zorv::test::FaltaParaTexto(total, QStringLiteral("99.999.999,99")), 0);

    QTest::keyClick(foco(), Qt::Key_F3);
    auto* grade = campo<QTableView>("dbgBuscaProduto");
    ASSERT_GT(grade->model()->rowCount(), 0);
    // Records that some visible cell held a 13-character text, so the width check cannot pass
    // without having covered an EAN.
    bool temEan = false;
    for (int linha = 0; linha < grade->model()->rowCount(); ++linha)
        for (int coluna = 0; coluna < grade->model()->columnCount(); ++coluna) {
            // Hidden columns have no width to show their text in, so only visible ones are
            // measured.
            if (grade->isColumnHidden(coluna)) continue;
            const QString texto = grade->model()->index(linha, coluna).data().toString();
            temEan = temEan || texto.size() == 13;
            EXPECT_EQ(zorv::test::FaltaNaColuna(grade, coluna, texto), 0) << texto.toStdString();
        }
    EXPECT_TRUE(temEan);
    QTest::keyClick(foco(), Qt::Key_Escape);
}
