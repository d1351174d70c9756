/*
 * Tests the two back-ends that take certificates from a store, running each case once per
 * back-end. The fixture selects the back-end and the test CA; a test then names a certificate by
 * serial number, by file or through the selection dialog, and checks the data read, the signature
 * or the exact message. Setters do not load anything, so a bad serial number or password shows up
 * only at the first call that needs the certificate. Tests that damage store entries import a
 * store of their own and point ZORV_CERT_STORE at it, which leaves the shared one intact.
 */
#include "fiscal/services/dfecapicom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/services/dfecapicomtalvicsoap.h"
#include "fiscal/services/dfessl.h"
#include "fiscal/services/selecaocertificado.h"
#include "fiscal/services/zorvhttpreqresp.h"
#include "platform/texto.h"
#include "tests/fiscal_services/backends.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using zorv::test::Certificados;
using zorv::test::MensagemDe;
using zorv::test::NFCeSemAssinatura;
using zorv::test::ReadFile;
using zorv::test::Repositorio;
using zorv::test::RunCommand;
using zorv::test::ServidorTLS;
using zorv::test::TempDir;
using zorv::test::WriteFile;

// The two store-based back-ends.
class RepositorioTest : public ::testing::TestWithParam<TSSLLib> {
protected:
    void SetUp() override {
        // Called for its effect, not its result: the store has to be in place before a back-end
        // looks into it.
        Repositorio();
        ssl_.SetSSLLib(GetParam());
        ssl_.SetArquivoCAs(Certificados().arquivo("ca.pem"));
    }
    void porSerie(const std::string& arquivo) { ssl_.SetNumeroSerie(Repositorio().serie(arquivo)); }
    // Some messages carry the class name of the back-end, so the expected text depends on the
    // parameter.
    std::string nomeClasse() const { return GetParam() == libCapicom ? "TDFeCapicom" : "TDFeCapicomTalvicSoap"; }
    TDFeSSL ssl_;
};

TEST_P(RepositorioTest, ReadsTheStoreCertificateBySerialNumber) {
    porSerie("shop.pfx");
    EXPECT_EQ(ssl_.CertCNPJ(), Certificados().cnpj);
    EXPECT_EQ(ssl_.CertRazaoSocial(), "ZORV COMERCIO DE TESTE LTDA");
    EXPECT_EQ(ssl_.CertSubjectName(),
              "C=BR, ST=SP, L=Sao Paulo, O=ICP-Brasil, OU=Certificado PJ A1, CN=ZORV COMERCIO DE TESTE LTDA");
    EXPECT_EQ(platform::FormatDateTime("dd/mm/yyyy hh:nn:ss", ssl_.CertDataValidade()), "31/12/2049 23:59:59");
    std::string serial;
    RunCommand("openssl x509 -noout -serial -in '" + Certificados().arquivo("shop.pem") + "'", &serial);
    // The openssl tool prints "serial=" with upper-case hex digits and a line break, so the
    // comparison checks the exact form of the number as well as its value.
    EXPECT_EQ("serial=" + ssl_.CertNumeroSerie() + "\n", serial);
    EXPECT_FALSE(ssl_.SSLClass().CertEmHardware());

    // Serial numbers are compared without blanks and case.
    std::string comBrancos = platform::lower(Repositorio().serie("other.pfx"));
    comBrancos.insert(2, " ");
    // A certificate is already held at this point; a new serial number has to replace it, or the
    // next reads would still describe the shop.
    ssl_.SetNumeroSerie(comBrancos);
    EXPECT_EQ(ssl_.CertCNPJ(), Certificados().outroCnpj);
    EXPECT_EQ(platform::FormatDateTime("dd/mm/yyyy", ssl_.CertDataValidade()), "31/12/2045");
}

