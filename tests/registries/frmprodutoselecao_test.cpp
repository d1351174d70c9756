/*
 * Exercises the product list: searching by name, narrowing by criteria, deleting, previewing a
 * label and returning a chosen code to a caller. The fixture adds four products to the six seeded
 * ones, and eight of the ten appear. Most checks compare the codes in row order, so they cover
 * sorting as well as membership. Ticking a criterion opens a dialog at once, so its answer is
 * queued before the tick; deletions and warnings follow the same order.
 */
#include "registries/frmprodutoselecao.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/frmcriteriopesquisa.h"
#include "app/frmprincipal.h"
#include "app/frmprocurar.h"
#include "app/registro_janelas.h"
#include "platform/report/visualizacao.h"
#include "registries/cadastroapoio.h"
#include "tests/pos/montanfcevenda.h"
#include "tests/registries/bancoregistros.h"

namespace ui = zorv::platform::ui;
namespace rg = zorv::registries;
using V = std::vector<std::string>;

namespace {

// The demo products and four more: two listed, one without its brand and one without its sub-group.
class ProdutoSelecaoDb : public zorv::test::BancoRegistros {
protected:
    // When the base class skips the test, its SetUp merely returns here. The check stops this one
    // from going on to run a script on a database that may not be there.
    void SetUp() override {
        BancoRegistros::SetUp();
        if (IsSkipped()) return;
        // Brand 99 and sub-group 9 belong to no seeded record, so products 12 and 13 are stored
        // but do not appear in the list. The near-equal names of 10 and 11 differ at the percent
        // sign, which the search cases need.
        db_->ExecutarScript(
            "INSERT INTO produto (id_produto, ds_produto, vlr_valor, id_unidade, id_grupo, id_gruposub, id_marca) "
            "VALUES ('10', 'ARROZ 100% PARBOILIZADO', 1234.5, 'UN', 1, 1, 1), "
            "('11', 'ARROZ 100 GRAOS', 3, 'UN', 1, 1, 1), ('12', 'ARROZ SEM MARCA', 2, 'UN', 1, 1, 99), "
            "('13', 'ARROZ SEM SUBGRUPO', 2, 'UN', 1, 9, 1);");
    }
    // Window registrations made by a test are dropped first, so they do not carry over into the
    // next one.
    void TearDown() override {
        zorv::app::LimpaRegistro();
        BancoRegistros::TearDown();
    }
    static V codigos(const rg::TfrmProdutoSelecao& f) {
        V r;
        for (int i = 0; i < f.Linhas(); ++i) r.push_back(f.qryProduto->Linha(i).id_produto.toStdString());
        return r;
    }
    // Gives -1 for a code that is not listed, which the deletion test uses as its sign that the
    // row is gone.
    static int linhaDe(const rg::TfrmProdutoSelecao& f, const char* codigo) {
        for (int i = 0; i < f.Linhas(); ++i)
            if (f.qryProduto->Linha(i).id_produto == QLatin1String(codigo)) return i;
        return -1;
    }
    // Answers the search window with the row the text leaves first.
    static void escolhe(const char* texto) {
        ui::teste::ResponderModal([texto](QDialog& d) {
            d.show();
            d.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QString::fromUtf8(texto));
            return static_cast<int>(QDialog::Accepted);
        });
    }
    // Answers the range dialog with the two texts.
    static void intervalo(const char* campo1, const char* a, const char* campo2, const char* b, const char* ok) {
        // Copies the pointers, not the texts, so callers should pass literals. The result is the
        // one the dialog's own button set; a range the dialog turned down would therefore not
        // count as accepted.
        ui::teste::ResponderModal([=](QDialog& d) {
            d.findChild<QLineEdit*>(QLatin1String(campo1))->setText(QString::fromUtf8(a));
            d.findChild<QLineEdit*>(QLatin1String(campo2))->setText(QString::fromUtf8(b));
            d.findChild<QPushButton*>(QLatin1String(ok))->click();
            return d.result();
        });
    }
    // Changing the state acts as a user's tick, so the answer to the criterion's dialog must
    // already be queued. Unticking needs none.
    static void marca(rg::TfrmProdutoSelecao& f, int item, Qt::CheckState s) {
        f.clbCriterio->item(item)->setCheckState(s);
    }
};

