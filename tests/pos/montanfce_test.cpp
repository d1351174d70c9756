/*
 * Checks the NFC-e document that pos::PreencheNFCe and pos::MontaNFCe build from a sale stored in
 * the demo database. The tests store sales with InsereVendaTeste, build the document from the
 * sale's key and compare its fields, totals and payment pairs with amounts worked out by hand. The
 * issuer row has to be written before a build, which SetUp does for the whole fixture. The last
 * test goes further, through XML generation, signing and validation by xmllint.
 */
#include "pos/montanfce.h"

#include <gtest/gtest.h>

#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/pos/bancovenda.h"
#include "tests/pos/montanfcevenda.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/testsupport.h"

namespace zorv::test {
namespace {

using namespace zorv::fiscal;

class MontaNFCeTest : public BancoVenda {
protected:
    // A skip in the base SetUp only leaves that function, so this one has to ask IsSkipped()
    // itself; otherwise PreparaEmitente would still run after the base had given up on the test.
    void SetUp() override {
        BancoVenda::SetUp();
        if (IsSkipped()) return;
        PreparaEmitente(c(), "11222333000181");
    }
    // Fills an empty TNFe directly through PreencheNFCe, with no TZorvNFe involved. The date is
    // fixed, so the document does not depend on the day of the run, and an exception from the
    // build passes through to the caller, as FailuresStopTheBuild needs.
    TNFe monta(const std::string& idVenda, int numero = 42) {
        TNFe nfe;
        pos::PreencheNFCe(c(), nfe, {numero, 0, platform::EncodeDate(2026, 12, 21)}, idVenda, {"1", "1"});
        return nfe;
    }
};

TEST_F(MontaNFCeTest, SaleWithDiscountAndChange) {
    // The product has to exist before the sale: InsereVendaTeste copies NCM, CFOP and ICMS rate
    // with INSERT ... SELECT from produto, so an unknown code would add no item and raise no
    // error.
    c().Executar(
        QStringLiteral("INSERT INTO produto (id_produto, ds_produto, id_unidade, ds_ncm, no_cfop, per_icms) "
                       "VALUES ('123', 'SABAO EM PO', 'CX', '34022000', '5102', 18.00)"));
    // 2 x 10.00 less 5.00 gives a total of 15.00; 20.00 is paid in cash and 5.00 goes back as
    // change.
    const std::string id = InsereVendaTeste(c(), {{"123", "2", "10.00", "5.00"}}, {{1, "20.00"}}, "5.00");
    const TNFe nfe = monta(id);

    // Filling the document leaves cNF at zero; the value is set later by GerarXML, as
    // SignedXmlValidatesAgainstTheSchema shows.
    EXPECT_EQ(nfe.Ide.cNF, 0);
    EXPECT_EQ(nfe.Ide.nNF, 42);
    EXPECT_EQ(nfe.Ide.serie, 1);
    EXPECT_EQ(nfe.Ide.modelo, 65);
    EXPECT_EQ(nfe.Ide.natOp, "VENDA");
    EXPECT_EQ(nfe.Ide.cUF, 35);
    EXPECT_EQ(nfe.Ide.cMunFG, 3550308);
    EXPECT_EQ(nfe.Ide.tpImp, tiNFCe);
    EXPECT_EQ(nfe.Ide.indFinal, cfConsumidorFinal);
    EXPECT_EQ(nfe.Ide.indPres, pcPresencial);
    EXPECT_EQ(nfe.Emit.CNPJCPF, "11222333000181");
    EXPECT_EQ(nfe.Emit.IE, "110042490114");
    EXPECT_EQ(nfe.Emit.xNome, "LOJA DEMO CENTRO");
    EXPECT_EQ(nfe.Emit.xFant, "LOJA DEMO CENTRO");
    EXPECT_EQ(nfe.Emit.CRT, crtSimplesNacional);
    // The postal code is held as a number, so the stored 01013001 loses its leading zero.
    EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 1013001);
    EXPECT_EQ(nfe.Emit.EnderEmit.nro, "120");
    EXPECT_EQ(nfe.Emit.EnderEmit.cMun, 3550308);
    EXPECT_EQ(nfe.Emit.EnderEmit.UF, "SP");
    // InsereVendaTeste stores no customer data, so the recipient stays empty.
    EXPECT_EQ(nfe.Dest.CNPJCPF, "");

