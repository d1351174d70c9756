/*
 * Fills a two-column grid row by row and finally chains the added widgets into one tab order. Each
 * builder holds its own next free row in linha_, which the row methods advance while passing their
 * fields to registra. Builders made by grupo, pagina and parte share the outermost builder's
 * Ordem, so widgets are listed in the order of the calls, however deeply nested. Only the
 * outermost builder turns that list into focus links, so the inner ones must have been filled by
 * then.
 */
#include "platform/ui/formulario.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <algorithm>
#include <set>

namespace zorv::platform::ui {

// Shared by all builders of one window. The QPointers turn null when a widget is deleted early,
// and CadeiaDeFoco skips those; concluida keeps the destructor from repeating an explicit
// concluir.
struct Formulario::Ordem {
    std::vector<QPointer<QWidget>> widgets;
    bool concluida = false;
};

namespace {
// Qt::TabFocus is one bit of the policy: StrongFocus contains it, ClickFocus does not.
bool tomaFocoPorTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// Appends w when it takes Tab focus, without looking inside it; otherwise descends into its
// children. A group box holding two radio buttons thus contributes the two buttons. vistos keeps a
// widget that is reached twice at its first position.
void acrescentaCadeia(QWidget* w, const std::set<QWidget*>& listados, std::set<QWidget*>& vistos,
                      std::vector<QWidget*>& cadeia) {
    if (tomaFocoPorTab(w)) {
        if (vistos.insert(w).second) cadeia.push_back(w);
        return;
    }
    for (QObject* o : w->children()) {
        auto* filho = qobject_cast<QWidget*>(o);
        // Child windows are left out, and listed children wait for their own turn in the list
        // instead of being taken at their container's position.
        if (filho && !filho->isWindow() && !listados.count(filho)) acrescentaCadeia(filho, listados, vistos, cadeia);
    }
}

template <class Lista>
QHBoxLayout* lado(const Lista& widgets) {
    // Created without a parent; the caller's addLayout takes ownership and gives the widgets their
    // parent.
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    bool primeiro = true;
    for (QWidget* w : widgets) {
        h->addWidget(w, primeiro ? 1 : 0);
        primeiro = false;
    }
    return h;
}
}  // namespace

std::vector<QWidget*> CadeiaDeFoco(const std::vector<QPointer<QWidget>>& widgets) {
    // listados must be complete before the first walk, or a container early in the list would
    // claim a child that is listed later.
    std::set<QWidget*> listados, vistos;
    for (const auto& w : widgets)
        if (w) listados.insert(w);
    std::vector<QWidget*> cadeia;
    for (const auto& w : widgets)
        if (w) acrescentaCadeia(w, listados, vistos, cadeia);
    return cadeia;
}

// Adds to the text's advance what each kind of widget draws around it. For a line edit with a
// 2-pixel frame and no text margins, a 50-pixel text needs 50 + 4 + 4 + 1 = 59. Other widget kinds
// get the bare advance.
int LarguraParaTexto(const QWidget* w, const QString& texto) {
    const int avanco = w->fontMetrics().horizontalAdvance(texto);
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        QStyleOptionFrame o;
        o.initFrom(e);
        const int moldura = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        const QMargins m = e->textMargins();
        // The line edit keeps 2 pixels each side inside its frame, and a pixel for the cursor.
        return avanco + 2 * moldura + m.left() + m.right() + 4 + 1;
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        const QMargins m = l->contentsMargins();
        // A negative indent is Qt's automatic setting and counts as zero here.
        return avanco + m.left() + m.right() + 2 * l->margin() + std::max(0, l->indent()) + 1;
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        // The style adds its own button borders and padding; the height is 0 because only the
        // width is used.
        return b->style()->sizeFromContents(QStyle::CT_PushButton, &o, QSize(avanco, 0), b).width();
    }
    return avanco;
}

void AlargaParaTextos(QWidget* w, std::initializer_list<QString> textos) {
    int largura = 0;
    for (const QString& t : textos) largura = std::max(largura, LarguraParaTexto(w, t));
    // Equal limits mean a fixed width, so both must move together. Fixed at 80, a need of 95 gives
    // a fixed 95, while a need of 60 changes nothing.
    if (w->minimumWidth() == w->maximumWidth()) {
        if (largura > w->minimumWidth()) w->setFixedWidth(largura);
    } else if (largura > w->minimumWidth()) {
        w->setMinimumWidth(largura);
    }
}

