/*
 * Drives the NFC-e settings window as a user would, with dialogs answered by a test queue and
 * settings kept in an ini file under an isolated program directory. A test writes the ini keys it
 * needs, queues the answers, builds the window on the fixture's fiscal and printer objects, then
 * checks widgets, messages, the saved file and those objects. Order matters: construction already
 * applies the ini to the targets, so the port and the answers must be in place before it. Saving
 * pushes the edits to the file and the targets, except the certificate back-end, which changes
 * when a window is built again.
 */
#include "pos/frmconfiguranfce.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <tuple>

#include "app/registro_janelas.h"
#include "fiscal/services/selecaocertificado.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/inifile.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/selecaolista.h"
#include "pos/finalizavenda.h"
#include "pos/frmvenda.h"
#include "printing/nfedanfeescpos.h"
#include "printing/page/zorvdanfcefortes.h"
#include "printing/zorvposprinter.h"
#include "tests/pos/janelas_apoio.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/testsupport.h"

namespace ui = zorv::platform::ui;
namespace test = zorv::test;
using zorv::pos::TfrmConfiguraNFCe;

using zorv::test::Filho;
using zorv::test::MensagensMostradas;

namespace {

// The window works on this fixture's own fiscal, receipt and printer objects through pointers, so
// a test can read the effect of a save straight from them. user_ is declared first: it is built
// before the other members and destroyed after them, so the isolated directory exists for their
// whole lifetime.
class FrmConfiguraNFCe : public ::testing::Test {
protected:
    void SetUp() override {
        // Test mode has to be on before a window is built, since construction itself may show a
        // message. Clearing drops answers and messages left by an earlier test.
        ui::teste::Ativar(true);
        ui::teste::Limpar();
    }
    void TearDown() override {
        // An answer still queued means a dialog the test expected did not appear. The check comes
        // before test mode is switched off.
        EXPECT_EQ(ui::teste::Pendentes(), 0u);
        ui::teste::Ativar(false);
    }
    std::string arquivo() const { return (user_.program().path() / "zorv-vendas.ini").string(); }
    // A file path used as the printer port: the printer can become active on it with no device
    // attached, which keeps the port warning away.
    std::string portaTxt() const { return (user_.program().path() / "impressora.TXT").string(); }
    // The third pointer, the page-layout printer, is null here, so choosing that layout is
    // refused. KeepsThePageLayoutWhenItIsThere builds its own target with the pointer filled in.
    zorv::pos::DestinoNFCe destino() { return {&nfce_, &danfe_, nullptr, &printer_}; }
    // Types key by key instead of setting the text, so masks, validators and key handling of the
    // edit take part. An empty text just clears the edit.
    static void digita(QWidget& f, const char* nome, const QString& texto) {
        auto* e = Filho<QLineEdit>(f, nome);
        e->clear();
        QTest::keyClicks(e, texto);
    }

