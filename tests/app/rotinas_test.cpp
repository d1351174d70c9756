/*
 * Covers general routines: number conversion between display and SQL, taxpayer number checks, text
 * fields, INI files, the per-user configuration folder, the option dialog and running SQL
 * statements. Most are plain input and output pairs. Routines that show messages or dialogs get
 * their answers queued beforehand, and the messages are then compared in the order they appeared.
 * The INI and folder tests work in temporary places, and the SQL test needs a database server.
 */
#include "app/rotinas.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <filesystem>

#include "platform/datetime.h"
#include "platform/ui/dialogs.h"
#include "tests/support/dialogos.h"
#include "tests/support/testdb.h"
#include "tests/support/testsupport.h"

using namespace zorv::app;
namespace ui = zorv::platform::ui;

TEST(RotinasTest, NumbersBetweenDisplayAndSql) {
    EXPECT_EQ(RetiraPontos("1.234,56"), "1234,56");
    EXPECT_EQ(RetiraPontos("   "), "0,00");
    // Without its points the text is "1234567890123,45"; the result is cut to 10 characters, which
    // loses the last digits and the decimals.
    EXPECT_EQ(RetiraPontos("1.234.567.890.123,45"), "1234567890");
    // The result has a decimal point and two places, ready for SQL. Text that is not a number
    // throws instead of showing a message.
    EXPECT_EQ(ValorSQL("1.234,5"), "1234.50");
    EXPECT_THROW(ValorSQL("abc"), zorv::platform::EConvertError);
    EXPECT_EQ(FormataValor("1234,5"), "1.234,50");
    EXPECT_EQ(FormataValor(""), "0,00");
    EXPECT_DOUBLE_EQ(StringToFloat("1.234.56", 2), 1234.56);
    EXPECT_DOUBLE_EQ(StringToFloat("1.234,56", 2), 1234.56);
    EXPECT_DOUBLE_EQ(StringToFloat(" ", 2), 0);
}

TEST(RotinasTest, BadNumbersShowTheCopysMessage) {
    zorv::test::DialogosDeTeste hook;
    // One OK for each of the three failing calls below.
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderBotao(ui::idOK);
    // FormataValor refuses a thousands point, though ValorSQL accepts the same number. It reports
    // the error and returns an empty text.
    EXPECT_EQ(FormataValor("1.234,5"), "");
    // The Cadastro variant puts the refused text in front of the message.
    EXPECT_EQ(FormataValor("x", CopiaFormataValor::Cadastro), "");
    EXPECT_DOUBLE_EQ(StringToFloat("abc", 2), 0);
    const auto& shown = ui::teste::Mostrados();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Valor inválido!"));
    EXPECT_EQ(shown[1].text, QStringLiteral("x Valor inválido!"));
    EXPECT_EQ(shown[1].caption, QStringLiteral("Erro"));
    EXPECT_TRUE(shown[2].text.startsWith(QStringLiteral("Ocorreu um erro inesperado na função StringToFloat.")));
}

