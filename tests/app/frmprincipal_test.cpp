/*
 * Exercises the main window from connection and login to its lists, side panel and status bar.
 * FormActivate repeats the login window until a user is accepted or the login is cancelled;
 * success fills the session globals and opens the sale window, while a cancel calls the function
 * given to DefineEncerramento. Sale and list windows come from a registry of openers, which the
 * tests fill with small functions that count calls. The session globals and the registry outlive a
 * test, so they have to be reset around it.
 */
#include "app/frmprincipal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <cstdlib>

#include "app/frmsenha.h"
#include "app/globais.h"
#include "app/registro_janelas.h"
#include "app/teclastrava.h"
#include "app/tratateclas.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "tests/support/medidas.h"
#include "tests/support/testdb.h"
#include "tests/support/testsupport.h"

namespace ui = zorv::platform::ui;
using zorv::app::Janela;
using zorv::app::TfrmPrincipal;

namespace {
// Resets the session globals, which are shared by the whole test program. A user number left in
// IdUsuario would make the next window believe someone is logged in and skip the login.
void limpaLogin() {
    zorv::app::IdUsuario.clear();
    zorv::app::NomeUsuario.clear();
    zorv::app::SenhaUsuario.clear();
    zorv::app::CategoriaUsuario.clear();
    zorv::app::CadastroCompartilhado = false;
    zorv::app::OperacaoCompartilhada = false;
}

class PrincipalDb : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves db_ empty, and TearDown still runs afterwards, so nothing in
        // TearDown may use the database.
        if (!zorv::test::TestDatabase::Disponivel()) GTEST_SKIP() << "no test database server";
        db_ = std::make_unique<zorv::test::TestDatabase>(true);
        // User 3 is inactive and user 4 has no password. The category of user 4 is stored as a
        // small 's' on purpose: the login is expected to publish it as "S". User 1, who signs in
        // below, is not inserted here and has to come with the test database.
        db_->ExecutarScript(
            "INSERT INTO usuario (id_usuario, nm_usuario, ds_senha, sn_ativo, ds_categoria) VALUES "
            "(3, 'INATIVO', '', 'N', 'M'), (4, 'SEM SENHA', '', 'S', 's');");
        setenv("ZORV_PROGRAM_DIR", dir_.str().c_str(), 1);
        limpaLogin();
        ui::teste::Ativar(true);
        ui::teste::Limpar();
        // Counts sale openings without showing a window. It captures the fixture, so TearDown must
        // empty the registry before the fixture goes away.
        zorv::app::RegistraModal(Janela::Venda, [this](QWidget*) {
            ++vendas_;
            return 1;
        });
    }
    void TearDown() override {
        ui::teste::Ativar(false);
        unsetenv("ZORV_PROGRAM_DIR");
        zorv::app::LimpaRegistro();
        limpaLogin();
    }
    // Answers the next login window with a number and a password (or Cancel).
    void login(const char* id, const char* senha, bool ok = true) {
        // Captures the two pointers, not the characters behind them, so the arguments must stay
        // valid until the login window opens. String literals do. One call answers one window, so
        // a failed attempt needs another call for the next one.
        ui::teste::ResponderModal([=](QDialog& d) {
            if (!ok) return static_cast<int>(QDialog::Rejected);
            d.findChild<QLineEdit*>(QStringLiteral("edtIDUsuario"))->setText(QString::fromUtf8(id));
            d.findChild<QLineEdit*>(QStringLiteral("edtSenha"))->setText(QString::fromUtf8(senha));
            d.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
            return d.result();
        });
    }
    // Picks the records of one kind, as "caption: text". Beeps are kept in the same list as
    // messages, so counting either needs this filter.
    std::vector<std::string> textos(const char* tipo) {
        std::vector<std::string> r;
        for (const auto& m : ui::teste::Mostrados())
            if (m.tipo == QLatin1String(tipo)) r.push_back((m.caption + QStringLiteral(": ") + m.text).toStdString());
        return r;
    }
    zorv::test::TempDir dir_;
    std::unique_ptr<zorv::test::TestDatabase> db_;
    int vendas_ = 0;
};
}  // namespace

