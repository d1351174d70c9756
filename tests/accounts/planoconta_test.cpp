/*
 * Checks the chart-of-accounts rules apart from any window. The first tests cover pure text
 * functions for codes, classes and postings; the others run on the demo database and cover
 * settings, numbering, insertion and cost shares. Numbering depends on a counter in the database
 * and on a shared flag that widens the search to other companies.
 */
#include "accounts/planoconta.h"

#include <gtest/gtest.h>

#include <set>

#include "app/globais.h"
#include "tests/registries/bancoregistros.h"

namespace ac = zorv::accounts;

TEST(PlanoContaTest, MaskedCodes) {
    // Each part is padded with zeros or cut to the width of its level, and `nivel` limits how many
    // parts appear. With widths of 1, the codes 2, 7, 12 give "2.7.1", as 12 keeps its first
    // digit.
    struct Caso {
        ac::CodigosPlano codigos;
        std::array<int, 6> digitos;
        int nivel;
        const char* mascara;
    } casos[] = {
        {{"1", "1", "5"}, {1, 2, 3, 1, 1, 1}, 3, "1.01.005"},
        {{"1", "1", "5"}, {1, 2, 3, 1, 1, 1}, 1, "1"},
        {{"2", "7", "12"}, {2, 2, 2, 1, 1, 1}, 3, "02.07.12"},
        {{"2", "7", "12"}, {1, 1, 1, 1, 1, 1}, 3, "2.7.1"},
        {{"1", "2", "3", "4", "5", "6"}, {1, 1, 1, 1, 1, 2}, 6, "1.2.3.4.5.06"},
        {{"1", "1", "5"}, {1, 2, ac::DigitosPlano("0"), 1, 1, 1}, 3, "1.01.5"},
    };
    for (const auto& c : casos) EXPECT_EQ(ac::MascaraConta(c.codigos, c.digitos, c.nivel), c.mascara);
    // Anything but a positive whole number falls back to a width of 1; surrounding blanks are
    // accepted.
    for (const char* um : {"0", "", "x", "-2", "3a"}) EXPECT_EQ(ac::DigitosPlano(um), 1) << um;
    EXPECT_EQ(ac::DigitosPlano(" 4 "), 4);
    EXPECT_EQ(ac::CodigoPlano("7", 3), "007");
    EXPECT_EQ(ac::CodigoPlano("12345", 3), "123");
}

TEST(PlanoContaTest, ClassificationsAndPostingTexts) {
    EXPECT_EQ(ac::ClassePlano("rc"), "RC");
    EXPECT_EQ(ac::ClassePlano(" Dv"), "DV");
    EXPECT_EQ(ac::ClassePlano("XX"), "");
    EXPECT_EQ(ac::ItemClasse("df"), 1);
    // No class maps to item 3, and item 3 maps back to an empty class.
    EXPECT_EQ(ac::ItemClasse(""), 3);
    EXPECT_EQ(ac::ClasseDoItem(2), "DV");
    EXPECT_EQ(ac::ClasseDoItem(3), "");
    // Five different keys make visible which one lands in which place: a bank posting uses the
    // first, third and fourth, a payment or receipt the last three. An unknown type gives no text.
    const std::array<std::string, 5> k = {"1", "2", "3", "4", "5"};
    EXPECT_EQ(ac::TextoLancamento("BCM", k), "->Lanç. bancário avulso, banco(1), conta(3), documento(4); ");
    EXPECT_EQ(ac::TextoLancamento("PQ", k), "->Pagamento, título(3), parcela(4), lançamento(5); ");
    EXPECT_EQ(ac::TextoLancamento("RC", k), "->Recebimento, título(3), parcela(4), lançamento(5); ");
    EXPECT_EQ(ac::TextoLancamento("AV", k), "->Lanç. de caixa avulso; ");
    EXPECT_EQ(ac::TextoLancamento("NF", k), "");
}

namespace {
class PlanoContaDb : public zorv::test::BancoRegistros {
protected:
    void TearDown() override {
        // The flag is global and changes the numbering, so it must not leak into later tests.
        zorv::app::CadastroCompartilhado = false;
        BancoRegistros::TearDown();
    }
};
}  // namespace