// Creates the list the inner builders will share; the flag is set here because the delegated
// constructor leaves it false.
Formulario::Formulario(QWidget* area, Rotulos rotulos) : Formulario(area, rotulos, std::make_shared<Ordem>()) {
    raiz_ = true;
}

Formulario::Formulario(QWidget* area, Rotulos rotulos, std::shared_ptr<Ordem> ordem)
    : area_(area), grade_(new QGridLayout(area)), rotulos_(rotulos), ordem_(std::move(ordem)), raiz_(false) {
    // Spare width goes to the field column, so labels in column 0 keep their natural width.
    grade_->setColumnStretch(1, 1);
}

Formulario::Formulario(Formulario&& outro) noexcept
    : area_(outro.area_),
      grade_(outro.grade_),
      rotulos_(outro.rotulos_),
      linha_(outro.linha_),
      ordem_(std::move(outro.ordem_)),
      raiz_(outro.raiz_) {
    // Exactly one of the two objects may set the tab order; the emptied one must do nothing in its
    // destructor.
    outro.raiz_ = false;
}

Formulario::~Formulario() {
    if (raiz_ && ordem_ && !ordem_->concluida) concluir();
}

void Formulario::registra(QWidget* w) {
    if (w) ordem_->widgets.emplace_back(w);
}

QLabel* Formulario::novoRotulo(const QString& texto, QWidget* companheiro) {
    auto* l = new QLabel(texto, area_);
    // The buddy receives the focus when the label's "&" shortcut is pressed.
    if (companheiro) l->setBuddy(companheiro);
    return l;
}

QLabel* Formulario::linha(const QString& rotulo, QWidget* campo) {
    QLabel* l = novoRotulo(rotulo, campo);
    if (rotulos_ == Rotulos::Acima) {
        // Label above takes two grid rows, each spanning both columns: starting at row 4, the
        // label gets 4, the field 5, and the next row is 6. In the other layout both share one
        // row, so only the second call advances linha_.
        grade_->addWidget(l, linha_++, 0, 1, 2);
        grade_->addWidget(campo, linha_++, 0, 1, 2);
    } else {
        grade_->addWidget(l, linha_, 0);
        grade_->addWidget(campo, linha_++, 1);
    }
    registra(campo);
    return l;
}

QLabel* Formulario::linha(const QString& rotulo, std::initializer_list<QWidget*> widgets) {
    // An empty list gives a label without a buddy.
    QLabel* l = novoRotulo(rotulo, widgets.size() ? *widgets.begin() : nullptr);
    if (rotulos_ == Rotulos::Acima) {
        grade_->addWidget(l, linha_++, 0, 1, 2);
        grade_->addLayout(lado(widgets), linha_++, 0, 1, 2);
    } else {
        grade_->addWidget(l, linha_, 0);
        grade_->addLayout(lado(widgets), linha_++, 1);
    }
    for (QWidget* w : widgets) registra(w);
    return l;
}

void Formulario::linha(QWidget* widget, int estica) {
    // Must come before the increment, while linha_ still points at this widget's row.
    if (estica > 0) grade_->setRowStretch(linha_, estica);
    grade_->addWidget(widget, linha_++, 0, 1, 2);
    registra(widget);
}

void Formulario::linha(std::initializer_list<QWidget*> widgets) { linha(std::vector<QWidget*>(widgets)); }

void Formulario::linha(const std::vector<QWidget*>& widgets) {
    grade_->addLayout(lado(widgets), linha_++, 0, 1, 2);
    for (QWidget* w : widgets) registra(w);
}