    test::IsolatedUser user_;
    zorv::fiscal::TZorvNFe nfce_;
    zorv::printing::TZorvNFeDANFeESCPOS danfe_;
    zorv::printing::TZorvPosPrinter printer_;
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(FrmConfiguraNFCe, EditsSavesAndReopensWithEveryValue) {
    auto d = destino();
    // No ini file exists yet, so the window starts from its defaults and tries port COM3 while
    // being built. The answer must therefore be queued before the constructor runs.
    ui::teste::ResponderBotao(ui::idOK);  // COM3 cannot be opened here
    TfrmConfiguraNFCe f(nullptr, &d, arquivo());
    // Reading the messages also empties the list: the later check after saving finds just the save
    // message, not this port warning too.
    EXPECT_EQ(MensagensMostradas().size(), 1u);
    EXPECT_EQ(f.windowTitle().toStdString(), "Configuração Cupom Fiscal");
    // The WebService page's groups.
    for (auto [grupo, titulo, campo] :
         {std::tuple{"gbWebService", "WebService", "cbUF"}, std::tuple{"gbProxy", "Proxy", "edtProxyHost"},
          std::tuple{"gbRetorno", "Retorno de Envio de NFe", "edtAguardar"}}) {
        auto* g = f.findChild<QGroupBox*>(QLatin1String(grupo));
        ASSERT_NE(g, nullptr) << grupo;
        EXPECT_EQ(g->title().toStdString(), titulo);
        EXPECT_NE(g->findChild<QWidget*>(QLatin1String(campo)), nullptr) << campo;
    }
    EXPECT_EQ(zorv::pos::frmConfiguraNFCe, &f);
    EXPECT_EQ(Filho<QComboBox>(f, "cbModeloDF")->currentText().toStdString(), "moNFe");
    EXPECT_EQ(Filho<QComboBox>(f, "cbVersaoDF")->currentText().toStdString(), "ve200");
    EXPECT_EQ(Filho<QComboBox>(f, "cbTipoEmissao")->count(), 4);
    EXPECT_EQ(Filho<QComboBox>(f, "cbFormaEmissao")->count(), 9);
    EXPECT_EQ(Filho<QComboBox>(f, "cbUF")->currentText().toStdString(), "SP");
    EXPECT_TRUE(Filho<QRadioButton>(f, "rgTipoAmb0")->isChecked());
    EXPECT_TRUE(Filho<QCheckBox>(f, "cbxAtualizarXML")->isChecked());
    EXPECT_EQ(Filho<QLineEdit>(f, "edtPorta")->text().toStdString(), "COM3");
    EXPECT_EQ(Filho<QLineEdit>(f, "edtSenha")->echoMode(), QLineEdit::Password);
    // The default back-end is none. Together with the two later SSLLib checks this pins when the
    // back-end choice takes effect.
    EXPECT_EQ(nfce_.Configuracoes().Geral().SSLLib(), zorv::fiscal::libNone);
    EXPECT_TRUE(nfce_.Configuracoes().WebServices().Salvar());

    // Index 1 selects OpenSSL, but the choice shows up in the configuration only once the second
    // window is built below.
    Filho<QComboBox>(f, "cbTipoEmissao")->setCurrentIndex(1);
    Filho<QComboBox>(f, "cbModeloDF")->setCurrentIndex(1);
    Filho<QComboBox>(f, "cbVersaoDF")->setCurrentIndex(2);
    Filho<QComboBox>(f, "cbUF")->setCurrentText(QStringLiteral("MG"));
    Filho<QRadioButton>(f, "rgTipoAmb1")->click();
    Filho<QRadioButton>(f, "rgTipoDanfe1")->click();
    // Clicking toggles, so the first box, checked by default, ends up unchecked. The reopened
    // window must therefore restore a cleared box as well as set ones.
    for (const char* c : {"cbxAtualizarXML", "cbxSalvarSOAP", "cbxPastaMensal", "cbxSepararPorModelo", "cbEmailSSL"})
        Filho<QCheckBox>(f, c)->click();
    // The four secrets share the prefix "segredo", so one search of the saved file covers them
    // all.
    digita(f, "edtSenha", QStringLiteral("segredo-pfx"));
    digita(f, "edtToken", QStringLiteral("segredo-csc"));
    digita(f, "edtProxySenha", QStringLiteral("segredo-proxy"));
    digita(f, "edtSmtpPass", QStringLiteral("segredo-smtp"));
    // The token id is padded with zeros to six digits: "3" is expected as "000003".
    digita(f, "edtIdToken", QStringLiteral("3"));
    // The wait is typed in seconds and held in milliseconds: "5" becomes 5000.
    digita(f, "edtAguardar", QStringLiteral("5"));
    // Left empty on purpose: saving has to put the default back into the edit itself. The "5"
    // checked later comes from that default, not from the wait typed above.
    digita(f, "edtTentativas", QString());
    Filho<QLineEdit>(f, "edtEmitRazao")->setText(QStringLiteral("Padaria São João"));
    digita(f, "edtPorta", QString::fromStdString(portaTxt()));
    Filho<QPlainTextEdit>(f, "mmEmailMsg")->setPlainText(QStringLiteral("Olá,\nsegue o cupom."));

    ui::teste::ResponderBotao(ui::idOK);
    Filho<QPushButton>(f, "btnSalvarConfig")->click();
    EXPECT_EQ(MensagensMostradas(), V{"Gravado com sucesso."});
    // A reference to the live configuration, not a copy, so the same name shows the state after
    // the second window is built too.
    const auto& cfg = nfce_.Configuracoes();
    EXPECT_EQ(cfg.Geral().ModeloDF(), zorv::fiscal::moNFCe);
    EXPECT_EQ(cfg.Geral().VersaoDF(), zorv::fiscal::ve310);
    EXPECT_EQ(cfg.Geral().IdCSC(), "000003");
    EXPECT_EQ(cfg.Geral().CSC(), "segredo-csc");
    EXPECT_EQ(cfg.WebServices().UF(), "MG");
    EXPECT_EQ(cfg.WebServices().Ambiente(), zorv::fiscal::taHomologacao);
    EXPECT_EQ(cfg.WebServices().AguardarConsultaRet(), 5000u);
    EXPECT_EQ(Filho<QLineEdit>(f, "edtTentativas")->text().toStdString(), "5");
    EXPECT_EQ(danfe_.TipoDANFE(), zorv::fiscal::tiPaisagem);
    // The port now names a text file, so saving could activate the printer that COM3 had left
    // inactive.
    EXPECT_TRUE(printer_.Ativo());
    // The back-end changes only when the window is made again.
    EXPECT_EQ(cfg.Geral().SSLLib(), zorv::fiscal::libNone);
    // The secrets may not stand in the file in readable form. The password check at the end of the
    // test proves that they can still be read back.
    const std::string texto = test::ReadFile(arquivo());
    EXPECT_EQ(texto.find("segredo"), std::string::npos);

    // The second window is built while the first is still alive, so their widgets can be compared
    // pair by pair. No answer is queued, because the saved port opens and no warning is due.
    TfrmConfiguraNFCe g(nullptr, &d, arquivo());
    EXPECT_EQ(MensagensMostradas(), V{});
    EXPECT_EQ(cfg.Geral().SSLLib(), zorv::fiscal::libOpenSSL);
    // Walking the widgets found in the first window means a newly added one is compared without
    // changing the test, as long as it carries an object name. The trace names the widget that
    // differs.
    for (QCheckBox* c : f.findChildren<QCheckBox*>()) {
        SCOPED_TRACE(c->objectName().toStdString());
        EXPECT_EQ(Filho<QCheckBox>(g, c->objectName().toLatin1().constData())->isChecked(), c->isChecked());
    }
    for (QLineEdit* e : f.findChildren<QLineEdit*>()) {
        SCOPED_TRACE(e->objectName().toStdString());
        // An edit without an object name cannot be looked up in the other window, so it is left
        // out.
        if (e->objectName().isEmpty()) continue;
        EXPECT_EQ(Filho<QLineEdit>(g, e->objectName().toLatin1().constData())->text(), e->text());
    }
    for (QComboBox* c : f.findChildren<QComboBox*>())
        EXPECT_EQ(Filho<QComboBox>(g, c->objectName().toLatin1().constData())->currentIndex(), c->currentIndex());
    EXPECT_TRUE(Filho<QRadioButton>(g, "rgTipoAmb1")->isChecked());
    EXPECT_EQ(Filho<QPlainTextEdit>(g, "mmEmailMsg")->toPlainText(), QStringLiteral("Olá,\nsegue o cupom."));
    EXPECT_EQ(Filho<QLineEdit>(g, "edtSenha")->text().toStdString(), "segredo-pfx");
}

TEST_F(FrmConfiguraNFCe, FileChoicesAndThePageLayoutPrinter) {
    // Writing a usable port before the window is built avoids the COM3 warning, for which no
    // answer is queued.
    zorv::platform::TIniFile(arquivo()).WriteString("Impressora", "Porta", portaTxt());
    auto d = destino();
    TfrmConfiguraNFCe f(nullptr, &d, arquivo());
    const std::string pfx = (user_.program().path() / "loja.pfx").string();
    // The file must exist for the dialog to select it. Its content is no certificate, and that
    // does not matter: choosing a file just puts its path into the edit.
    test::WriteFile(pfx, "x");
    // The function plays the user inside the dialog, and its return value becomes the dialog's
    // result. The cast relies on the window opening a QFileDialog, so it would be undefined for
    // another dialog class.
    ui::teste::ResponderModal([&](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Selecione o Certificado");
        auto& fd = static_cast<QFileDialog&>(dlg);
        EXPECT_EQ(fd.nameFilters().size(), 2);
        fd.selectFile(QString::fromStdString(pfx));
        return int(QDialog::Accepted);
    });
    Filho<QPushButton>(f, "sbtnCaminhoCert")->click();
    EXPECT_EQ(Filho<QLineEdit>(f, "edtCaminho")->text().toStdString(), pfx);

    // Cancelled: the edit keeps its text.
    ui::teste::ResponderModal([](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Selecione o Logo");
        return int(QDialog::Rejected);
    });
    Filho<QPushButton>(f, "sbtnLogoMarca")->click();
    EXPECT_EQ(Filho<QLineEdit>(f, "edtLogoMarca")->text().toStdString(), "");

    ui::teste::ResponderModal([&](QDialog& dlg) {
        auto& fd = static_cast<QFileDialog&>(dlg);
        // The folder chooser has to start in the program directory. Another existing folder is
        // then picked, so the path in the edit cannot be the starting one.
        EXPECT_EQ(fd.directory().absolutePath().toStdString(), user_.program().str());
        fd.selectFile(QString::fromStdString(user_.config().str()));
        return int(QDialog::Accepted);
    });
    Filho<QPushButton>(f, "sbPathNFe")->click();
    EXPECT_EQ(Filho<QLineEdit>(f, "edtPathNFe")->text().toStdString(), user_.config().str());

    ui::teste::ResponderBotao(ui::idOK);
    // With no page-layout printer in the target, the click shows a message and the selection falls
    // back to option 0.
    Filho<QRadioButton>(f, "rgTipoImpressao1")->click();
    EXPECT_EQ(MensagensMostradas(), V{"Módulo não disponível"});
    EXPECT_TRUE(Filho<QRadioButton>(f, "rgTipoImpressao0")->isChecked());
}

TEST_F(FrmConfiguraNFCe, CertificateButtonsShowTheLoadedCertificate) {
    // Static, so the certificates are generated once per process and reused if the test is
    // repeated. The directory is declared before the command that fills it, because the
    // initialisers run in that order.
    static test::TempDir certs;
    // Single quotes keep paths with spaces in one shell argument. The exit code is kept and must
    // be 0 before any generated file is read.
    static const int feito = test::RunCommand("'" + (test::SourceDir() / "scripts" / "make-test-certs").string() +
                                              "' '" + certs.str() + "' >/dev/null 2>&1");
    ASSERT_EQ(feito, 0);
    const std::string senha = test::ReadFile(certs / "password.txt");
    const std::string cnpj = test::ReadFile(certs / "cnpj.txt");
    zorv::platform::TIniFile ini(arquivo());
    ini.WriteString("Impressora", "Porta", portaTxt());
    // Value 1 is the OpenSSL entry of the emission type list, which loads the certificate from the
    // file path and password below.
    ini.WriteInteger("Certificado", "TipoEmissao", 1);
    ini.WriteString("Certificado", "Caminho", (certs / "shop.pfx").string());
    // Written as plain text, unlike what the window saves. The certificate still loads, so the
    // window also accepts a password it did not store itself.
    ini.WriteString("Certificado", "Senha", senha);
    auto d = destino();
    TfrmConfiguraNFCe f(nullptr, &d, arquivo());

    // One answer for each of the four buttons. The messages come back in click order, which is
    // what the indexes into m rely on.
    for (int i = 0; i < 4; ++i) ui::teste::ResponderBotao(ui::idOK);
    for (const char* b : {"btnDataValidade", "btnNumSerie", "btnSubjectName", "btnCNPJ"})
        Filho<QPushButton>(f, b)->click();
    auto m = MensagensMostradas();
    // An assertion rather than an expectation, as the lines below index the list.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0], "31/12/2049");
    EXPECT_FALSE(m[1].empty());
    EXPECT_NE(m[2].find("\r\n\r\nRazão Social: "), std::string::npos);
    EXPECT_EQ(m[3], cnpj);

    // The OpenSSL back-end has no certificate store to choose from.
    ui::teste::ResponderBotao(ui::idOK);
    Filho<QPushButton>(f, "sbtnGetCert")->click();
    m = MensagensMostradas();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("não suportado em: "), std::string::npos);