TEST_F(PrincipalDb, LoginLoopRepeatsUntilTheRightPassword) {
    TfrmPrincipal f(&db_->conexao());
    bool encerrado = false;
    // Replaces what ends the program with a flag, so a cancelled login can be observed without
    // stopping the tests.
    f.DefineEncerramento([&] { encerrado = true; });
    // Queues three rounds of a wrong password and its error message, then the right password, all
    // before FormActivate, which runs the whole loop in one call.
    for (int i = 0; i < 3; ++i) {
        login("1", "errada");
        ui::teste::ResponderBotao(ui::idOK);
    }
    login("1", "demo");
    f.FormActivate();
    EXPECT_FALSE(encerrado);
    EXPECT_EQ(textos("message"), std::vector<std::string>(3, "Erro: Senha inválida !."));
    EXPECT_EQ(textos("beep").size(), 3u);
    EXPECT_EQ(vendas_, 1);
    EXPECT_EQ(zorv::app::IdUsuario, "1");
    EXPECT_EQ(zorv::app::NomeUsuario, "DEMO");
    EXPECT_EQ(zorv::app::SenhaUsuario, "demo");
    EXPECT_EQ(zorv::app::CategoriaUsuario, "M");
    EXPECT_EQ(f.windowTitle().toStdString(), "[ PDV - Ponto de Venda de Produtos ] Seja bem-vindo DEMO / 1");
    EXPECT_EQ(zorv::app::frmSenha, nullptr);
    // Later activations skip the login.
    f.FormActivate();
    EXPECT_EQ(vendas_, 1);
    // Nothing left in the queue proves that all four logins and three messages took place.
    EXPECT_EQ(ui::teste::Pendentes(), 0u);
}

TEST_F(PrincipalDb, InactiveUserIsNotFoundAndCancelEndsTheProgram) {
    TfrmPrincipal f(&db_->conexao());
    bool encerrado = false;
    f.DefineEncerramento([&] { encerrado = true; });
    // The blank password equals the stored one, so the refusal can only come from the user being
    // inactive.
    login("3", "");
    ui::teste::ResponderBotao(ui::idOK);
    // The refused login opens the window again, and this cancel is what ends the loop.
    login("", "", false);
    f.FormActivate();
    EXPECT_TRUE(encerrado);
    EXPECT_EQ(textos("message"), std::vector<std::string>(1, "Informação: Usuário não encontrado ou cancelado."));
    EXPECT_EQ(textos("beep").size(), 1u);
    EXPECT_EQ(vendas_, 0);
    EXPECT_TRUE(zorv::app::IdUsuario.empty());
    EXPECT_TRUE(zorv::app::NomeUsuario.empty());
    EXPECT_TRUE(zorv::app::SenhaUsuario.empty());
    EXPECT_EQ(f.windowTitle().toStdString(), "PDV - Ponto de Venda de Produtos");
}

TEST_F(PrincipalDb, UserWithoutPasswordIsWarnedAndMissingCompanyRowMeansNoSharing) {
    // Without the company row the login has no sharing settings to read. The flag is set to true
    // beforehand so that false at the end proves the login reset it.
    db_->ExecutarScript("DELETE FROM empresaalmoxarifado;");
    zorv::app::CadastroCompartilhado = true;
    TfrmPrincipal f(&db_->conexao());
    zorv::app::LimpaRegistro();  // no sale window yet: the opener says so
    login("4", "");
    // Two messages need answers: the warning about the missing password, then the one about the
    // sale window. Neither undoes the login.
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderBotao(ui::idOK);
    f.FormActivate();
    auto m = textos("message");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "Atenção: Senha ainda não registrada. \rCadastre-a o mais breve possível !\r");
    EXPECT_EQ(m[1], "Aviso: Módulo não disponível");
    EXPECT_EQ(zorv::app::IdUsuario, "4");
    EXPECT_EQ(zorv::app::CategoriaUsuario, "S");
    EXPECT_FALSE(zorv::app::CadastroCompartilhado);
    EXPECT_FALSE(zorv::app::OperacaoCompartilhada);
}

