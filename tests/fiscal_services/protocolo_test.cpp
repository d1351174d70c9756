/*
 * Applies an authorization protocol to a signed NFC-e and checks what changes in memory and on
 * disk. The fixture signs one offline invoice, and its tests hand AplicarProtocolo a protocol
 * built around that invoice's key. The call looks the invoice up by key, compares digests under
 * the chosen rule, then fills procNFe and rewrites TextoXML. An unmatched key gives a null pointer
 * and a rejected digest throws; either way the invoice must stay as it was. The closing test needs
 * no invoice and pins status codes to their named sets.
 */
#include "fiscal/services/protocolo.h"

#include <gtest/gtest.h>

#include <cctype>

#include "fiscal/services/ezorvnfeexception.h"
#include "fiscal/services/notasfiscais.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/fiscal_services/notafiscalteste.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using zorv::test::TempDir;

class AplicarProtocoloTest : public ::testing::Test {
protected:
    // Signing comes last because the digest the tests read back is computed over the content
    // filled in just before.
    void SetUp() override {
        zorv::test::ConfigurarNFCeOffline(nfe_, docs_.str());
        nota_ = &nfe_.NotasFiscais().Add();
        zorv::test::PreencherNFCe(*nota_, 3001, 1);
        nota_->Assinar();
    }
    // Only the digest varies, so a rejection can be traced to it alone. The key is the invoice's
    // own, which lets the lookup succeed.
    TProtNFeCollectionItem protocolo(const std::string& digVal) const {
        const std::string chave = nota_->NumID();
        TProtNFeCollectionItem p{taHomologacao,
                                 "SIM-1.0",
                                 chave,
                                 platform::EncodeDate(2026, 12, 21),
                                 "135260000003001",
                                 digVal,
                                 100,
                                 "Autorizado o uso da NF-e",
                                 ""};
        // Repeats the values given to the fields above; change both together, or the item will
        // contradict its own XML.
        p.XMLprotNFe = "<protNFe versao=\"3.10\"><infProt><tpAmb>2</tpAmb><verAplic>SIM-1.0</verAplic><chNFe>" + chave +
                       "</chNFe><dhRecbto>2026-12-21T10:00:00-03:00</dhRecbto><nProt>135260000003001</nProt>" +
                       "<digVal>" + digVal + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e" +
                       "</xMotivo></infProt></protNFe>";
        return p;
    }
    static std::string outraCaixa(std::string s) {
        // XOR with 0x20 flips the case of an ASCII letter: 'A' (0x41) becomes 'a' (0x61) and back.
        // Digits, '+', '/' and '=' are skipped, so the result differs from the digest in case
        // only.
        for (auto& c : s)
            if (std::isalpha(static_cast<unsigned char>(c))) c = static_cast<char>(c ^ 0x20);
        return s;
    }
    TempDir docs_;
    TZorvNFe nfe_;
    // Points at the item held by nfe_'s collection, so it is not deleted here.
    NotaFiscal* nota_ = nullptr;
};

TEST_F(AplicarProtocoloTest, CopiesTheFieldsAndBuildsTheNFeProc) {
    const std::string digest = nota_->NFe.signature.DigestValue;
    NotaFiscal* n = AplicarProtocolo(nfe_.NotasFiscais(), protocolo(digest), {RegraDigest::Exata, {}, "3.10", true});
    ASSERT_EQ(n, nota_);
    EXPECT_EQ(n->NFe.procNFe.nProt, "135260000003001");
    EXPECT_EQ(n->NFe.procNFe.cStat, 100);
    EXPECT_EQ(n->NFe.procNFe.digVal, digest);
    EXPECT_EQ(n->NFe.procNFe.verAplic, "SIM-1.0");
    EXPECT_NE(n->TextoXML.find("<nfeProc"), std::string::npos);
    EXPECT_EQ(zorv::test::XmllintSchema(n->TextoXML, "procNFe_v3.10.xsd"), "");
    // The saved file must equal the text in memory, so the copy on disk is the one already wrapped
    // in nfeProc.
    EXPECT_EQ(zorv::test::ReadFile(docs_ / (n->NumID() + "-nfe.xml")), n->TextoXML);
}

