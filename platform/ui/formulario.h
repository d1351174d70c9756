#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QGridLayout;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QTabWidget;

// Passes a member and its name, so that the builder names the widget after the member:
// `f.cria(ZORV_MEMBRO(edtNome))` creates `edtNome` with objectName "edtNome".
#define ZORV_MEMBRO(m) m, #m

namespace zorv::platform::ui {

// Where a field's label stands.
enum class Rotulos { AEsquerda, Acima };

// One button of a button row: the member, its objectName and its caption.
struct Botao {
    QPushButton*& membro;
    const char* nome;
    QString texto;
};

// One cell of a row of fields side by side: the label above (none when empty) and the field.
struct Celula {
    QString rotulo;
    QWidget* campo;
    int estica = 0;
};

// Lays out a window (or a page, or a group) from top to bottom, one row after the other:
// a label and its field, a widget across the width, fields side by side, the button row.
// Widgets created through it are named after their members. When the outermost builder ends
// (concluir or its destructor), every widget added takes the tab order in which it was added,
// which is the reading order: rows from top to bottom, each from left to right.
class Formulario {
public:
    // Lays out `area`, which must not have a layout yet.
    explicit Formulario(QWidget* area, Rotulos rotulos = Rotulos::AEsquerda);
    ~Formulario();
    Formulario(Formulario&& outro) noexcept;
    Formulario(const Formulario&) = delete;
    Formulario& operator=(const Formulario&) = delete;
    Formulario& operator=(Formulario&&) = delete;

    QWidget* area() const { return area_; }
    QGridLayout* grade() const { return grade_; }

    // Creates a W child of the area into `membro`, named `nome`; `args` go before the parent
    // (`f.cria(ZORV_MEMBRO(btnGrava), QStringLiteral("Gravar"))`).
    template <class W, class... A>
    W* cria(W*& membro, const char* nome, A&&... args) {
        membro = new W(std::forward<A>(args)..., area_);
        membro->setObjectName(QLatin1String(nome));
        return membro;
    }
    // The same, for a widget no member keeps.
    template <class W, class... A>
    W* cria(const char* nome, A&&... args) {
        W* w = nullptr;
        return cria(w, nome, std::forward<A>(args)...);
    }

    // A row: the label, then the field (the label's buddy); returns the label.
    QLabel* linha(const QString& rotulo, QWidget* campo);
    // A row: the label, then the widgets side by side (the first one stretching).
    QLabel* linha(const QString& rotulo, std::initializer_list<QWidget*> widgets);
    // A row with one widget across the whole width; `estica` > 0 lets the row take the spare height.
    void linha(QWidget* widget, int estica = 0);
    // A row of widgets side by side across the whole width (the first one stretching).
    void linha(std::initializer_list<QWidget*> widgets);
    void linha(const std::vector<QWidget*>& widgets);
    // A row of fields side by side, each with its label above; returns the labels (null where none).
    // `estica` > 0 lets the row take the spare height.
    std::vector<QLabel*> colunas(std::initializer_list<Celula> celulas, int estica = 0);
    // A text across the whole width.
    QLabel* texto(const QString& texto);

    // A group box across the width, named `nome`, whose rows the returned builder lays out.
    Formulario grupo(QGroupBox*& membro, const char* nome, const QString& titulo);
    Formulario grupo(const char* nome, const QString& titulo);
    // A page of `abas`, named `nome`, whose rows the returned builder lays out.
    Formulario pagina(QTabWidget* abas, const QString& titulo, const char* nome);
    // The rows of a widget placed some other way (a page of a stack, a side panel), in this tab order.
    Formulario parte(QWidget* area);
    Formulario parte(QWidget* area, Rotulos rotulos);

    // The button row at the bottom, right-aligned, in the order given: the first is the default button,
    // the others are never default. Returns the first.
    QPushButton* botoes(std::initializer_list<Botao> botoes);
    // The OK/Cancelar row: OK first (default button), then Cancelar, which rejects the dialog.
    // OK is wired by the window (it checks before it accepts).
    void okCancelar(QPushButton*& ok, const char* nomeOk, QPushButton*& cancelar, const char* nomeCancelar,
                    const QString& textoOk = QStringLiteral("&OK"),
                    const QString& textoCancelar = QStringLiteral("&Cancelar"));

    // The menu bar above the rows.
    void menu(QMenuBar* barra);
    // An empty row that takes the spare height, keeping the rows above at the top.
    void estica();
    // No margins around the rows (pages inside a window that has its own).
    void semMargens();

    // Sets the tab order of everything added, in reading order. Only the outermost builder does it;
    // the destructor calls it when it was not called.
    void concluir();

private:
    struct Ordem;
    Formulario(QWidget* area, Rotulos rotulos, std::shared_ptr<Ordem> ordem);
    void registra(QWidget* w);
    QLabel* novoRotulo(const QString& texto, QWidget* companheiro);

    QWidget* area_;
    QGridLayout* grade_;
    Rotulos rotulos_;
    int linha_ = 0;
    std::shared_ptr<Ordem> ordem_;
    bool raiz_;
};

// The width `w` (a label, a line edit, a button) needs to show `texto` whole at its current font.
int LarguraParaTexto(const QWidget* w, const QString& texto);
// Widens `w` to at least LarguraParaTexto of each text (keeping a fixed width fixed); never narrows it.
void AlargaParaTextos(QWidget* w, std::initializer_list<QString> textos);

// The focus chain the tab order gives `widgets`: each one that takes focus by Tab, or else its
// descendants that do (a group of radio buttons) and are not in `widgets` themselves, in order.
std::vector<QWidget*> CadeiaDeFoco(const std::vector<QPointer<QWidget>>& widgets);

}  // namespace zorv::platform::ui