TEST_F(PlanoContaDb, ReadsTheDemoSettings) {
    const ac::ConfiguracaoPlano p = ac::LeConfiguracaoPlano(c());
    EXPECT_EQ(p.niveis, 3);
    EXPECT_EQ(p.digitos, (std::array<int, 6>{1, 2, 3, 1, 1, 1}));
}

TEST_F(PlanoContaDb, TwoConnectionsDrawingReducedCodesNeverCollide) {
    zorv::platform::Conexao outra;
    outra.Open(db_->StringConexao());
    std::set<std::string> codigos;
    // Odd turns use the second connection. `insert` reports false for a repeated code, so a
    // collision fails on the turn where it happens.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(codigos.insert(ac::ProximaContaReduzida(i % 2 ? outra : c())).second) << i;
    // The set sorts as text, which agrees with numeric order while the codes have two digits.
    EXPECT_EQ(*codigos.begin(), "14");  // after the demo's 13
    EXPECT_EQ(codigos.size(), 10u);
}

TEST_F(PlanoContaDb, ProposedCodeWithAndWithoutSharedRegistries) {
    // These rows belong to company 2. They are ignored at first, giving 5 and 3, and counted once
    // registries are shared: 9 leads to 10 and 40 to 41.
    c().Executar(
        QStringLiteral("insert into plano1 (id_empresa, id_almoxarifado, id_plano1, ds_plano1) values "
                       "(2, 1, 9, 'OUTRA EMPRESA')"));
    c().Executar(
        QStringLiteral("insert into plano3 (id_empresa, id_almoxarifado, id_plano1, id_plano2, id_plano3) "
                       "values (2, 1, 1, 1, 40)"));
    EXPECT_EQ(ac::ProximoCodigoNo(c(), 1, {}), 5);
    EXPECT_EQ(ac::ProximoCodigoNo(c(), 3, {"1", "1"}), 3);
    EXPECT_EQ(ac::ProximoCodigoNo(c(), 3, {"4", "1"}), 2);
    zorv::app::CadastroCompartilhado = true;
    EXPECT_EQ(ac::ProximoCodigoNo(c(), 1, {}), 10);
    EXPECT_EQ(ac::ProximoCodigoNo(c(), 3, {"1", "1"}), 41);
}

TEST_F(PlanoContaDb, FailedInsertLeavesTheCounterAdvanced) {
    ac::NoPlano no;
    no.nivel = 2;
    no.codigos = {"1", "1"};  // taken: "CAIXA E BANCOS"
    no.descricao = "DUPLICADO";
    EXPECT_FALSE(ac::InsereNo(c(), no));
    // The code is drawn before the insert and stays in `no` when that fails. It is not reused, so
    // the next node gets 15.
    EXPECT_EQ(no.contacx, "14");
    no.codigos = {"1", "3"};
    EXPECT_TRUE(ac::InsereNo(c(), no));
    EXPECT_EQ(no.contacx, "15");
}

TEST_F(PlanoContaDb, SharesAddUpOnlyAtExactlyOneHundred) {
    struct Caso {
        const char* segunda;
        bool fecha;
    } casos[] = {{"30.00", true}, {"29.99", false}, {"30.01", false}};
    for (const auto& caso : casos) {
        c().Executar(QStringLiteral("update centrocustorateio set per_rateio = ? where id_centrocusto = 2"),
                     {QString::fromLatin1(caso.segunda)});
        EXPECT_EQ(ac::RateioFechado(c(), 3, {"4", "1", "1"}), caso.fecha) << caso.segunda;
    }
    EXPECT_EQ(ac::LinhasRateio(c(), 3, {"4", "1", "1"}, "13"), 2);
    // The reduced code must match as well; an empty one finds no lines.
    EXPECT_EQ(ac::LinhasRateio(c(), 3, {"4", "1", "1"}, ""), 0);
    // An account without shares is not closed: an empty sum is not one hundred.
    EXPECT_FALSE(ac::RateioFechado(c(), 3, {"1", "1", "1"}));  // no lines
}