TEST(RotinasTest, TaxpayerNumbers) {
    // For 111.444.777 the weights 10 to 2 sum to 162, remainder 8 by 11, so the first check digit
    // is 11 - 8 = 3. Weights 11 to 2 over ten digits sum to 204, remainder 6, giving 5. Hence -35
    // passes and -36 fails. An empty number is accepted for both kinds, while a missing digit or a
    // letter is refused.
    struct Case {
        const char* text;
        bool cpf;
        bool ok;
    } cases[] = {
        {"111.444.777-35", true, true},       {"111.444.777-36", true, false}, {"", true, true},
        {"111.444.777-3a", true, false},      {"1114447773", true, false},     {"11.222.333/0001-81", false, true},
        {"11.222.333/0001-82", false, false}, {"1122233300018", false, false}, {"", false, true},
        {"11.222.333/0001-8x", false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.cpf ? ValidaCPF(c.text) : ValidaCNPJ(c.text), c.ok) << c.text;
}

TEST(RotinasTest, TextsAndFields) {
    EXPECT_EQ(RetiraAcentos("São João"), "Sao Joao");
    // Not every marked letter is replaced: "Ñ" stays as it is.
    EXPECT_EQ(RetiraAcentos("Ñ"), "Ñ");
    // Fields count from 1, and asking past the last one gives an empty text. The separator ignores
    // case, so "x" also splits at "X".
    EXPECT_EQ(ExtraiCampo("a;b;c;", ";", 3), "c");
    EXPECT_EQ(ExtraiCampo("a;b;c;", ";", 4), "");
    EXPECT_EQ(ExtraiCampo("aXbxc", "x", 3), "c");
    // An empty date mask counts as no date, just like an empty text or an impossible day.
    EXPECT_FALSE(DataVariant("  /  /    "));
    EXPECT_FALSE(DataVariant(""));
    EXPECT_FALSE(DataVariant("32/01/2026"));
    EXPECT_EQ(DataVariant("05/01/2026"), zorv::platform::EncodeDate(2026, 1, 5));
}

TEST(RotinasTest, IniRoutines) {
    zorv::test::TempDir tmp;
    const std::string f = (tmp / "ZORV.INI").string();
    GravaIni(f, "USUARIO", "CODIGO", "12");
    GravaIniInteiro(f, "X", "n", 3);
    GravaIniLogico(f, "X", "b", true);
    GravaIni(f, "X", "dois", "2");
    // Section and key names are found regardless of case.
    EXPECT_EQ(LeIni(f, "usuario", "codigo", ""), "12");
    EXPECT_EQ(LeIniInteiro(f, "X", "n", 0), 3);
    EXPECT_TRUE(LeIniLogico(f, "X", "b", false));
    // A stored "2" also reads as true; a missing key returns the default passed in.
    EXPECT_TRUE(LeIniLogico(f, "X", "dois", false));
    EXPECT_FALSE(LeIniLogico(f, "X", "falta", false));
}

TEST(RotinasTest, ConfigurationFolderPerUser) {
    zorv::test::IsolatedUser user;
    std::string d = DiretorioConfiguracao("ANA (3)");
    EXPECT_EQ(d, (user.program() / "Configuracao" / "ANA (3)").string());
    EXPECT_TRUE(std::filesystem::is_directory(d));
    std::string evil = DiretorioConfiguracao("../../x");
    EXPECT_EQ(evil.rfind((user.program() / "Configuracao").string(), 0), 0u);
}

TEST(EscolheOpcaoTest, ReturnsTheChosenItem) {
    zorv::test::DialogosDeTeste hook;
    // Runs while EscolheOpcao has its dialog open: it checks that the suggested item 1 is
    // selected, then picks item 0 and accepts.
    ui::teste::ResponderModal([](QDialog& d) {
        auto* combo = d.findChild<QComboBox*>(QStringLiteral("cbOpcoes"));
        EXPECT_EQ(combo->currentIndex(), 1);
        combo->setCurrentIndex(0);
        return static_cast<int>(QDialog::Accepted);
    });
    // The second answer cancels, which makes the last call return false.
    ui::teste::ResponderModal([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    int idx = -1;
    std::string txt;
    EXPECT_TRUE(EscolheOpcao("Documento", "Imprimir:", {"Pedido", "Cupom fiscal"}, 1, idx, txt));
    EXPECT_EQ(idx, 0);
    EXPECT_EQ(txt, "Pedido");
    EXPECT_FALSE(EscolheOpcao("Documento", "Imprimir:", {"Pedido", "Cupom fiscal"}, 1, idx, txt));
}

TEST(ExecutaInstrucaoTest, FailureShowsDriverMessage) {
    ZORV_REQUIRE_DB();
    zorv::test::DialogosDeTeste hook;
    zorv::test::TestDatabase db;
    EXPECT_TRUE(ExecutaInstrucao(db.conexao(), QStringLiteral("CREATE TABLE t (a INT)"), {}, true));
    ui::teste::ResponderBotao(ui::idOK);
    // The table does not exist, so the server refuses the statement. The successful CREATE before
    // it must not have added a message to the count.
    EXPECT_FALSE(ExecutaInstrucao(db.conexao(), QStringLiteral("INSERT INTO nada VALUES (?)"), {1}, true));
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_TRUE(ui::teste::Mostrados()[0].text.startsWith(QStringLiteral("Ocorreu um erro na instrução: \r")));
    // With the last argument false a failure is reported by the return value alone, so no answer
    // is queued.
    EXPECT_FALSE(ExecutaInstrucao(db.conexao(), QStringLiteral("INSERT INTO nada VALUES (1)"), {}, false));
}