    // A wrong password gives the back-end's message.
    digita(f, "edtSenha", QStringLiteral("errada"));
    ui::teste::ResponderBotao(ui::idOK);
    Filho<QPushButton>(f, "btnSalvarConfig")->click();
    ui::teste::ResponderBotao(ui::idOK);
    Filho<QPushButton>(f, "btnCNPJ")->click();
    m = MensagensMostradas();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "Gravado com sucesso.");
    EXPECT_NE(m[1], cnpj);
    EXPECT_FALSE(m[1].empty());
}

TEST_F(FrmConfiguraNFCe, OpenersReleaseTheWindow) {
    zorv::platform::TIniFile(arquivo()).WriteString("Impressora", "Porta", portaTxt());
    // The global pointer is checked from inside the modal run, while the window is alive. After
    // the opener returns it must be null again, or later code would use a destroyed window.
    ui::teste::ResponderModal([](QDialog& dlg) {
        EXPECT_EQ(zorv::pos::frmConfiguraNFCe, &dlg);
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Configuração Cupom Fiscal");
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(zorv::pos::AbreConfiguracaoNFCe(nullptr), int(QDialog::Rejected));
    EXPECT_EQ(zorv::pos::frmConfiguraNFCe, nullptr);
    // The reload applies the settings without user interaction: nothing is queued for it and no
    // message may appear.
    zorv::pos::RecarregaConfiguracaoNFCe(nullptr);
    EXPECT_EQ(zorv::pos::frmConfiguraNFCe, nullptr);
    EXPECT_EQ(MensagensMostradas(), V{});
}

TEST_F(FrmConfiguraNFCe, RegisteredHooksOpenTheWindowAndReloadTheDrawersPrinter) {
    // Registration fills two global function objects, so other code can reach the window through
    // them. Both are asserted before use, because calling an empty std::function throws.
    zorv::pos::RegistraConfiguracaoNFCe();
    ASSERT_TRUE(zorv::pos::AbreConfiguraNFCe);
    ASSERT_TRUE(zorv::pos::ConfiguraNFCe);
    // The port is written to a second ini file alone, so finding it in the printer proves that the
    // hook read the path it was given.
    const std::string outro = (user_.program().path() / "outro.ini").string();
    zorv::platform::TIniFile(outro).WriteString("Impressora", "Porta", portaTxt());
    zorv::pos::ConfiguraNFCe(printer_, outro);
    EXPECT_EQ(printer_.Porta(), portaTxt());
    EXPECT_TRUE(printer_.Ativo());
    EXPECT_EQ(zorv::pos::frmConfiguraNFCe, nullptr);

    // This hook takes no path, so the port goes into the standard file before the window opens.
    zorv::platform::TIniFile(arquivo()).WriteString("Impressora", "Porta", portaTxt());
    ui::teste::ResponderModal([](QDialog& dlg) {
        EXPECT_EQ(dlg.objectName().toStdString(), "frmConfiguraNFCe");
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(zorv::pos::AbreConfiguraNFCe(nullptr), int(QDialog::Accepted));
    // The hooks and the registry outlive the test, so they are emptied for the tests that follow
    // in the same process.
    zorv::pos::AbreConfiguraNFCe = nullptr;
    zorv::pos::ConfiguraNFCe = nullptr;
    zorv::app::LimpaRegistro();
}

TEST_F(FrmConfiguraNFCe, KeepsThePageLayoutWhenItIsThere) {
    zorv::platform::TIniFile(arquivo()).WriteString("Impressora", "Porta", portaTxt());
    // Declared before the window that receives its address, so it is destroyed after that window.
    zorv::printing::TZorvNFeDANFCeFortes fortes;
    zorv::pos::DestinoNFCe d{&nfce_, &danfe_, &fortes, &printer_};
    TfrmConfiguraNFCe f(nullptr, &d, arquivo());
    Filho<QRadioButton>(f, "rgTipoImpressao1")->click();
    EXPECT_TRUE(MensagensMostradas().empty());
    EXPECT_TRUE(Filho<QRadioButton>(f, "rgTipoImpressao1")->isChecked());
    ui::teste::ResponderBotao(ui::idOK);
    Filho<QPushButton>(f, "btnSalvarConfig")->click();
    EXPECT_EQ(MensagensMostradas(), V{"Gravado com sucesso."});
    EXPECT_EQ(zorv::platform::TIniFile(arquivo()).ReadString("DANFE", "TipoImpressao", ""), "1");
    // Compares addresses: the fiscal object must now print through this very page-layout object,
    // not the receipt one.
    EXPECT_EQ(nfce_.DANFE(), &fortes);
}

// Indexes 2 and 3 of "SSLLib": the store's certificate by serial number and the store's selection dialog.
TEST_F(FrmConfiguraNFCe, StoreBackEndsShowAndChooseStoreCertificates) {
    const auto& rep = test::Repositorio();
    const QString outro = QString::fromStdString(rep.serie("other.pfx"));
    // The selector is global. This one lists subject and serial number in two columns and returns
    // the outcome of the list dialog; it is removed at the end of the test.
    zorv::fiscal::DefinirSeletorCertificado([](const std::string& titulo, const std::string& texto,
                                               const std::vector<zorv::fiscal::CertificadoParaSelecao>& certs) {
        std::vector<QStringList> linhas;
        for (const auto& c : certs)
            linhas.push_back({QString::fromStdString(c.subject), QString::fromStdString(c.numeroSerie)});
        return ui::SelecionarDaLista(QString::fromStdString(titulo), QString::fromStdString(texto),
                                     {QStringLiteral("Certificado"), QStringLiteral("Número de Série")}, linhas);
    });
    // Both passes use the same fiscal object but rewrite the ini keys and build a new window. Type
    // 2 starts from shop.pfx and type 3 from expired.pfx, so an expired certificate must still
    // show its serial number.
    for (int tipo : {2, 3}) {
        const std::string serie = rep.serie(tipo == 2 ? "shop.pfx" : "expired.pfx");
        zorv::platform::TIniFile ini(arquivo());
        ini.WriteString("Impressora", "Porta", portaTxt());
        ini.WriteInteger("Certificado", "TipoEmissao", tipo);
        ini.WriteString("Certificado", "NumSerie", serie);
        auto d = destino();
        TfrmConfiguraNFCe f(nullptr, &d, arquivo());
        ui::teste::ResponderBotao(ui::idOK);
        Filho<QPushButton>(f, "btnNumSerie")->click();
        EXPECT_EQ(MensagensMostradas(), V{serie}) << tipo;

        // Finds the row by the serial number in column 1, since the store's order is not fixed
        // here, then confirms through the OK button so that the dialog sets its own result.
        ui::teste::ResponderModal([&](QDialog& dlg) {
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Certificado(s) Digital(is) disponível(is)"));
            auto* lista = dlg.findChild<QTableWidget*>(QStringLiteral("tblLista"));
            for (int i = 0; i < lista->rowCount(); ++i)
                if (lista->item(i, 1)->text() == outro) lista->selectRow(i);
            dlg.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            return dlg.result();
        });
        Filho<QPushButton>(f, "sbtnGetCert")->click();
        EXPECT_EQ(Filho<QLineEdit>(f, "edtNumSerie")->text(), outro) << tipo;
        // The edit alone could change without effect, so the CNPJ check proves that the fiscal
        // object itself has loaded the chosen certificate.
        EXPECT_EQ(nfce_.SSL().CertCNPJ(), test::Certificados().outroCnpj) << tipo;
    }
    zorv::fiscal::DefinirSeletorCertificado(nullptr);
}
