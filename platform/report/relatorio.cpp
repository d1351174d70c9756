/*
 * Turns a report definition and its data sources into finished pages of placed items. `preparar`
 * sets up a `Motor` for a single run, and `secao` walks the master rows, calling itself for the
 * sub-details of each row. Bands go through `imprime`, which lays out the controls with `monta`,
 * opens a new page when the height does not fit, and moves the `y` cursor down. Aggregates live in
 * the controls themselves: `Acumular` feeds them row by row and `ZerarBanda` clears them, so the
 * order of accumulating, printing and clearing decides the totals.
 */
#include "platform/report/relatorio.h"

#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/formatos.h"
#include "platform/report/mascara.h"
#include "platform/report/pintura.h"

namespace zorv::platform::report {

double MmParaPixels(double mm) { return mm * 96.0 / 25.4; }
double PixelsParaMm(double px) { return px * 25.4 / 96.0; }

// Without wrapping, the height comes from counting line breaks: one break gives two lines, and an
// empty text still takes one. With wrapping, Qt lays the text out in a box of practically
// unlimited height, and the result never drops below one line.
double AlturaTexto(const QString& texto, const Fonte& fonte, double largura, bool quebra) {
    QFontMetricsF fm(FonteQt(fonte), &DispositivoMedida());
    if (!quebra || largura <= 0) {
        int linhas = std::max<qsizetype>(1, texto.count(u'\n') + 1);
        return fm.height() * linhas;
    }
    QRectF r = fm.boundingRect(QRectF(0, 0, largura, 1e6), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texto);
    return std::max(r.height(), fm.height());
}

namespace {

// Takes the first element whose name matches, ignoring case, and throws when there is none, so
// callers need no check. The reference points into the vector and can dangle once a later
// `adiciona` makes it grow.
template <class T>
T& PorNome(std::vector<T>& v, const QString& nome, const char* tipo) {
    for (auto& x : v)
        if (x.nome.compare(nome, Qt::CaseInsensitive) == 0) return x;
    throw ERelatorio(std::string(tipo) + " não encontrado: " + nome.toStdString());
}

// Delphi writes months as "mm", which Qt reads as minutes, so "dd/mm/yyyy" becomes "dd/MM/yyyy".
QString QtData(const std::string& delphi) {
    QString s = QString::fromStdString(delphi);
    s.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    return s;
}

// Delphi's minutes are "nn", so "hh:nn:ss" becomes "hh:mm:ss". Convert dates and times apart:
// `QtData` run over this result would turn the minutes into months.
QString QtHora(const std::string& delphi) {
    QString s = QString::fromStdString(delphi);
    s.replace(QStringLiteral("nn"), QStringLiteral("mm"));
    return s;
}

// True only when the value counts as a number; text does when all of it parses, with a point as
// decimal separator. Other types leave `out` as it was, so callers set it to 0 first.
bool Numero(const QVariant& v, double& out) {
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
            out = v.toDouble();
            return true;
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            bool ok = false;
            out = v.toString().toDouble(&ok);  // decimal values come from MariaDB as text
            return ok;
        }
        default:
            return false;
    }
}

// The mask applies only to values that `Numero` accepts, so a date or a word in a masked field
// falls through to the formatting by type.
QString TextoValor(const QVariant& v, const QString& mascara) {
    if (!v.isValid() || v.isNull()) return {};
    const auto& f = Formatos::Padrao();
    double d = 0;
    if (!mascara.isEmpty() && Numero(v, d)) return FormatarMascara(mascara, d);
    switch (v.metaType().id()) {
        case QMetaType::QDate:
            return v.toDate().toString(QtData(f.ShortDateFormat));
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QtData(f.ShortDateFormat) + u' ' + QtHora(f.LongTimeFormat));
        case QMetaType::QTime:
            return v.toTime().toString(QtHora(f.LongTimeFormat));
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::fromStdString(FloatToStr(v.toDouble(), Formatos::Padrao()));
        default:
            return v.toString();
    }
}

