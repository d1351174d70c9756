#pragma once
#include <QFont>
#include <QString>
#include <memory>

namespace zorv::registries {

// The device a text page is printed on: resolution, page size, font metrics and drawing, in device
// pixels. `TRPrint` works through it so that tests can record what would be printed.
class CanvasImpressao {
public:
    virtual ~CanvasImpressao() = default;
    // Starts a document with the given job title; landscape turns the page.
    virtual void Iniciar(const QString& titulo, bool paisagem) = 0;
    // Ends the current page and starts the next.
    virtual void NovaPagina() = 0;
    // Ends the document.
    virtual void Terminar() = 0;
    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;
    virtual int LarguraPagina() const = 0;
    virtual int AlturaPagina() const = 0;
    virtual void DefinirFonte(const QFont& fonte) = 0;
    virtual const QFont& Fonte() const = 0;
    virtual int LarguraTexto(const QString& texto) const = 0;
    virtual int AlturaTexto() const = 0;
    // Draws the text with its top-left corner at (x, y); `extra` pixels are spread over its blanks.
    virtual void Desenhar(int x, int y, const QString& texto, int extra) = 0;
};

// Text printing on a grid of character cells: lines from the lines per inch, columns from the
// width of the font, margins in millimetres.
class TRPrint {
public:
    enum Opcao : unsigned {
        NovaLinha = 1,
        NovaPaginaApos = 2,
        Negrito = 4,
        Italico = 8,
        Sublinhado = 16,
        Direita = 32,
        Centro = 64,
        Justificado = 128,
        Preencher = 256,
    };
    enum class Orientacao { Retrato, Paisagem };

    // Prints on the given canvas; without one, on the printer (see CanvasImpressora).
    explicit TRPrint(std::unique_ptr<CanvasImpressao> canvas = nullptr);
    ~TRPrint();
    TRPrint(const TRPrint&) = delete;
    TRPrint& operator=(const TRPrint&) = delete;

    QFont Font;
    int FromPage = 0;
    int ToPage = 0;
    Orientacao Orientation = Orientacao::Retrato;
    QString Title;

    int LinesPerInch() const { return linesPerInch_; }
    // A value below 1 is ignored.
    void SetLinesPerInch(int v);
    const QString& MarginTop() const { return marginTop_; }
    const QString& MarginBotton() const { return marginBotton_; }
    const QString& MarginLeft() const { return marginLeft_; }
    const QString& MarginRight() const { return marginRight_; }
    // Keeps the digits of the text as a whole number of millimetres: "x15y" gives "15 mm".
    void SetMarginTop(const QString& v);
    void SetMarginBotton(const QString& v);
    void SetMarginLeft(const QString& v);
    void SetMarginRight(const QString& v);
    // The digits of a margin text as a number; none gives 0.
    static int MarginToInt(const QString& margem);

    void BeginDoc();
    void EndDoc();
    // Fits the font so that exactly `count` columns fill the printable width.
    void SetColumns(int count);
    // Prints at the given line and column, then returns there (a page advance stays).
    void PrintAt(int linha, int coluna, const QString& texto, int largura, unsigned opcoes);
    // Prints at the current position and moves it.
    void PrintText(const QString& texto, int largura, unsigned opcoes);
    void CalcMetrics();
    bool PageInRange() const;

    int Pagina() const { return pagina_; }
    int Linha() const { return linha_; }
    int Coluna() const { return coluna_; }
    double AlturaLinha() const { return alturaLinha_; }
    double LarguraColuna() const { return larguraColuna_; }
    int MargemEsquerdaPx() const { return margemEsquerda_; }
    int MargemSuperiorPx() const { return margemSuperior_; }
    int LinhasPorPagina() const { return linhasPagina_; }
    int ColunasPorPagina() const { return colunasPagina_; }
    CanvasImpressao& Canvas() { return *canvas_; }

private:
    std::unique_ptr<CanvasImpressao> canvas_;
    int linesPerInch_ = 6;
    QString marginTop_ = QStringLiteral("25 mm");
    QString marginBotton_ = QStringLiteral("25 mm");
    QString marginLeft_ = QStringLiteral("25 mm");
    QString marginRight_ = QStringLiteral("25 mm");
    int pagina_ = 1;
    int linha_ = 0;
    int coluna_ = 0;
    double alturaLinha_ = 0;
    double larguraColuna_ = 0;
    int margemEsquerda_ = 0;
    int margemSuperior_ = 0;
    int linhasPagina_ = 0;
    int colunasPagina_ = 0;

    double mmParaPx(const QString& margem, int dpi) const;
    double larguraImprimivel() const;
    void ajustarFonte(int passo);
    void aplicarEstilo(unsigned opcoes);
    void desenharTexto(const QString& texto, int largura, unsigned opcoes);
};

// The printer canvas: the system's default printer, or, with none installed, a PDF file asked for
// through the platform's file dialog (empty name: nothing is printed).
std::unique_ptr<CanvasImpressao> CanvasImpressora();
// A canvas that writes a PDF file at the given resolution (A4).
std::unique_ptr<CanvasImpressao> CanvasPdf(const QString& arquivo, int dpi = 600);

}  // namespace zorv::registries
