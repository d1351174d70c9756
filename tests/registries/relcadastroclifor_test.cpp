/*
 * Checks the registration report of clients and the dialog that chooses its filter. The set-up
 * adds clients and classifications of two companies, so a test can tell what is bound to one
 * company from what covers them all. Report tests fill a `FiltroRelCadastral` by hand and search
 * the flat list of printed texts that `textos` returns. The dialog test obtains the same structure
 * from `Filtro()`, and the last test runs `RelatorioCadastral` through both windows, filter first
 * and preview second.
 */
#include "registries/relcadastroclifor.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "app/globais.h"
#include "platform/db/conexao.h"
#include "tests/registries/bancoregistros.h"

namespace zorv::registries {
namespace {

namespace ui = platform::ui;
namespace rp = platform::report;

class RelCadastralDb : public test::BancoRegistros {
protected:
    void SetUp() override {
        test::BancoRegistros::SetUp();
        if (IsSkipped()) return;
        // Class 1 exists in companies 1 and 2 under different names, and class 9 has type 'F'.
        // These rows expose a lookup that forgets the company or the type. The clients inserted
        // here get no class, so a filter by class must drop them.
        db_->ExecutarScript(
            "DELETE FROM classe; DELETE FROM classesub;"
            "INSERT INTO classe (id_empresa, id_almoxarifado, id_classe, ds_classe, cf_tipo) VALUES "
            "(1, 1, 1, 'VAREJO', 'C'), (1, 1, 2, 'ATACADO', 'C'), (2, 1, 1, 'OUTRA EMPRESA', 'C'), "
            "(1, 1, 9, 'FORNECEDORES', 'F');"
            "INSERT INTO classesub (id_empresa, id_almoxarifado, id_classesub, ds_classesub, cf_tipo) VALUES "
            "(1, 1, 7, 'BAIRRO NORTE', 'C');"
            "UPDATE cli_for SET id_classe = 1, id_classesub = 7 WHERE id_clifor = 1;"
            "UPDATE cli_for SET id_classe = 2 WHERE id_clifor = 2;"
            "INSERT INTO cli_for (id_clifor, id_empresa, id_almoxarifado, id_tipo, nm_cliente, ds_cidade, cgc_cpf) "
            "VALUES (10, 1, 1, 1, 'ANA', 'BELEM', '111'), (11, 1, 1, 1, 'CZAR', 'RECIFE', '222'), (13, 1, 1, 1, 'CZ', "
            "'OLINDA', '444'), "
            "(12, 2, 1, 1, 'DAVI', 'NATAL', '333');"
            "INSERT INTO cli_forfone (id_clifor, id_clientecontato, numero) VALUES (1, 1, '3333-0000');");
        // These are globals, set again for each test. The dialog's expected list depends on them:
        // store 1/1 has two classes of type 'C'.
        app::IdEmpresa = "1";
        app::IdAlmoxarifado = "1";
    }
    // The printed texts of the report, page by page in order.
    std::vector<std::string> textos(const FiltroRelCadastral& f) {
        auto r = MontaRelCadastroCliFor(c(), f, QStringLiteral("HOJE"), QString());
        const rp::Documento doc = r->preparar();
        // Kept beside the texts because an empty list alone cannot tell a blank page from no page
        // at all.
        paginas_ = doc.paginas.size();
        std::vector<std::string> t;
        for (const auto& p : doc.paginas)
            for (const auto& i : p.itens) t.push_back(i.texto.toStdString());
        return t;
    }
    // Compares whole texts, so "CZ" is not found by way of "CZAR".
    static bool tem(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    std::size_t paginas_ = 0;
};

TEST_F(RelCadastralDb, NameRangeEndsAtTheFinalTextFollowedByZ) {
    FiltroRelCadastral f;
    f.por = FiltroRelCadastral::Por::Nome;
    // "A" to "C" is searched as "A" to "CZ". That takes in COMERCIO and CZ itself, while CZAR,
    // being longer than the limit, falls outside.
    f.inicial = "A";
    f.final = "C";
    f.ordem = FiltroRelCadastral::Ordem::Nome;
    auto t = textos(f);
    EXPECT_TRUE(tem(t, "ANA"));
    EXPECT_TRUE(tem(t, "COMERCIO BOA VISTA LTDA"));
    EXPECT_TRUE(tem(t, "CZ"));
    EXPECT_FALSE(tem(t, "CZAR"));  // sorts after "CZ"
    EXPECT_FALSE(tem(t, "DAVI"));
    EXPECT_FALSE(tem(t, "MARIA DA SILVA"));
    EXPECT_FALSE(tem(t, "DISTRIBUIDORA NORTE LTDA"));  // a supplier
    // Every company's clients; an empty final name is "Z".
    f.final.clear();
    t = textos(f);
    EXPECT_TRUE(tem(t, "DAVI"));
    EXPECT_TRUE(tem(t, "MARIA DA SILVA"));
    EXPECT_TRUE(tem(t, "Relatório de Clientes Cadastrados"));
    EXPECT_TRUE(tem(t, "Empresa: HOJE"));
}

TEST_F(RelCadastralDb, ClassificationsRestrictAndShowInTheirOwnCompany) {
    FiltroRelCadastral f;
    auto t = textos(f);
    EXPECT_TRUE(tem(t, "VAREJO"));
    EXPECT_FALSE(tem(t, "OUTRA EMPRESA"));  // same code, another company's classification
    EXPECT_TRUE(tem(t, "3333-0000"));
    EXPECT_TRUE(tem(t, "Classificação"));
    // The set-up gives class 1 to client 1 and class 2 to client 2; ANA has none.
    f.classes = {"1"};
    t = textos(f);
    EXPECT_TRUE(tem(t, "MARIA DA SILVA"));
    EXPECT_FALSE(tem(t, "COMERCIO BOA VISTA LTDA"));
    EXPECT_FALSE(tem(t, "ANA"));
    // With this flag the codes in `classes` are read as sub-classifications: "7" now means BAIRRO
    // NORTE, and the column heading changes with it.
    f.subClassificacao = true;
    f.classes = {"7"};
    t = textos(f);
    EXPECT_TRUE(tem(t, "MARIA DA SILVA"));
    EXPECT_TRUE(tem(t, "BAIRRO NORTE"));
    EXPECT_TRUE(tem(t, "Sub-Classificação"));
    EXPECT_FALSE(tem(t, "ANA"));
}

TEST_F(RelCadastralDb, WithoutTheSecondLineOneLinePerClientAndNothingWhenEmpty) {
    FiltroRelCadastral f;
    // The second line carries the document and the phone, so ANA's '111' and the heading "CGC/CPF"
    // must go with it.
    f.linha2 = false;
    auto t = textos(f);
    EXPECT_TRUE(tem(t, "ANA"));
    EXPECT_FALSE(tem(t, "111"));
    EXPECT_FALSE(tem(t, "CGC/CPF"));
    EXPECT_FALSE(tem(t, "3333-0000"));
    f.por = FiltroRelCadastral::Por::Codigo;
    f.inicial = "900";
    f.final = "901";
    // Run only for `paginas_`. No client has a code from 900 to 901, and the report must then give
    // no page, not a page of headings.
    textos(f);
    EXPECT_EQ(paginas_, 0u);
}

TEST_F(RelCadastralDb, FilterDialogListsTheKindsClassificationsOfTheRunningStore) {
    TfrmFiltroRelCadastral d;
    EXPECT_EQ(d.windowTitle().toStdString(), "Filtros de Relatórios  Cadastrais");
    // Called directly because the dialog is not shown here; the lists are checked right after it.
    d.FormShow();
    ASSERT_EQ(d.clbClasse->count(), 2);
    EXPECT_EQ(d.clbClasse->item(0)->text().toStdString(), "1-VAREJO");
    EXPECT_EQ(d.clbClasse->item(1)->text().toStdString(), "2-ATACADO");
    d.clbClasse->item(1)->setCheckState(Qt::Checked);
    // A click and not `setChecked`, so that handlers of the click run as well. Choosing the name
    // filter also sets the edit's width and moves the order to option 1.
    d.rgFiltroCliente->button(1)->click();
    EXPECT_EQ(d.edtFiltroI->width(), 265);
    EXPECT_EQ(d.rgOrdemCliFor->checkedId(), 1);
    d.edtFiltroI->setText(QStringLiteral("B"));
    // The filter carries only the code of a ticked entry: "2-ATACADO" gives "2".
    const FiltroRelCadastral f = d.Filtro();
    EXPECT_EQ(f.classes, std::vector<std::string>{"2"});
    EXPECT_EQ(f.por, FiltroRelCadastral::Por::Nome);
    EXPECT_EQ(f.inicial, "B");
    EXPECT_TRUE(f.linha2);
    // Refills the list with sub-classifications and renames the third order option to match.
    d.rbClasseSub->click();
    ASSERT_EQ(d.clbClasse->count(), 1);
    EXPECT_EQ(d.clbClasse->item(0)->text().toStdString(), "7-BAIRRO NORTE");
    EXPECT_EQ(d.rgOrdemCliFor->button(2)->text().toStdString(), "Sub-Classificação");
    // Under "Código" the range takes digits only.
    d.rgFiltroCliente->button(0)->click();
    // The letter is refused. The result "12" also shows that the earlier "B" was cleared by the
    // switch to the code filter.
    QTest::keyClicks(d.edtFiltroI, QStringLiteral("1a2"));
    EXPECT_EQ(d.edtFiltroI->text().toStdString(), "12");
}

TEST_F(RelCadastralDb, TheClientListsCadastralShowsTheFilterThenThePreview) {
    std::vector<QString> janelas;
    // Answers are used in the order they are registered: this one meets the filter dialog, the
    // next one the preview. The cast below relies on that order.
    ui::teste::ResponderModal([&](QDialog& d) {
        janelas.push_back(d.objectName());
        auto& f = static_cast<TfrmFiltroRelCadastral&>(d);
        f.FormShow();
        return int(QDialog::Accepted);
    });
    ui::teste::ResponderModal([&](QDialog& d) {
        janelas.push_back(d.objectName());
        return int(QDialog::Rejected);
    });
    RelatorioCadastral(nullptr);
    ASSERT_EQ(janelas.size(), 2u);
    EXPECT_EQ(janelas[0].toStdString(), "frmFiltroRelCadastral");
    // The opener must clear its global pointer before it returns.
    EXPECT_EQ(frmFiltroRelCadastral, nullptr);
    // Cancelling the filter previews nothing.
    ui::teste::Limpar();
    ui::teste::ResponderModal([](QDialog&) { return int(QDialog::Rejected); });
    RelatorioCadastral(nullptr);
    // One window since `Limpar()`: the filter itself, with no preview after it.
    EXPECT_EQ(ui::teste::Mostrados().size(), 1u);
}

}  // namespace
}  // namespace zorv::registries