TEST_F(AplicarProtocoloTest, UnknownKeyChangesNothing) {
    auto p = protocolo(nota_->NFe.signature.DigestValue);
    // Has the 44 digits of a real key but matches no invoice in the collection.
    p.chNFe = std::string(44, '1');
    const std::string antes = nota_->TextoXML;
    EXPECT_EQ(AplicarProtocolo(nfe_.NotasFiscais(), p, {}), nullptr);
    EXPECT_EQ(nota_->TextoXML, antes);
    EXPECT_TRUE(nota_->NFe.procNFe.nProt.empty());
}

// Which digests each rule accepts: the sending routines compare bytes, the consultation ignores case.
TEST_F(AplicarProtocoloTest, DigestRules) {
    const std::string assinado = nota_->NFe.signature.DigestValue;
    struct Caso {
        RegraDigest regra;
        std::string digVal;
        bool confere;
    } casos[] = {
        {RegraDigest::Exata, assinado, true},
        {RegraDigest::Exata, outraCaixa(assinado), false},
        {RegraDigest::Exata, "", true},
        {RegraDigest::Exata, "outro=", false},
        {RegraDigest::SemCaixa, outraCaixa(assinado), true},
        {RegraDigest::SemCaixa, "outro=", false},
        {RegraDigest::SemCaixa, "", true},
        {RegraDigest::Nenhuma, "outro=", true},
    };
    // Every case goes through DigestConfere, but only the rejected ones reach AplicarProtocolo.
    // Applying an accepted one would fill nProt and break the emptiness check of the later cases.
    for (const auto& c : casos) {
        EXPECT_EQ(DigestConfere(*nota_, c.digVal, c.regra), c.confere) << static_cast<int>(c.regra) << c.digVal;
        if (c.confere) continue;
        const std::string antes = nota_->TextoXML;
        try {
            AplicarProtocolo(nfe_.NotasFiscais(), protocolo(c.digVal), {c.regra, {}, "3.10", true});
            ADD_FAILURE() << "no error for " << c.digVal;
        } catch (const EZorvNFeException& e) {
            EXPECT_EQ(std::string(e.what()), "DigestValue do documento " + nota_->NumID() + " não confere.");
        }
        // The digest has to be compared before anything is written, otherwise a throw would leave
        // a half-updated invoice.
        EXPECT_EQ(nota_->TextoXML, antes);
        EXPECT_TRUE(nota_->NFe.procNFe.nProt.empty());
    }
}

TEST(SituacoesTest, NamedSets) {
    namespace s = situacoes;
    for (int c : {100, 150}) EXPECT_TRUE(s::Autorizada.contem(c)) << c;
    for (int c : {110, 301, 302, 303}) EXPECT_TRUE(s::Denegada.contem(c) && !s::Autorizada.contem(c)) << c;
    // The sets overlap: 155 counts as a cancellation here and also as a processed and a registered
    // event below.
    for (int c : {101, 151, 155}) EXPECT_TRUE(s::Cancelada.contem(c) && !s::Confirmada.contem(c)) << c;
    for (int c : {128, 135, 136, 155}) EXPECT_TRUE(s::EventoProcessado.contem(c)) << c;
    EXPECT_FALSE(s::EventoProcessado.contem(573));
    EXPECT_TRUE(s::CancelamentoRegistrado.contem(135) && s::CancelamentoRegistrado.contem(155));
    // 136 is a processed event, yet it does not count as a registered cancellation.
    EXPECT_FALSE(s::CancelamentoRegistrado.contem(136));
    for (int c : {204, 539}) EXPECT_TRUE(s::Duplicidade.contem(c)) << c;
    EXPECT_TRUE(s::ComProtocolo.contem(104));
    EXPECT_FALSE(s::ComProtocolo.contem(s::ChaveDesconhecida));
}

}  // namespace
}  // namespace zorv::fiscal
