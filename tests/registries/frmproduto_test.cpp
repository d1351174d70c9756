/*
 * Drives the product record window through its own widgets against a seeded database, then checks
 * what the window shows and what the produto row holds. Text is typed key by key where filtering
 * and formatting matter, and set directly where the reaction to a change is under test. Message
 * boxes and modal windows take their answers from a queue, so an answer is queued before the click
 * or key that opens the box. The row counts rest on six seeded products: six means nothing was
 * added, seven means one insertion.
 */
#include "registries/frmproduto.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/frmprocurar.h"
#include "registries/frmprodutoselecao.h"
#include "tests/registries/bancoregistros.h"

namespace ui = zorv::platform::ui;
namespace rg = zorv::registries;
using V = std::vector<std::string>;

namespace {

class ProdutoDb : public zorv::test::BancoRegistros {
protected:
    // Typing key by key lets the field refuse single characters. The call to sai comes last
    // because the tests read the finished form right after this, such as 7,9 shown as 7,90.
    static void digita(QLineEdit* e, const char* texto) {
        e->clear();
        QTest::keyClicks(e, QString::fromUtf8(texto));
        sai(e);
    }
    // The column text is pasted into the statement, since a column cannot be a bound value; this
    // also lets callers pass an expression such as concat(...). The code itself is bound. A NULL
    // result becomes the text NULL, which keeps it apart from an empty string.
    std::string campo(const char* coluna, const char* codigo) {
        const QVariant v =
            c().Escalar(QStringLiteral("select %1 from produto where id_produto = ?").arg(QLatin1String(coluna)),
                        {QString::fromUtf8(codigo)});
        return v.isNull() ? "NULL" : v.toString().toStdString();
    }
    // Fills the required fields with a valid unit, brand, group and sub-group.
    static void preenche(rg::TfrmProduto& f) {
        digita(f.edtDescricao, "sabao em po");
        digita(f.edtUnidade, "un");
        digita(f.edtMarca, "2");
        // The group has to be in place before the sub-group: a sub-group typed without a valid
        // group is refused, and changing the group empties the sub-group.
        digita(f.edtGrupo, "1");
        digita(f.edtGrupoSub, "2");
    }
};

// Follows one window through two saves: the first inserts and locks the code, the second has to
// update that same row.
TEST_F(ProdutoDb, ANewProductIsEnteredThenAltered) {
    rg::TfrmProduto f;
    f.show();
    EXPECT_EQ(f.windowTitle().toStdString(), "Produtos");
    EXPECT_TRUE(f.edtCodigo->isEnabled());
    EXPECT_FALSE(f.btnGrava->isEnabled());
    EXPECT_FALSE(f.gbUltimaCompra->isVisible());
    digita(f.edtCodigo, "2a0");
    EXPECT_EQ(f.edtCodigo->text(), QStringLiteral("20"));  // digits only
    EXPECT_TRUE(f.edtCodigo->isEnabled());                 // not found: a new product
    EXPECT_TRUE(f.lblMsgCompra->isVisible());
    preenche(f);
    EXPECT_EQ(f.edtDescricao->text(), QStringLiteral("SABAO EM PO"));
    EXPECT_EQ(f.lblMarca->text(), QStringLiteral("CAMIL"));
    EXPECT_EQ(f.lblGrupoSub->text(), QStringLiteral("FRIOS E LATICINIOS"));
    EXPECT_TRUE(f.btnGrava->isEnabled());
    // A comma and a point are both taken as the decimal mark. Quantities end with three places and
    // prices with two, and text that is no number ends as 0,00.
    digita(f.edtQuantMaxima, "1234,5");
    digita(f.edtQuantMinima, "2.5");
    digita(f.edtVenda, "7,9");
    digita(f.edtMargem, "x");
    EXPECT_EQ(f.edtQuantMaxima->text(), QStringLiteral("1.234,500"));
    EXPECT_EQ(f.edtQuantMinima->text(), QStringLiteral("2,500"));
    EXPECT_EQ(f.edtVenda->text(), QStringLiteral("7,90"));
    EXPECT_EQ(f.edtMargem->text(), QStringLiteral("0,00"));
    f.cbManipulaValor->setChecked(true);
    // The success message is itself a box, so its answer must be waiting before the click.
    ui::teste::ResponderBotao(ui::idOK);
    f.btnGrava->click();
    EXPECT_EQ(mensagens(), V{"Incluido com sucesso"});
    EXPECT_FALSE(f.edtCodigo->isEnabled());
    // concat_ws gathers the row in one comparison. The values come in the column's own scale, so
    // 7,90 typed reads 7.9000, and the ticked box reads S.
    EXPECT_EQ(campo("concat_ws('|', ds_produto, id_unidade, id_marca, id_grupo, id_gruposub, qt_maxima, qt_minima, "
                    "vlr_valor, per_margemlucro, sn_manipulavalor)",
                    "20"),
              "SABAO EM PO|UN|2|1|2|1234.500|2.500|7.9000|0.00|S");
    // A further save updates the same row.
    ui::teste::Limpar();
    digita(f.edtDescricao, "sabao em po 1kg");
    f.cbManipulaValor->setChecked(false);
    ui::teste::ResponderBotao(ui::idOK);
    f.btnGrava->click();
    EXPECT_EQ(mensagens(), V{"Alterado com sucesso"});
    // There is no separator here: the last N is the unticked box, right after the description
    // ending in 1KG.
    EXPECT_EQ(campo("concat(ds_produto, sn_manipulavalor)", "20"), "SABAO EM PO 1KGN");
    // Six seeded products plus the one inserted above; a second insertion instead of an update
    // would give 8.
    EXPECT_EQ(c().Escalar(QStringLiteral("select count(*) from produto")).toInt(), 7);
}

TEST_F(ProdutoDb, TheUnitTakesLettersAndDigitsUpperCased) {
    rg::TfrmProduto f;
    f.show();
    // Marks are dropped while letters and digits stay: "u.n" becomes UN and "cx2-" becomes CX2.
    const std::pair<const char*, const char*> casos[] = {{"kg", "KG"}, {"u.n", "UN"}, {"cx2-", "CX2"}, {"Lt", "LT"}};
    for (const auto& [digitado, esperado] : casos) {
        digita(f.edtUnidade, digitado);
        EXPECT_EQ(f.edtUnidade->text().toStdString(), esperado) << digitado;
    }
    digita(f.edtUnidade, "kg");
    EXPECT_EQ(f.lblUnidade->text(), QStringLiteral("QUILOGRAMA"));
}

// Runs the same steps on a product with a purchase and on one without, using a new window for each
// so that nothing loaded earlier can help the next case.
TEST_F(ProdutoDb, AnExistingCodeLoadsThatProductWithItsLastPurchase) {
    struct Caso {
        const char* codigo;
        const char* descricao;
        const char* minima;
        const char* margem;
        // Decides which half of the purchase box is expected: the value fields when true, the
        // notice label when false. The box itself shows in both cases.
        bool compra;
        V ultima;  // value, date, supplier
    };
    const Caso casos[] = {
        // The purchase of 10/12 did not enter stock: the one of 01/12 is the last.
        {"1", "ARROZ TIPO 1 5KG", "10,000", "30,00", true, {"18,20", "01/12/2026", "DISTRIBUIDORA NORTE LTDA"}},
        {"3", "BANANA PRATA", "0,000", "0,00", false, {"", "", ""}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        rg::TfrmProduto f;
        f.show();
        digita(f.edtCodigo, caso.codigo);
        EXPECT_FALSE(f.edtCodigo->isEnabled());
        EXPECT_EQ(f.edtDescricao->text().toStdString(), caso.descricao);
        EXPECT_EQ(f.edtQuantMinima->text().toStdString(), caso.minima);
        EXPECT_EQ(f.edtMargem->text().toStdString(), caso.margem);
        EXPECT_TRUE(f.gbUltimaCompra->isVisible());
        EXPECT_EQ(f.lblMsgCompra->isVisible(), !caso.compra);
        EXPECT_EQ(f.edtVlrUltCompra->isVisible(), caso.compra);
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ((V{f.edtVlrUltCompra->text().toStdString(), f.edtDtUltCompra->text().toStdString(),
                     f.edtFornUltCompra->text().toStdString()}),
                  caso.ultima);
        // Saving updates the product loaded.
        EXPECT_TRUE(f.btnGrava->isEnabled());
        digita(f.edtVenda, "11,5");
        ui::teste::Limpar();
        ui::teste::ResponderBotao(ui::idOK);
        f.btnGrava->click();
        EXPECT_EQ(mensagens(), V{"Alterado com sucesso"});
        // concat makes the server return text, so all four decimals are compared: 11,5 typed is
        // stored as 11.5000.
        EXPECT_EQ(campo("concat(vlr_valor)", caso.codigo), "11.5000");
        // "Novo" returns to an empty new product.
        f.btnNovo->click();
        EXPECT_TRUE(f.edtCodigo->isEnabled());
        EXPECT_TRUE(f.edtCodigo->text().isEmpty());
        EXPECT_TRUE(f.edtDescricao->text().isEmpty());
        // A new product starts with a formatted zero in the price, not with an empty field.
        EXPECT_EQ(f.edtVenda->text(), QStringLiteral("0,00"));
        EXPECT_FALSE(f.gbUltimaCompra->isVisible());
        EXPECT_FALSE(f.btnGrava->isEnabled());
    }
    EXPECT_EQ(c().Escalar(QStringLiteral("select count(*) from produto")).toInt(), 6);
}

TEST_F(ProdutoDb, ChangingTheGroupEmptiesTheSubGroupAndDisablesSaving) {
    rg::TfrmProduto f;
    // The code is set before show, and the test expects the record to be loaded once show returns.
    f.CodigoProduto = "2";
    f.show();
    EXPECT_EQ(f.lblGrupoSub->text(), QStringLiteral("GRAOS"));
    EXPECT_TRUE(f.btnGrava->isEnabled());
    // Set without leaving the field, so the label and the sub-group have to react to the text
    // change alone.
    f.edtGrupo->setText(QStringLiteral("2"));
    EXPECT_EQ(f.lblGrupo->text(), QStringLiteral("BEBIDAS"));
    EXPECT_TRUE(f.edtGrupoSub->text().isEmpty());
    EXPECT_TRUE(f.lblGrupoSub->text().isEmpty());
    EXPECT_FALSE(f.btnGrava->isEnabled());
    f.edtGrupoSub->setText(QStringLiteral("9"));  // no such sub-group of the group
    EXPECT_FALSE(f.btnGrava->isEnabled());
    // Sub-groups are numbered inside their group, so 1 means REFRIGERANTES here because the group
    // is now 2.
    f.edtGrupoSub->setText(QStringLiteral("1"));
    EXPECT_EQ(f.lblGrupoSub->text(), QStringLiteral("REFRIGERANTES"));
    EXPECT_TRUE(f.btnGrava->isEnabled());
    // Emptying the sub-group from code must not raise the message meant for a user who types one
    // without a group.
    EXPECT_TRUE(mensagens().empty());
}

TEST_F(ProdutoDb, ASubGroupWithoutAValidGroupIsRefused) {
    const std::pair<const char*, const char*> casos[] = {{"", "Informe o grupo !"},
                                                         {"77", "Grupo informado inválido !"}};
    for (const auto& [grupo, mensagem] : casos) {
        rg::TfrmProduto f;
        f.show();
        f.edtGrupo->setText(QString::fromUtf8(grupo));
        // Clearing after the group is set leaves the typed sub-group as the sole source of the
        // message compared below.
        ui::teste::Limpar();
        ui::teste::ResponderBotao(ui::idOK);
        QTest::keyClicks(f.edtGrupoSub, QStringLiteral("1"));
        EXPECT_EQ(mensagens(), V{mensagem});
        EXPECT_EQ(ui::teste::Mostrados()[0].caption.toStdString(), "Atenção");
        EXPECT_TRUE(f.edtGrupoSub->text().isEmpty());
        EXPECT_FALSE(f.btnGrava->isEnabled());
    }
}

// Covers two levels of refusal: code 0 keeps the save button disabled, while a code that is too
// long passes the window and fails in the database.
TEST_F(ProdutoDb, BadCodesNeverSave) {
    rg::TfrmProduto f;
    f.show();
    digita(f.edtCodigo, "0");
    // With the other required fields valid, the code is the one reason left for the button to stay
    // disabled.
    preenche(f);
    EXPECT_FALSE(f.btnGrava->isEnabled());
    // One digit over the column: the driver refuses it and nothing is stored.
    digita(f.edtCodigo, "1234567890123456");
    preenche(f);
    // A click on a disabled button does nothing, so the steps below would have no database error
    // to look at.
    ASSERT_TRUE(f.btnGrava->isEnabled());
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idOK);
    f.btnGrava->click();
    const V m = mensagens();
    ASSERT_EQ(m.size(), 1u);
    // rfind with position 0 tests for a prefix; the rest of the text comes from the driver and is
    // checked just for the column's name.
    EXPECT_EQ(m[0].rfind("Ocorreu um erro na instrução: \r", 0), 0u) << m[0];
    EXPECT_NE(m[0].find("id_produto"), std::string::npos) << m[0];
    EXPECT_TRUE(f.edtCodigo->isEnabled());
    EXPECT_EQ(f.edtDescricao->text(), QStringLiteral("SABAO EM PO"));  // the typed values stay
    EXPECT_EQ(c().Escalar(QStringLiteral("select count(*) from produto")).toInt(), 6);
}

TEST_F(ProdutoDb, F3AndTheSearchButtonsFillTheirCodes) {
    rg::TfrmProduto f;
    f.show();
    // The handler runs after this lambda has returned, so it copies the pointer. That works for
    // string literals, which live as long as the program.
    const auto escolhe = [](const char* texto) {
        ui::teste::ResponderModal([texto](QDialog& d) {
            d.show();
            d.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QString::fromUtf8(texto));
            return static_cast<int>(QDialog::Accepted);
        });
    };
    escolhe("CAMIL");
    QTest::keyClick(f.edtMarca, Qt::Key_F3);
    EXPECT_EQ(f.edtMarca->text(), QStringLiteral("2"));
    escolhe("LITRO");
    f.btnPesqUnidade->click();
    EXPECT_EQ(f.edtUnidade->text(), QStringLiteral("LT"));
    escolhe("BEB");
    // Chooses group 2, on which the sub-group search below depends.
    QTest::keyClick(f.edtGrupo, Qt::Key_F3);
    // The sub-groups offered are those of the group.
    ui::teste::ResponderModal([](QDialog& d) {
        auto& procura = static_cast<zorv::app::TfrmProcurar&>(d);
        d.show();
        EXPECT_EQ(procura.Linhas(), 2);
        procura.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("LEI"));
        return static_cast<int>(QDialog::Accepted);
    });
    QTest::keyClick(f.edtGrupoSub, Qt::Key_F3);
    EXPECT_EQ(f.edtGrupoSub->text(), QStringLiteral("2"));
    EXPECT_EQ(f.lblGrupoSub->text(), QStringLiteral("LEITES"));
}