    ASSERT_EQ(nfe.Det.Count(), 1);
    const auto& p = nfe.Det[0].Prod;
    EXPECT_EQ(p.nItem, 1);
    // The product code is padded with zeros on the left to 13 digits.
    EXPECT_EQ(p.cProd, "0000000000123");
    EXPECT_EQ(p.xProd, "SABAO EM PO");
    EXPECT_EQ(p.NCM, "34022000");
    EXPECT_EQ(p.CFOP, "5102");
    EXPECT_EQ(p.uCom, "CX");
    EXPECT_EQ(p.uTrib, "CX");
    EXPECT_EQ(p.qCom, platform::Currency(2));
    EXPECT_EQ(p.vUnCom, 10.0);
    EXPECT_EQ(p.vProd, platform::Currency(20));
    EXPECT_EQ(p.vDesc, platform::Currency(5));
    EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CSOSN, csosn102);
    EXPECT_EQ(nfe.Det[0].Imposto.ICMS.pICMS, platform::Currency(18));

    // vProd is the gross amount and the discount is kept apart: 20.00 - 5.00 = 15.00 in vNF.
    EXPECT_EQ(nfe.Total.ICMSTot.vProd, platform::Currency(20));
    EXPECT_EQ(nfe.Total.ICMSTot.vDesc, platform::Currency(5));
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, platform::Currency(15));
    EXPECT_EQ(nfe.Transp.modFrete, mfSemFrete);
    // The pair was stored with the 20.00 handed over; less the change of 5.00 it is 15.00, so the
    // payments add up to vNF.
    ASSERT_EQ(nfe.pag.Count(), 1);
    EXPECT_EQ(nfe.pag[0].tPag, fpDinheiro);
    EXPECT_EQ(nfe.pag[0].vPag, platform::Currency(15));
    EXPECT_EQ(nfe.pag[0].tpIntegra, tiPagNaoIntegrado);

    // The sale's change comes back for the DANFCe.
    TNFe outra;
    EXPECT_EQ(pos::PreencheNFCe(c(), outra, {43, 0, platform::EncodeDate(2026, 12, 21)}, id, {"1", "1"}),
              platform::Currency(5));
}

TEST_F(MontaNFCeTest, ItemsRoundedToCentsAndTotalsSummedFromThem) {
    // 0,335 x 3,00 = 1,005 -> 1,01 each (the rounded sum of the three would be 3,02);
    // 0,995 x 1,01 = 1,00495 -> 1,00 (rounding to four decimals first would give 1,01).
    const std::string id = InsereVendaTeste(
        c(), {{"3", "0.335", "3.00"}, {"3", "0.335", "3.00"}, {"3", "0.335", "3.00"}, {"5", "0.995", "1.01"}},
        {{2, "4.03"}});
    const TNFe nfe = monta(id);
    ASSERT_EQ(nfe.Det.Count(), 4);
    platform::Currency soma;
    for (int i = 0; i < 4; ++i) soma += nfe.Det[i].Prod.vProd;
    EXPECT_EQ(nfe.Det[0].Prod.vProd, platform::Currency::parse("1.01"));
    EXPECT_EQ(nfe.Det[3].Prod.vProd, platform::Currency::parse("1.00"));
    EXPECT_EQ(nfe.Det[3].Prod.qCom, platform::Currency::parse("0.995"));
    // The document total has to be the sum of the already rounded items: 3 x 1.01 + 1.00 = 4.03.
    EXPECT_EQ(nfe.Total.ICMSTot.vProd, soma);
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, platform::Currency::parse("4.03"));
    // InsereVendaTeste had the database round each item and then sum, so this holds the document
    // to the same cents as the stored sale.
    const QVariant total =
        c().Escalar(QStringLiteral("SELECT vlr_total FROM venda WHERE id_venda = ?"), {QString::fromStdString(id)});
    EXPECT_EQ(platform::Currency::parse(total.toString().toStdString()), nfe.Total.ICMSTot.vNF);
}