// "campo", "a*b", "a - b" ...: fields and numbers joined by + - * / from left to right.
double ValorAritmetico(const QString& expr, const FonteDados* fonte) {
    static const QRegularExpression token(
        QStringLiteral(R"(\s*([+\-*/])?\s*([A-Za-z_][A-Za-z0-9_.]*|[0-9]+(?:\.[0-9]+)?))"));
    // Each match is an optional operator and a term, applied to the running total without
    // precedence: "2+3*4" gives 5 and then 20. Dividing by zero gives 0.
    double total = 0;
    bool primeiro = true;
    auto it = token.globalMatch(expr);
    while (it.hasNext()) {
        auto m = it.next();
        QString op = m.captured(1), termo = m.captured(2);
        double v = 0;
        if (termo[0].isDigit())
            v = termo.toDouble();
        else if (fonte)
            Numero(fonte->campo(termo), v);
        if (primeiro || op.isEmpty())
            total = v;
        else if (op == u'+')
            total += v;
        else if (op == u'-')
            total -= v;
        else if (op == u'*')
            total *= v;
        else if (op == u'/')
            total = v == 0 ? 0 : total / v;
        primeiro = false;
    }
    return total;
}

struct Agregado {
    enum class Tipo { Nenhum, Soma, Contagem, Media, Minimo, Maximo } tipo = Tipo::Nenhum;
    QString argumento;
};

// The function name is matched in either case: "sum(a*b)" gives `Soma` with "a*b", and the
// parentheses may be left out. A field named exactly like one of the five functions is therefore
// read as an aggregate.
Agregado LerAgregado(const QString& expr) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*(SUM|COUNT|AVG|MIN|MAX)\s*(?:\((.*)\))?\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    auto m = re.match(expr);
    if (!m.hasMatch()) return {Agregado::Tipo::Nenhum, expr};
    QString f = m.captured(1).toUpper();
    Agregado a;
    a.argumento = m.captured(2).trimmed();
    if (f == u"SUM")
        a.tipo = Agregado::Tipo::Soma;
    else if (f == u"COUNT")
        a.tipo = Agregado::Tipo::Contagem;
    else if (f == u"AVG")
        a.tipo = Agregado::Tipo::Media;
    else if (f == u"MIN")
        a.tipo = Agregado::Tipo::Minimo;
    else
        a.tipo = Agregado::Tipo::Maximo;
    return a;
}

void Zerar(Controle& c) {
    c.soma_ = c.minimo_ = c.maximo_ = 0;
    c.contagem_ = 0;
}

// Adds the current row to the band's aggregates, whether or not the band prints. The first value
// seeds minimum and maximum, so rows of 5 and -2 give sum 3, count 2, minimum -2 and maximum 5.
void Acumular(Banda& b, const FonteDados* fonte) {
    for (auto& c : b.controles) {
        if (c.tipo != TipoControle::Expressao) continue;
        Agregado a = LerAgregado(c.texto);
        if (a.tipo == Agregado::Tipo::Nenhum) continue;
        double v = a.tipo == Agregado::Tipo::Contagem ? 1 : ValorAritmetico(a.argumento, fonte);
        if (c.contagem_ == 0 || v < c.minimo_) c.minimo_ = v;
        if (c.contagem_ == 0 || v > c.maximo_) c.maximo_ = v;
        c.soma_ += v;
        ++c.contagem_;
    }
}

void ZerarBanda(Banda& b) {
    for (auto& c : b.controles) Zerar(c);
}

// The number of pages is unknown until the last one is closed, so this mark goes into the text and
// `preparar` swaps it for the total. The control characters keep it from matching ordinary text.
const QString kTotalPaginas = QStringLiteral("\x01TOTALPAGINAS\x01");

}  // namespace

Controle& Banda::controle(const QString& n) { return PorNome(controles, n, "Controle"); }
Controle& Banda::adiciona(Controle c) { return controles.emplace_back(std::move(c)); }
Banda& SubDetalhe::banda(const QString& n) { return PorNome(bandas, n, "Banda"); }
Banda& SubDetalhe::adiciona(Banda b) { return bandas.emplace_back(std::move(b)); }

