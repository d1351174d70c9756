/*
 * Pins the settings tree of TZorvNFe: its defaults, the rules its setters apply to odd input, and
 * the effect of settings on signing and on folder names. Values go in through Configuracoes() and
 * are read back from the same tree or from nfe.SSL(), which shows that a setting made in one place
 * is seen in the other. The folder test works below a temporary directory because asking for a
 * path also creates it.
 */
#include "fiscal/services/configuracoes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fiscal/services/dfesslclass.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using zorv::test::TempDir;

// A program that sets nothing runs with these values, so a changed default alters its behaviour
// without any change on its side.
TEST(TConfiguracoesTest, DefaultsOfTheNFeTree) {
    TZorvNFe nfe;
    auto& c = nfe.Configuracoes();
    EXPECT_EQ(c.Geral().SSLLib(), libCapicomTalvicSoap);
    EXPECT_EQ(c.Geral().FormaEmissaoCodigo(), 1);
    EXPECT_EQ(c.Geral().ModeloDFCodigo(), 55);
    EXPECT_EQ(c.Geral().VersaoDF(), ve310);
    EXPECT_EQ(c.WebServices().UF(), "SP");
    EXPECT_EQ(c.WebServices().UFCodigo(), 35);
    EXPECT_EQ(c.WebServices().AmbienteCodigo(), 2);
    EXPECT_EQ(c.WebServices().TimeOut(), 5000);
    EXPECT_EQ(c.WebServices().ResourceName(), "ZorvNFeServicos");
    EXPECT_TRUE(c.Arquivos().IniServicos().ends_with("/ZorvNFeServicos.ini"));
    EXPECT_TRUE(c.Arquivos().PathSchemas().ends_with("Schemas/"));
    EXPECT_EQ(nfe.About(), "ZorvNFe Ver: 2.0.0a");
}

