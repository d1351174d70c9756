/*
 * Takes one sale through NFC-e emission and cancellation against a local simulator of the tax
 * authority. DemoNFCe runs the demo script, points ZORV_PROGRAM_DIR at the settings it made and
 * undoes both on destruction. The test supplies the dialog answers before each call, because the
 * dialogs open inside it, then counts the requests in the simulator's log. At the end the returned
 * cancellation event is checked against its schema and its signature.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "fiscal/services/nfewebservices.h"
#include "fiscal/services/zorvnfe.h"
#include "pos/configuranfce.h"
#include "pos/emitenfce.h"
#include "pos/vendaconsulta.h"
#include "printing/nfedanfeescpos.h"
#include "printing/zorvposprinter.h"
#include "tests/pos/bancovenda.h"
#include "tests/pos/janelas_apoio.h"
#include "tests/pos/montanfcevenda.h"
#include "tests/support/dialogos.h"
#include "tests/support/testsupport.h"

namespace zorv::test {
namespace {

namespace ui = zorv::platform::ui;
namespace fs = std::filesystem;

// The demo's settings file, endpoint table and simulator, made by the script scripts/run uses;
// the simulator is stopped and the program folder forgotten afterwards.
class DemoNFCe {
public:
    // A constructor that throws gets no destructor call, so the environment is changed last, after
    // the script, the pid file and the copy of the old value have all succeeded.
    DemoNFCe() {
        std::string saida;
        const int rc = RunCommand("'" + (SourceDir() / "scripts" / "demo-nfce").string() + "' '" + var_.str() + "' '" +
                                      programa().string() + "' 2>&1",
                                  &saida);
        if (rc != 0) throw std::runtime_error("scripts/demo-nfce falhou: " + saida);
        pid_ = std::stoi(ReadFile(var_ / "authority-sim.pid"));
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // from getenv.
        const char* antes = std::getenv("ZORV_PROGRAM_DIR");
        if (antes) programaAntes_ = antes;
        setenv("ZORV_PROGRAM_DIR", programa().c_str(), 1);
    }
    ~DemoNFCe() {
        // The check matters because kill with pid 0 would signal the test's whole process group.
        // Members are destroyed after this body, so the simulator is signalled before var_ goes.
        if (pid_ > 0) kill(pid_, SIGTERM);
        if (programaAntes_)
            setenv("ZORV_PROGRAM_DIR", programaAntes_->c_str(), 1);
        else
            unsetenv("ZORV_PROGRAM_DIR");
    }
    fs::path programa() const { return var_ / "programa"; }
    fs::path certificados() const { return var_ / "certs"; }
    // Counts a service name in the simulator's log only when it stands between two tabs, so a
    // longer name containing it does not count. The search resumes one character on, letting a
    // closing tab open the next match. With no log yet the count is 0.
    int pedidos(const std::string& servico) const {
        const std::string log = fs::exists(var_ / "authority-sim.log") ? ReadFile(var_ / "authority-sim.log") : "";
        int n = 0;
        for (std::size_t p = log.find("\t" + servico + "\t"); p != std::string::npos;
             p = log.find("\t" + servico + "\t", p + 1))
            ++n;
        return n;
    }

private:
    TempDir var_;
    int pid_ = 0;
    // Empty when the variable was not set before, in which case the destructor unsets it instead
    // of leaving an empty value.
    std::optional<std::string> programaAntes_;
};

class VendaConsultaDemoTest : public BancoVenda {};

TEST_F(VendaConsultaDemoTest, CashierCancelsAnNFCeWithTheDemoSettings) {
    // Declared first, so ZORV_PROGRAM_DIR is in place before the settings are looked up and is
    // restored after the other locals are gone.
    DemoNFCe demo;
    DialogosDeTeste dialogos;
    fiscal::TZorvNFe nfce;
    printing::TZorvPosPrinter impressora;
    printing::TZorvNFeDANFeESCPOS danfe;
    danfe.SetPosPrinter(&impressora);
    pos::ContextoNFCe ctx{c(), nfce, {"1", "1"}, {}, {}};
    // Captures the locals by reference, so ctx.configura may run only while they live; each run
    // reads the settings file again.
    ctx.configura = [&] {
        pos::ConfiguracaoNFCe cfg = pos::LeConfiguracaoNFCe(pos::ArquivoConfiguracaoNFCe());
        pos::AplicaConfiguracaoNFCe(cfg, {&nfce, &danfe, nullptr, &impressora}, true);
    };
    // Stops the test before any sale is sent if the settings would come from another folder.
    ASSERT_EQ(pos::ArquivoConfiguracaoNFCe(), (demo.programa() / "zorv-vendas.ini").string());

    const std::string id = InsereVendaTeste(c(), {{"1", "1", "15.00"}}, {{1, "20.00"}}, "5.00");
    ui::teste::ResponderBotao(ui::idYes);
    ui::teste::ResponderBotao(ui::idNo);
    ASSERT_TRUE(pos::ImprimeCupomVenda(ctx, id)) << ::testing::PrintToString(MensagensMostradas());
    ASSERT_EQ(demo.pedidos("NfeAutorizacao"), 1);
    // Clears the dialogs of the emission, so a failed cancellation reports only its own messages.
    MensagensMostradas();

    ui::teste::ResponderBotao(ui::idYes);
    ui::teste::ResponderTexto(QStringLiteral("Cliente desistiu da compra"));
    ui::teste::ResponderBotao(ui::idOK);
    ASSERT_TRUE(pos::CancelaCupomVenda(ctx, id)) << ::testing::PrintToString(MensagensMostradas());
    EXPECT_EQ(demo.pedidos("RecepcaoEvento"), 1);
    const auto& ret = nfce.WebServices().EnvEvento.EventoRetorno.retEvento.Items(0).RetInfEvento;
    // The protocol stored with the sale must be the one in the authority's reply.
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT ds_protocolocanc FROM venda WHERE id_venda = ?"),
                          {QString::fromStdString(id)})
                  .toString()
                  .toStdString(),
              ret.nProt);

    // The procEventoNFe (the demo keeps no copy in files): valid, and signed by the demo certificate.
    TempDir pasta;
    const std::string arquivo = (pasta / "procEventoNFe.xml").string();
    WriteFile(arquivo, ret.XML);
    std::string saida;
    EXPECT_EQ(RunCommand("xmllint --noout --schema '" + (SchemaDir() / "procEventoCancNFe_v1.00.xsd").string() + "' '" +
                             arquivo + "' 2>&1",
                         &saida),
              0)
        << saida;
    // Without a DTD, xmlsec1 cannot tell which attribute is an ID, so Id of infEvento is named for
    // it to resolve the signature's reference. The demo CA is the trust anchor for the signing
    // certificate.
    EXPECT_EQ(RunCommand("xmlsec1 --verify --trusted-pem '" + (demo.certificados() / "ca.pem").string() +
                             "' --id-attr:Id http://www.portalfiscal.inf.br/nfe:infEvento '" + arquivo + "' 2>&1",
                         &saida),
              0)
        << saida;
    if (impressora.Ativo()) impressora.Desativar();
}

}  // namespace
}  // namespace zorv::test
