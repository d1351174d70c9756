/*
 * Prints text on a grid of lines and columns over a page measured in pixels. TRPrint holds the
 * cursor (page, line, column), turns it into pixels using the font, margins and resolution, and
 * hands positioned strings to a CanvasImpressao. The canvas implemented here draws them through a
 * QPainter on a QPrinter, to paper or PDF. BeginDoc comes first, then the printing calls, then
 * EndDoc; SetColumns belongs after BeginDoc, which recomputes the metrics and would discard its
 * column width.
 */
#include "registries/rprint.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "platform/exception.h"
#include "platform/ui/dialogs.h"

namespace zorv::registries {

namespace {

// Rounds halves to the even neighbour.
int perto(double x) { return static_cast<int>(std::nearbyint(x)); }

// A QPrinter page: the default printer, or a PDF file named when the document begins.
class CanvasQPrinter : public CanvasImpressao {
public:
    // With no file and no question the output is the default printer, and `dpi` is ignored;
    // otherwise it is a PDF at that resolution.
    CanvasQPrinter(QString arquivo, bool perguntar, int dpi)
        : printer_(QPrinter::HighResolution), arquivo_(std::move(arquivo)), perguntar_(perguntar) {
        if (!perguntar_ && arquivo_.isEmpty()) {
            printer_.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
        } else {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setResolution(dpi);
        }
        // Coordinates start at the paper's corner, so TRPrint can measure its margins from the
        // edge of the sheet.
        printer_.setFullPage(true);
        printer_.setPageSize(QPageSize(QPageSize::A4));
    }
    ~CanvasQPrinter() override {
        if (painter_.isActive()) painter_.end();
    }

