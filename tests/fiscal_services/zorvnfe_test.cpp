/*
 * Exercises the invoice component without sending anything: error reporting, file saving, the link
 * to its printing component, status events, protocol code sets and the defaults of new invoices.
 * Most failures pass through one route, which logs the error and then raises it unless the log
 * handler marks it as handled; the saving test depends on this to get false instead of an
 * exception. The links are checked from both ends, including after either object is destroyed.
 */
#include "fiscal/services/zorvnfe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/fiscal_services/danfecontador.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using zorv::test::DANFEContador;
using zorv::test::ReadFile;
using zorv::test::TempDir;

TEST(TZorvNFeTest, FailuresAreLoggedAndRaisedUnlessHandled) {
    TZorvNFe nfe;
    std::vector<std::string> log;
    bool tratar = false;
    // The handler's second argument is its answer: true tells the component that the error is
    // dealt with. It reads tratar by reference, so the test can change the behaviour halfway.
    nfe.OnGerarLog = [&](const std::string& linha, bool& tratado) {
        log.push_back(linha);
        tratado = tratar;
    };
    try {
        nfe.GerarException("ERRO: Nenhuma NF-e adicionada ao Lote");
        FAIL() << "no exception";
    } catch (const EZorvDFeException& e) {
        EXPECT_EQ(std::string(e.what()), "ERRO: Nenhuma NF-e adicionada ao Lote");
    }
    ASSERT_EQ(log.size(), 1u);
    // The log adds its own "ERRO: " whatever the text starts with, so a message that already has
    // it shows it twice. The exception carries the text unchanged.
    EXPECT_EQ(log[0], "ERRO: ERRO: Nenhuma NF-e adicionada ao Lote");

    const std::runtime_error interna("disco cheio");
    try {
        // The inner exception's text follows the message after a CR LF, which keeps the original
        // cause visible.
        nfe.GerarException("Erro ao salvar.", &interna);
        FAIL() << "no exception";
    } catch (const EZorvDFeException& e) {
        EXPECT_EQ(std::string(e.what()), "Erro ao salvar.\r\ndisco cheio");
    }

    tratar = true;
    // A handled error no longer throws but is still logged.
    EXPECT_NO_THROW(nfe.GerarException("Falha tratada"));
    EXPECT_EQ(log.back(), "ERRO: Falha tratada");

    // Starts as true to show that the call resets it even for an empty line. Such a line never
    // reaches the handler: the log stays at the 3 entries made by the three errors above.
    bool tratado = true;
    nfe.FazerLog("", tratado);
    EXPECT_FALSE(tratado);
    EXPECT_EQ(log.size(), 3u);
}

