#pragma once
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/report/fontedados.h"

namespace zorv::platform::report {

// Design units are screen pixels, 96 to the inch.
double MmParaPixels(double mm);
double PixelsParaMm(double px);

struct Fonte {
    QString familia = QStringLiteral("Arial");
    int pixels = 9;  // character height in design pixels
    bool negrito = false;
    bool italico = false;
    QColor cor = Qt::black;
};

enum class Alinhamento { Esquerda, Centro, Direita };

enum class TipoControle {
    Texto,      // fixed text (`texto`), changed by handlers as they like
    Campo,      // the field named `texto` of the section's current row
    Expressao,  // `texto`: a field, "a*b" style arithmetic, or SUM(..), COUNT, AVG(..), MIN(..), MAX(..)
    Sistema,    // `texto` followed by `sistema`
    Imagem,     // `imagem`
    Linha       // a horizontal line at the top of the control, `caneta` wide
};

enum class DadoSistema { Pagina, TotalPaginas, Data, Hora, DataHora, NumeroRegistro };

struct Controle {
    QString nome;
    TipoControle tipo = TipoControle::Texto;
    QRectF geometria;  // inside the band; a height of 0 in a stacked band means "as tall as its content"
    QString texto;
    QString mascara;  // FormatFloat mask for numbers ("###,###,##0.00")
    DadoSistema sistema = DadoSistema::Pagina;
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool memo = false;  // word-wrapped; the control (and its band, unless fixed) grows to the text
    bool visivel = true;
    QImage imagem;
    bool ajustar = true;  // images: scaled to fit keeping proportions, centred
    bool suave = true;    // images: smooth scaling (off for bar and QR codes)
    double caneta = 1;    // lines: pen width
    std::function<void(Controle&)> antesImprimir;

    // Aggregate state of an expression, reset by the engine.
    double soma_ = 0, minimo_ = 0, maximo_ = 0;
    long long contagem_ = 0;
};

enum class TipoBanda {
    Titulo,           // once, on the first page
    CabecalhoPagina,  // top of every page (first page per option)
    CabecalhoColuna,  // master: below the page header on every page; sub-detail: before its rows
    CabecalhoGrupo,   // when the values of `grupo` change
    RodapeGrupo,      // closes the group whose header is named in `pai`
    Detalhe,          // once per row
    Filha,            // after the band named in `pai`, when that band printed
    RodapePagina,     // bottom of every page (last page per option)
    Resumo            // after the last row
};

struct Banda {
    QString nome;
    TipoBanda tipo = TipoBanda::Detalhe;
    double altura = 20;
    double largura = 0;      // 0: the printable width
    double esquerda = 0;     // offset from the left margin
    bool fixa = false;       // keeps its height whatever its memos hold
    bool empilhada = false;  // controls placed one below the other in order; invisible ones take no room
    bool visivel = true;
    QStringList grupo;  // CabecalhoGrupo: the fields whose values make the group
    QString pai;
    std::vector<Controle> controles;
    // Called before the band prints; clearing `imprimir` skips it this time.
    std::function<void(Banda&, bool& imprimir)> antesImprimir;

    Controle& controle(const QString& nome);
    Controle& adiciona(Controle c);
};

// Rows of their own printed after each row of the master: header, detail and summary bands.
struct SubDetalhe {
    QString nome;
    std::unique_ptr<FonteDados> fonte;  // none: one row
    std::vector<Banda> bandas;
    bool visivel = true;
    std::function<void(SubDetalhe&, bool& imprimir)> antesImprimir;

    Banda& banda(const QString& nome);
    Banda& adiciona(Banda b);
};

struct Pagina {
    double larguraMm = 210, alturaMm = 297;
    double margemEsquerda = 10, margemSuperior = 10, margemDireita = 10, margemInferior = 10;  // mm
};

struct Opcoes {
    bool cabecalhoPrimeiraPagina = true;  // page header on the first page too
    bool rodapeUltimaPagina = true;       // page footer on the last page too
    bool nadaSeVazio = false;             // an empty master source prints no page at all
};

// What the engine placed on a prepared page, in page coordinates (design pixels).
struct ItemPagina {
    enum class Tipo { Texto, Linha, Imagem } tipo = Tipo::Texto;
    QRectF retangulo;
    QString texto;
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool quebra = false;
    QImage imagem;
    bool ajustar = true;
    bool suave = true;
    double caneta = 1;
    int linha = 0;  // which printed band of the page it belongs to (text, CSV and HTML rows)
};

struct PaginaPreparada {
    std::vector<ItemPagina> itens;
};

// The pages of a prepared report, ready to preview, print or export.
struct Documento {
    QString titulo;
    Pagina pagina;
    std::vector<PaginaPreparada> paginas;
};

class Relatorio {
public:
    Relatorio();
    ~Relatorio();

    QString titulo;
    Pagina pagina;
    Opcoes opcoes;
    std::unique_ptr<FonteDados> fonte;  // none: one row
    std::vector<Banda> bandas;
    std::vector<SubDetalhe> subdetalhes;  // printed in order after each master row
    // Called once before the pages are built (page size, texts of the whole report).
    std::function<void(Relatorio&)> antesImprimir;

    Banda& banda(const QString& nome);
    Banda& adiciona(Banda b);
    SubDetalhe& subdetalhe(const QString& nome);
    SubDetalhe& adiciona(SubDetalhe s);

    // Builds the pages (on the calling thread); throws ERelatorio when a source fails.
    Documento preparar();
    // While preparing: the page being built, from 1.
    int paginaAtual() const;

private:
    struct Motor;
    Motor* motor_ = nullptr;
};

// The height a control's text needs at its width (word-wrapped for memos), in design pixels.
double AlturaTexto(const QString& texto, const Fonte& fonte, double largura, bool quebra);

}  // namespace zorv::platform::report
