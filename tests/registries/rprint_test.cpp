/*
 * Checks the layout arithmetic of TRPrint by printing onto a recording canvas and reading back the
 * texts, positions, pages and fonts it received. Expected pixels are recomputed from margins,
 * resolution and font measurements. A test builds a Motor, adjusts its settings, calls BeginDoc,
 * prints, and compares the recorded texts with the engine's own line, column and page counters.
 */
#include "registries/rprint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/registries/canvasgravador.h"

namespace zorv::registries {
namespace {

using test::CanvasGravador;

struct Motor {
    // Borrowed pointer: the canvas is handed to rp, so this is valid just as long as rp keeps it.
    CanvasGravador* canvas;
    std::unique_ptr<TRPrint> rp;
    explicit Motor(int dpi = 600) {
        auto c = std::make_unique<CanvasGravador>(dpi);
        canvas = c.get();
        rp = std::make_unique<TRPrint>(std::move(c));
        rp->Font = QFont(QStringLiteral("Liberation Sans"), 8);
    }
};

TEST(TRPrintTest, MetricsFromMarginsResolutionAndFont) {
    Motor m;
    m.rp->BeginDoc();
    // 25 mm at 600 dpi is 25 / 25.4 * 600 = 590.55, rounded to 591; the top margin comes out 30
    // pixels less.
    EXPECT_EQ(m.rp->MargemEsquerdaPx(), 591);
    EXPECT_EQ(m.rp->MargemSuperiorPx(), 561);
    EXPECT_DOUBLE_EQ(m.rp->AlturaLinha(), 100.0);
    EXPECT_DOUBLE_EQ(m.rp->LarguraColuna(), m.canvas->LarguraTexto(QStringLiteral("ACckyz")) / 6.0);
    // 7016 - 1181.1 leaves 5834.9 usable pixels; at 100 per line that is 58.35, so 58 lines.
    const double alturaUtil = 7016 - 2 * (25 / 25.4 * 600);
    EXPECT_EQ(m.rp->LinhasPorPagina(), static_cast<int>(std::nearbyint(alturaUtil / 100.0)));
}

TEST(TRPrintTest, MarginsKeepTheirDigitsAsMillimetres) {
    struct Caso {
        const char* dado;
        const char* guardado;
        int numero;
    } casos[] = {
        {"15", "15 mm", 15}, {"x15y", "15 mm", 15}, {"1 5 mm", "15 mm", 15}, {"abc", "0 mm", 0}, {"", "0 mm", 0}};
    // The digits are joined and the rest dropped, so "1 5 mm" reads as 15, and a text without
    // digits gives 0.
    for (const auto& c : casos) {
        Motor m;
        m.rp->SetMarginLeft(QString::fromUtf8(c.dado));
        EXPECT_EQ(m.rp->MarginLeft().toStdString(), c.guardado) << c.dado;
        EXPECT_EQ(TRPrint::MarginToInt(QString::fromUtf8(c.dado)), c.numero) << c.dado;
    }
}

TEST(TRPrintTest, LinesPerInchBelowOneKeepsThePreviousValue) {
    Motor m;
    m.rp->SetLinesPerInch(8);
    m.rp->SetLinesPerInch(0);
    m.rp->SetLinesPerInch(-3);
    EXPECT_EQ(m.rp->LinesPerInch(), 8);
}

TEST(TRPrintTest, SetColumnsShrinksTheFontUntilTheCountFitsThenFixesTheWidth) {
    Motor m;
    m.rp->Font.setPointSize(14);
    m.rp->BeginDoc();
    // Precondition: at 14 points fewer than 100 columns fit, so SetColumns has to shrink the font.
    ASSERT_LT(m.rp->ColunasPorPagina(), 100);
    m.rp->SetColumns(100);
    EXPECT_LT(m.rp->Font.pointSize(), 14);
    // 4961 - 1181.1 = 3779.9 pixels, so 100 columns are 37.799 wide, whatever the final font
    // measures.
    const double util = 4961 - 2 * (25 / 25.4 * 600);
    EXPECT_DOUBLE_EQ(m.rp->LarguraColuna(), util / 100);
    EXPECT_EQ(m.rp->ColunasPorPagina(), 100);
    // A smaller count grows the font instead.
    Motor g;
    g.rp->BeginDoc();
    g.rp->SetColumns(40);
    EXPECT_GT(g.rp->Font.pointSize(), 8);
    EXPECT_DOUBLE_EQ(g.rp->LarguraColuna(), util / 40);
}

TEST(TRPrintTest, PagesOutsideTheRangeAreLaidOutButNotDrawn) {
    Motor m;
    m.rp->FromPage = 2;
    m.rp->ToPage = 3;
    m.rp->BeginDoc();
    for (int p = 1; p <= 4; ++p) m.rp->PrintText(QStringLiteral("pagina %1").arg(p), 10, TRPrint::NovaPaginaApos);
    m.rp->EndDoc();
    ASSERT_EQ(m.canvas->textos.size(), 2u);
    EXPECT_EQ(m.canvas->textos[0].texto, QStringLiteral("pagina 2"));
    EXPECT_EQ(m.canvas->textos[0].pagina, 1);  // page 1 emitted nothing
    EXPECT_EQ(m.canvas->textos[1].texto, QStringLiteral("pagina 3"));
    EXPECT_EQ(m.canvas->textos[1].pagina, 2);
    // The counter follows the laid-out pages: four page turns from page 1 end at 5, although the
    // canvas received two pages.
    EXPECT_EQ(m.rp->Pagina(), 5);
}

TEST(TRPrintTest, TextPastTheLastLineStartsANewPage) {
    Motor m;
    m.rp->BeginDoc();
    const int ultima = m.rp->LinhasPorPagina();
    // Lines count from 0, so the index equal to LinhasPorPagina is the first one below the page.
    m.rp->PrintAt(ultima, 3, QString(), 5, 0);  // an empty text never turns the page
    EXPECT_EQ(m.rp->Pagina(), 1);
    m.rp->PrintAt(ultima, 3, QStringLiteral("x"), 5, 0);
    EXPECT_EQ(m.rp->Pagina(), 2);
    ASSERT_EQ(m.canvas->textos.size(), 1u);
    EXPECT_EQ(m.canvas->textos[0].pagina, 2);
    EXPECT_EQ(m.canvas->textos[0].y,
              m.rp->MargemSuperiorPx() + static_cast<int>(std::nearbyint(100.0 - m.canvas->AlturaTexto())) / 2);
}

TEST(TRPrintTest, PositionsByAlignment) {
    Motor m;
    m.rp->BeginDoc();
    const double cw = m.rp->LarguraColuna();
    const int esq = m.rp->MargemEsquerdaPx();
    const auto perto = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    m.rp->PrintAt(2, 10, QStringLiteral("abc"), 20, 0);
    m.rp->PrintAt(3, 10, QStringLiteral("abc"), 20, TRPrint::Direita);
    m.rp->PrintAt(4, 10, QStringLiteral("abc   "), 20, TRPrint::Direita);
    m.rp->PrintAt(5, 10, QStringLiteral("abc"), 20, TRPrint::Centro);
    ASSERT_EQ(m.canvas->textos.size(), 4u);
    const int w = m.canvas->LarguraTexto(QStringLiteral("abc"));
    // Left-aligned text starts 2 pixels inside its field.
    EXPECT_EQ(m.canvas->textos[0].x, perto(10 * cw + esq) + 2);
    EXPECT_EQ(m.canvas->textos[0].y,
              perto(2 * 100.0 + m.rp->MargemSuperiorPx()) + perto(100.0 - m.canvas->AlturaTexto()) / 2);
    // The field ends at column 10 + 20 = 30; the text ends 5 pixels before that edge.
    EXPECT_EQ(m.canvas->textos[1].x, perto(30 * cw) + esq - w - 5);
    // Trailing blanks do not move a right-aligned text.
    EXPECT_EQ(m.canvas->textos[2].x, m.canvas->textos[1].x);
    EXPECT_EQ(m.canvas->textos[2].texto, QStringLiteral("abc"));
    EXPECT_EQ(m.canvas->textos[3].x, perto(10 * cw) + esq + perto(20 * cw - w) / 2);
    // PrintAt leaves the position where it was given.
    EXPECT_EQ(m.rp->Linha(), 5);
    EXPECT_EQ(m.rp->Coluna(), 10);
}

TEST(TRPrintTest, FillJustifyStyleAndAdvance) {
    Motor m;
    m.rp->BeginDoc();
    const double cw = m.rp->LarguraColuna();
    m.rp->PrintText(QStringLiteral("-"), 30, TRPrint::Preencher | TRPrint::NovaLinha);
    m.rp->PrintText(QStringLiteral("um dois tres"), 40, TRPrint::Justificado | TRPrint::Negrito);
    // NovaLinha took the column back to 0, so the second text ends at 40 and not at 70.
    EXPECT_EQ(m.rp->Coluna(), 40);
    EXPECT_EQ(m.rp->Linha(), 1);
    ASSERT_EQ(m.canvas->textos.size(), 2u);
    const int hifen = m.canvas->LarguraTexto(QStringLiteral("-"));
    // The fill repeats the text as often as it fits the field, rounded to the nearest count.
    const int n = static_cast<int>(std::nearbyint(30 * cw / hifen));
    EXPECT_EQ(m.canvas->textos[0].texto, QString(n, QLatin1Char('-')));
    EXPECT_TRUE(m.canvas->textos[1].fonte.bold());
    QFont negrito = m.rp->Font;
    negrito.setBold(true);
    // The width must be measured in bold, the font the justified text was drawn with.
    m.canvas->DefinirFonte(negrito);
    // Justifying hands the canvas the pixels left in the 40 columns, less 8, as extra space.
    EXPECT_EQ(m.canvas->textos[1].extra,
              static_cast<int>(std::nearbyint(40 * cw)) - m.canvas->LarguraTexto(QStringLiteral("um dois tres")) - 8);
    EXPECT_FALSE(m.rp->Font.bold());  // the style is the canvas's, not the component's
}

}  // namespace
}  // namespace zorv::registries
