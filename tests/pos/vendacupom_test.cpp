/*
 * Checks the receipt functions of pos/vendacupom: line arithmetic, numbers as typed and shown, and
 * the temporary receipt kept in the database. The first three tests work on plain values; those on
 * CupomDb create the receipt table after the base has set up the database, then change it through
 * pos calls and read it back. Amounts are compared as text with fixed decimals or as Currency, so
 * a cent of difference is seen.
 */
#include "pos/vendacupom.h"

#include <QSqlQuery>

#include "platform/db/conexao.h"
#include "tests/pos/bancovenda.h"

using zorv::platform::Currency;
namespace platform = zorv::platform;
namespace pos = zorv::pos;

namespace {
// Parses text with a decimal point, so the amounts in the cases never pass through binary floating
// point.
platform::Currency C(const char* t) { return platform::Currency::parse(t); }
}  // namespace

TEST(VendaCupomTest, LineValuesRoundOncePerLineAndCapTheDiscount) {
    struct Caso {
        const char *qtd, *preco, *desconto, *descontoFinal, *total;
    };
    const Caso casos[] = {
        {"2", "10.00", "50.00", "20.00", "0.00"},  // the discount never exceeds the gross value
        {"2", "10.00", "20.00", "20.00", "0.00"},
        {"3", "10.00", "5.00", "5.00", "25.00"},
        {"0.333", "1.00", "0", "0.00", "0.33"},
        {"1.5", "0.99", "0", "0.00", "1.49"},         // 1.485, half away from zero
        {"0.125", "9.99", "0", "0.00", "1.25"},       // 1.24875
        {"1.005", "12.29", "0.01", "0.01", "12.34"},  // 12.35145 - 0.01
        {"0.001", "0.01", "0", "0.00", "0.00"},
        {"2", "10.00", "-5.00", "0.00", "20.00"},  // a negative discount never raises the price
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.qtd) + " x " + c.preco);
        auto l = pos::CalculaLinha(C(c.qtd), C(c.preco), C(c.desconto));
        EXPECT_EQ(l.desconto.toString(2), c.descontoFinal);
        EXPECT_EQ(l.total.toString(2), c.total);
    }
}

TEST(VendaCupomTest, ReadsAndWritesDisplayNumbers) {
    struct Caso {
        const char* texto;
        int decimais;
        const char* valor;
    };
    // A dot separates thousands and a comma decimals. Extra decimals round half up, so 1,0005 at
    // three places gives 1.001; surrounding spaces are ignored, and text that is no number reads
    // as zero instead of failing.
    const Caso casos[] = {{"1.234,567", 3, "1234.567"}, {"1,0005", 3, "1.001"}, {"12,345", 2, "12.35"},
                          {"abc", 2, "0.00"},           {"", 3, "0.000"},       {" 7 ", 2, "7.00"}};
    for (const auto& c : casos) EXPECT_EQ(pos::LeNumero(c.texto, c.decimais).toString(c.decimais), c.valor) << c.texto;
    EXPECT_EQ(pos::FormataNumero(C("1234567.5"), 2), "1.234.567,50");
    EXPECT_EQ(pos::FormataNumero(C("0.125"), 3), "0,125");
    EXPECT_EQ(pos::FormataNumero(C("-3"), 2), "-3,00");
}

TEST(VendaCupomTest, LastNumberMustBeANonNegativeInteger) {
    EXPECT_EQ(pos::NumeroNFCeValido("0"), 0);
    EXPECT_EQ(pos::NumeroNFCeValido(" 125 "), 125);
    // Refused text gives nullopt, not 0, because 0 is itself a valid last number. The eleven-digit
    // case is beyond a 32-bit int.
    for (const char* t : {"abc", "-1", "", "1,5", "99999999999"})
        EXPECT_EQ(pos::NumeroNFCeValido(t), std::nullopt) << t;
}

namespace {
class CupomDb : public zorv::test::BancoVenda {
protected:
    void SetUp() override {
        BancoVenda::SetUp();
        if (IsSkipped()) return;
        // A fatal failure in SetUp keeps the test body from running, so no test works without the
        // receipt table.
        ASSERT_TRUE(pos::CriaCupomTMP(c()));
    }
};
}  // namespace

TEST_F(CupomDb, TotalIsTheSumOfTheRoundedLines) {
    // Three lines of 0,333 x 1,00: each shows 0,33; rounding the sum would give 1,00.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pos::InsereItem(c(), "1", C("0.333"), C("1.00"), C("0")));
    EXPECT_EQ(pos::AtualizaTotal(c()).toString(2), "0.99");
    auto itens = pos::LeItens(c());
    ASSERT_EQ(itens.size(), 3u);
    platform::Currency soma;
    for (const auto& i : itens) {
        EXPECT_EQ(i.qtd.toString(3), "0.333");
        soma += i.vlrTotal;
    }
    EXPECT_EQ(soma, pos::AtualizaTotal(c()));
    // Items come back newest first: the last of the three inserted is at the front.
    EXPECT_EQ(itens[0].idItem, 3);
    // Description and unit were not passed to InsereItem; they are those of product 1.
    EXPECT_EQ(itens[0].descricao, "ARROZ TIPO 1 5KG");
    EXPECT_EQ(itens[0].unidade, "UN");
}

