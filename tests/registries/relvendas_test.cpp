/*
 * Checks the sales report by day, the price labels and the wizard that leads to both. The set-up
 * stores four sales with amounts worked out so that lines, departments and days can be added up by
 * hand. `sai` prepares a report and returns its printed texts and page count, which the tests
 * search for exact matches. The wizard test works on one `TfrmGeradorRelatorio` from start to end,
 * so each of its steps starts from the page and dates left by the one before.
 */
#include "registries/relvendas.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <algorithm>

#include "app/globais.h"
#include "platform/db/conexao.h"
#include "platform/report/exportacao.h"
#include "registries/frmgeradorrelatorio.h"
#include "tests/registries/bancoregistros.h"

namespace zorv::registries {
namespace {

namespace ui = platform::ui;
namespace rp = platform::report;

// Sales of two days: a discounted line, a cancelled sale, two departments.
class RelVendasDb : public test::BancoRegistros {
protected:
    void SetUp() override {
        test::BancoRegistros::SetUp();
        if (IsSkipped()) return;
        // The totals agree with the lines. Sale 1 is 2 x 24.90 - 4.80 = 45.00 plus 8.49 - 3.65 =
        // 4.84, together 49.84; the discount is for the whole line, not per unit. Sale 3 is
        // cancelled by its filled protocol, while sale 2 has an empty one and still counts.
        db_->ExecutarScript(
            "INSERT INTO venda (id_venda, dt_emissao, id_empresa, id_almoxarifado, vlr_total, ds_protocolocanc) VALUES "
            "(1, '2026-12-01', 1, 1, 49.84, NULL), (2, '2026-12-01', 1, 2, 9.50, ''), "
            "(3, '2026-12-01', 1, 1, 100.00, '135260000000001'), (4, '2026-12-02', 1, 1, 8.63, NULL);"
            "INSERT INTO vendaitem (id_venda, id_produto, qt_venda, vlr_venda, vlr_desconto, id_empresa, "
            "id_almoxarifado) VALUES (1, '1', 2, 24.90, 4.80, 1, 1), (1, '2', 1, 8.49, 3.65, 1, 1), "
            "(2, '4', 1, 9.50, 0, 1, 2), (3, '5', 2, 50, 0, 1, 1), (4, '3', 1.235, 6.99, 0, 1, 1);");
    }
    struct Saida {
        std::vector<std::string> itens;
        std::size_t paginas = 0;
        bool tem(const std::string& s) const { return std::find(itens.begin(), itens.end(), s) != itens.end(); }
        int conta(const std::string& s) const { return static_cast<int>(std::count(itens.begin(), itens.end(), s)); }
    };
    // Takes over the report, which is gone when this returns; the texts are copied into `Saida`
    // and stay valid.
    Saida sai(std::unique_ptr<rp::Relatorio> r) {
        const rp::Documento doc = r->preparar();
        Saida s;
        s.paginas = doc.paginas.size();
        for (const auto& p : doc.paginas)
            for (const auto& i : p.itens) s.itens.push_back(i.texto.toStdString());
        return s;
    }
};

TEST_F(RelVendasDb, OneDayValuesLinesNetOfDiscountsAndLeavesCancelledSalesOut) {
    const QDate dia(2026, 12, 1);
    const Saida s = sai(MontaRelVendaDia(c(), dia, dia, false));
    EXPECT_TRUE(s.tem("Vendas do Dia - 01/12/2026 à 01/12/2026"));
    EXPECT_TRUE(s.tem("45,00"));                 // 2 x 24,90 less 4,80
    EXPECT_TRUE(s.tem("4,84"));                  // 8,49 less 3,65
    EXPECT_FALSE(s.tem("QUEIJO MUSSARELA"));     // its NFC-e was cancelled
    EXPECT_TRUE(s.tem("REFRIGERANTE COLA 2L"));  // every store; an empty protocol is not a cancellation
    // The day's total equals the other sales' totals: 49,84 + 9,50 (D29: rounded lines less discounts).
    EXPECT_TRUE(s.tem("TOTAL DO DIA"));
    EXPECT_TRUE(s.tem("59,34"));
    EXPECT_EQ(s.conta("TOTAL DO DEPARTAMENTO"), 2);
    // A single day needs no grand total, since it would only repeat the day's.
    EXPECT_FALSE(s.tem("TOTAL GERAL"));
    // The same cancellation rule, applied to the stored totals. With sale 3 counted the sum would
    // be 159.34 instead of 59.34.
    const double totais =
        c().Escalar(QStringLiteral("select sum(vlr_total) from venda where dt_emissao = '2026-12-01' and "
                                   "(ds_protocolocanc is null or ds_protocolocanc = '')"))
            .toDouble();
    EXPECT_DOUBLE_EQ(totais, 59.34);
}

TEST_F(RelVendasDb, TwoDaysPrintTheGrandTotalAndTheSyntheticOneLinePerDayAndDepartment) {
    const Saida s = sai(MontaRelVendaDia(c(), QDate(2026, 12, 1), QDate(2026, 12, 2), false));
    EXPECT_TRUE(s.tem("TOTAL GERAL"));
    EXPECT_TRUE(s.tem("1,235"));  // three decimals
    // 1.235 x 6.99 = 8.63265, rounded to 8,63 on the line.
    EXPECT_TRUE(s.tem("8,63"));
    // Grand total of both days: 59,34 + 8,63.
    EXPECT_TRUE(s.tem("67,97"));
    // The last argument picks the synthetic form: product lines, their heading and the department
    // totals disappear, and the day totals stay.
    const Saida t = sai(MontaRelVendaDia(c(), QDate(2026, 12, 1), QDate(2026, 12, 2), true));
    EXPECT_FALSE(t.tem("ARROZ TIPO 1 5KG"));
    EXPECT_FALSE(t.tem("Produto"));
    EXPECT_FALSE(t.tem("TOTAL DO DEPARTAMENTO"));
    EXPECT_EQ(t.conta("MERCEARIA"), 1);  // day 1: 45,00 + 4,84 in one line
    EXPECT_TRUE(t.tem("49,84"));
    EXPECT_EQ(t.conta("HORTIFRUTI"), 1);
    EXPECT_EQ(t.conta("TOTAL DO DIA"), 2);
    // A period without sales prints nothing.
    EXPECT_EQ(sai(MontaRelVendaDia(c(), QDate(2020, 1, 1), QDate(2020, 1, 2), false)).paginas, 0u);
}

TEST_F(RelVendasDb, PriceLabelsOfEveryProductByDescriptionOrOfAGroup) {
    Saida s = sai(MontaRelProdutoCodigoBarra(c(), {}));
    std::vector<std::string> nomes;
    // Keeps the descriptions by leaving out "R$" and the prices, which are known by their comma. A
    // product whose description had a comma would be left out as well.
    for (const auto& i : s.itens)
        if (i != "R$" && i.find(',') == std::string::npos) nomes.push_back(i);
    ASSERT_EQ(nomes.size(), 6u);
    EXPECT_TRUE(std::is_sorted(nomes.begin(), nomes.end()));
    EXPECT_TRUE(s.tem("24,90"));
    // The empty filter above meant all products by description; this one narrows them to group 2
    // and orders by code.
    FiltroProdutos f;
    f.grupo = "2";
    f.ordemCodigo = true;
    s = sai(MontaRelProdutoCodigoBarra(c(), f));
    EXPECT_TRUE(s.tem("REFRIGERANTE COLA 2L"));
    EXPECT_TRUE(s.tem("LEITE INTEGRAL 1L"));
    EXPECT_FALSE(s.tem("ARROZ TIPO 1 5KG"));
}

TEST_F(RelVendasDb, WizardChecksTheChoiceTheDatesAndTheGroup) {
    TfrmGeradorRelatorio w;
    w.FormShow();
    EXPECT_EQ(w.rbOpcao[0]->text().toStdString(), "Venda do dia");
    EXPECT_EQ(w.rbOpcao[1]->text().toStdString(), "Produtos cadastrados");
    EXPECT_TRUE(w.rbOpcao[2]->isHidden());
    ui::teste::ResponderBotao(ui::idOK);
    // No report is chosen yet, so the wizard must warn and stay on page 0.
    w.btnAvancar->click();
    EXPECT_EQ(mostrados(), std::vector<std::string>{"Para prosseguir é necessário a seleção do relatório !"});
    EXPECT_EQ(w.nbRelatorio->currentIndex(), 0);
    // Day sales: dates of today, its filter page; an initial date after the final one previews nothing.
    w.rbOpcao[0]->setChecked(true);
    w.btnAvancar->click();
    EXPECT_EQ(w.nbFiltro->currentWidget()->objectName().toStdString(), "vendas_dia");
    EXPECT_TRUE(w.edtDataI->isEnabled());
    EXPECT_EQ(w.edtDataI->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // `isVisibleTo` and not `isVisible`: the wizard is never shown, and children of a hidden
    // window always count as invisible.
    EXPECT_TRUE(w.btnConcluir->isVisibleTo(&w));
    EXPECT_FALSE(w.btnAvancar->isVisibleTo(&w));
    ui::teste::Limpar();
    w.edtDataI->setText(QStringLiteral("02/12/2026"));
    w.edtDataF->setText(QStringLiteral("01/12/2026"));
    ui::teste::ResponderBotao(ui::idOK);
    w.btnConcluir->click();
    // The list holds the warning alone, so no preview was opened after it.
    EXPECT_EQ(mostrados(), std::vector<std::string>{"Data inicial maior que a data final !"});
    // The preview of a good period.
    ui::teste::Limpar();
    // Only the initial date changes. The final one is still 01/12/2026, which leaves a period of
    // one day that has sales to preview.
    w.edtDataI->setText(QStringLiteral("01/12/2026"));
    ui::teste::ResponderModal([](QDialog&) { return int(QDialog::Rejected); });
    w.btnConcluir->click();
    // Stops the test here if nothing was shown, before the first entry is read.
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_EQ(ui::teste::Mostrados()[0].tipo.toStdString(), "modal");
    // Back, the other report: no dates, the product filter page.
    w.btnVoltarAtivo->click();
    w.rbOpcao[1]->setChecked(true);
    w.btnAvancar->click();
    EXPECT_EQ(w.nbFiltro->currentWidget()->objectName().toStdString(), "produto_codigobarra");
    EXPECT_FALSE(w.edtDataI->isEnabled());
    // The slashes stay in the text of an empty date edit, so they are removed before the check.
    EXPECT_TRUE(w.edtDataI->text().remove(QLatin1Char('/')).trimmed().isEmpty());
    // A sub-group without a group asks for the group.
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idOK);
    w.btnPesqGrupoSub->click();
    EXPECT_EQ(mostrados(), std::vector<std::string>{"Informe o grupo para continuar."});
    // Setting the code is enough to look up the group's name; no search button is pressed.
    w.edtGrupo->setText(QStringLiteral("1"));
    EXPECT_EQ(w.lblGrupo->text().toStdString(), "MERCEARIA");
}

}  // namespace
}  // namespace zorv::registries
