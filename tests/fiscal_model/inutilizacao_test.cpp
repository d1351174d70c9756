/*
 * Tests both directions of the request that voids a range of invoice numbers. TinutNFe turns its
 * fields into an ID and XML through GerarXML, and the signed result is validated against the
 * schema. TRetInutNFe reads the answer through LerXML, first alone and then inside the stored
 * ProcInutNFe document next to the request. pedidoSP and kResposta describe the same number range,
 * so the two halves can be joined in one document; change them together.
 */
#include <gtest/gtest.h>

#include <string>

#include "fiscal/model/mensagens/inutnfe.h"
#include "fiscal/model/mensagens/retinutnfe.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "platform/datetime.h"
#include "tests/fiscal_model/assinatura_testutil.h"
#include "tests/fiscal_model/esquema_testutil.h"

namespace zorv::fiscal {
namespace {

using testutil::ValidaNoEsquema;

// Sets every request field these tests rely on and returns the same object, so a call can be
// chained and also restores the defaults on a used object. The CNPJ is punctuated on purpose,
// because the ID must hold digits only.
TinutNFe& pedidoSP(TinutNFe& p) {
    p.tpAmb = taHomologacao;
    p.cUF = 35;
    p.ano = 15;
    p.CNPJ = "08.897.094/0001-55";
    p.modelo = 65;
    p.serie = 1;
    p.nNFIni = 10;
    p.nNFFin = 20;
    p.xJust = "Numeracao pulada por falha no sistema";
    p.Versao = "3.10";
    return p;
}

// Searches for a substring, because the default alert template surrounds the message with path, ID
// and field name. That also lets a case look for a field name such as xJust.
bool temAlerta(const TGerador& g, const std::string& texto) {
    for (const auto& a : g.ListaDeAlertas)
        if (a.find(texto) != std::string::npos) return true;
    return false;
}

TEST(InutNFeTest, IdentificadorEAlertas) {
    // ajuste is a plain function pointer, so its lambdas cannot capture anything.
    struct Caso {
        const char* nome;
        void (*ajuste)(TinutNFe&);
        std::size_t tamanhoId;
        const char* alerta;  // nullptr: no alert at all
    };
    // A row spoils one field of a complete request, so the expected alert can be traced to that
    // change. The normal ID has 43 characters: "ID", then 2 for the state, 2 for the year, 14 for
    // the CNPJ, 2 for the model, 3 for the series and 9 for either number. A CNPJ of 13 digits is
    // not padded, which leaves 42.
    const Caso casos[] = {
        {"completo", [](TinutNFe&) {}, 43, nullptr},
        {"ano com quatro digitos", [](TinutNFe& p) { p.ano = 2015; }, 43, "ano"},
        {"CNPJ de 13 digitos", [](TinutNFe& p) { p.CNPJ = "0889709400015"; }, 42, "ID de inutilização inválido"},
        {"justificativa de 14", [](TinutNFe& p) { p.xJust = "14 caracteres!"; }, 43, "xJust"},
        {"final menor que o inicial", [](TinutNFe& p) { p.nNFFin = 5; }, 43,
         "O numero final não pode ser menor que o inicial"},
        {"UF inexistente", [](TinutNFe& p) { p.cUF = 99; }, 43, "Conteúdo inválido"},
        {"CNPJ com digito errado", [](TinutNFe& p) { p.CNPJ = "08897094000156"; }, 43, "Conteúdo inválido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TinutNFe p;
        pedidoSP(p);
        c.ajuste(p);
        // Has to run before ID is read, as it composes the ID. It does so even when it returns
        // false.
        const bool ok = p.GerarXML();
        EXPECT_EQ(p.ID.size(), c.tamanhoId) << p.ID;
        if (c.alerta) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(temAlerta(p.Gerador, c.alerta));
        } else {
            EXPECT_TRUE(ok) << (p.Gerador.ListaDeAlertas.empty() ? "" : p.Gerador.ListaDeAlertas.front());
        }
    }
    TinutNFe p;
    pedidoSP(p).GerarXML();
    EXPECT_EQ(p.ID, "ID35150889709400015565001000000010000000020");
    // A year given as 2015 yields the same ID as 15, since its last two digits are used; the table
    // above shows that it is still reported.
    pedidoSP(p).ano = 2015;
    p.GerarXML();
    EXPECT_EQ(p.ID, "ID35150889709400015565001000000010000000020");
    pedidoSP(p).nNFFin = 5;
    p.GerarXML();
    // A reversed range is reported but not corrected or left out, so the caller has to act on the
    // return value.
    EXPECT_NE(p.Gerador.ArquivoFormatoXML.find("<nNFIni>10</nNFIni><nNFFin>5</nNFFin>"), std::string::npos);
}

// The schema check runs on the signed document, because the schema expects a Signature beside
// infInut. Signing comes after GerarXML, as it works on the finished text.
TEST(InutNFeTest, AssinadoValidaNoEsquema) {
    TinutNFe p;
    ASSERT_TRUE(pedidoSP(p).GerarXML());
    const std::string assinado = testutil::AssinarElemento(p.Gerador.ArquivoFormatoXML, "infInut");
    EXPECT_TRUE(ValidaNoEsquema(assinado, "inutNFe_v3.10.xsd"));
}

// Carries no XML declaration, so it can also be embedded in another document. Its infInut has no
// Id attribute and no xJust, which the two reading tests depend on.
const char* const kResposta =
    "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"3.10\"><infInut><tpAmb>2</tpAmb>"
    "<verAplic>SP_NFE_PL_008i2</verAplic><cStat>102</cStat><xMotivo>Inutilizacao de numero homologado</xMotivo>"
    "<cUF>35</cUF><ano>15</ano><CNPJ>08897094000155</CNPJ><mod>65</mod><serie>1</serie><nNFIni>10</nNFIni>"
    "<nNFFin>20</nNFFin><dhRecbto>2015-03-10T10:20:30-03:00</dhRecbto><nProt>135150000000001</nProt></infInut>"
    "</retInutNFe>";

// Shared by both reading tests, so the wrapped answer must give the same values as the bare one.
void confereResposta(const TRetInutNFe& r) {
    EXPECT_EQ(r.versao, "3.10");
    EXPECT_EQ(r.tpAmb, taHomologacao);
    EXPECT_EQ(r.verAplic, "SP_NFE_PL_008i2");
    EXPECT_EQ(r.cStat, 102);
    EXPECT_EQ(r.xMotivo, "Inutilizacao de numero homologado");
    EXPECT_EQ(r.cUF, 35);
    EXPECT_EQ(r.ano, 15);
    EXPECT_EQ(r.CNPJ, "08897094000155");
    EXPECT_EQ(r.Modelo, 65);
    EXPECT_EQ(r.Serie, 1);
    EXPECT_EQ(r.nNFIni, 10);
    EXPECT_EQ(r.nNFFin, 20);
    // The -03:00 offset is not applied: the result is the clock time as written, 10:20:30.
    EXPECT_EQ(r.dhRecbto, platform::EncodeDate(2015, 3, 10) + platform::EncodeTime(10, 20, 30));
    EXPECT_EQ(r.nProt, "135150000000001");
}

TEST(RetInutNFeTest, LeRespostaDaAutoridade) {
    ASSERT_TRUE(ValidaNoEsquema(kResposta, "retInutNFe_v3.10.xsd"));
    TRetInutNFe r;
    r.Leitor.Arquivo = kResposta;
    ASSERT_TRUE(r.LerXML());
    confereResposta(r);
    EXPECT_EQ(r.Id, "");

    TRetInutNFe vazio;
    // An answer to a different service makes LerXML return false, even though it contains a cStat.
    vazio.Leitor.Arquivo = "<retConsStatServ><cStat>107</cStat></retConsStatServ>";
    EXPECT_FALSE(vazio.LerXML());
}

TEST(RetInutNFeTest, LeProcInutNFeGuardado) {
    TinutNFe p;
    ASSERT_TRUE(pedidoSP(p).GerarXML());
    // A declaration is allowed only at the very start of an XML document, so it is removed before
    // the request is wrapped and added once in front of the whole.
    const std::string assinado =
        RemoverDeclaracaoXML(testutil::AssinarElemento(p.Gerador.ArquivoFormatoXML, "infInut"));
    const std::string proc = std::string(CDeclaracaoXMLUTF8) +
                             "<ProcInutNFe versao=\"3.10\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + assinado +
                             kResposta + "</ProcInutNFe>";
    ASSERT_TRUE(ValidaNoEsquema(proc, "procInutNFe_v3.10.xsd"));
    TRetInutNFe r;
    r.Leitor.Arquivo = proc;
    ASSERT_TRUE(r.LerXML());
    // Id and xJust can come only from the embedded request, since the answer has neither.
    EXPECT_EQ(r.Id, p.ID);
    EXPECT_EQ(r.xJust, "Numeracao pulada por falha no sistema");
    confereResposta(r);
}

}  // namespace
}  // namespace zorv::fiscal
