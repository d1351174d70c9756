/*
 * Tests label and envelope printing from the text lines up to the windows. The lower tests print
 * on a recording canvas and turn pixel positions back into lines and columns, or print a PDF and
 * read its words with pdftotext. The window tests use the demo database and act inside modal
 * dialogs through handlers registered beforehand. Settings come from a file in a folder named by
 * an environment variable, so each test that uses them first creates the object that points this
 * variable to a fresh folder.
 */
#include "registries/etiqueta.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/inifile.h"
#include "registries/frmetiqueta.h"
#include "registries/rprint.h"
#include "tests/registries/bancoregistros.h"
#include "tests/registries/canvasgravador.h"
#include "tests/support/dialogos.h"

namespace zorv::registries {
namespace {

namespace fs = std::filesystem;
using test::CanvasGravador;

// The Windows directory of the label settings file, a fresh folder for each test.
class PastaWindows {
public:
    // The process id and test name keep parallel runs apart, and a folder left by an earlier run
    // is removed first. Create this before the first use of the settings path.
    PastaWindows() {
        pasta_ = fs::temp_directory_path() / ("zorv-etiqueta-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(pasta_);
        fs::create_directories(pasta_);
        const char* antes = std::getenv("ZORV_WINDOWS_DIR");
        // Copied at once, because the setenv below may invalidate the pointer that getenv
        // returned.
        if (antes) antes_ = antes;
        ::setenv("ZORV_WINDOWS_DIR", pasta_.c_str(), 1);
    }
    ~PastaWindows() {
        // An empty saved value stands for "was not set", so the variable is removed and not set to
        // an empty text.
        if (antes_.empty())
            ::unsetenv("ZORV_WINDOWS_DIR");
        else
            ::setenv("ZORV_WINDOWS_DIR", antes_.c_str(), 1);
        fs::remove_all(pasta_);
    }
    const fs::path& pasta() const { return pasta_; }

private:
    fs::path pasta_;
    std::string antes_;
};

// Only the name and the contact vary; with a contact, a label has six lines, the number the index
// arithmetic in the tests relies on.
ClienteEtiqueta cliente(const char* nome, const char* contato = "JOSE") {
    return {QString::fromUtf8(nome),     QStringLiteral("RUA A, 1"),  QStringLiteral("CENTRO"),
            QStringLiteral("01001-000"), QStringLiteral("SAO PAULO"), QStringLiteral("SP"),
            QString::fromUtf8(contato)};
}

struct Impresso {
    int pagina, linha, coluna;
    QString texto;
};

// Prints on a recording canvas and reads each text back as page, line and column.
struct Impressao {
    // Owned by rp, so it is valid only as long as rp keeps its canvas.
    CanvasGravador* canvas = nullptr;
    std::unique_ptr<TRPrint> rp;
    std::vector<Impresso> textos;