TEST_F(MontaNFCeTest, ChangeTakenOnceOffTheCashPairs) {
    struct Caso {
        const char* nome;
        // Order matters: the first pair goes to id_processo1 and vlr_processo1, the next to the
        // columns numbered 2, and the expected payments follow the same order.
        std::vector<ParTeste> pares;
        const char* troco;
        std::vector<std::pair<TnfFormaPagamento, const char*>> esperado;
    };
    // Processes of the demo: 1 cash ("01"), 2 credit card ("03"), 3 no NFC-e code.
    const Caso casos[] = {
        {"cash only", {{1, "20.00"}}, "5.00", {{fpDinheiro, "15.00"}}},
        {"card keeps its amount",
         {{2, "10.00"}, {1, "10.00"}},
         "5.00",
         {{fpCartaoCredito, "10.00"}, {fpDinheiro, "5.00"}}},
        {"two cash pairs", {{1, "10.00"}, {1, "10.00"}}, "5.00", {{fpDinheiro, "5.00"}, {fpDinheiro, "10.00"}}},
        {"cash pair used up", {{1, "5.00"}, {2, "15.00"}}, "5.00", {{fpCartaoCredito, "15.00"}}},
        {"zero pair left out", {{2, "0.00"}, {1, "15.00"}}, "0", {{fpDinheiro, "15.00"}}},
    };
    // The item is worth 15.00 in every case, and so is the sum of the expected payments. Each
    // round stores a sale of its own, so no case sees the pairs of another.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const std::string id = InsereVendaTeste(c(), {{"1", "1", "15.00"}}, caso.pares, caso.troco);
        const TNFe nfe = monta(id);
        // Fatal on purpose, since the loop below indexes nfe.pag by the expected count.
        ASSERT_EQ(nfe.pag.Count(), static_cast<int>(caso.esperado.size()));
        for (std::size_t i = 0; i < caso.esperado.size(); ++i) {
            EXPECT_EQ(nfe.pag[static_cast<int>(i)].tPag, caso.esperado[i].first);
            EXPECT_EQ(nfe.pag[static_cast<int>(i)].vPag, platform::Currency::parse(caso.esperado[i].second));
        }
    }
}