Relatorio::Relatorio() = default;
Relatorio::~Relatorio() = default;
Banda& Relatorio::banda(const QString& n) { return PorNome(bandas, n, "Banda"); }
Banda& Relatorio::adiciona(Banda b) { return bandas.emplace_back(std::move(b)); }
SubDetalhe& Relatorio::subdetalhe(const QString& n) { return PorNome(subdetalhes, n, "Sub-detalhe"); }
SubDetalhe& Relatorio::adiciona(SubDetalhe s) { return subdetalhes.emplace_back(std::move(s)); }

// The state of one run: `y` is the next free position on the current page, between `topo` and
// `base`, `linha` numbers the bands printed on that page, and `emRodape` is on while the footers
// print.
struct Relatorio::Motor {
    Relatorio& r;
    Documento doc;
    double y = 0, topo = 0, base = 0, esquerda = 0, largura = 0;
    int linha = 0;
    bool emRodape = false;
    // Taken once, so a run that passes midnight still shows one date and time on all pages.
    QDateTime agora = QDateTime::currentDateTime();

    explicit Motor(Relatorio& rel) : r(rel) {}

    PaginaPreparada& pagina() { return doc.paginas.back(); }
    int numeroPagina() const { return static_cast<int>(doc.paginas.size()); }

    double alturaRodapes() {
        double h = 0;
        for (auto& b : r.bandas)
            if (b.tipo == TipoBanda::RodapePagina && b.visivel) h += b.altura;
        return h;
    }

    // Page headers, page footers and the master's column headers get no source, so their `Campo`
    // controls come out empty and their record number is 0.
    QString textoControle(Controle& c, const FonteDados* fonte) {
        switch (c.tipo) {
            case TipoControle::Texto:
                return c.texto;
            case TipoControle::Campo:
                return fonte ? TextoValor(fonte->campo(c.texto), c.mascara) : QString();
            case TipoControle::Expressao: {
                Agregado a = LerAgregado(c.texto);
                double v = 0;
                switch (a.tipo) {
                    case Agregado::Tipo::Nenhum:
                        // A mask or an operator sign means arithmetic. A plain field goes through
                        // `TextoValor` instead, so dates and words keep their form rather than
                        // counting as 0.
                        if (!c.mascara.isEmpty() || c.texto.contains(QRegularExpression(QStringLiteral("[+\\-*/]"))))
                            v = ValorAritmetico(c.texto, fonte);
                        else
                            return fonte ? TextoValor(fonte->campo(c.texto), {}) : QString();
                        break;
                    case Agregado::Tipo::Soma:
                        v = c.soma_;
                        break;
                    case Agregado::Tipo::Contagem:
                        v = static_cast<double>(c.contagem_);
                        break;
                    case Agregado::Tipo::Media:
                        v = c.contagem_ ? c.soma_ / static_cast<double>(c.contagem_) : 0;
                        break;
                    case Agregado::Tipo::Minimo:
                        v = c.minimo_;
                        break;
                    case Agregado::Tipo::Maximo:
                        v = c.maximo_;
                        break;
                }
                return c.mascara.isEmpty() ? QString::fromStdString(FloatToStr(v, Formatos::Padrao()))
                                           : FormatarMascara(c.mascara, v);
            }
            case TipoControle::Sistema: {
                const auto& f = Formatos::Padrao();
                QString v;
                switch (c.sistema) {
                    case DadoSistema::Pagina:
                        v = QString::number(numeroPagina());
                        break;
                    case DadoSistema::TotalPaginas:
                        v = kTotalPaginas;
                        break;
                    case DadoSistema::Data:
                        v = agora.date().toString(QtData(f.ShortDateFormat));
                        break;
                    case DadoSistema::Hora:
                        v = agora.time().toString(QtHora(f.LongTimeFormat));
                        break;
                    case DadoSistema::DataHora:
                        v = agora.toString(QtData(f.ShortDateFormat) + u' ' + QtHora(f.LongTimeFormat));
                        break;
                    case DadoSistema::NumeroRegistro:
                        v = QString::number(fonte ? fonte->registro() : 0);
                        break;
                }
                return c.texto + v;
            }
            case TipoControle::Imagem:
            case TipoControle::Linha:
                return {};
        }
        return {};
    }