TEST_F(ProdutoDb, TheListOpensTheRecordWindowAndKeepsItsPlace) {
    rg::TfrmProdutoSelecao lista;
    lista.show();
    // Rows count from 0, so this is the fifth product.
    lista.IrPara(4);  // QUEIJO MUSSARELA
    ASSERT_EQ(lista.CodigoAtual(), "5");
    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = dynamic_cast<rg::TfrmProduto&>(d);
        // The global pointer refers to the window while it is open and must be null again once the
        // list regains control.
        EXPECT_EQ(rg::frmProduto, &f);
        f.show();
        EXPECT_EQ(f.edtCodigo->text(), QStringLiteral("5"));
        EXPECT_FALSE(f.edtCodigo->isEnabled());
        // The new name moves the product from row 4 to row 0, so the list must find its place
        // again by code, not by row number.
        f.edtDescricao->setText(QStringLiteral("AAA QUEIJO"));  // now first by name
        ui::teste::ResponderBotao(ui::idOK);
        f.btnGrava->click();
        // The list is expected to refresh even though the window closes with a rejected result,
        // because the save happened inside it.
        return static_cast<int>(QDialog::Rejected);
    });
    lista.btnVisualizar->click();
    EXPECT_EQ(rg::frmProduto, nullptr);
    EXPECT_EQ(lista.LinhaAtual(), 0);
    EXPECT_EQ(lista.CodigoAtual(), "5");
    // Inclusion opens it empty; the new product is listed afterwards.
    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = static_cast<rg::TfrmProduto&>(d);
        f.show();
        EXPECT_TRUE(f.edtCodigo->isEnabled());
        EXPECT_TRUE(f.edtCodigo->text().isEmpty());
        digita(f.edtCodigo, "30");
        preenche(f);
        ui::teste::ResponderBotao(ui::idOK);
        f.btnGrava->click();
        return static_cast<int>(QDialog::Rejected);
    });
    lista.BitBtn1->click();
    EXPECT_EQ(lista.Linhas(), 7);
    EXPECT_EQ(mensagens(), (V{"Alterado com sucesso", "Incluido com sucesso"}));
}

}  // namespace