    // File name, title and orientation have to be set before the painter begins, which is why
    // abrir waits for the first drawing or page change. Cancelling the dialog raises EAbort with
    // nothing painted yet.
    void Iniciar(const QString& titulo, bool paisagem) override {
        if (perguntar_) {
            QFileDialog dlg(nullptr, QStringLiteral("Salvar etiquetas em PDF"), QString(),
                            QStringLiteral("Arquivo PDF (*.pdf)"));
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setOption(QFileDialog::DontUseNativeDialog, true);
            dlg.setDefaultSuffix(QStringLiteral("pdf"));
            if (platform::ui::ExecModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
                throw platform::EAbort();
            arquivo_ = dlg.selectedFiles().first();
        }
        if (!arquivo_.isEmpty()) printer_.setOutputFileName(arquivo_);
        printer_.setDocName(titulo);
        printer_.setPageOrientation(paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    // A new page needs an active painter, so turning the page before any text leaves the first one
    // blank.
    void NovaPagina() override {
        abrir();
        printer_.newPage();
    }
    // If nothing was drawn and no page turned, the painter never began and there is nothing to
    // end.
    void Terminar() override {
        if (painter_.isActive()) painter_.end();
    }
    int DpiX() const override { return printer_.logicalDpiX(); }
    int DpiY() const override { return printer_.logicalDpiY(); }
    int LarguraPagina() const override { return printer_.width(); }
    int AlturaPagina() const override { return printer_.height(); }
    // The font is kept as well as applied, since the painter may not have begun; abrir then sets
    // it.
    void DefinirFonte(const QFont& fonte) override {
        fonte_ = fonte;
        if (painter_.isActive()) painter_.setFont(fonte_);
    }
    const QFont& Fonte() const override { return fonte_; }
    // Measured against the printer, so widths come in its pixels rather than the screen's.
    int LarguraTexto(const QString& texto) const override {
        return QFontMetrics(fonte_, &printer_).horizontalAdvance(texto);
    }
    int AlturaTexto() const override { return QFontMetrics(fonte_, &printer_).height(); }
    // `y` is the top of the text, while drawText wants the baseline, hence the added ascent.
    // Without blanks there is nowhere to spread `extra`, so it is ignored.
    void Desenhar(int x, int y, const QString& texto, int extra) override {
        abrir();
        const QFontMetrics fm(fonte_, &printer_);
        const int base = y + fm.ascent();
        const qsizetype brancos = texto.count(QLatin1Char(' '));
        if (extra == 0 || brancos == 0) {
            painter_.drawText(x, base, texto);
            return;
        }
        // Justified: each blank takes its share of the extra pixels, the first ones one more.
        const QStringList partes = texto.split(QLatin1Char(' '));
        double pos = x;
        // With 10 extra pixels and 3 blanks the gaps grow by 4, 3 and 3. Consecutive blanks yield
        // empty parts, so each one still gets its share.
        for (qsizetype i = 0; i < partes.size(); ++i) {
            painter_.drawText(perto(pos), base, partes[i]);
            pos += fm.horizontalAdvance(partes[i]);
            if (i + 1 < partes.size())
                pos += fm.horizontalAdvance(QLatin1Char(' ')) + extra / brancos + (i < extra % brancos ? 1 : 0);
        }
    }

private:
    // Declared before the painter so that it is destroyed after it; a painter must not outlive its
    // device.
    QPrinter printer_;
    QPainter painter_;
    QString arquivo_;
    bool perguntar_;
    QFont fonte_;

    void abrir() {
        if (painter_.isActive()) return;
        if (!painter_.begin(&printer_))
            throw platform::Exception("Não foi possível iniciar a impressão" +
                                      (arquivo_.isEmpty() ? std::string() : " em " + arquivo_.toStdString()) + ".");
        painter_.setFont(fonte_);
    }
};

}  // namespace

// Without an installed printer the user is asked for a PDF file instead, and only then does the
// 600 dpi apply.
std::unique_ptr<CanvasImpressao> CanvasImpressora() {
    const bool semImpressora = QPrinterInfo::availablePrinters().isEmpty();
    return std::make_unique<CanvasQPrinter>(QString(), semImpressora, 600);
}

std::unique_ptr<CanvasImpressao> CanvasPdf(const QString& arquivo, int dpi) {
    return std::make_unique<CanvasQPrinter>(arquivo, false, dpi);
}

TRPrint::TRPrint(std::unique_ptr<CanvasImpressao> canvas) : canvas_(std::move(canvas)) {
    if (!canvas_) canvas_ = CanvasImpressora();
    Font = canvas_->Fonte();
    CalcMetrics();
}

TRPrint::~TRPrint() = default;

// Values below 1 are ignored because CalcMetrics divides by this; a new value counts from the next
// CalcMetrics.
void TRPrint::SetLinesPerInch(int v) {
    if (v >= 1) linesPerInch_ = v;
}

// Keeps only the digits, so "12 mm" gives 12 and a sign is dropped. Text without digits, or a
// number too large for an int, gives 0.
int TRPrint::MarginToInt(const QString& margem) {
    QString digitos;
    for (QChar c : margem)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digitos += c;
    bool ok = false;
    const int v = digitos.toInt(&ok);
    return ok ? v : 0;
}

namespace {
QString margemMm(const QString& v) { return QString::number(TRPrint::MarginToInt(v)) + QStringLiteral(" mm"); }
}  // namespace

// The margin setters only store the normalised text ("12" becomes "12 mm"); the page metrics
// follow at the next CalcMetrics.
void TRPrint::SetMarginTop(const QString& v) { marginTop_ = margemMm(v); }
void TRPrint::SetMarginBotton(const QString& v) { marginBotton_ = margemMm(v); }
void TRPrint::SetMarginLeft(const QString& v) { marginLeft_ = margemMm(v); }
void TRPrint::SetMarginRight(const QString& v) { marginRight_ = margemMm(v); }

// An inch is 25.4 mm: 10 mm at 600 dpi is about 236 pixels.
double TRPrint::mmParaPx(const QString& margem, int dpi) const { return MarginToInt(margem) / 25.4 * dpi; }

double TRPrint::larguraImprimivel() const {
    return canvas_->LarguraPagina() -
           (mmParaPx(marginLeft_, canvas_->DpiX()) + mmParaPx(marginRight_, canvas_->DpiX()));
}

// Must run again after a change of font, margin, orientation or line spacing. At 600 dpi and 6
// lines per inch a line is 100 pixels, so a 7016-pixel page with 10 mm margins holds 65 lines.
void TRPrint::CalcMetrics() {
    const int dx = canvas_->DpiX();
    const int dy = canvas_->DpiY();
    margemSuperior_ = perto(mmParaPx(marginTop_, dy)) - 30;
    margemEsquerda_ = perto(mmParaPx(marginLeft_, dx));
    alturaLinha_ = static_cast<double>(dy) / linesPerInch_;
    // The average of six letters stands for a column, so with a proportional font a text's length
    // only approximates the columns it fills.
    larguraColuna_ = canvas_->LarguraTexto(QStringLiteral("ACckyz")) / 6.0;
    linhasPagina_ =
        perto((canvas_->AlturaPagina() - (mmParaPx(marginTop_, dy) + mmParaPx(marginBotton_, dy))) / alturaLinha_);
    colunasPagina_ = larguraColuna_ > 0 ? perto(larguraImprimivel() / larguraColuna_) : 0;
}

// Both limits at zero select every page; otherwise both ends are included.
bool TRPrint::PageInRange() const {
    return (FromPage == 0 && ToPage == 0) || (pagina_ >= FromPage && pagina_ <= ToPage);
}

void TRPrint::BeginDoc() {
    canvas_->Iniciar(Title, Orientation == Orientacao::Paisagem);
    canvas_->DefinirFonte(Font);
    pagina_ = 1;
    linha_ = 0;
    coluna_ = 0;
    // After Iniciar, because the orientation changes the page's width and height.
    CalcMetrics();
}

void TRPrint::EndDoc() { canvas_->Terminar(); }

// A font sized in pixels reports no point size and is taken as 8. Both fonts change: Font is the
// base for later styles, while the canvas font is the one CalcMetrics measures.
void TRPrint::ajustarFonte(int passo) {
    const int tamanho = Font.pointSize() > 0 ? Font.pointSize() : 8;
    if (tamanho + passo < 1) return;
    Font.setPointSize(tamanho + passo);
    QFont f = canvas_->Fonte();
    f.setPointSize(tamanho + passo);
    canvas_->DefinirFonte(f);
    CalcMetrics();
}

// Grows the font while the page holds more columns than asked, then shrinks it while it holds
// fewer, within 149 steps each way. The column width is then set to the exact share: 4500
// printable pixels over 80 columns give 56.25.
void TRPrint::SetColumns(int count) {
    for (int i = 0; i < 149 && count < colunasPagina_; ++i) ajustarFonte(+1);
    for (int i = 0; i < 149 && count > colunasPagina_; ++i) ajustarFonte(-1);
    if (count <= 0) return;
    larguraColuna_ = larguraImprimivel() / count;
    colunasPagina_ = perto(larguraImprimivel() / larguraColuna_);
}

void TRPrint::PrintAt(int linha, int coluna, const QString& texto, int largura, unsigned opcoes) {
    linha_ = linha;
    coluna_ = coluna;
    const int pagina = pagina_;
    PrintText(texto, largura, opcoes);
    // The cursor returns to the given cell, unless printing turned the page; then it stays where
    // PrintText left it.
    if (pagina_ == pagina) {
        linha_ = linha;
        coluna_ = coluna;
    }
}

void TRPrint::PrintText(const QString& texto, int largura, unsigned opcoes) {
    if (linha_ >= linhasPagina_ && !texto.isEmpty()) {
        if (PageInRange()) canvas_->NovaPagina();
        ++pagina_;
        linha_ = 0;
        coluna_ = 0;
    }
    if (PageInRange()) {
        aplicarEstilo(opcoes);
        desenharTexto(texto, largura, opcoes);
    }
    // Advances by the declared width, not the drawn one, and also on pages outside the range, so
    // page breaks fall alike whatever range is chosen.
    coluna_ += largura;
    if (opcoes & NovaLinha) {
        ++linha_;
        coluna_ = 0;
    }
    if (opcoes & NovaPaginaApos) {
        if (PageInRange()) canvas_->NovaPagina();
        ++pagina_;
        linha_ = 0;
        coluna_ = 0;
    }
}

// Starts from Font each time, so one call's bold or italic does not carry into the next.
void TRPrint::aplicarEstilo(unsigned opcoes) {
    QFont f = Font;
    if (opcoes & Negrito) f.setBold(true);
    if (opcoes & Italico) f.setItalic(true);
    if (opcoes & Sublinhado) f.setUnderline(true);
    canvas_->DefinirFonte(f);
}

void TRPrint::desenharTexto(const QString& original, int largura, unsigned opcoes) {
    // Trailing blanks would shift right-aligned and centred text, so they go before measuring.
    QString texto = original;
    while (!texto.isEmpty() && texto.back() == QLatin1Char(' ')) texto.chop(1);
    if (texto.isEmpty()) return;
    const int larguraTexto = canvas_->LarguraTexto(texto);
    // Centres the text in its line: 80 pixels of text in a 100-pixel line start 10 lower.
    const int y = perto(linha_ * alturaLinha_ + margemSuperior_) + perto(alturaLinha_ - canvas_->AlturaTexto()) / 2;
    // Direita wins over Centro. For column 10, width 20, 50-pixel columns and a left margin of
    // 236, a 300-pixel text starts at 1431 on the right, 1086 centred or 738 on the left.
    int x;
    if (opcoes & Direita)
        x = perto((coluna_ + largura) * larguraColuna_) + margemEsquerda_ - larguraTexto - 5;
    else if (opcoes & Centro)
        x = perto(coluna_ * larguraColuna_) + margemEsquerda_ + perto(largura * larguraColuna_ - larguraTexto) / 2;
    else
        x = perto(coluna_ * larguraColuna_ + margemEsquerda_) + 2;
    int extra = 0;
    if ((opcoes & Preencher) && !(opcoes & (Direita | Centro))) {
        if (texto.isEmpty()) return;
        // Repeats the text to fill the cell: a 20-pixel dash in 1000 pixels is drawn 50 times.
        const int n = larguraTexto > 0 ? perto(largura * larguraColuna_ / larguraTexto) : 0;
        if (n >= 2) texto = texto.repeated(n);
    } else if ((opcoes & Justificado) && !(opcoes & (Direita | Centro | Preencher))) {
        // A text of 900 pixels in a 1000-pixel cell gets 92 to share among its blanks; one that is
        // already too wide is left unstretched.
        extra = perto(largura * larguraColuna_) - larguraTexto - 8;
        if (extra < 0) extra = 0;
    }
    canvas_->Desenhar(x, y, texto, extra);
}

}  // namespace zorv::registries