    // The limits are set first because each band printed here moves `y` on from `topo`. The title
    // comes between page and column headers, and group headers are not repeated on a new page. On
    // A4 with 10 mm margins, `topo` is about 37.8 and `base` about 1084.7.
    void novaPagina() {
        doc.paginas.emplace_back();
        linha = 0;
        topo = MmParaPixels(r.pagina.margemSuperior);
        base = MmParaPixels(r.pagina.alturaMm - r.pagina.margemInferior);
        y = topo;
        if (numeroPagina() > 1 || r.opcoes.cabecalhoPrimeiraPagina)
            for (auto& b : r.bandas)
                if (b.tipo == TipoBanda::CabecalhoPagina) imprime(b, nullptr, true);
        if (numeroPagina() == 1)
            for (auto& b : r.bandas)
                if (b.tipo == TipoBanda::Titulo) imprime(b, r.fonte.get(), true);
        for (auto& b : r.bandas)
            if (b.tipo == TipoBanda::CabecalhoColuna) imprime(b, nullptr, true);
    }

    // Footers start at `base` less their combined height, wherever the rows ended. `emRodape`
    // stops the child bands of a footer from opening another page while this one is being closed.
    void fechaPagina(bool ultima) {
        if (ultima && !r.opcoes.rodapeUltimaPagina) return;
        emRodape = true;
        y = base - alturaRodapes();
        for (auto& b : r.bandas)
            if (b.tipo == TipoBanda::RodapePagina) {
                imprime(b, nullptr, true);
                ZerarBanda(b);
            }
        emRodape = false;
    }

    // Places the band's controls; returns its height.
    double monta(Banda& b, const FonteDados* fonte, std::vector<ItemPagina>& itens) {
        double h = b.empilhada ? 0 : b.altura;
        double cy = 0, lb = b.largura > 0 ? b.largura : largura;
        for (auto& c : b.controles) {
            // Runs before the visibility test and before anything is copied, so the handler can
            // hide the control or change its text for this printing.
            if (c.antesImprimir) c.antesImprimir(c);
            if (!c.visivel) continue;
            ItemPagina it;
            it.retangulo = c.geometria;
            // Stacking ignores the designed top: controls 15 and 20 high get tops 0 and 15, and
            // the band, unless fixed, becomes 35 high.
            if (b.empilhada) it.retangulo.moveTop(cy);
            it.fonte = c.fonte;
            it.alinhamento = c.alinhamento;
            it.quebra = c.memo;
            switch (c.tipo) {
                case TipoControle::Linha:
                    it.tipo = ItemPagina::Tipo::Linha;
                    it.caneta = c.caneta;
                    if (it.retangulo.height() <= 0) it.retangulo.setHeight(c.caneta);
                    break;
                case TipoControle::Imagem:
                    it.tipo = ItemPagina::Tipo::Imagem;
                    it.imagem = c.imagem;
                    it.ajustar = c.ajustar;
                    it.suave = c.suave;
                    if (it.retangulo.height() <= 0) it.retangulo.setHeight(c.imagem.height());
                    if (it.retangulo.width() <= 0) it.retangulo.setWidth(c.imagem.width());
                    break;
                default: {
                    it.texto = textoControle(c, fonte);
                    double w = it.retangulo.width() > 0 ? it.retangulo.width() : lb - it.retangulo.left();
                    it.retangulo.setWidth(w);
                    double alt = AlturaTexto(it.texto, c.fonte, w, c.memo);
                    // Only memos in bands that are not fixed grow past their set height; a control
                    // of height 0 takes the text's height in either kind of band.
                    if (it.retangulo.height() <= 0 || (c.memo && !b.fixa && alt > it.retangulo.height()))
                        it.retangulo.setHeight(alt);
                }
            }
            if (b.empilhada) cy += it.retangulo.height();
            if (!b.fixa) h = std::max(h, it.retangulo.bottom());
            itens.push_back(std::move(it));
        }
        if (b.fixa) h = b.altura;
        return h;
    }