TEST_F(PrincipalDb, MdiListsAreCreatedOnceAndFreedOnClose) {
    TfrmPrincipal f(&db_->conexao());
    zorv::app::IdUsuario = "1";  // logged in: showing the window asks for no login
    f.resize(1000, 700);
    f.show();
    int criadas = 0;
    zorv::app::RegistraMdi(Janela::GrupoSelecao, [&](QWidget*) {
        ++criadas;
        auto* w = new QLabel(QStringLiteral("grupos"));
        w->setObjectName(QStringLiteral("frmGrupoSelecao"));
        return w;
    });
    // An opener that fails by throwing. The exception has to be caught by the window, since
    // nothing in this test catches it.
    zorv::app::RegistraMdi(Janela::MarcaSelecao,
                           [](QWidget*) -> QWidget* { throw zorv::platform::Exception("falhou"); });
    f.Image14Click();
    // The second click must find the open list and not call the opener again, so the count stays
    // at 1.
    f.Image14Click();
    EXPECT_EQ(criadas, 1);
    QMdiSubWindow* sub = f.JanelaMdi(Janela::GrupoSelecao);
    ASSERT_NE(sub, nullptr);
    // A list takes the size of the work area held in the global AreaTrabalho.
    EXPECT_EQ(sub->width(), zorv::app::AreaTrabalho.width);
    EXPECT_EQ(sub->height(), zorv::app::AreaTrabalho.height);
    sub->close();
    // Closing only schedules the deletion, and no event loop runs here to carry it out. This
    // delivers it at once, after which the window must have forgotten the list and the next click
    // builds a second one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.JanelaMdi(Janela::GrupoSelecao), nullptr);
    f.Image14Click();
    EXPECT_EQ(criadas, 2);
    // A list that fails to open shows nothing and leaves nothing behind.
    f.btnMarcaAClick();
    EXPECT_EQ(f.JanelaMdi(Janela::MarcaSelecao), nullptr);
    EXPECT_TRUE(ui::teste::Mostrados().empty());
    // An absent list says so.
    ui::teste::ResponderBotao(ui::idOK);
    f.btnClientesClick();
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_EQ(ui::teste::Mostrados()[0].text.toStdString(), "Módulo não disponível");
}