TEST(TConfiguracoesTest, SettersApplyTheirRules) {
    TZorvNFe nfe;
    auto& g = nfe.Configuracoes().Geral();
    auto& ws = nfe.Configuracoes().WebServices();
    // A numeric id is padded with zeros to six digits, a longer one is kept uncut, and one that is
    // not a number counts as zero: "1" gives "000001", "x1" gives "000000".
    g.SetIdCSC("1");
    EXPECT_EQ(g.IdCSC(), "000001");
    g.SetIdCSC("1234567");
    EXPECT_EQ(g.IdCSC(), "1234567");
    g.SetIdCSC("x1");
    EXPECT_EQ(g.IdCSC(), "000000");
    g.SetCSC("  abc  ");
    EXPECT_EQ(g.CSC(), "abc");
    g.SetModeloDF(moNFCe);
    EXPECT_EQ(g.ModeloDFCodigo(), 65);
    EXPECT_EQ(nfe.GetNomeModeloDFe(), "NFCe");
    g.SetFormaEmissao(teSVCRS);
    EXPECT_EQ(g.FormaEmissaoCodigo(), 7);
    // "erro" has no %MSG% and ends up as the default format, while "%MSG%" alone is accepted.
    g.SetFormatoAlerta("erro");
    EXPECT_EQ(g.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    g.SetFormatoAlerta("%MSG%");
    EXPECT_EQ(g.FormatoAlerta(), "%MSG%");
    // Values out of range are corrected without an error: an interval of 200 is raised to 1000,
    // and -1 attempts become 5.
    ws.SetIntervaloTentativas(200);
    EXPECT_EQ(ws.IntervaloTentativas(), 1000u);
    ws.SetTentativas(-1);
    EXPECT_EQ(ws.Tentativas(), 5);
    ws.SetUF("sp");
    ws.SetUF("PR");
    EXPECT_EQ(ws.UF(), "PR");
    EXPECT_EQ(ws.UFCodigo(), 41);
    // Neither call raises an error, and XX, which is no state, leaves the earlier PR in force.
    ws.SetUF("pr");
    ws.SetUF("XX");
    EXPECT_EQ(ws.UF(), "PR");
    ws.SetAmbiente(taProducao);
    EXPECT_EQ(ws.AmbienteCodigo(), 1);
    // Blanks are dropped and letters raised to upper case, so a serial number copied in groups
    // still compares equal.
    nfe.Configuracoes().Certificados().SetNumeroSerie("ab 12 cd");
    EXPECT_EQ(nfe.Configuracoes().Certificados().NumeroSerie(), "AB12CD");
}

TEST(TConfiguracoesTest, SettingsReachTheSigningFacade) {
    TZorvNFe nfe;
    auto& c = nfe.Configuracoes();
    // Settings that never name SSLLib: the store with the SOAP transport.
    EXPECT_EQ(c.Geral().SSLLib(), libCapicomTalvicSoap);
    EXPECT_EQ(nfe.SSL().SSLClass().ClassName(), "TDFeCapicomTalvicSoap");
    // Choosing another library changes the back-end that SSLClass() returns at once, so the class
    // name is asked for again instead of through a kept reference.
    c.Geral().SetSSLLib(libOpenSSL);
    EXPECT_EQ(nfe.SSL().SSLClass().ClassName(), "TDFeOpenSSL");
    c.Certificados().SetArquivoPFX("/tmp/a.pfx");
    c.Certificados().SetSenha("segredo");
    c.WebServices().SetProxyHost("proxy");
    c.WebServices().SetProxyPort("3128");
    c.WebServices().SetTimeOut(9000);
    c.WebServices().SetArquivoCAs("/etc/icp.pem");
    EXPECT_EQ(nfe.SSL().ArquivoPFX(), "/tmp/a.pfx");
    EXPECT_EQ(nfe.SSL().Senha(), "segredo");
    EXPECT_EQ(c.Certificados().Senha(), "segredo");
    EXPECT_EQ(nfe.SSL().ProxyHost(), "proxy");
    EXPECT_EQ(nfe.SSL().ProxyPort(), "3128");
    EXPECT_EQ(nfe.SSL().TimeOut(), 9000);
    EXPECT_EQ(nfe.SSL().ArquivoCAs(), "/etc/icp.pem");
    EXPECT_EQ(nfe.SSL().NameSpaceURI(), "http://www.portalfiscal.inf.br/nfe");

    // Assign has to carry the settings on to the other component's own signing object, not just to
    // its tree; SSLLib and Senha are read from there to show it. UF and ModeloDF were left alone
    // in the source and arrive with their defaults.
    TZorvNFe outro;
    outro.Configuracoes().Assign(c);
    EXPECT_EQ(outro.SSL().SSLLib(), libOpenSSL);
    EXPECT_EQ(outro.SSL().Senha(), "segredo");
    EXPECT_EQ(outro.Configuracoes().WebServices().UF(), "SP");
    EXPECT_EQ(outro.Configuracoes().Geral().ModeloDF(), moNFe);
}

TEST(TConfiguracoesTest, RootNeedsAComponent) { EXPECT_THROW(TConfiguracoesNFe(nullptr), EZorvDFeException); }

TEST(TArquivosConfTest, FoldersAndGetPath) {
    TempDir tmp;
    TZorvNFe nfe;
    auto& a = nfe.Configuracoes().Arquivos();
    // Outer blanks are trimmed and a closing slash is added, which the paths built below rely on.
    a.SetPathSalvar("  " + tmp.str() + "/docs  ");
    EXPECT_EQ(a.PathSalvar(), tmp.str() + "/docs/");
    a.SetSepararPorMes(true);
    const platform::TDateTime marco = platform::EncodeDate(2016, 3, 10);
    // The month folder is left out when the path already holds the text 201603, even inside a
    // longer name such as x201603y.
    EXPECT_EQ(a.GetPath(tmp.str() + "/x201603y", "", "", marco), tmp.str() + "/x201603y");
    a.SetSepararPorCNPJ(true);
    a.SetSepararPorModelo(true);
    a.SetAdicionarLiteral(true);
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    // With all the separations on, the folders follow in a fixed order: digits of the CNPJ, model,
    // month, then the literal. "11.222.333/0001-81" becomes 11222333000181, as its slash would
    // otherwise split the folder.
    const std::string p = a.GetPathNFe(marco, "11.222.333/0001-81", 65);
    EXPECT_EQ(p, tmp.str() + "/docs/11222333000181/NFCe/201603/NFCe");
    EXPECT_TRUE(std::filesystem::is_directory(p));
    EXPECT_EQ(a.GetPathEvento(teCancelamento, "1", marco),
              tmp.str() + "/docs/1/NFCe/201603/Evento/" + TpEventoToNome(teCancelamento));
    a.DownloadNFe().SepararPorNome = true;
    // "../Ação" becomes "_Acao": the dots go, the slash turns into an underscore and the accents
    // are lost, so the name cannot lead out of the docs folder.
    EXPECT_EQ(a.GetPathDownload("../Ação", "2", marco), tmp.str() + "/docs/" + "_Acao" + "/2/NFCe/201603/Down")
        << "a name from data stays one folder";
}

}  // namespace
}  // namespace zorv::fiscal