    // Prints the band (with its children) at the current position; false when it did not print.
    bool imprime(Banda& b, const FonteDados* fonte, bool mestre, std::vector<Banda>* irmas = nullptr) {
        if (!b.visivel) return false;
        bool imprimir = true;
        if (b.antesImprimir) b.antesImprimir(b, imprimir);
        if (!imprimir || !b.visivel) return false;
        std::vector<ItemPagina> itens;
        // Layout comes before the page test because the height is only known afterwards. The items
        // stay relative to the band until `y` is settled.
        double h = monta(b, fonte, itens);
        bool quebraPagina = b.tipo != TipoBanda::RodapePagina && b.tipo != TipoBanda::CabecalhoPagina &&
                            b.tipo != TipoBanda::CabecalhoColuna && !emRodape;
        // With `base` at 1084.7 and 40 of footers, a band 20 high at `y` 1030 goes to the next
        // page. The 0.01 absorbs rounding from the millimetre conversion. A band already at `topo`
        // prints there even if too tall, since a new page would give it no more room.
        if (quebraPagina && y + h > base - alturaRodapes() + 0.01 && y > topo + 0.01) {
            fechaPagina(false);
            novaPagina();
        }
        double x0 = MmParaPixels(r.pagina.margemEsquerda) + b.esquerda;
        for (auto& it : itens) {
            it.retangulo.translate(x0, y);
            // `y` advances only by the fixed height, so a taller item is cut here to keep it out
            // of the next band.
            if (b.fixa && it.retangulo.bottom() > y + h) it.retangulo.setBottom(y + h);
            it.linha = linha;
            pagina().itens.push_back(std::move(it));
        }
        ++linha;
        y += h;
        auto& lista = irmas ? *irmas : r.bandas;
        // Children print only after a parent that printed, and through `imprime` itself, so they
        // may have children of their own or start a new page. The address test keeps a band that
        // names itself as parent from recursing endlessly.
        for (auto& f : lista)
            if (f.tipo == TipoBanda::Filha && f.pai.compare(b.nome, Qt::CaseInsensitive) == 0 && &f != &b)
                imprime(f, fonte, mestre, &lista);
        return true;
    }

    QString chave(const Banda& g, const FonteDados* fonte) {
        QStringList partes;
        // The separator keeps the values "1" and "23" apart from "12" and "3".
        for (const auto& campo : g.grupo) partes << (fonte ? fonte->campo(campo).toString() : QString());
        return partes.join(QChar(0x1f));
    }