TEST(PrincipalTest, SidePanelPagesAndStatusBar) {
    // No connection is needed, because the login is never started in this test.
    TfrmPrincipal f(nullptr);
    auto* rotulo = f.findChild<QLabel*>(QStringLiteral("lblRotuloMenu"));
    auto* paginas = f.findChild<QStackedWidget*>(QStringLiteral("nbMenu"));
    EXPECT_EQ(rotulo->text().toStdString(), "Cadastro");
    EXPECT_EQ(paginas->currentIndex(), 0);
    f.findChild<QPushButton*>(QStringLiteral("btnMovimentacao"))->click();
    EXPECT_EQ(rotulo->text().toStdString(), "Movimentação");
    EXPECT_EQ(paginas->currentWidget()->objectName().toStdString(), "movimentacao");
    f.findChild<QPushButton*>(QStringLiteral("btnCadastro"))->click();
    EXPECT_EQ(paginas->currentWidget()->objectName().toStdString(), "cadastro");

    bool caps = true;
    // Supplies the lock key states instead of reading the keyboard. An unknown state, nullopt,
    // must show blank just like a key that is off. The variable caps is captured by reference, so
    // changing it later alters what the next tick sees.
    zorv::app::DefineEstadoTeclaTrava([&](zorv::app::TeclaTrava t) -> std::optional<bool> {
        if (t == zorv::app::TeclaTrava::CapsLock) return caps;
        if (t == zorv::app::TeclaTrava::NumLock) return std::nullopt;
        return false;
    });
    auto painel = [&](int i) {
        return f.findChild<QLabel*>(QStringLiteral("stbPainel%1").arg(i))->text().toStdString();
    };
    // Calls the timer's handler directly, so the test does not wait for a real tick.
    f.Timer1Timer();
    EXPECT_EQ(painel(3), "Caps Lock");
    EXPECT_EQ(painel(2), "");
    EXPECT_EQ(painel(4), "");
    EXPECT_FALSE(painel(0).empty());
    EXPECT_EQ(painel(1), "");
    EXPECT_EQ(painel(5).size(), 8u);  // hh:nn:ss
    // Every text shows whole at the program's font: the long date, the lock names, the panel headings.
    // (Shown as after the login, which is not asked again.)
    zorv::app::IdUsuario = "1";
    f.show();
    // Panel 1 is empty and is left out. Panels 2 and 4 are blank at this point, so they are
    // measured with the text they show when their key is on.
    for (int i : {0, 2, 3, 4, 5}) {
        SCOPED_TRACE(i);
        auto* p = f.findChild<QLabel*>(QStringLiteral("stbPainel%1").arg(i));
        const QString texto = i == 2 ? QStringLiteral("Num Lock") : i == 4 ? QStringLiteral("Scroll Lock") : p->text();
        EXPECT_EQ(zorv::test::FaltaParaTexto(p, texto), 0) << texto.toStdString();
    }
    // Today's date may be a short one, so two long dates are measured as well to keep the result
    // independent of the day of the run.
    auto* data = f.findChild<QLabel*>(QStringLiteral("stbPainel0"));
    for (const char* longa : {"Quarta, 30 de Setembro de 2026", "Domingo, 27 de Dezembro de 2026"})
        EXPECT_EQ(zorv::test::FaltaParaTexto(data, QString::fromUtf8(longa)), 0) << longa;
    for (const char* botao : {"btnMovimentacao", "btnCadastro"}) {
        f.findChild<QPushButton*>(QLatin1String(botao))->click();
        // Lets pending layout work finish before the heading is measured.
        QApplication::processEvents();
        EXPECT_EQ(zorv::test::FaltaParaTexto(rotulo, rotulo->text()), 0) << rotulo->text().toStdString();
    }
    f.hide();
    // No fixture clears this global here, and a value left behind would make later windows skip
    // the login.
    zorv::app::IdUsuario.clear();
    caps = false;
    f.Timer1Timer();
    EXPECT_EQ(painel(3), "");
    // Removes the function that refers to the local caps before that variable goes out of scope.
    zorv::app::DefineEstadoTeclaTrava({});
    EXPECT_EQ(zorv::app::frmPrincipal, &f);
}

TEST_F(PrincipalDb, StartsUpThenLogsTheDemoUserIn) {
    zorv::test::TempDir config;
    // Sends the per-user configuration to a temporary folder, so the run neither reads nor changes
    // the settings of the person running it.
    setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
    TfrmPrincipal f;
    // The startup prompts take their answers in this order: user, host, password. The database
    // name and the port come from the arguments to FormCreate.
    ui::teste::ResponderTexto(QString::fromStdString(zorv::test::TestDbUser()));
    ui::teste::ResponderTexto(QString::fromStdString(zorv::test::TestDbHost()));
    ui::teste::ResponderTexto(QString::fromStdString(zorv::test::TestDbPassword()));
    ASSERT_TRUE(f.FormCreate({QStringLiteral("zorv-vendas"), QString::fromStdString(db_->nome()),
                              QString::number(zorv::test::TestDbPort())}));
    EXPECT_TRUE(f.ConexaoMySQL().Connected());
    // The global accessor must return the window's own connection, not a second one.
    EXPECT_EQ(&zorv::app::ConexaoMySQL(), &f.ConexaoMySQL());
    login("1", "demo");
    f.FormActivate();
    EXPECT_EQ(f.windowTitle().toStdString(), "[ PDV - Ponto de Venda de Produtos ] Seja bem-vindo DEMO / 1");
    EXPECT_EQ(vendas_, 1);
    unsetenv("XDG_CONFIG_HOME");
    zorv::app::EnterComoTab = false;  // the key handler stays installed in this test program
}