    Impressao() {
        auto c = std::make_unique<CanvasGravador>();
        canvas = c.get();
        rp = std::make_unique<TRPrint>(std::move(c));
        rp->Font = QFont(QStringLiteral("Liberation Sans"), 8);
    }
    void imprime(const std::vector<ClienteEtiqueta>& clientes, ModoEtiqueta modo, const ConfiguracaoEtiqueta& conf,
                 InicioImpressao inicio = {}, CamposImpressao campos = {}) {
        // Call once per object: the canvas keeps its texts, so a second call would add the first
        // call's texts again.
        ImprimeEtiquetas(*rp, clientes, modo, conf, campos, inicio);
        for (const auto& t : canvas->textos) {
            // Undoes the printer's arithmetic. A text belongs to the line its top falls in, hence
            // the floor. Columns are rounded after taking off the left margin and the 2 pixels by
            // which texts are set in from their column.
            const int linha = static_cast<int>(std::floor((t.y - rp->MargemSuperiorPx()) / rp->AlturaLinha()));
            const int coluna = static_cast<int>(std::lround((t.x - 2 - rp->MargemEsquerdaPx()) / rp->LarguraColuna()));
            textos.push_back({t.pagina, linha, coluna, t.texto});
        }
    }
};

TEST(EtiquetaTest, LinesInPrintOrderAndPreviewOrder) {
    const ClienteEtiqueta c = cliente("MARIA", "JOAO");
    EXPECT_EQ(LinhasEtiqueta(c, {}),
              (QStringList{QStringLiteral("PARA"), QStringLiteral("MARIA"), QStringLiteral("RUA A, 1"),
                           QStringLiteral("ATT: JOAO"), QStringLiteral("CENTRO"),
                           QStringLiteral("01001-000          SAO PAULO - SP")}));
    // The preview puts the contact right after the name, at index 2, while the printed label has
    // the street there and the contact at index 3.
    EXPECT_EQ(LinhasPrevia(c, {})[2], QStringLiteral("ATT: JOAO"));
    // No contact: no "ATT: " line, the lines below move up.
    EXPECT_EQ(LinhasEtiqueta(cliente("MARIA", "  "), {})[3], QStringLiteral("CENTRO"));
    CamposImpressao so;
    // With these four off, only the name and the line with postcode, city and state are left.
    so.tratamento = so.endereco = so.cuidados = so.bairro = false;
    EXPECT_EQ(LinhasEtiqueta(c, so),
              (QStringList{QStringLiteral("MARIA"), QStringLiteral("01001-000          SAO PAULO - SP")}));
}

TEST(EtiquetaTest, WithoutSettingsFileLabelsUseTheDialogsDefaults) {
    PastaWindows w;
    const ConfiguracaoEtiqueta conf = LeConfiguracaoEtiqueta(ModoEtiqueta::Etiqueta, ArquivoIniEtiqueta());
    Impressao p;
    p.imprime({cliente("A"), cliente("B"), cliente("C")}, ModoEtiqueta::Etiqueta, conf);
    // The dialog's margins (15 top, 3 left and right, 0 bottom), fitted to 100 columns.
    EXPECT_EQ(p.rp->MarginTop().toStdString(), "15 mm");
    EXPECT_EQ(p.rp->MarginLeft().toStdString(), "3 mm");
    EXPECT_EQ(p.rp->MarginRight().toStdString(), "3 mm");
    EXPECT_EQ(p.rp->MarginBotton().toStdString(), "0 mm");
    // 3 mm at 600 dpi is 70.87 pixels, which rounds to 71.
    EXPECT_EQ(p.rp->MargemEsquerdaPx(), static_cast<int>(std::nearbyint(3 / 25.4 * 600)));
    EXPECT_EQ(p.rp->ColunasPorPagina(), 100);
    // Three labels of six lines each. They are recorded label by label, so A has indexes 0 to 5, B
    // 6 to 11 and C 12 to 17.
    ASSERT_EQ(p.textos.size(), 18u);
    // A full first row (columns 0 and 56), then a row with the left label only, 7 lines below.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(p.textos[k].linha, k);
        EXPECT_EQ(p.textos[k].coluna, 0);
        EXPECT_EQ(p.textos[6 + k].linha, k);
        EXPECT_EQ(p.textos[6 + k].coluna, 56);
        EXPECT_EQ(p.textos[12 + k].linha, 7 + k);
        EXPECT_EQ(p.textos[12 + k].coluna, 0);
    }
    EXPECT_EQ(p.textos[1].texto, QStringLiteral("A"));
    EXPECT_EQ(p.textos[7].texto, QStringLiteral("B"));
    EXPECT_EQ(p.textos[13].texto, QStringLiteral("C"));
    EXPECT_FALSE(p.canvas->paisagem());
}

TEST(EtiquetaTest, StartLineCountsLabelRowsAndColumnTwoStartsOnTheRight) {
    PastaWindows w;
    platform::TIniFile ini(ArquivoIniEtiqueta());
    // The settings give the line where the first row of labels begins, while the start position
    // below counts rows of labels. Both shift the print.
    ini.WriteInteger("ETIQUETA PAGINA", "LINHA INICIAL", 3);
    const ConfiguracaoEtiqueta conf = LeConfiguracaoEtiqueta(ModoEtiqueta::Etiqueta, ArquivoIniEtiqueta());
    Impressao p;
    InicioImpressao inicio;
    inicio.linha = 2;
    inicio.coluna = 2;
    p.imprime({cliente("A"), cliente("B")}, ModoEtiqueta::Etiqueta, conf, inicio);
    ASSERT_EQ(p.textos.size(), 12u);
    EXPECT_EQ(p.textos[0].linha, 3 + 7);  // one whole row (6 lines + spacing 1) below "LINHA INICIAL"
    EXPECT_EQ(p.textos[0].coluna, 56);
    // A took the right column, so B wraps to the left one, a further 7 lines down: 3 + 7 + 7 = 17.
    EXPECT_EQ(p.textos[6].linha, 3 + 14);
    EXPECT_EQ(p.textos[6].coluna, 0);
}

TEST(EtiquetaTest, ANewSheetStartsPastTheLastLine) {
    PastaWindows w;
    platform::TIniFile ini(ArquivoIniEtiqueta());
    ini.WriteInteger("ETIQUETA PAGINA", "LINHAS", 14);
    ini.WriteInteger("ETIQUETA PAGINA", "LINHA INICIAL", 2);
    ini.WriteString("ETIQUETA PAGINA", "ESPACAMENTO", "x");  // not a number: its default
    const ConfiguracaoEtiqueta conf = LeConfiguracaoEtiqueta(ModoEtiqueta::Etiqueta, ArquivoIniEtiqueta());
    EXPECT_EQ(conf.espacamento, 1);
    Impressao p;
    std::vector<ClienteEtiqueta> cs;
    for (const char* n : {"A", "B", "C", "D", "E"}) cs.push_back(cliente(n));
    p.imprime(cs, ModoEtiqueta::Etiqueta, conf);
    ASSERT_EQ(p.textos.size(), 30u);
    // Index 12 is the first line of C, which opens the second row; index 24 is the first line of
    // E, the fifth label, which has to go to a new page.
    EXPECT_EQ(p.textos[12].pagina, 1);  // rows at lines 2 and 9; 16 is past line 14
    EXPECT_EQ(p.textos[12].linha, 9);
    EXPECT_EQ(p.textos[24].pagina, 2);
    EXPECT_EQ(p.textos[24].linha, 2);
    EXPECT_EQ(p.textos[25].texto, QStringLiteral("E"));
}

TEST(EtiquetaTest, EnvelopeIsLandscapeAt170Columns) {
    PastaWindows w;
    Impressao p;
    InicioImpressao inicio;
    // The orientation is passed in with the start position and is not taken from the envelope mode
    // by this call.
    inicio.paisagem = true;
    p.imprime({cliente("A", "JOAO")}, ModoEtiqueta::Envelope,
              LeConfiguracaoEtiqueta(ModoEtiqueta::Envelope, ArquivoIniEtiqueta()), inicio);
    EXPECT_TRUE(p.canvas->paisagem());
    EXPECT_EQ(p.rp->ColunasPorPagina(), 170);
    EXPECT_GT(p.canvas->LarguraPagina(), p.canvas->AlturaPagina());
    ASSERT_EQ(p.textos.size(), 6u);
    EXPECT_EQ(p.textos[3].texto, QStringLiteral("ATT: JOAO"));
}

// Runs a script from a temporary file and returns its output with error messages mixed in, so a
// failing script shows up in the comparison. If the command cannot be started the result is empty.
std::string python(const std::string& script) {
    const fs::path arq = fs::temp_directory_path() / ("zorv-etq-" + std::to_string(::getpid()) + ".py");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Python opens it.
    std::ofstream(arq) << script;
    const std::string cmd = "/usr/bin/python3 " + arq.string() + " 2>&1";
    std::string saida;
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, f)) saida += buf;
        ::pclose(f);
    }
    fs::remove(arq);
    return saida;
}