std::vector<QLabel*> Formulario::colunas(std::initializer_list<Celula> celulas, int estica) {
    // An inner grid with labels in row 0 and fields in row 1 keeps the fields aligned even when
    // some cell has no label.
    auto* g = new QGridLayout;
    g->setContentsMargins(0, 0, 0, 0);
    std::vector<QLabel*> rotulos;
    int coluna = 0;
    for (const Celula& c : celulas) {
        QLabel* l = nullptr;
        if (!c.rotulo.isEmpty()) {
            l = novoRotulo(c.rotulo, c.campo);
            g->addWidget(l, 0, coluna);
        }
        g->addWidget(c.campo, 1, coluna);
        g->setColumnStretch(coluna, c.estica);
        registra(c.campo);
        // Null is pushed too, so the result's index matches the cell's index.
        rotulos.push_back(l);
        ++coluna;
    }
    if (estica > 0) grade_->setRowStretch(linha_, estica);
    grade_->addLayout(g, linha_++, 0, 1, 2);
    return rotulos;
}

QLabel* Formulario::texto(const QString& texto) {
    auto* l = new QLabel(texto, area_);
    grade_->addWidget(l, linha_++, 0, 1, 2);
    return l;
}

Formulario Formulario::grupo(QGroupBox*& membro, const char* nome, const QString& titulo) {
    cria(membro, nome, titulo);
    grade_->addWidget(membro, linha_++, 0, 1, 2);
    // The box itself is not registered, only what the returned builder adds. That builder starts
    // at row 0 of the box's own grid.
    return Formulario(membro, rotulos_, ordem_);
}

Formulario Formulario::grupo(const char* nome, const QString& titulo) {
    QGroupBox* g = nullptr;
    return grupo(g, nome, titulo);
}

Formulario Formulario::pagina(QTabWidget* abas, const QString& titulo, const char* nome) {
    auto* p = new QWidget(abas);
    p->setObjectName(QLatin1String(nome));
    abas->addTab(p, titulo);
    return Formulario(p, rotulos_, ordem_);
}

Formulario Formulario::parte(QWidget* area) { return parte(area, rotulos_); }

Formulario Formulario::parte(QWidget* area, Rotulos rotulos) { return Formulario(area, rotulos, ordem_); }

QPushButton* Formulario::botoes(std::initializer_list<Botao> botoes) {
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    QPushButton* primeiro = nullptr;
    for (const Botao& b : botoes) {
        QPushButton* p = cria(b.membro, b.nome, b.texto);
        // The first is the dialog's default button; the others never take Enter for themselves.
        p->setDefault(!primeiro);
        // Buttons inside a QDialog are autoDefault unless told otherwise, and would become the
        // default on getting the focus.
        p->setAutoDefault(!primeiro);
        if (!primeiro) primeiro = p;
        h->addWidget(p);
        registra(p);
    }
    grade_->addLayout(h, linha_++, 0, 1, 2);
    return primeiro;
}

void Formulario::okCancelar(QPushButton*& ok, const char* nomeOk, QPushButton*& cancelar, const char* nomeCancelar,
                            const QString& textoOk, const QString& textoCancelar) {
    // Botao holds references, so this call has filled cancelar by the time it is connected below.
    botoes({{ok, nomeOk, textoOk}, {cancelar, nomeCancelar, textoCancelar}});
    // The cast succeeds only if area_ already sits in a QDialog; in another window Cancelar gets
    // no connection here.
    if (auto* dialogo = qobject_cast<QDialog*>(area_->window()))
        QObject::connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
}

void Formulario::menu(QMenuBar* barra) { grade_->setMenuBar(barra); }

// The empty row is consumed, so rows added later go below the gap.
void Formulario::estica() { grade_->setRowStretch(linha_++, 1); }

void Formulario::semMargens() { grade_->setContentsMargins(0, 0, 0, 0); }

void Formulario::concluir() {
    if (!raiz_ || !ordem_) return;
    // Widgets added after an explicit call are not picked up by the destructor, because this flag
    // is already set.
    ordem_->concluida = true;
    const std::vector<QWidget*> cadeia = CadeiaDeFoco(ordem_->widgets);
    // Links neighbours from front to back: a, b, c becomes (a, b) and then (b, c), each call
    // building on the one before. Fewer than two widgets need no link.
    for (std::size_t i = 1; i < cadeia.size(); ++i) QWidget::setTabOrder(cadeia[i - 1], cadeia[i]);
}

}  // namespace zorv::platform::ui