// The order is by name: 11 comes before 10 because the space in "100 GRAOS" sorts before the
// percent sign in "100% PARBOILIZADO". Products 12 and 13 are absent.
const V kTodos{"11", "10", "1", "3", "2", "7891000100103", "5", "4"};

TEST_F(ProdutoSelecaoDb, ListsProductsWithGroupAndBrandAndSearchesTheNameLiterally) {
    rg::TfrmProdutoSelecao f;
    f.show();
    EXPECT_EQ(f.windowTitle().toStdString(), "Produtos");
    EXPECT_EQ(codigos(f), kTodos);
    const int arroz = linhaDe(f, "10");
    // Reads the cell through the model's display data, so the check sees the formatted text:
    // 1234.5 stored appears as 1.234,50.
    const auto texto = [&](int linha, const char* campo) {
        return f.qryProduto->index(linha, rg::ModeloProdutos::Coluna(campo)).data().toString().toStdString();
    };
    EXPECT_EQ(texto(arroz, "vlr_valor"), "1.234,50");
    EXPECT_EQ(texto(arroz, "ds_grupo"), "MERCEARIA");
    EXPECT_EQ(texto(arroz, "ds_marca"), "TIO JOAO");
    EXPECT_TRUE(f.dbProduto->isColumnHidden(rg::ModeloProdutos::Coluna("qtd")));
    const int descricao = rg::ModeloProdutos::Coluna("ds_produto"), marcaCol = rg::ModeloProdutos::Coluna("ds_marca");
    // Lower bounds, not exact widths, leave the columns free to grow with the window.
    EXPECT_GE(f.dbProduto->columnWidth(descricao), 219);
    EXPECT_GE(f.dbProduto->columnWidth(marcaCol), 158);
    EXPECT_EQ(f.qryProduto->headerData(descricao, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Descrição"));

    struct Caso {
        const char* texto;
        bool contem;
        V esperado;
    };
    // Percent and underscore are wildcards in SQL LIKE but must match as plain characters. Taken
    // as a wildcard, "arroz 100%" would also bring 11, and "_" would bring the whole list instead
    // of nothing. The lower-case entry shows that case is ignored.
    const Caso casos[] = {
        {"arroz 100%", false, {"10"}},
        {"ARROZ 100", false, {"11", "10"}},
        {"100%", true, {"10"}},
        {"_", true, {}},
        {"LEITE", true, {"7891000100103"}},
        {"LEITE", false, {"7891000100103"}},
        {"INTEGRAL", false, {}},
        {"", true, kTodos},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        (c.contem ? f.rbContem : f.rbIniciaCom)->click();
        EXPECT_TRUE(f.edtProduto->text().isEmpty());  // a criterion click empties the search
        f.edtProduto->setText(QString::fromUtf8(c.texto));
        EXPECT_EQ(codigos(f), c.esperado);
    }
    EXPECT_TRUE(mostrados().empty());
}

TEST_F(ProdutoSelecaoDb, CriteriaStandInThreeColumnsAndEnterOpensNoNewProduct) {
    rg::TfrmProdutoSelecao f;
    f.show();
    // Keyboard focus works in the active window, so the window is activated and the pending events
    // are run before any setFocus.
    QApplication::setActiveWindow(&f);
    QCoreApplication::processEvents();
    // Items that share a top edge stand on the same visual row. Items 0 to 2 must share one and
    // item 3 must start lower, which gives three columns.
    const auto topo = [&](int item) { return f.clbCriterio->visualItemRect(f.clbCriterio->item(item)).top(); };
    EXPECT_EQ(topo(1), topo(0));
    EXPECT_EQ(topo(2), topo(0));  // "Grupo" on the first row
    EXPECT_GT(topo(3), topo(0));
    // Enter in the search or on a row starts no inclusion: nothing opens.
    ui::teste::Limpar();
    f.edtProduto->setFocus();
    QTest::keyClicks(f.edtProduto, QStringLiteral("ARR"));
    // In a Qt dialog, Enter can press a default push button. Here that could start an inclusion
    // from the search field or the grid, so the test expects no window at all.
    QTest::keyClick(f.edtProduto, Qt::Key_Return);
    f.dbProduto->setFocus();
    QTest::keyClick(f.dbProduto, Qt::Key_Return);
    EXPECT_TRUE(mostrados().empty());
}

TEST_F(ProdutoSelecaoDb, CriteriaNarrowTheListAndCombine) {
    rg::TfrmProdutoSelecao f;
    f.show();
    ASSERT_EQ(f.clbCriterio->count(), 4);
    EXPECT_EQ(f.clbCriterio->item(0)->text(), QStringLiteral("Código Produto"));
    // Codes compare as numbers: 1 to 3 leaves 10 and 11 out.
    intervalo("edtCompra1", "1", "edtCompra2", "3", "BtNCentro");
    // As text, 10 and 11 would fall between 1 and 3; compared as numbers they do not.
    marca(f, 0, Qt::Checked);
    EXPECT_EQ(codigos(f), (V{"1", "3", "2"}));
    intervalo("edtValor1", "5,00", "edtValor2", "9,00", "btnValorOk");
    // Both ranges now apply: product 1 passes the code range but not the price range, so it drops
    // out.
    marca(f, 3, Qt::Checked);
    EXPECT_EQ(codigos(f), (V{"3", "2"}));
    // With the code range gone the price range works alone, and the product with the long code
    // comes back.
    marca(f, 0, Qt::Unchecked);
    EXPECT_EQ(codigos(f), (V{"3", "2", "7891000100103"}));
    marca(f, 3, Qt::Unchecked);
    escolhe("CAMIL");
    marca(f, 1, Qt::Checked);
    EXPECT_EQ(codigos(f), V{"2"});
    marca(f, 1, Qt::Unchecked);
    escolhe("BEB");
    marca(f, 2, Qt::Checked);
    EXPECT_EQ(codigos(f), (V{"7891000100103", "4"}));
    // The name search works together with a ticked criterion: of the two products in the group,
    // just one starts with REFRI.
    f.edtProduto->setText(QStringLiteral("REFRI"));
    EXPECT_EQ(codigos(f), V{"4"});
    EXPECT_TRUE(mensagens().empty());
}

// Goes through the four criteria and cancels each dialog; the tick, the stored criterion and the
// list must all be as before.
TEST_F(ProdutoSelecaoDb, ACancelledCriterionStaysUntickedAndLeavesTheList) {
    rg::TfrmProdutoSelecao f;
    f.show();
    f.edtProduto->setText(QStringLiteral("ARROZ"));
    const V antes = codigos(f);
    for (int item = 0; item < 4; ++item) {
        SCOPED_TRACE(item);
        ui::teste::ResponderModal([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
        marca(f, item, Qt::Checked);
        // An empty queue proves that the dialog did open and was cancelled. Without this check, a
        // tick that did nothing would pass as well.
        EXPECT_EQ(ui::teste::Pendentes(), 0u);
        EXPECT_EQ(f.clbCriterio->item(item)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(f.Criterios[static_cast<std::size_t>(item)].vazia());
        EXPECT_EQ(codigos(f), antes);
    }
}

TEST_F(ProdutoSelecaoDb, ActionsOnAnEmptyListWarn) {
    rg::TfrmProdutoSelecao f;
    f.show();
    f.edtProduto->setText(QStringLiteral("NADA ASSIM"));
    ASSERT_EQ(f.Linhas(), 0);
    // The actions hold the window by reference and are run inside this test, while it is still
    // alive.
    const std::pair<std::function<void()>, const char*> casos[] = {
        {[&] { f.btnVisualizar->click(); }, "Nenhum registro selecionado para a visualização !"},
        {[&] { f.BitBtn5->click(); }, "Nenhum registro selecionado para a EXCLUSÃO !"},
        {[&] { f.BitBtn4->click(); }, "Nenhum produto selecionado."},
    };
    for (const auto& [acao, texto] : casos) {
        ui::teste::Limpar();
        ui::teste::ResponderBotao(ui::idOK);
        acao();
        ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
        EXPECT_EQ(ui::teste::Mostrados()[0].text.toStdString(), texto);
        EXPECT_EQ(ui::teste::Mostrados()[0].caption.toStdString(), "Atenção");
    }
}

TEST_F(ProdutoSelecaoDb, DeletionConfirmsAndIsRefusedWhileSalesOrPurchasesReferToTheProduct) {
    // The sale refers to product 4 and the purchase below to product 3, which gives one blocked
    // deletion of each kind.
    zorv::test::InsereVendaTeste(c(), {{"4", "1", "9.50"}}, {{1, "9.50"}});
    db_->ExecutarScript(
        "INSERT INTO compra (id_compra, dt_emissao, id_clifor, sn_entrouestoque) VALUES (10, '2026-11-03', 3, 'S');"
        "INSERT INTO compraitem (id_compra, id_produto, vlr_compra) VALUES (10, '3', 4.10);");
    rg::TfrmProdutoSelecao f;
    f.show();
    const std::string vinculado = "Não foi possível realizar a EXCLUSÃO \r\rMotivo: código vinculado \r";
    struct Caso {
        const char* codigo;
        const char* descricao;
        int resposta;
        // Null means that the confirmation is the one box expected; otherwise the error follows it
        // as a second box.
        const char* falha;  // the error shown, when any
        bool excluido;
    };
    // The cases share one window and run in order. Product 11 is first kept by answering No and is
    // deleted in the last case, so that case has to stay last.
    const Caso casos[] = {
        {"11", "ARROZ 100 GRAOS", ui::idNo, nullptr, false},
        {"4", "REFRIGERANTE COLA 2L", ui::idYes, vinculado.c_str(), false},  // a sale item
        {"3", "BANANA PRATA", ui::idYes, vinculado.c_str(), false},          // a purchase item
        {"11", "ARROZ 100 GRAOS", ui::idYes, nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const int linha = linhaDe(f, c.codigo);
        f.IrPara(linha);
        ui::teste::Limpar();
        ui::teste::ResponderBotao(c.resposta);
        // Queued after the answer to the confirmation, because the boxes appear in that order.
        if (c.falha) ui::teste::ResponderBotao(ui::idOK);
        f.BitBtn5->click();
        const auto m = mostrados();
        ASSERT_EQ(m.size(), c.falha ? 2u : 1u);
        EXPECT_EQ(m[0], std::string("Confirma a exclusão do produto ?\r Código: [") + c.codigo + "] \rDescrição: [" +
                            c.descricao + "]\r");
        if (c.falha) {
            EXPECT_EQ(m[1], c.falha);
        }
        // The list and the table are checked separately, so a row removed from just one of them is
        // noticed.
        EXPECT_EQ(linhaDe(f, c.codigo) < 0, c.excluido);
        // The loop variable c hides the fixture's method of the same name, hence the explicit
        // this.
        EXPECT_EQ(this->c()
                      .Escalar(QStringLiteral("select count(*) from produto where id_produto = ?"),
                               {QString::fromLatin1(c.codigo)})
                      .toInt(),
                  c.excluido ? 0 : 1);
        // For the deleted product 11 this is row 0, where the next product now stands.
        EXPECT_EQ(f.LinhaAtual(), linha);  // the position is kept
    }
    // No deletion log for products.
    EXPECT_EQ(c().Escalar(QStringLiteral("select count(*) from log_gerais")).toInt(), 0);
}

TEST_F(ProdutoSelecaoDb, PrintPreviewsThePriceLabelOfTheCurrentProduct) {
    rg::TfrmProdutoSelecao f;
    f.show();
    f.IrPara(linhaDe(f, "10"));
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("etiqueta.html"));
    // The handler saves the preview to a file while it is open, so the label's text can be
    // searched after the window is gone.
    ui::teste::ResponderModal([&](QDialog& d) {
        auto& preview = static_cast<zorv::platform::report::TfrmVisualizaRelatorio&>(d);
        EXPECT_TRUE(preview.salvarComo(arquivo));
        return static_cast<int>(QDialog::Rejected);
    });
    f.BitBtn4->click();
    QFile txt(arquivo);
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QString conteudo = QString::fromUtf8(txt.readAll());
    EXPECT_TRUE(conteudo.contains(QStringLiteral("ARROZ 100% PARBOILIZADO"))) << conteudo.toStdString();
    EXPECT_TRUE(conteudo.contains(QStringLiteral("1.234,50")));
    // The neighbouring product must be missing: the label is for the current row, not for the
    // whole list.
    EXPECT_FALSE(conteudo.contains(QStringLiteral("ARROZ 100 GRAOS"))) << conteudo.toStdString();
}

TEST_F(ProdutoSelecaoDb, SidePanelButtonOpensTheListAndSelecionarProdutoReturnsTheChosenCode) {
    // The registration comes before the click, as the main window is expected to open the list
    // through it.
    rg::RegistraProdutoSelecao();
    zorv::app::TfrmPrincipal principal(&c());
    // Stays at -1 if the handler never runs, which cannot be mistaken for an empty list.
    int linhas = -1;
    ui::teste::ResponderModal([&](QDialog& d) {
        auto& f = dynamic_cast<rg::TfrmProdutoSelecao&>(d);
        EXPECT_EQ(rg::frmProdutoSelecao, &f);
        f.show();
        linhas = f.Linhas();
        return static_cast<int>(QDialog::Accepted);
    });
    principal.btnProdutoClick();
    EXPECT_EQ(linhas, 8);
    EXPECT_EQ(rg::frmProdutoSelecao, nullptr);
    EXPECT_EQ(ui::teste::Pendentes(), 0u);
    EXPECT_TRUE(mostrados().size() == 1u && ui::teste::Mostrados()[0].tipo == QStringLiteral("modal"));

    // A value that is no product code shows that the call really wrote its result.
    std::string codigo = "x";
    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = static_cast<rg::TfrmProdutoSelecao&>(d);
        f.show();
        // The handler accepts without choosing a row: the search leaves product 3 as the current
        // one, and its code is what the caller gets.
        f.edtProduto->setText(QStringLiteral("BANANA"));
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_TRUE(rg::TfrmCadastroApoio::SelecionarProduto(codigo));
    EXPECT_EQ(codigo, "3");
    ui::teste::ResponderModal([](QDialog& d) {
        d.show();
        return static_cast<int>(QDialog::Rejected);
    });
    // Cancelling returns false and also empties the code, which still held 3 from the call before.
    EXPECT_FALSE(rg::TfrmCadastroApoio::SelecionarProduto(codigo));
    EXPECT_EQ(codigo, "");
    EXPECT_EQ(rg::frmProdutoSelecao, nullptr);
}

TEST_F(ProdutoSelecaoDb, AFailedRebuildKeepsTheGridAndSaysSo) {
    rg::TfrmProdutoSelecao f;
    f.show();
    ASSERT_EQ(f.Linhas(), 8);
    // The brand table gone, the list's statement fails.
    c().Executar(QStringLiteral("alter table marca rename to marca_fora"));
    ui::teste::Limpar();
    // Two answers, for two boxes: first the database error, then the list's own message that the
    // rebuild failed.
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderBotao(ui::idOK);
    f.edtProduto->setText(QStringLiteral("ARROZ"));
    const auto m = mostrados();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].rfind("Ocorreu um erro na instrução: \r", 0), 0u);
    EXPECT_EQ(m[1], rg::kMsgFalhaPreparo);
    // The search text has changed, but the eight rows of the last good query stay in the grid.
    EXPECT_EQ(f.Linhas(), 8);
    // Gives the table its name back, so that later statements on marca find it.
    c().Executar(QStringLiteral("alter table marca_fora rename to marca"));
}

}  // namespace