TEST_P(RepositorioTest, LoadsTheFileWhenNoSerialNumberIsSet) {
    for (const char* arquivo : {"shop.pfx", "shop-legacy.pfx"}) {
        ssl_.SetArquivoPFX(Certificados().arquivo(arquivo));
        ssl_.SetSenha(Certificados().senha);
        EXPECT_EQ(ssl_.CertCNPJ(), Certificados().cnpj) << arquivo;
        // Both files hold the same certificate, so the serial number is that of shop.pfx in either
        // case.
        EXPECT_EQ(ssl_.CertNumeroSerie(), Repositorio().serie("shop.pfx")) << arquivo;
    }
    // Changing just the password is enough to give up the certificate held from the loop;
    // otherwise the wrong password would go unnoticed.
    ssl_.SetSenha("errada");
    EXPECT_EQ(MensagemDe([&] { ssl_.CertCNPJ(); }),
              "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
}

TEST_P(RepositorioTest, LoadingRefusals) {
    ssl_.SetNumeroSerie("0BADC0DE");
    EXPECT_EQ(MensagemDe([&] { ssl_.CertCNPJ(); }), "Certificado Digital não encontrado!");
    // With neither a serial number nor a file set, the message asks for the serial number instead
    // of reporting a failed search.
    ssl_.SetNumeroSerie("");
    EXPECT_EQ(MensagemDe([&] { ssl_.CertCNPJ(); }), "Número de Série do Certificado Digital não especificado !");
    ssl_.SetDadosPFX(ReadFile(Certificados().arquivo("shop.pfx")));
    EXPECT_EQ(MensagemDe([&] { ssl_.SSLClass().CarregarCertificado(); }),
              nomeClasse() +
                  " não suporta carga de Certificado por DadosPFX.\r\nUtilize \"NumeroSerie\" ou "
                  "\"ArquivoPFX\"");
}

TEST_P(RepositorioTest, CertificateWithoutTheCnpjExtensionHasNoCnpj) {
    TempDir tmp;
    const auto& c = Certificados();
    // Packs the server's key and certificate into a PKCS#12 file. That certificate has no CNPJ
    // extension, and the result is an empty CNPJ, not an error, with the name still read from the
    // subject.
    ASSERT_EQ(RunCommand("openssl pkcs12 -export -inkey '" + c.arquivo("server.key") + "' -in '" +
                         c.arquivo("server.pem") + "' -passout pass:x -out '" + (tmp / "semcnpj.pfx").string() + "'"),
              0);
    ssl_.SetArquivoPFX((tmp / "semcnpj.pfx").string());
    ssl_.SetSenha("x");
    EXPECT_EQ(ssl_.CertCNPJ(), "");
    EXPECT_EQ(ssl_.CertRazaoSocial(), "localhost");
}

TEST_P(RepositorioTest, DigestsTheStoreOffers) {
    porSerie("shop.pfx");
    auto& b = ssl_.SSLClass();
    // Each digest gets a stream of its own, so none starts at the end of one already read. The
    // expected values are the well-known results for the text abc.
    std::istringstream abc("abc");
    EXPECT_EQ(BinarioParaHex(b.CalcHash(abc, dgstMD4)), "A448017AAF21D8525FC10AE87AA6729D");
    std::istringstream sha("abc");
    EXPECT_EQ(BinarioParaHex(b.CalcHash(sha, dgstSHA)), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // One empty stream serves both refusals, because the digest type is what is turned down,
    // whatever the data.
    std::istringstream vazio;
    for (TSSLDgst d : {dgstMD2, dgstRMD160})
        EXPECT_EQ(
            MensagemDe([&] { b.CalcHash(vazio, d); }),
            std::string("Digest ") + (d == dgstMD2 ? "dgstMD2" : "dgstRMD160") + " não suportado em " + nomeClasse());

    // Without a certificate a signature cannot be made; a digest can.
    TDFeSSL semCertificado;
    semCertificado.SetSSLLib(GetParam());
    semCertificado.SetNumeroSerie("0BADC0DE");
    std::istringstream dados("abc");
    // The third argument asks for a signature over the digest. That needs the private key, so the
    // certificate is looked up and its absence is reported.
    EXPECT_EQ(MensagemDe([&] { semCertificado.SSLClass().CalcHash(dados, dgstSHA256, true); }),
              "Certificado Digital não encontrado!");
}

TEST_P(RepositorioTest, SigningMessages) {
    porSerie("shop.pfx");
    // The x element is never closed. The expected message quotes the text with the Signature
    // element already inserted, which shows that the template is added to the text before the XML
    // is parsed.
    const std::string quebrado = "<NFe><infNFe Id=\"NFe1\"><x></infNFe></NFe>";
    const std::string msg = MensagemDe([&] { ssl_.Assinar(quebrado, "NFe", "infNFe"); });
    EXPECT_EQ(msg.rfind("Não foi possível carregar XML\r\n<NFe><infNFe Id=\"NFe1\"><x></infNFe><Signature", 0), 0u)
        << msg;
    // The selector matches no element, so there is no template to sign even though the document
    // itself is well formed.
    EXPECT_EQ(MensagemDe([&] { ssl_.Assinar(NFCeSemAssinatura(), "NFe", "infNFe", ".//ds:Outra"); }),
              "É preciso carregar o template antes de assinar.");

    // A namespace text of the caller's keeps the ds prefix declared.
    std::string msgValidacao;
    // The same namespace text goes to the verification below, whose path uses the n prefix next to
    // ds.
    const std::string assinado =
        ssl_.Assinar(NFCeSemAssinatura(), "NFe", "infNFe", "", "xmlns:n='http://www.portalfiscal.inf.br/nfe'");
    EXPECT_TRUE(ssl_.SSLClass().ValidarAssinatura(assinado, msgValidacao, "infNFe", ".//n:infNFe/../ds:Signature",
                                                  "xmlns:n='http://www.portalfiscal.inf.br/nfe'"))
        << msgValidacao;
}

TEST_P(RepositorioTest, VerificationMessages) {
    porSerie("shop.pfx");
    auto& b = ssl_.SSLClass();
    // Starts with an old text so that the check shows the message being replaced, not appended to.
    std::string msg = "antiga";
    EXPECT_FALSE(b.ValidarAssinatura("não é xml", msg, "infNFe"));
    EXPECT_EQ(msg, "Não foi possível carregar o arquivo.");
    const std::string assinado = ssl_.Assinar(NFCeSemAssinatura(), "NFe", "infNFe");
    std::string semChave = assinado;
    // Removes everything from X509Data up to the closing tag, which leaves KeyInfo in place but
    // empty.
    semChave.erase(semChave.find("<X509Data>"), semChave.find("</KeyInfo>") - semChave.find("<X509Data>"));
    EXPECT_FALSE(b.ValidarAssinatura(semChave, msg, "infNFe"));
    EXPECT_EQ(msg, "Erro ao ler KeyInfo.");
    std::string chaveQuebrada = assinado;
    // 17 is the length of "<X509Certificate>", so p points at the first character of the encoded
    // certificate. The replacement that follows is not a certificate, so KeyInfo can be read but
    // yields no key.
    const auto p = chaveQuebrada.find("<X509Certificate>") + 17;
    chaveQuebrada.replace(p, chaveQuebrada.find("</X509Certificate>") - p, "QUFBQQ==");
    EXPECT_FALSE(b.ValidarAssinatura(chaveQuebrada, msg, "infNFe"));
    EXPECT_EQ(msg, "Erro criar a Chave de KeyInfo.");
    EXPECT_FALSE(b.ValidarAssinatura(assinado, msg, "infNFe", ".//ds:Outra"));
    EXPECT_EQ(msg, "Não foi possível carregar ou ler a assinatura (.//ds:Outra)");
}

TEST_P(RepositorioTest, SchemaValidationReportsLineAndPosition) {
    const std::string schema = (zorv::test::SchemaDir() / "nfe_v3.10.xsd").string();
    std::string msg = "antiga";
    EXPECT_FALSE(ssl_.Validar("<NFe>\n  <infNFe>\n</NFe>", schema, msg));
    EXPECT_EQ(msg.rfind("Não foi possível carregar o arquivo.\r\nErr: 76, Lin: 3, Pos: ", 0), 0u) << msg;
    EXPECT_NE(msg.find(" - "), std::string::npos);
    // Well formed this time, but the schema requires a Signature, so the message names that
    // element.
    EXPECT_FALSE(ssl_.Validar(NFCeSemAssinatura(), schema, msg));
    EXPECT_NE(msg.find("Signature"), std::string::npos) << msg;
    porSerie("shop.pfx");
    EXPECT_TRUE(ssl_.Validar(ssl_.Assinar(NFCeSemAssinatura(), "NFe", "infNFe"), schema, msg));
    // Success empties the message, so the text of the failure before does not linger.
    EXPECT_EQ(msg, "");
}

// A certificate the store already holds is not read from it again; after unloading it is.
TEST_P(RepositorioTest, SecondLoadOfTheSameSerialReusesTheHeldCertificate) {
    TempDir pasta;
    const auto rep = zorv::test::ImportarRepositorio(pasta.str());
    // Declared after pasta, so the environment variable is given up before the folder it names is
    // removed.
    zorv::test::ScopedEnv loja("ZORV_CERT_STORE", pasta.str());
    ssl_.SetNumeroSerie(rep.serie("shop.pfx"));
    ssl_.SSLClass().CarregarCertificado();
    // With the entry gone from the folder, the second load can only succeed from the certificate
    // already held.
    std::filesystem::remove(pasta / (rep.serie("shop.pfx") + ".pfx"));
    EXPECT_NO_THROW(ssl_.SSLClass().CarregarCertificado());
    EXPECT_EQ(ssl_.CertCNPJ(), Certificados().cnpj);
    // The serial number is still set after unloading, so the next read searches the store again
    // and no longer finds the entry.
    ssl_.DescarregarCertificado();
    EXPECT_EQ(MensagemDe([&] { ssl_.CertCNPJ(); }), "Certificado Digital não encontrado!");
}

TEST_P(RepositorioTest, UnreadableStoreEntryIsRefusedAndNothingIsSent) {
    TempDir pasta;
    const auto rep = zorv::test::ImportarRepositorio(pasta.str());
    zorv::test::ScopedEnv loja("ZORV_CERT_STORE", pasta.str());
    ServidorTLS servidor(200, "<ok/>");
    // Overwrites the stored password with text the store did not write, so it cannot be turned
    // back into a password.
    WriteFile(pasta / (rep.serie("shop.pfx") + ".senha"), "bm90IHByb3RlY3RlZA==");
    ssl_.SetNumeroSerie(rep.serie("shop.pfx"));
    const std::string msg = MensagemDe([&] { ssl_.Enviar("<x/>", servidor.url(), "acao"); });
    EXPECT_EQ(msg, "A senha do certificado " + rep.serie("shop.pfx") +
                       " no repositório não pôde ser lida por este usuário.\r\nImporte o certificado novamente.");
    // An empty last request shows that the certificate is loaded before any data goes out, and
    // that a failed load stops the sending.
    EXPECT_EQ(servidor.ultimaRequisicao(), "");

    // A stored password that no longer opens its file.
    const std::string outra = rep.serie("other.pfx");
    // Keeps only the first 200 bytes of the file. Its password is untouched, yet opening fails,
    // and the message gives the password as the probable cause.
    WriteFile(pasta / (outra + ".pfx"), ReadFile(Certificados().arquivo("other.pfx")).substr(0, 200));
    ssl_.SetNumeroSerie(outra);
    EXPECT_EQ(MensagemDe([&] { ssl_.Enviar("<x/>", servidor.url(), "acao"); }),
              "Erro ao ler o certificado " + outra + " do repositório.\r\nProvavelmente a senha guardada está errada");
    EXPECT_EQ(servidor.ultimaRequisicao(), "");
}

TEST_P(RepositorioTest, SelectionDialogChoosesAStoreCertificate) {
    std::vector<CertificadoParaSelecao> mostrados;
    std::string titulo, texto;
    const std::string alvo = Repositorio().serie("other.pfx");
    // The selector is shared by the whole process and this one captures local variables by
    // reference, so it must not stay installed beyond this test. Its return value is an index into
    // the list, with -1 for no choice.
    DefinirSeletorCertificado([&](const std::string& t, const std::string& x, const auto& lista) {
        titulo = t;
        texto = x;
        mostrados = lista;
        for (std::size_t i = 0; i < lista.size(); ++i)
            if (lista[i].numeroSerie == alvo) return static_cast<int>(i);
        return -1;
    });
    // The chosen number is returned and also becomes the current NumeroSerie, so the certificate
    // can be read right away.
    EXPECT_EQ(ssl_.SelecionarCertificado(), alvo);
    EXPECT_EQ(ssl_.NumeroSerie(), alvo);
    EXPECT_EQ(ssl_.CertCNPJ(), Certificados().outroCnpj);
    EXPECT_EQ(titulo, "Certificado(s) Digital(is) disponível(is)");
    EXPECT_EQ(texto, "Selecione o Certificado Digital para uso no aplicativo");
    // The list includes the expired certificate, so the dialog does not filter by validity; it
    // shows the date and leaves the decision to the user.
    ASSERT_EQ(mostrados.size(), 3u);
    for (const auto& c : mostrados) {
        if (c.numeroSerie == Repositorio().serie("expired.pfx")) {
            EXPECT_EQ(c.validade, "31/12/2020");
        }
    }

    // Giving up the dialog returns an empty text but keeps the earlier choice in force.
    DefinirSeletorCertificado([](const std::string&, const std::string&, const auto&) { return -1; });
    EXPECT_EQ(ssl_.SelecionarCertificado(), "");
    EXPECT_EQ(ssl_.NumeroSerie(), alvo);
    // Removes the selector so that later tests do not get its answer.
    DefinirSeletorCertificado(nullptr);
}

// A back-end added to this list runs through all the cases above. The lambda names each run after
// its library instead of by index, and GoogleTest accepts only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(TDFeCapicomTest, RepositorioTest, ::testing::Values(libCapicom, libCapicomTalvicSoap),
                         [](const auto& info) {
                             return std::string(info.param == libCapicom ? "Capicom" : "CapicomTalvicSoap");
                         });

}  // namespace
}  // namespace zorv::fiscal
