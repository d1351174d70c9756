/*
 * Writes a prepared document as PDF, plain text, CSV or HTML. The PDF is painted page by page
 * through DesenhaPagina; the other three are built from Linhas, which regroups a page's texts into
 * rows, so drawn lines and images do not reach them. Those three build the whole output in memory
 * as UTF-8 before opening the file, while the PDF is written as it is painted. In all four, the
 * target is replaced by fim(), and an exception before that leaves it as it was.
 */
#include "platform/report/exportacao.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/report/pintura.h"

namespace zorv::platform::report {

namespace {

[[noreturn]] void FalhaGravar(const QString& caminho, const QString& motivo) {
    throw ERelatorio("Não foi possível gravar o arquivo \"" + caminho.toStdString() + "\": " + motivo.toStdString());
}

// A file written through a temporary one: renamed into place by fim(), removed otherwise.
class Arquivo {
public:
    explicit Arquivo(const QString& caminho) : caminho_(caminho), f_(caminho) {
        // Without the fallback, opening fails when no temporary file can be made in the folder.
        // With it, Qt could write straight over the target, and a failure halfway would leave it
        // damaged.
        f_.setDirectWriteFallback(false);
        if (!f_.open(QIODevice::WriteOnly)) FalhaGravar(caminho_, f_.errorString());
    }
    ~Arquivo() {
        // commit() closes the device, so it is still open here just when the export was abandoned
        // before fim().
        if (f_.isOpen()) f_.cancelWriting();
    }
    QSaveFile& dispositivo() { return f_; }
    void escreve(const QByteArray& b) {
        if (f_.write(b) != b.size()) FalhaGravar(caminho_, f_.errorString());
    }
    void fim() {
        // commit() also fails if an earlier write did, which covers the PDF writer, whose output
        // does not pass through escreve().
        if (!f_.commit()) FalhaGravar(caminho_, f_.errorString());
    }

private:
    QString caminho_;
    QSaveFile f_;
};

// The texts of each printed band of a page, left to right.
std::vector<std::vector<const ItemPagina*>> Linhas(const PaginaPreparada& p) {
    // The map walks its keys in ascending order, so rows come out by band number, not by the order
    // of the items. The pointers refer into p.itens, so the page must outlive the result.
    std::map<int, std::vector<const ItemPagina*>> porLinha;
    for (const auto& it : p.itens)
        if (it.tipo == ItemPagina::Tipo::Texto && !it.texto.isEmpty()) porLinha[it.linha].push_back(&it);
    std::vector<std::vector<const ItemPagina*>> out;
    for (auto& [_, v] : porLinha) {
        std::stable_sort(v.begin(), v.end(), [](auto* a, auto* b) {
            if (std::abs(a->retangulo.top() - b->retangulo.top()) > 2) return a->retangulo.top() < b->retangulo.top();
            return a->retangulo.left() < b->retangulo.left();
        });
        out.push_back(std::move(v));
    }
    return out;
}

QString CampoCsv(QString s) {
    // Line breaks become spaces first, so a record stays on one line. Then a text with a comma,
    // quote or semicolon is wrapped and its quotes doubled: a"b becomes "a""b".
    s.replace(u'\n', u' ');
    if (s.contains(u',') || s.contains(u'"') || s.contains(u';'))
        s = QStringLiteral("\"") + s.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QStringLiteral("\"");
    return s;
}

}  // namespace

std::optional<Formato> FormatoDoArquivo(const QString& caminho) {
    // suffix() takes what follows the last dot, and lower case makes the test ignore case:
    // "vendas.2.PDF" is a PDF. A name without an extension gives std::nullopt.
    QString ext = QFileInfo(caminho).suffix().toLower();
    if (ext == u"pdf") return Formato::Pdf;
    if (ext == u"txt") return Formato::Texto;
    if (ext == u"csv") return Formato::Csv;
    if (ext == u"htm" || ext == u"html") return Formato::Html;
    return std::nullopt;
}

void Exportar(const Documento& doc, const QString& caminho, Formato formato) {
    // With no default, a compiler can point out a Formato added without its case.
    switch (formato) {
        case Formato::Pdf:
            return ExportarPdf(doc, caminho);
        case Formato::Texto:
            return ExportarTexto(doc, caminho);
        case Formato::Csv:
            return ExportarCsv(doc, caminho);
        case Formato::Html:
            return ExportarHtml(doc, caminho);
    }
}

void ExportarPdf(const Documento& doc, const QString& caminho) {
    Arquivo arq(caminho);
    {
        // The inner block destroys the painter and then the writer while the device is still open,
        // so neither touches it after fim() has closed it.
        QPdfWriter pdf(&arq.dispositivo());
        pdf.setCreator(QStringLiteral("Zorv vendas"));
        pdf.setTitle(doc.titulo);
        pdf.setResolution(600);
        // ExactMatch keeps the document's own size instead of snapping to a standard paper of
        // similar size.
        pdf.setPageSize(QPageSize(QSizeF(doc.pagina.larguraMm, doc.pagina.alturaMm), QPageSize::Millimeter, QString(),
                                  QPageSize::ExactMatch));
        // With no margins the painter's origin is the corner of the paper, which is where item
        // coordinates start.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        if (!p.begin(&pdf)) FalhaGravar(caminho, QStringLiteral("falha ao iniciar o PDF"));
        // A design pixel is 1/96 inch, so at 600 dpi it covers 600 / 96 = 6.25 device units.
        double escala = pdf.resolution() / 96.0;
        for (std::size_t i = 0; i < doc.paginas.size(); ++i) {
            // begin() has already opened the first page, so three pages need two newPage() calls.
            if (i > 0 && !pdf.newPage()) FalhaGravar(caminho, QStringLiteral("falha ao criar a página"));
            DesenhaPagina(p, doc, i, escala);
        }
        if (!p.end()) FalhaGravar(caminho, QStringLiteral("falha ao terminar o PDF"));
    }
    arq.fim();
}

void ExportarTexto(const Documento& doc, const QString& caminho) {
    const double colunaPx = 7.2;  // a character of the text page, in design pixels
    // A page 720 design pixels wide gives 100 columns; a very narrow one still gets one.
    int colunas = std::max(1, static_cast<int>(std::floor(TamanhoPagina(doc).width() / colunaPx)));
    QString out;
    for (std::size_t i = 0; i < doc.paginas.size(); ++i) {
        // The form feed goes between pages; none follows the last one.
        if (i > 0) out += u'\f';
        for (const auto& linha : Linhas(doc.paginas[i])) {
            QString l(colunas, u' ');
            for (const auto* it : linha) {
                // Collapses line breaks and runs of blanks before the length is used, so a wrapped
                // text takes a single line here.
                QString t = it->texto.simplified();
                // An item from 72 to 144 pixels spans columns 10 to 20. Aligned right, the five
                // characters of "12,50" start at 20 - 5 = 15.
                int ini = static_cast<int>(std::lround(it->retangulo.left() / colunaPx));
                int fim = static_cast<int>(std::lround(it->retangulo.right() / colunaPx));
                if (it->alinhamento == Alinhamento::Direita)
                    ini = fim - static_cast<int>(t.size());
                else if (it->alinhamento == Alinhamento::Centro)
                    ini = (ini + fim - static_cast<int>(t.size())) / 2;
                // A text longer than its box can get a negative start when aligned right or
                // centred.
                ini = std::max(0, ini);
                // Never overwrite what is already there: move right past it.
                while (ini < l.size() && l[ini] != u' ') ++ini;
                // Leaves one blank when the free column directly follows another text, so that the
                // two do not run together.
                if (ini > 0 && ini < l.size() && l[ini - 1] != u' ') ++ini;
                // A text that passes the page's width lengthens the line instead of being cut.
                if (ini + t.size() > l.size()) l.resize(ini + t.size(), u' ');
                l.replace(ini, t.size(), t);
            }
            while (l.endsWith(u' ')) l.chop(1);
            out += l + u'\n';
        }
    }
    Arquivo arq(caminho);
    arq.escreve(out.toUtf8());
    arq.fim();
}

void ExportarCsv(const Documento& doc, const QString& caminho) {
    QString out;
    for (const auto& pg : doc.paginas)
        for (const auto& linha : Linhas(pg)) {
            QStringList campos;
            // Linhas drops empty texts, so a row has as many fields as it has printed texts, not
            // one for each control of the band.
            for (const auto* it : linha) campos << CampoCsv(it->texto);
            out += campos.join(u',') + QStringLiteral("\r\n");
        }
    Arquivo arq(caminho);
    arq.escreve(out.toUtf8());
    arq.fim();
}

void ExportarHtml(const Documento& doc, const QString& caminho) {
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>") +
                  doc.titulo.toHtmlEscaped() + QStringLiteral("</title></head><body>\n");
    for (std::size_t i = 0; i < doc.paginas.size(); ++i) {
        out += QStringLiteral("<table class=\"pagina\" data-pagina=\"%1\">\n").arg(i + 1);
        for (const auto& linha : Linhas(doc.paginas[i])) {
            out += QStringLiteral("<tr>");
            for (const auto* it : linha) {
                QString estilo;
                if (it->fonte.negrito) estilo += QStringLiteral("font-weight:bold;");
                if (it->fonte.italico) estilo += QStringLiteral("font-style:italic;");
                if (it->fonte.cor != QColor(Qt::black)) estilo += QStringLiteral("color:%1;").arg(it->fonte.cor.name());
                if (it->alinhamento == Alinhamento::Direita) estilo += QStringLiteral("text-align:right;");
                if (it->alinhamento == Alinhamento::Centro) estilo += QStringLiteral("text-align:center;");
                // Escaping must come before the line breaks are replaced; the other way round, the
                // <br/> tags would be escaped and show as text.
                QString texto = it->texto.toHtmlEscaped();
                texto.replace(u'\n', QStringLiteral("<br/>"));
                out += estilo.isEmpty() ? QStringLiteral("<td>") : QStringLiteral("<td style=\"%1\">").arg(estilo);
                out += texto + QStringLiteral("</td>");
            }
            out += QStringLiteral("</tr>\n");
        }
        out += QStringLiteral("</table>\n");
    }
    out += QStringLiteral("</body></html>\n");
    Arquivo arq(caminho);
    arq.escreve(out.toUtf8());
    arq.fim();
}

}  // namespace zorv::platform::report
