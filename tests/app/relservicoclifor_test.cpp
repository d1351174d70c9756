/*
 * Builds the report of services linked to clients or suppliers from a seeded database and checks
 * what gets printed. The helper texto prepares the document, keeps its page count and every placed
 * text, exports it to a text file and returns the file's contents. Tests use the returned text for
 * order and counts, and the kept items for exact matches on headings. Each call to texto replaces
 * the page count and items of the previous one.
 */
#include "app/relservicoclifor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/globais.h"
#include "platform/report/exportacao.h"
#include "tests/support/testdb.h"
#include "tests/support/testsupport.h"

namespace rp = zorv::platform::report;

namespace {

class RelServicoCliForDb : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the database is created, since the fixture cannot be built without a
        // server.
        ZORV_REQUIRE_DB();
        db_ = std::make_unique<zorv::test::TestDatabase>(true);
        // Client 1 (kind 1) has two phones and two services; 2 (kind 2) one; 3 (kind 3, a supplier) one;
        db_->ExecutarScript(
            "INSERT INTO cli_forfone (id_clifor, id_clientecontato, numero) VALUES (1, 1, '1111-1111'), "
            "(1, 2, '2222-2222');"
            "INSERT INTO pdvservico (id_pdvservico, ds_servico, vlr_valor) VALUES (1, 'ENTREGA', 10), "
            "(2, 'MONTAGEM', 35.5), (3, 'GARANTIA', 99);"
            "INSERT INTO pdvservicocli_for (id_empresa, id_almoxarifado, id_clifor, id_servicocli_for, id_pdvservico, "
            "vlr_valor) VALUES (1, 1, 1, 1, 1, 10.004), (1, 1, 1, 2, 2, 1234.5), (1, 1, 2, 1, 1, 12), "
            "(1, 1, 3, 1, 3, 99);");
        // The report call takes no company or store, so these globals are set to the pair used in
        // the seeded service rows.
        zorv::app::IdEmpresa = "1";
        zorv::app::IdAlmoxarifado = "1";
    }
    // The report as text, one printed line per band line.
    std::string texto(bool clientes, const std::string& codigo) {
        auto r = zorv::app::MontaRelServicoCliFor(db_->conexao(), clientes, codigo, QStringLiteral("EMPRESA X"),
                                                  QStringLiteral("LOJA Y"));
        const rp::Documento doc = r->preparar();
        paginas_ = doc.paginas.size();
        // Emptied on each call because a test may build several reports with the same fixture.
        itens_.clear();
        for (const auto& p : doc.paginas)
            for (const auto& i : p.itens) itens_.push_back(i.texto.toStdString());
        const std::string arquivo = dir_.str() + "/servicos.txt";
        rp::ExportarTexto(doc, QString::fromStdString(arquivo));
        std::ifstream in(arquivo);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static int conta(const std::string& t, const std::string& s) {
        int n = 0;
        // Moves on by one character after each hit, so overlapping matches would count too. The
        // labels searched for here cannot overlap themselves.
        for (auto p = t.find(s); p != std::string::npos; p = t.find(s, p + 1)) ++n;
        return n;
    }
    zorv::test::TempDir dir_;
    std::size_t paginas_ = 0;
    std::vector<std::string> itens_;  // every text placed on the pages
    // Compares whole items, so "Cliente" is not satisfied by a longer text that merely contains
    // it.
    bool temItem(const std::string& s) const { return std::find(itens_.begin(), itens_.end(), s) != itens_.end(); }
    std::unique_ptr<zorv::test::TestDatabase> db_;
};

TEST_F(RelServicoCliForDb, ClientsWithEachServiceOnceAndACountPerClient) {
    const std::string t = texto(true, "");
    EXPECT_TRUE(temItem("Serviços Vinculados"));
    EXPECT_TRUE(temItem("EMPRESA X"));
    EXPECT_TRUE(temItem("LOJA Y"));
    EXPECT_TRUE(temItem("Cliente"));
    EXPECT_NE(t.find("1 - MARIA DA SILVA"), std::string::npos);
    EXPECT_NE(t.find("2 - COMERCIO BOA VISTA LTDA"), std::string::npos);
    EXPECT_EQ(t.find("DISTRIBUIDORA"), std::string::npos);  // kind 3 is a supplier only
    EXPECT_EQ(conta(t, "ENTREGA"), 2);                      // two phones: still once for client 1
    EXPECT_EQ(conta(t, "MONTAGEM"), 1);
    EXPECT_EQ(t.find("GARANTIA"), std::string::npos);  // the supplier's service
    // The stored 1234.5 prints with a thousands point and two decimals, and 10.004 is rounded to
    // "10,00".
    EXPECT_NE(t.find("1.234,50"), std::string::npos);
    EXPECT_NE(t.find("10,00"), std::string::npos);
    EXPECT_EQ(conta(t, "Total de Serviços:"), 2);
    // COMERCIO before MARIA (ordered by name), each with its own count.
    const auto maria = t.find("1 - MARIA");
    ASSERT_NE(maria, std::string::npos);
    EXPECT_LT(t.find("2 - COMERCIO"), maria);
    // Searching from MARIA's position skips COMERCIO's total, which is printed earlier.
    const auto totalMaria = t.find("Total de Serviços:", maria);
    ASSERT_NE(totalMaria, std::string::npos);
    // Takes the label's line up to the line break and looks at its last character, which works
    // while the count has one digit and ends the line.
    EXPECT_EQ(t.substr(totalMaria, t.find('\n', totalMaria) - totalMaria).back(), '2');
    // Searched from the start, the first total is COMERCIO's, because that client sorts first.
    const auto totalComercio = t.find("Total de Serviços:");
    EXPECT_EQ(t.substr(totalComercio, t.find('\n', totalComercio) - totalComercio).back(), '1');
}

TEST_F(RelServicoCliForDb, SuppliersAndOneClient) {
    const std::string f = texto(false, "");
    EXPECT_TRUE(temItem("Fornecedor"));
    EXPECT_NE(f.find("3 - DISTRIBUIDORA NORTE LTDA"), std::string::npos);
    // Kind 2 is both client and supplier, so this name appears in both reports; kind 1 is missing
    // from this one.
    EXPECT_NE(f.find("2 - COMERCIO"), std::string::npos);
    EXPECT_EQ(f.find("MARIA"), std::string::npos);
    // A code limits the report to that client, leaving a single group and a single total.
    const std::string um = texto(true, "2");
    EXPECT_NE(um.find("2 - COMERCIO"), std::string::npos);
    EXPECT_EQ(um.find("MARIA"), std::string::npos);
    EXPECT_EQ(conta(um, "Total de Serviços:"), 1);
}

TEST_F(RelServicoCliForDb, NothingPrintsWhenNoClientHasServices) {
    texto(true, "999");
    // With no rows there are no pages at all, not even one with just the headings.
    EXPECT_EQ(paginas_, 0u);
}

}  // namespace
