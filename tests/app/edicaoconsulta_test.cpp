/*
 * Drives a code edit with its search button, description label and dependent button the way a user
 * does, through key presses and clicks. A valid code fills the label and enables the dependent
 * button, whether it was typed or picked in the search window. The tests prepare their answers to
 * modal windows beforehand, since such a window opens and closes inside the key press or click.
 * The last two tests cover the user categories and the names accepted in a definition.
 */
#include "app/edicaoconsulta.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/direitos.h"
#include "app/frmprocurar.h"
#include "tests/registries/bancoregistros.h"

namespace ui = zorv::platform::ui;
using zorv::app::DefinicaoConsulta;
using zorv::app::EdicaoConsulta;

namespace {
class EdicaoConsultaTest : public zorv::test::BancoRegistros {
protected:
    void SetUp() override {
        BancoRegistros::SetUp();
        if (IsSkipped()) return;
        janela_ = std::make_unique<QDialog>();
        // The window is the Qt parent of these widgets and deletes them with itself, so the raw
        // pointers stay valid only as long as janela_ lives.
        codigo_ = new QLineEdit(janela_.get());
        botao_ = new QPushButton(QStringLiteral("..."), janela_.get());
        rotulo_ = new QLabel(janela_.get());
        grava_ = new QPushButton(QStringLiteral("&Gravar"), janela_.get());
        edicao_ =
            new EdicaoConsulta(codigo_, botao_, rotulo_,
                               DefinicaoConsulta{"ProdutoGrupo", "id_grupo", "ds_grupo", "Grupos", {}}, janela_.get());
        edicao_->DefineDependente(grava_);
    }
    std::unique_ptr<QDialog> janela_;
    QLineEdit* codigo_ = nullptr;
    QPushButton* botao_ = nullptr;
    QLabel* rotulo_ = nullptr;
    QPushButton* grava_ = nullptr;
    EdicaoConsulta* edicao_ = nullptr;
};
}  // namespace

TEST_F(EdicaoConsultaTest, TypedCodeShowsItsDescriptionAndEnablesTheDependent) {
    EXPECT_FALSE(grava_->isEnabled());
    // Only digits get through: a and % are dropped, which leaves 2 and its description.
    QTest::keyClicks(codigo_, QStringLiteral("2a%"));
    EXPECT_EQ(codigo_->text().toStdString(), "2");
    EXPECT_EQ(rotulo_->text().toStdString(), "BEBIDAS");
    EXPECT_TRUE(grava_->isEnabled());
    // The text is now 29, which is no group. An unknown code empties the label and disables the
    // button without any message.
    QTest::keyClicks(codigo_, QStringLiteral("9"));
    EXPECT_TRUE(rotulo_->text().isEmpty());
    EXPECT_FALSE(grava_->isEnabled());
    EXPECT_FALSE(edicao_->Valido());
    EXPECT_TRUE(ui::teste::Mostrados().empty());
}

TEST_F(EdicaoConsultaTest, F3OpensTheSearchAndTheChoiceFillsTheEdit) {
    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = static_cast<zorv::app::TfrmProcurar&>(d);
        f.show();
        EXPECT_EQ(f.windowTitle().toStdString(), "Grupos");
        EXPECT_EQ(f.Linhas(), 3);
        // No inclusion handler was defined in this test, so the search window hides its button for
        // new records.
        EXPECT_FALSE(f.findChild<QPushButton*>(QStringLiteral("BtnNovo"))->isVisible());
        QTest::keyClicks(f.findChild<QLineEdit*>(QStringLiteral("Edit1")), QStringLiteral("merc"));
        f.DBGrid1DblClick();
        return f.result();
    });
    QTest::keyClick(codigo_, Qt::Key_F3);
    EXPECT_EQ(codigo_->text().toStdString(), "1");
    EXPECT_EQ(rotulo_->text().toStdString(), "MERCEARIA");
    EXPECT_TRUE(grava_->isEnabled());
}

TEST_F(EdicaoConsultaTest, InclusionHandlerRunsOnlyForPrivilegedCategories) {
    int aberturas = 0;
    // The handler receives the open search window as owner, and its Accepted result makes that
    // window read the rows again: 3 become 4.
    edicao_->DefineInclusao(zorv::app::InclusaoPorJanela([&](QWidget* owner) {
        EXPECT_EQ(owner, zorv::app::frmProcurar);
        ++aberturas;
        c().Executar(QStringLiteral("INSERT INTO produtogrupo VALUES (4, 'AÇOUGUE')"));
        return static_cast<int>(QDialog::Accepted);
    }));
    ui::teste::ResponderModal([&](QDialog& d) {
        auto& f = static_cast<zorv::app::TfrmProcurar&>(d);
        f.show();
        auto* novo = f.findChild<QPushButton*>(QStringLiteral("BtnNovo"));
        EXPECT_TRUE(novo->isVisible());
        // The category is read at each click, so the same open window refuses V and then lets S
        // through. The refusal needs an answer prepared; the accepted click shows no message.
        zorv::app::CategoriaUsuario = "V";
        ui::teste::ResponderBotao(ui::idOK);
        novo->click();
        EXPECT_EQ(aberturas, 0);
        EXPECT_EQ(f.Linhas(), 3);
        zorv::app::CategoriaUsuario = "S";
        novo->click();
        EXPECT_EQ(aberturas, 1);
        EXPECT_EQ(f.Linhas(), 4);
        // Closing the search without a choice must leave the code edit as it was.
        return static_cast<int>(QDialog::Rejected);
    });
    botao_->click();
    ASSERT_EQ(ui::teste::Mostrados().size(), 2u);
    EXPECT_EQ(ui::teste::Mostrados()[1].text.toStdString(), "Usuário com restrições\rOperação cancelada");
    EXPECT_EQ(ui::teste::Mostrados()[1].caption.toStdString(), "Atenção");
    EXPECT_TRUE(codigo_->text().isEmpty());
}

// The comparison is case-sensitive, so m is refused like C and the empty category. Each of these
// three refusals shows one message, and the two accepted categories show none.
TEST(DireitosTest, OnlyCategoriesMAndSPass) {
    ui::teste::Ativar(true);
    ui::teste::Limpar();
    for (const char* cat : {"M", "S", "C", "", "m"}) {
        zorv::app::CategoriaUsuario = cat;
        bool esperado = std::string(cat) == "M" || std::string(cat) == "S";
        if (!esperado) ui::teste::ResponderBotao(ui::idOK);
        EXPECT_EQ(zorv::app::VerificaDireitos(), esperado) << cat;
    }
    EXPECT_EQ(ui::teste::Mostrados().size(), 3u);
    // The category is a global, so it is cleared here to keep it from reaching later tests.
    zorv::app::CategoriaUsuario.clear();
    ui::teste::Ativar(false);
}

TEST(EdicaoConsultaNomesTest, RefusesNamesOutsideTheSafeSet) {
    QLineEdit e;
    // Table and column names can't be bound as values in SQL, so the constructor refuses a name
    // that holds more than an identifier.
    EXPECT_THROW(EdicaoConsulta(&e, nullptr, nullptr, DefinicaoConsulta{"grupo; drop", "id", "ds", {}, {}}),
                 zorv::platform::Exception);
}