TEST(EtiquetaTest, SettingsFileReadsBackWithConfigparser) {
    PastaWindows w;
    ConfiguracaoEtiqueta c;
    c.margemSuperior = 12;
    c.colunaDireita = 60;
    GravaConfiguracaoEtiqueta(ModoEtiqueta::Envelope, c, ArquivoIniEtiqueta());
    CamposImpressao f;
    f.cuidados = false;
    GravaCamposImpressao(f, ArquivoIniEtiqueta());
    // The script first prints values the program wrote, then adds a section and writes the whole
    // file anew, so the test covers both directions. Setting optionxform to str keeps the keys in
    // capitals, and the file is written without spaces around "=".
    const std::string script =
        "import configparser\n"
        "p = configparser.RawConfigParser(interpolation=None, strict=False)\n"
        "p.optionxform = str\n"
        "p.read(r'" +
        ArquivoIniEtiqueta() +
        "', encoding='utf-8')\n"
        "print(p['ENVELOPE MARGEM']['TOP'], p['ENVELOPE PAGINA']['RIGHT'], p['IMPRIME CAMPO']['CUIDADOS'],\n"
        "      p['IMPRIME CAMPO']['NOME'], p.has_section('ETIQUETA MARGEM'))\n"
        "p['ETIQUETA PAGINA'] = {'FONT SIZE': '11'}\n"
        "with open(r'" +
        ArquivoIniEtiqueta() +
        "', 'w', encoding='utf-8') as out:\n"
        "    p.write(out, space_around_delimiters=False)\n";
    // Top margin 12, right column 60, the switched-off field as 0, a field left on as 1, and no
    // label margins, because only the envelope settings were saved.
    EXPECT_EQ(python(script), "12 60 0 1 False\n");
    EXPECT_EQ(LeConfiguracaoEtiqueta(ModoEtiqueta::Etiqueta, ArquivoIniEtiqueta()).tamanhoFonte, 11);
    // The values saved earlier must survive the rewriting by Python.
    EXPECT_EQ(LeConfiguracaoEtiqueta(ModoEtiqueta::Envelope, ArquivoIniEtiqueta()).margemSuperior, 12);
    EXPECT_FALSE(LeCamposImpressao(ArquivoIniEtiqueta()).cuidados);
}