TEST(TZorvNFeTest, GravarWritesUtf8Files) {
    TempDir tmp;
    TZorvNFe nfe;
    nfe.Configuracoes().Arquivos().SetPathSalvar(tmp.str());
    // A bare file name lands in the configured folder. The "<->" marks are removed and the missing
    // XML declaration is put in front.
    EXPECT_TRUE(nfe.Gravar("a-nfe.xml", "<NFe><-><->á</NFe>"));
    EXPECT_EQ(ReadFile(tmp / "a-nfe.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe>á</NFe>");
    // A full path is used instead of the configured folder, and the missing directories "sub" and
    // "dir" are created on the way.
    const std::string outra = (tmp / "sub" / "dir" / "b.xml").string();
    EXPECT_TRUE(nfe.Gravar(outra, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x/>"));
    EXPECT_EQ(ReadFile(outra), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x/>");
    // A reply declared in single quotes or without an encoding keeps one declaration only.
    struct Caso {
        const char* texto;
        bool utf8;
    } casos[] = {{"<?xml version='1.0' encoding='UTF-8'?><r/>", true},
                 {"<?xml version=\"1.0\"?>\n<r/>", true},
                 {"<?xml version='1.0' encoding='utf-8'?><r/>", false}};
    for (const auto& c : casos) {
        EXPECT_TRUE(nfe.Gravar("c.xml", c.texto, "", c.utf8));
        const std::string gravado = ReadFile(tmp / "c.xml");
        EXPECT_EQ(gravado.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << c.texto;
        // Searching from position 1 skips the declaration at the start, so a hit would mean a
        // second one.
        EXPECT_EQ(gravado.find("<?xml", 1), std::string::npos) << gravado;
        EXPECT_NE(gravado.find("<r/>"), std::string::npos) << gravado;
    }
    EXPECT_THROW(nfe.Gravar("", "<x/>"), EZorvDFeException);

    // A directory already has the target's name, so the file can't be opened for writing.
    std::filesystem::create_directory(tmp / "arquivo-no-lugar");
    EXPECT_THROW(nfe.Gravar((tmp / "arquivo-no-lugar").string() + "/../arquivo-no-lugar", "<x/>"), EZorvDFeException);
    nfe.OnGerarLog = [](const std::string&, bool& tratado) { tratado = true; };
    // The same failure, now marked as handled by the log handler, comes back as false.
    EXPECT_FALSE(nfe.Gravar((tmp / "arquivo-no-lugar").string() + "/../arquivo-no-lugar", "<x/>"));
}

TEST(TZorvNFeTest, DanfeLinkIsKeptOnBothSides) {
    TZorvNFe nfe;
    DANFEContador primeiro, segundo;
    nfe.SetDANFE(&primeiro);
    EXPECT_EQ(primeiro.ZorvNFe(), &nfe);
    // Linking a second report has to release the first, or that one would keep pointing at this
    // component.
    nfe.SetDANFE(&segundo);
    EXPECT_EQ(primeiro.ZorvNFe(), nullptr);
    EXPECT_EQ(segundo.ZorvNFe(), &nfe);

    TZorvNFe outro;
    // The link is made from the report's side this time, and it must also detach the report from
    // its former owner.
    segundo.SetZorvNFe(&outro);
    EXPECT_EQ(nfe.DANFE(), nullptr);
    EXPECT_EQ(outro.DANFE(), &segundo);
    {
        DANFEContador temporario;
        // The report is destroyed first here; the next block destroys the component first. In both
        // cases the survivor's pointer has to be reset to null.
        outro.SetDANFE(&temporario);
    }
    EXPECT_EQ(outro.DANFE(), nullptr);
    {
        TZorvNFe curto;
        curto.SetDANFE(&primeiro);
    }
    EXPECT_EQ(primeiro.ZorvNFe(), nullptr);
}

TEST(TZorvNFeTest, PrintingNeedsALinkedDanfe) {
    TZorvNFe nfe;
    EXPECT_THROW(nfe.NotasFiscais().Imprimir(), EZorvNFeException);
    EXPECT_EQ(zorv::test::MensagemDe([&] { nfe.NotasFiscais().Imprimir(); }), "Componente DANFE não associado.");
    DANFEContador danfe;
    nfe.SetDANFE(&danfe);
    // The invoice is added after the report is linked, and its print type is tiNFCe at that point.
    EXPECT_EQ(nfe.NotasFiscais().Add().NFe.Ide.tpImp, tiNFCe);
    nfe.NotasFiscais().Imprimir();
    EXPECT_EQ(danfe.impressoes, 1);
}

TEST(TZorvNFeTest, StatusChangesFireTheEvent) {
    TZorvNFe nfe;
    int disparos = 0;
    nfe.OnStatusChange = [&](TZorvDFe&) { ++disparos; };
    nfe.SetStatus(stNFeRecepcao);
    // Setting the status it already has fires nothing, so three calls make two events.
    nfe.SetStatus(stNFeRecepcao);
    nfe.SetStatus(stIdle);
    EXPECT_EQ(disparos, 2);
}

TEST(TZorvNFeTest, ProtocolSetsAndAuthorisationChoice) {
    // Codes 301 to 303 belong to both sets, so a confirmed result here is wider than code 100
    // alone.
    for (int c : {100, 110, 150, 301, 302, 303}) {
        EXPECT_TRUE(TZorvNFe::CstatConfirmada(c)) << c;
        EXPECT_TRUE(TZorvNFe::CstatProcessado(c)) << c;
    }
    for (int c : {101, 135, 204, 539}) EXPECT_FALSE(TZorvNFe::CstatConfirmada(c)) << c;
    for (int c : {101, 151, 155}) EXPECT_TRUE(TZorvNFe::CstatCancelada(c)) << c;
    EXPECT_FALSE(TZorvNFe::CstatCancelada(100));
    // The choice depends on all three arguments. With 35, version ve200 says no for moNFe but yes
    // for moNFCe; with 13, even ve310 says no for moNFCe.
    EXPECT_TRUE(TZorvNFe::UsarAutorizacao(ve310, moNFe, 35));
    EXPECT_FALSE(TZorvNFe::UsarAutorizacao(ve200, moNFe, 35));
    EXPECT_TRUE(TZorvNFe::UsarAutorizacao(ve200, moNFCe, 35));
    EXPECT_FALSE(TZorvNFe::UsarAutorizacao(ve310, moNFCe, 13));
}

TEST(TZorvNFeTest, NewInvoicesTakeTheSettings) {
    TZorvNFe nfe;
    // Model and environment are set before Add(), which fills the new invoice from them: moNFCe
    // becomes model 65.
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    nfe.Configuracoes().WebServices().SetAmbiente(taProducao);
    auto& nota = nfe.NotasFiscais().Add();
    EXPECT_EQ(nota.NFe.Ide.modelo, 65);
    EXPECT_EQ(nota.NFe.infNFe.Versao(), 3.10);
    EXPECT_EQ(nota.NFe.Ide.tpAmb, taProducao);
    EXPECT_EQ(nota.NFe.Ide.verProc, "ZorvNFe");
    EXPECT_EQ(nota.NFe.Emit.EnderEmit.nro, "SEM NUMERO");
    nota.NFe.procNFe.cStat = 100;
    nota.NFe.infNFe.ID = "NFe35160317713114000181650020000009441274392057";
    EXPECT_TRUE(nota.Confirmada());
    // The number is the ID without its "NFe" prefix, so 47 characters become the 44 of the access
    // key.
    EXPECT_EQ(nota.NumID(), "35160317713114000181650020000009441274392057");
    EXPECT_EQ(nfe.NotasFiscais().Count(), 1u);
    nfe.NotasFiscais().Clear();
    EXPECT_EQ(nfe.NotasFiscais().Count(), 0u);
}

}  // namespace
}  // namespace zorv::fiscal