    // Walks a section's rows: groups, details, children, sub-details, summaries.
    void secao(std::vector<Banda>& bandas, FonteDados* fonte, bool mestre) {
        // A section without a source behaves like one with a single row, which `linhaUnica` ends
        // after the first pass.
        if (fonte) fonte->abrir();
        bool tem = fonte ? fonte->proximo() : true;
        bool linhaUnica = !fonte;
        if (mestre) {
            // Returning before `novaPagina` leaves the document without pages; without this option
            // an empty source still gives a page with headers and summary.
            if (!tem && r.opcoes.nadaSeVazio) return;
            novaPagina();
        } else {
            for (auto& b : bandas) ZerarBanda(b);  // a sub-detail's sums cover one master row
            for (auto& b : bandas)
                if (b.tipo == TipoBanda::CabecalhoColuna) imprime(b, fonte, false, &bandas);
        }
        std::vector<Banda*> grupos;
        for (auto& b : bandas)
            if (b.tipo == TipoBanda::CabecalhoGrupo) grupos.push_back(&b);
        auto rodapeDe = [&](Banda* g) -> Banda* {
            for (auto& b : bandas)
                if (b.tipo == TipoBanda::RodapeGrupo && b.pai.compare(g->nome, Qt::CaseInsensitive) == 0) return &b;
            return nullptr;
        };
        // Closes from the innermost group out to `desde`, clearing each footer after it prints so
        // that the next group starts from zero.
        auto fechaGrupos = [&](std::size_t desde) {
            for (std::size_t j = grupos.size(); j-- > desde;)
                if (Banda* f = rodapeDe(grupos[j])) {
                    imprime(*f, fonte, mestre, &bandas);
                    ZerarBanda(*f);
                }
        };
        std::vector<QString> anteriores;
        bool algum = false;
        while (tem) {
            std::vector<QString> chaves;
            for (auto* g : grupos) chaves.push_back(chave(*g, fonte));
            std::size_t muda = 0;
            // Finds the outermost group that changed; it and the groups inside it close and
            // reopen. Keys (1,5) followed by (2,5) give `muda` 0, so both restart, while (1,6)
            // gives 1. The new row is not accumulated yet, so the closing totals leave it out.
            if (algum) {
                muda = grupos.size();
                for (std::size_t j = 0; j < grupos.size(); ++j)
                    if (chaves[j] != anteriores[j]) {
                        muda = j;
                        break;
                    }
                fechaGrupos(muda);
            }
            for (std::size_t j = muda; j < grupos.size(); ++j) imprime(*grupos[j], fonte, mestre, &bandas);
            anteriores = chaves;
            algum = true;
            // Runs before the details print, so an aggregate in a detail band is a running total
            // that includes the current row.
            for (auto& b : bandas) Acumular(b, fonte);
            for (auto& b : bandas)
                if (b.tipo == TipoBanda::Detalhe) imprime(b, fonte, mestre, &bandas);
            // Only the master section looks at `subdetalhes`, so they nest one level deep. Each
            // pass opens the sub-detail's source again for the current master row.
            if (mestre)
                for (auto& s : r.subdetalhes) {
                    if (!s.visivel) continue;
                    bool imprimir = true;
                    if (s.antesImprimir) s.antesImprimir(s, imprimir);
                    if (imprimir) secao(s.bandas, s.fonte.get(), false);
                }
            tem = linhaUnica ? false : fonte->proximo();
        }
        // Without rows no group was opened and no group footer prints, but the summary bands below
        // still do.
        if (algum) fechaGrupos(0);
        for (auto& b : bandas)
            if (b.tipo == TipoBanda::Resumo) imprime(b, fonte, mestre, &bandas);
        if (mestre) fechaPagina(true);
    }
};

int Relatorio::paginaAtual() const { return motor_ ? motor_->numeroPagina() : 0; }

Documento Relatorio::preparar() {
    Motor m(*this);
    // `motor_` points to a local object. `Limpa` clears it on return and also when something
    // throws, so `paginaAtual` goes back to 0 instead of following a dead pointer.
    motor_ = &m;
    struct Limpa {
        Relatorio& r;
        ~Limpa() { r.motor_ = nullptr; }
    } limpa{*this};
    auto zerarTudo = [](std::vector<Banda>& bs) {
        for (auto& b : bs) ZerarBanda(b);
    };
    // Aggregates stay in the controls after a run, so preparing the same report again would
    // otherwise add to the old totals.
    zerarTudo(bandas);
    for (auto& s : subdetalhes) zerarTudo(s.bandas);
    if (antesImprimir) antesImprimir(*this);
    // Computed after the handler, which may change the paper or margins. 210 mm less two margins
    // of 10 leaves 190 mm, about 718.1 pixels.
    m.largura = MmParaPixels(pagina.larguraMm - pagina.margemEsquerda - pagina.margemDireita);
    for (auto& b : bandas)
        if (b.largura <= 0) b.largura = m.largura;
    m.doc.titulo = titulo;
    m.doc.pagina = pagina;
    m.secao(bandas, fonte.get(), true);
    QString total = QString::number(m.doc.paginas.size());
    for (auto& p : m.doc.paginas)
        for (auto& it : p.itens)
            if (it.texto.contains(kTotalPaginas)) it.texto.replace(kTotalPaginas, total);
    // `doc` is a member and not a local variable, so without the move the return would copy all
    // the pages.
    return std::move(m.doc);
}

}  // namespace zorv::platform::report