// The words pdftotext finds, with the left and top of their boxes in points.
struct Palavra {
    std::string texto;
    double x, y;
};
// Converts the PDF to a page of word elements and scans it as plain text, taking each word with
// the xMin and yMin of its box. The order is that of pdftotext, so callers look words up by text.
std::vector<Palavra> palavrasPdf(const fs::path& pdf) {
    const fs::path html = pdf.string() + ".html";
    const std::string cmd = "pdftotext -bbox '" + pdf.string() + "' '" + html.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(html);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string t = ss.str();
    std::vector<Palavra> r;
    for (std::size_t p = t.find("<word "); p != std::string::npos; p = t.find("<word ", p + 1)) {
        // Looks for the attribute from the current word onwards and skips its name and the two
        // characters after it: for xMin the number starts 6 characters on.
        const auto attr = [&](const char* nome) {
            const std::size_t a = t.find(std::string(nome) + "=\"", p) + std::strlen(nome) + 2;
            return std::stod(t.substr(a, t.find('"', a) - a));
        };
        const std::size_t ini = t.find('>', p) + 1;
        r.push_back({t.substr(ini, t.find("</word>", ini) - ini), attr("xMin"), attr("yMin")});
    }
    return r;
}

TEST(EtiquetaTest, PdfWordsSitWhereTheMetricsSay) {
    PastaWindows w;
    const fs::path pdf = w.pasta() / "etiquetas.pdf";
    auto canvas = CanvasPdf(QString::fromStdString(pdf.string()), 600);
    TRPrint rp(std::move(canvas));
    rp.Font = QFont(QStringLiteral("Liberation Sans"), 8);
    ImprimeEtiquetas(rp, {cliente("ALFA"), cliente("BETA")}, ModoEtiqueta::Etiqueta,
                     LeConfiguracaoEtiqueta(ModoEtiqueta::Etiqueta, ArquivoIniEtiqueta()), {}, {});
    const auto palavras = palavrasPdf(pdf);
    // Returns an empty word after recording the failure, so the comparisons below still run but
    // the test fails.
    const auto acha = [&](const std::string& t) {
        for (const auto& p : palavras)
            if (p.texto == t) return p;
        ADD_FAILURE() << "no word " << t;
        return Palavra{};
    };
    // A point is 1/72 inch, so 72 points make 600 pixels at this resolution.
    const auto px = [](double pontos) { return pontos / 72.0 * 600; };
    const double cw = rp.LarguraColuna();
    // "ALFA": line 1, column 0; "BETA": line 1, column 56.
    const Palavra alfa = acha("ALFA"), beta = acha("BETA");
    // The tolerance of 25 pixels is about 1 mm at 600 dpi.
    EXPECT_NEAR(px(alfa.x), std::nearbyint(rp.MargemEsquerdaPx()) + 2, 25);
    EXPECT_NEAR(px(beta.x), std::nearbyint(56 * cw + rp.MargemEsquerdaPx()) + 2, 25);
    const double topoLinha1 = rp.MargemSuperiorPx() + rp.AlturaLinha();
    EXPECT_GT(px(alfa.y), topoLinha1 - 5);
    EXPECT_LT(px(alfa.y), topoLinha1 + rp.AlturaLinha());
    EXPECT_NEAR(alfa.y, beta.y, 0.5);
    const Palavra para = acha("PARA");
    EXPECT_NEAR(px(alfa.y) - px(para.y), rp.AlturaLinha(), 3);
}

