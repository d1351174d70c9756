/*
 * Checks the message boxes, key filters, text helpers and form clearing that the screens share.
 * Dialog tests queue the button answers first, call the routine, then inspect the list of messages
 * shown. The key filters are tested both directly, by changing a key variable in place, and
 * through real key events sent to a field inside a dialog.
 */
#include "app/mensagens.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "platform/datetime.h"
#include "platform/ui/dialogs.h"
#include "tests/support/dialogos.h"

using namespace zorv::app;
namespace ui = zorv::platform::ui;

TEST(MensagemTest, CaptionByKindAndTextCutTo255Characters) {
    zorv::test::DialogosDeTeste hook;
    ui::teste::ResponderBotao(ui::idOK);
    std::string longo;
    // Each "é" takes two bytes in UTF-8, so the text has 300 characters but 600 bytes. A result of
    // exactly 255 shows that the cut counts characters and does not split one.
    for (int i = 0; i < 300; ++i) longo += "é";
    Mensagem(longo, tmErro);
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_EQ(ui::teste::Mostrados()[0].caption, QStringLiteral("Erro"));
    EXPECT_EQ(ui::teste::Mostrados()[0].text.size(), 255);
    EXPECT_EQ(CaptionMensagem(tmAtencao), QStringLiteral("Atenção"));
    EXPECT_EQ(CaptionMensagem(tmPergunta), QStringLiteral("Pergunta"));
    // A kind without a caption of its own falls back to "Aviso".
    EXPECT_EQ(CaptionMensagem(9), QStringLiteral("Aviso"));
}

TEST(MensagemTest, ConfirmaAndYesNoCancelReturnTheAnswer) {
    zorv::test::DialogosDeTeste hook;
    // Answers are used in the order they are queued: Yes and No go to the two Confirma calls,
    // Cancel to the last one.
    ui::teste::ResponderBotao(ui::idYes);
    ui::teste::ResponderBotao(ui::idNo);
    ui::teste::ResponderBotao(ui::idCancel);
    EXPECT_TRUE(Confirma("Excluir?", tmPergunta, 2));
    EXPECT_FALSE(Confirma("Excluir?", tmPergunta, 2));
    EXPECT_EQ(MensagemSimNaoCancela("Salvar?", tmPergunta, 4), ui::idCancel);
}

TEST(FiltraTeclaTest, DecimalAndNumberFilters) {
    QLineEdit edit;
    struct Case {
        char32_t key;
        const char* text;
        char32_t expected;
    } cases[] = {
        {U'.', "12", U','}, {U',', "12,5", 0}, {U'.', "12,5", 0},  {U'a', "", 0},
        {13, "", 13},       {8, "1,", 8},      {U'7', "1,", U'7'},
    };
    for (const auto& c : cases) {
        edit.setText(QString::fromUtf8(c.text));
        char32_t k = c.key;
        FiltraTeclaDecimal(k, &edit);
        EXPECT_EQ(k, c.expected) << static_cast<int>(c.key) << " on " << c.text;
    }
    // Unlike the decimal filter, this one also swallows Enter.
    for (char32_t k : {U'a', U'.', char32_t(13)}) {
        FiltraTeclaNumero(k);
        EXPECT_EQ(k, 0u);
    }
    char32_t d = U'5';
    FiltraTeclaNumero(d);
    EXPECT_EQ(d, U'5');
}

TEST(FiltraTeclaTest, EscapeInAFilteredFieldStillCancelsTheWindow) {
    for (bool decimal : {false, true}) {
        QDialog janela;
        auto* edit = new QLineEdit(&janela);
        decimal ? InstalaFiltroDecimal(edit) : InstalaFiltroNumero(edit);
        janela.show();
        // A new QDialog already has result 0, which equals Rejected; -1 makes sure the value
        // checked below comes from the Escape key.
        janela.setResult(-1);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QApplication::sendEvent(edit, &esc);
        EXPECT_EQ(janela.result(), QDialog::Rejected) << (decimal ? "decimal" : "number");
        EXPECT_FALSE(janela.isVisible()) << (decimal ? "decimal" : "number");
    }
}

TEST(TextoTest, FillDigitsReplaceAndLongDate) {
    // Blanks are trimmed before padding, so "  7" becomes "0007". A text longer than the width
    // keeps its first characters: "12345" in 3 gives "123".
    EXPECT_EQ(CompletaEsquerda("  7", "0", 4), "0007");
    EXPECT_EQ(CompletaEsquerda("12345", "0", 3), "123");
    EXPECT_EQ(SoNumeros("111.444.777-35"), "11144477735");
    EXPECT_EQ(SoNumeros("   "), "");
    EXPECT_EQ(SubstituiTexto("a#b##c", "#", ""), "abc");
    EXPECT_EQ(SubstituiTexto("it's", "'", "\""), "it\"s");
    EXPECT_EQ(DataExtenso(zorv::platform::EncodeDate(2026, 1, 5)), "Segunda, 5 de Janeiro de 2026");
    EXPECT_EQ(DataExtenso(zorv::platform::EncodeDate(2026, 3, 7)), "Sábado, 7 de Março de 2026");
}

TEST(ValidaDataTest, InvalidDateShowsMessageWhenAsked) {
    zorv::test::DialogosDeTeste hook;
    EXPECT_TRUE(ValidaData("01/02/2026", true));
    // No answer is queued here because the false argument keeps the check silent; the single
    // message counted below belongs to the last call.
    EXPECT_FALSE(ValidaData("31/02/2026", false));
    ui::teste::ResponderBotao(ui::idOK);
    EXPECT_FALSE(ValidaData("31/02/2026", true));
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_EQ(ui::teste::Mostrados()[0].text, QStringLiteral("'31/02/2026' não é uma data válida !!!"));
}

TEST(LimpaCamposTest, ClearsDirectChildrenByTag) {
    QWidget panel;
    auto* valor = new QLineEdit(QStringLiteral("12"), &panel);
    // The tag selects the cleared value: 2 gives "0,00", 3 gives "0,000", and a field without a
    // tag becomes empty.
    valor->setProperty("tag", 2);
    auto* qtd = new QLineEdit(QStringLiteral("1"), &panel);
    qtd->setProperty("tag", 3);
    auto* nome = new QLineEdit(QStringLiteral("x"), &panel);
    auto* combo = new QComboBox(&panel);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    combo->setCurrentIndex(1);
    // Declared after panel, so it is destroyed first and leaves its parent before the parent
    // deletes its children. Its field is a grandchild of panel and must keep its text.
    QWidget inner(&panel);
    auto* nested = new QLineEdit(QStringLiteral("keep"), &inner);
    LimpaCampos(&panel);
    EXPECT_EQ(valor->text(), QStringLiteral("0,00"));
    EXPECT_EQ(qtd->text(), QStringLiteral("0,000"));
    EXPECT_TRUE(nome->text().isEmpty());
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(nested->text(), QStringLiteral("keep"));
}