TEST_F(MontaNFCeTest, IdentifiedConsumerBecomesRecipient) {
    const std::string id = InsereVendaTeste(c(), {{"1", "1", "24.90"}}, {{1, "24.90"}});
    // CPF and postal code are stored with punctuation to show that the build removes it: 01001-000
    // becomes the number 1001000. No country is stored here, yet xPais is expected to be filled.
    c().Executar(QStringLiteral("UPDATE venda SET cgc_cpf = '123.456.789-09', nm_cliente = 'MARIA DA SILVA', "
                                "ds_rua = 'RUA DAS FLORES', no_predial = '100', ds_complemento = 'AP 1', "
                                "no_cep = '01001-000', ds_bairro = 'CENTRO', ds_cidade = 'SAO PAULO', ds_uf = 'SP', "
                                "id_cidade = 3550308 WHERE id_venda = ?"),
                 {QString::fromStdString(id)});
    const TNFe nfe = monta(id);
    EXPECT_EQ(nfe.Dest.CNPJCPF, "12345678909");
    EXPECT_EQ(nfe.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(nfe.Dest.xNome, "MARIA DA SILVA");
    EXPECT_EQ(nfe.Dest.EnderDest.CEP, 1001000);
    EXPECT_EQ(nfe.Dest.EnderDest.nro, "100");
    EXPECT_EQ(nfe.Dest.EnderDest.xCpl, "AP 1");
    EXPECT_EQ(nfe.Dest.EnderDest.cMun, 3550308);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
}

TEST_F(MontaNFCeTest, FailuresStopTheBuild) {
    // A sale row with a payment but no items must be refused, just like a key that has no sale
    // row.
    const std::string semItens = InsereVendaTeste(c(), {}, {{1, "1.00"}});
    EXPECT_THROW(monta(semItens), platform::Exception);
    EXPECT_THROW(monta("999999"), platform::Exception);
    const std::string id = InsereVendaTeste(c(), {{"1", "1", "1.00"}}, {{1, "1.00"}});
    TZorvNFe nfce;
    // The number arrives as text here, and "4a" must fail as a conversion error, not be read as 4.
    EXPECT_THROW(pos::MontaNFCe(c(), nfce, "4a", id, {"1", "1"}), platform::EConvertError);
    EXPECT_THROW(pos::MontaNFCe(c(), nfce, "1", id, {"9", "9"}), platform::Exception);
    // Neither failed call may leave a partly built document in the list.
    EXPECT_EQ(nfce.NotasFiscais().Count(), 0u);
}

TEST_F(MontaNFCeTest, SignedXmlValidatesAgainstTheSchema) {
    const auto& certs = Certificados();
    // Replaces the CNPJ written by SetUp with the one that belongs to the test certificates,
    // before the sale is built and signed.
    PreparaEmitente(c(), certs.cnpj);
    const std::string id =
        InsereVendaTeste(c(), {{"1", "2", "24.90", "1.80"}, {"3", "0.335", "6.99"}}, {{1, "50.00"}}, "0.66");
    TempDir pasta;
    TZorvNFe nfce;
    auto& conf = nfce.Configuracoes();
    conf.Geral().SetSSLLib(libOpenSSL);
    conf.Geral().SetModeloDF(moNFCe);
    conf.Geral().SetVersaoDF(ve310);
    conf.Geral().SetIncluirQRCodeXMLNFCe(false);
    conf.Certificados().SetArquivoPFX(certs.arquivo("shop.pfx"));
    conf.Certificados().SetSenha(certs.senha);
    conf.WebServices().SetUF("SP");
    conf.WebServices().SetAmbiente(taHomologacao);
    conf.Arquivos().SetPathSalvar(pasta.str());
    conf.Arquivos().SetPathSchemas(SchemaDir().string());

    NotaFiscal& nota = pos::MontaNFCe(c(), nfce, "7", id, {"1", "1"});
    // The first generation picks a random-looking cNF that must differ from the document number.
    // As cNF is part of the access key, a second generation has to keep it, or the key already
    // given out would change.
    nota.GerarXML();
    const int cNF = nota.NFe.Ide.cNF;
    EXPECT_GT(cNF, 0);
    EXPECT_NE(cNF, 7);
    const std::string chave = nota.NumID();
    nota.GerarXML();
    EXPECT_EQ(nota.NumID(), chave);
    nota.Assinar();
    // TextoAssinado is written only after Assinar, because the signed text is what the schema
    // check reads.
    WriteFile(pasta / "nfce.xml", nota.TextoAssinado);
    std::string saida;
    // Paths are quoted for the shell, and 2>&1 brings xmllint's messages into saida, so a failed
    // validation shows its reason.
    const int rc = RunCommand("xmllint --noout --schema '" + (SchemaDir() / "nfe_v3.10.xsd").string() + "' '" +
                                  (pasta / "nfce.xml").string() + "' 2>&1",
                              &saida);
    EXPECT_EQ(rc, 0) << saida;
}

}  // namespace
}  // namespace zorv::test