class FrmEtiquetaTest : public test::BancoRegistros {};

TEST_F(FrmEtiquetaTest, PrintsTheClientsOfTheCodesAndChecksThePosition) {
    PastaWindows w;
    CanvasGravador* canvas = nullptr;
    std::vector<CanvasGravador::Texto> textos;
    // The handler runs while AbreEtiquetas, called further down, waits for its window, so it has
    // to be registered first.
    platform::ui::teste::ResponderModal([&](QDialog& d) {
        auto& f = static_cast<TfrmVisualizaEtiqueta&>(d);
        EXPECT_EQ(f.windowTitle().toStdString(), "Etiqueta");
        // Code 999 matches no client and is passed over.
        EXPECT_EQ(f.qryEtiqueta.size(), 2u);
        f.FormShow();  // what showing the window runs
        // The preview's lines start at grid row 1, so the contact, index 2 in LinhasPrevia, is in
        // row 3.
        EXPECT_EQ(f.Grade->item(1, 0)->text().toStdString(), "PARA");
        const QTableWidgetItem* contato = f.Grade->item(3, 0);  // the preview shows the contact before the street
        const QTableWidgetItem* nome = f.Grade->item(2, 1);
        // Leaves the handler before the null items are used.
        if (!contato || !nome) {
            ADD_FAILURE() << "preview rows missing";
            return QDialog::Rejected;
        }
        EXPECT_EQ(contato->text().toStdString(), "ATT: JOAO PEREIRA");
        EXPECT_EQ(nome->text().toStdString(), "MARIA DA SILVA");
        auto c = std::make_unique<CanvasGravador>();
        canvas = c.get();
        f.RPrintEtq = std::make_unique<TRPrint>(std::move(c));
        // One above the allowed range: the click must show a message, which the answer registered
        // here closes, and print nothing.
        f.seLinha->setValue(12);
        platform::ui::teste::ResponderBotao(platform::ui::idOK);
        f.btnImprime->click();
        EXPECT_TRUE(canvas->textos.empty());
        f.seLinha->setValue(1);
        f.btnImprime->click();
        // Copied while the window is open, because the canvas belongs to its printer object and is
        // gone once the window is closed.
        textos = canvas->textos;
        return QDialog::Rejected;
    });
    AbreEtiquetas(nullptr, c(), {2, 1, 999}, ModoEtiqueta::Etiqueta);
    EXPECT_EQ(frmVisualizaEtiqueta, nullptr);
    // The first entry is the label window itself, which has an empty text.
    EXPECT_EQ(mostrados(), std::vector<std::string>({"", "Entre com valores entre 1 e 11."}));
    // Six lines for the first client and five for MARIA, so her label starts at index 6 and her
    // name is at 7.
    ASSERT_EQ(textos.size(), 11u);  // MARIA has no contact
    EXPECT_EQ(textos[1].texto.toStdString(), "COMERCIO BOA VISTA LTDA");
    EXPECT_EQ(textos[3].texto.toStdString(), "ATT: JOAO PEREIRA");
    EXPECT_EQ(textos[5].texto.toStdString(), "80010-000          CURITIBA - PR");
    EXPECT_EQ(textos[7].texto.toStdString(), "MARIA DA SILVA");
}

TEST_F(FrmEtiquetaTest, NothingToPrintAndTheEnvelopeMode) {
    PastaWindows w;
    platform::ui::teste::ResponderModal([&](QDialog& d) {
        auto& f = static_cast<TfrmVisualizaEtiqueta&>(d);
        EXPECT_EQ(f.windowTitle().toStdString(), "Envelope");
        EXPECT_EQ(f.Tag, 1);
        EXPECT_EQ(f.cbOrientacao->currentText().toStdString(), "Paisagem");
        platform::ui::teste::ResponderBotao(platform::ui::idOK);
        f.btnImprime->click();
        return QDialog::Rejected;
    });
    // An empty list of codes still opens the window; the message comes only on printing, after the
    // window's own entry, hence the look at the last one.
    AbreEtiquetas(nullptr, c(), {}, ModoEtiqueta::Envelope);
    EXPECT_EQ(mostrados().back(), "Nenhum registro para ser impresso !");
}