TEST_F(CupomDb, ChangesDeletesAndNeverShowsANegativeTotal) {
    EXPECT_EQ(pos::AtualizaTotal(c()).toString(2), "0.00");
    // 1.255 x 49.90 = 62.6245, which rounds to 62.62.
    ASSERT_TRUE(pos::InsereItem(c(), "5", C("1.255"), C("49.90"), C("0")));
    ASSERT_TRUE(pos::InsereItem(c(), "2", C("1"), C("8.49"), C("9.00")));  // stored as given
    EXPECT_EQ(pos::AtualizaTotal(c()).toString(2), "62.11");               // 62.62 + (8.49 - 9.00)
    // Changes the item numbered 1, the first inserted: 0.5 x 10.00 = 5.00, and with the other
    // line's -0.51 the total is 4.49.
    ASSERT_TRUE(pos::AlteraItem(c(), 1, C("0.5"), C("10.00"), C("0")));
    EXPECT_EQ(pos::AtualizaTotal(c()).toString(2), "4.49");
    // Leaves only the line worth -0.51. The floor of zero applies to the total, while the line
    // itself stays in the receipt.
    ASSERT_TRUE(pos::ExcluiItem(c(), 1));
    EXPECT_EQ(pos::AtualizaTotal(c()).toString(2), "0.00");  // -0,51 shows as 0,00
    EXPECT_EQ(pos::LeItens(c()).size(), 1u);
    // An unknown product code is not listed with the items.
    ASSERT_TRUE(pos::InsereItem(c(), "999", C("1"), C("1.00"), C("0")));
    EXPECT_EQ(pos::LeItens(c()).size(), 1u);
}

TEST_F(CupomDb, FindsProductsByCodeAndByLiteralDescriptionPrefix) {
    // The products come in pairs that differ where a LIKE wildcard would match: an unescaped % in
    // "50%" would also find 500 OFF CAFE, and an unescaped _ would also find D'AGUAX1.
    db_->ExecutarScript(
        "INSERT INTO produto (id_produto, ds_produto, vlr_valor, sn_manipulavalor, id_unidade) VALUES "
        "('91', '50% OFF CAFE', 10.005, 'N', 'UN'), ('92', '500 OFF CAFE', 3, 'N', 'UN'),"
        "('93', 'D''AGUA_1', 2, 'S', 'LT'), ('94', 'D''AGUAX1', 2, 'N', 'LT');");
    auto p = pos::BuscaProdutoCodigo(c(), "91");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->descricao, "50% OFF CAFE");
    // The stored 10.005 is expected as 10.01, half a cent rounding up.
    EXPECT_EQ(p->preco.toString(2), "10.01");
    EXPECT_FALSE(p->manipulaValor);
    EXPECT_TRUE(pos::BuscaProdutoCodigo(c(), "93")->manipulaValor);
    // The code must match whole: "9" does not find 91 to 94, and empty text finds nothing.
    EXPECT_FALSE(pos::BuscaProdutoCodigo(c(), "9").has_value());
    EXPECT_FALSE(pos::BuscaProdutoCodigo(c(), "").has_value());

    // Runs the SQL and parameters built by MontaBuscaProduto and returns the first column, the
    // product codes, in the order of the query.
    auto codigos = [&](const char* texto) {
        auto i = pos::MontaBuscaProduto(false, texto);
        QSqlQuery r = c().Consultar(i.sql, i.params);
        std::vector<std::string> v;
        while (r.next()) v.push_back(r.value(0).toString().toStdString());
        return v;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(codigos("50%"), V{"91"});
    // Typed in lower case and with an apostrophe, yet it finds the upper-case description.
    EXPECT_EQ(codigos("d'agua_"), V{"93"});
    EXPECT_EQ(codigos("fei"), V{"2"});
    EXPECT_EQ(codigos("").size(), 10u);
    EXPECT_EQ(codigos("").front(), "91");  // ordered by description
}

TEST_F(CupomDb, LastNfceNumberIsReadAndWritten) {
    EXPECT_EQ(pos::UltimoNumeroNFCe(c()), 0);
    EXPECT_TRUE(pos::AtualizaUltimoNFCe(c(), 41));
    EXPECT_EQ(pos::UltimoNumeroNFCe(c()), 41);
    // Dropping the table forces the write to fail. The answer to the error box is given
    // beforehand, because the box opens inside AtualizaUltimoNFCe.
    db_->ExecutarScript("DROP TABLE nfceconfigura;");
    zorv::platform::ui::teste::ResponderBotao(zorv::platform::ui::idOK);
    EXPECT_FALSE(pos::AtualizaUltimoNFCe(c(), 42));
    // Compares the whole list, so a second message would fail the test too.
    EXPECT_EQ(mostrados(), std::vector<std::string>{"Não foi possível atualizar o último número do cupom fiscal."});
}