TEST_F(FrmEtiquetaTest, SettingsDialogShowsWritesAndRestoresTheDefaults) {
    PastaWindows w;
    TfrmEtiquetaConfigura dlg;
    // Tag 1 selects the envelope settings and must be set before FormShow, which fills the fields
    // from them.
    dlg.Tag = 1;
    dlg.FormShow();
    EXPECT_EQ(dlg.seMargemSuperior->value(), 15);
    EXPECT_EQ(dlg.seMargemEsquerda->value(), 3);
    EXPECT_EQ(dlg.sePaginaColunaDireita->value(), 56);
    EXPECT_EQ(dlg.sePaginaNrLinha->value(), 60);
    EXPECT_TRUE(dlg.cbCuidados->isChecked());
    dlg.seMargemSuperior->setValue(20);
    dlg.cbBairro->setChecked(false);
    dlg.btnOk->click();
    EXPECT_EQ(LeConfiguracaoEtiqueta(ModoEtiqueta::Envelope, ArquivoIniEtiqueta()).margemSuperior, 20);
    // Margins are kept apart for each mode, so the labels still have the default. The choice of
    // fields below is read without a mode and is common to both.
    EXPECT_EQ(LeConfiguracaoEtiqueta(ModoEtiqueta::Etiqueta, ArquivoIniEtiqueta()).margemSuperior, 15);
    EXPECT_FALSE(LeCamposImpressao(ArquivoIniEtiqueta()).bairro);
    // Restoring asks first; No keeps the values, Yes puts the defaults back without writing.
    platform::ui::teste::ResponderBotao(platform::ui::idNo);
    dlg.SpeedButton1->click();
    EXPECT_EQ(dlg.seMargemSuperior->value(), 20);
    platform::ui::teste::ResponderBotao(platform::ui::idYes);
    dlg.SpeedButton1->click();
    EXPECT_EQ(dlg.seMargemSuperior->value(), 15);
    EXPECT_TRUE(dlg.cbBairro->isChecked());
    EXPECT_EQ(LeConfiguracaoEtiqueta(ModoEtiqueta::Envelope, ArquivoIniEtiqueta()).margemSuperior, 20);
    EXPECT_EQ(mostrados(), std::vector<std::string>({"Deseja realmente restaurar a configuração padrão ?",
                                                     "Deseja realmente restaurar a configuração padrão ?"}));
}

TEST_F(FrmEtiquetaTest, WithoutAPrinterTheLabelsGoToTheChosenPdfFile) {
    PastaWindows w;
    const fs::path pdf = w.pasta() / "saida.pdf";
    platform::ui::teste::ResponderModal([&](QDialog& d) {
        auto& f = static_cast<TfrmVisualizaEtiqueta&>(d);
        // Printing opens a file dialog from inside the label window, so its answer must be
        // registered before the click.
        platform::ui::teste::ResponderModal([&](QDialog& arquivo) {
            auto& fd = static_cast<QFileDialog&>(arquivo);
            fd.selectFile(QString::fromStdString(pdf.string()));
            return QDialog::Accepted;
        });
        f.btnImprime->click();
        return QDialog::Rejected;
    });
    AbreEtiquetas(nullptr, c(), {1, 2}, ModoEtiqueta::Etiqueta);
    ASSERT_TRUE(fs::exists(pdf));
    std::vector<std::string> nomes;
    // pdftotext splits at spaces, so "MARIA DA SILVA" comes back as three words and the test looks
    // for single ones.
    for (const auto& p : palavrasPdf(pdf)) nomes.push_back(p.texto);
    EXPECT_NE(std::find(nomes.begin(), nomes.end(), "MARIA"), nomes.end());
    EXPECT_NE(std::find(nomes.begin(), nomes.end(), "CURITIBA"), nomes.end());
}

}  // namespace
}  // namespace zorv::registries
