/*
 * Asks the user for a range of whole numbers, dates or amounts in one modal dialog and hands both
 * ends back as text. Each Criterio function gives its output strings a starting value, then calls
 * executa, which builds a fresh dialog, shows the right page, lets the caller fill it, runs it and
 * reads the edits only on OK. While it is open, eventFilter turns loss of focus into the Exit
 * handlers, and the OK handlers of the number and date pages check the range before accepting.
 * Cancel therefore leaves the strings at their starting value.
 */
#include "app/frmcriteriopesquisa.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "app/mensagens.h"
#include "app/rotinas.h"
#include "platform/datetime.h"
#include "platform/texto.h"
#include "platform/ui/dialogs.h"

namespace zorv::app {

namespace {
// Accepts an optional sign followed by digits only, after trimming: "-12" gives -12, while "", "+"
// and "12a" give nothing. The digit check is needed because std::stoll alone would read "12a" as
// 12.
std::optional<long long> inteiro(const std::string& s) {
    std::string t = platform::trimControles(s);
    if (t.empty()) return std::nullopt;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    for (std::size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return std::nullopt;
    // std::stoll throws when the digits don't fit a long long; such a number counts as invalid
    // instead of ending the dialog.
    try {
        return std::stoll(t);
    } catch (...) {
        return std::nullopt;
    }
}

std::string texto(const QLineEdit* e) { return e->text().toStdString(); }
void poe(QLineEdit* e, const std::string& s) { e->setText(QString::fromStdString(s)); }

QDate qdate(platform::TDateTime d) {
    platform::DateParts p = platform::DecodeDate(d);
    return QDate(p.year, p.month, p.day);
}

QLineEdit* campo(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& t) {
    auto* l = new QLabel(t, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

// The "&Ok" and Cancel buttons of a page.
QPushButton* botoes(QWidget* pagina, QVBoxLayout* layout, const char* nomeOk, QDialog* dialogo) {
    auto* linha = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&Ok"), pagina);
    ok->setObjectName(QLatin1String(nomeOk));
    ok->setDefault(true);
    auto* cancela = new QPushButton(QStringLiteral("Cancelar"), pagina);
    cancela->setObjectName(QLatin1String(nomeOk) + QStringLiteral("Cancela"));
    // With autoDefault off, Cancelar doesn't take over as the default button when it gets the
    // focus, so Enter stays with Ok.
    cancela->setAutoDefault(false);
    QObject::connect(cancela, &QPushButton::clicked, dialogo, &QDialog::reject);
    linha->addStretch();
    linha->addWidget(ok);
    linha->addWidget(cancela);
    layout->addStretch();
    layout->addLayout(linha);
    // Only Cancelar is wired here; the caller connects the returned button, because each page
    // accepts in its own way.
    return ok;
}

std::string captionOu(const std::string& caption) {
    return platform::trimControles(caption).empty() ? std::string("Critério de Pesquisa") : caption;
}

// Creates the dialog into the global, shows it on a page, and releases it afterwards.
template <typename Prepara, typename Le>
bool executa(int pagina, int largura, int altura, const std::string& caption, Prepara prepara, Le le) {
    auto janela = std::make_unique<TfrmCriterioPesquisa>();
    frmCriterioPesquisa = janela.get();
    // Declared after janela, so it is destroyed first: the global is emptied before the dialog is
    // deleted, on every way out including an exception.
    struct Esvazia {
        ~Esvazia() { frmCriterioPesquisa = nullptr; }
    } esvazia;
    janela->MostraPagina(pagina);
    janela->resize(largura, altura);
    janela->setWindowTitle(QString::fromStdString(captionOu(caption)));
    prepara(*janela);
    if (platform::ui::ExecModal(*janela) != QDialog::Accepted) return false;
    le(*janela);
    return true;
}
}  // namespace

TfrmCriterioPesquisa::TfrmCriterioPesquisa(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmCriterioPesquisa"));
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    tsIntervalo = new QWidget(PageControl1);
    tsIntervalo->setObjectName(QStringLiteral("tsIntervalo"));
    {
        auto* v = new QVBoxLayout(tsIntervalo);
        auto* g = new QGridLayout;
        lblCompra1 = rotulo(tsIntervalo, "lblCompra1", {});
        lblCompra2 = rotulo(tsIntervalo, "lblCompra2", {});
        edtCompra1 = campo(tsIntervalo, "edtCompra1");
        edtCompra2 = campo(tsIntervalo, "edtCompra2");
        for (QLineEdit* e : {edtCompra1, edtCompra2}) {
            e->setText(QStringLiteral("0"));
            e->setMaxLength(40);
            InstalaFiltroNumero(e);
            e->installEventFilter(this);
        }
        g->addWidget(lblCompra1, 0, 0);
        g->addWidget(lblCompra2, 0, 2);
        g->addWidget(edtCompra1, 1, 0);
        g->addWidget(new QLabel(QStringLiteral("à"), tsIntervalo), 1, 1);
        g->addWidget(edtCompra2, 1, 2);
        v->addLayout(g);
        connect(botoes(tsIntervalo, v, "BtNCentro", this), &QPushButton::clicked, this, [this] { BtNCentroClick(); });
    }
    tsData = new QWidget(PageControl1);
    tsData->setObjectName(QStringLiteral("tsData"));
    {
        auto* v = new QVBoxLayout(tsData);
        auto* g = new QGridLayout;
        Label5 = rotulo(tsData, "Label5", QStringLiteral("Data Inicial"));
        Label6 = rotulo(tsData, "Label6", QStringLiteral("Data Final"));
        edtEmissao1 = campo(tsData, "edtEmissao1");
        edtEmissao2 = campo(tsData, "edtEmissao2");
        DataInicio = new QCalendarWidget(tsData);
        DataInicio->setObjectName(QStringLiteral("DataInicio"));
        DataFim = new QCalendarWidget(tsData);
        DataFim->setObjectName(QStringLiteral("DataFim"));
        for (QLineEdit* e : {edtEmissao1, edtEmissao2}) {
            // The mask keeps its slashes in text() even when no digit is typed, so a blank date is
            // not an empty string; it is told apart by parsing.
            e->setInputMask(QStringLiteral("00/00/0000;_"));
            e->installEventFilter(this);
        }
        g->addWidget(Label5, 0, 0);
        g->addWidget(Label6, 0, 1);
        g->addWidget(DataInicio, 1, 0);
        g->addWidget(DataFim, 1, 1);
        g->addWidget(edtEmissao1, 2, 0);
        g->addWidget(edtEmissao2, 2, 1);
        v->addLayout(g);
        // clicked comes from the user's mouse only, so the setSelectedDate call in edtEmissaoExit
        // doesn't come back here and rewrite the edit.
        connect(DataInicio, &QCalendarWidget::clicked, this,
                [this](QDate d) { edtEmissao1->setText(d.toString(QStringLiteral("dd/MM/yyyy"))); });
        connect(DataFim, &QCalendarWidget::clicked, this,
                [this](QDate d) { edtEmissao2->setText(d.toString(QStringLiteral("dd/MM/yyyy"))); });
        connect(botoes(tsData, v, "btnDataOk", this), &QPushButton::clicked, this, [this] { btnDataOkClick(); });
    }
    tsValor = new QWidget(PageControl1);
    tsValor->setObjectName(QStringLiteral("tsValor"));
    {
        auto* v = new QVBoxLayout(tsValor);
        auto* g = new QGridLayout;
        edtValor1 = campo(tsValor, "edtValor1");
        edtValor2 = campo(tsValor, "edtValor2");
        edtValor1->setText(QStringLiteral("0,00"));
        // Stands only until the start is left: edtValor1Exit then copies the start over it.
        edtValor2->setText(QStringLiteral("99999,99"));
        for (QLineEdit* e : {edtValor1, edtValor2}) {
            InstalaFiltroDecimal(e);
            e->installEventFilter(this);
        }
        g->addWidget(new QLabel(QStringLiteral("Valor Inicial"), tsValor), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Valor Final"), tsValor), 0, 2);
        g->addWidget(edtValor1, 1, 0);
        g->addWidget(new QLabel(QStringLiteral("à"), tsValor), 1, 1);
        g->addWidget(edtValor2, 1, 2);
        v->addLayout(g);
        connect(botoes(tsValor, v, "btnValorOk", this), &QPushButton::clicked, this, &QDialog::accept);
    }
    PageControl1->addWidget(tsIntervalo);
    PageControl1->addWidget(tsData);
    PageControl1->addWidget(tsValor);
}

void TfrmCriterioPesquisa::MostraPagina(int pagina) {
    pagina_ = pagina;
    // The Pagina values 1, 5 and 9 are not positions in the stack, so the page is chosen by
    // widget. A value other than pgData and pgValor shows the number page, and primeiroCampo
    // follows the same rule.
    PageControl1->setCurrentWidget(pagina == pgData ? tsData : pagina == pgValor ? tsValor : tsIntervalo);
    DefineFoco(primeiroCampo());
}

QWidget* TfrmCriterioPesquisa::primeiroCampo() const {
    return pagina_ == pgData ? edtEmissao1 : pagina_ == pgValor ? edtValor1 : edtCompra1;
}

void TfrmCriterioPesquisa::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // MostraPagina asked for the focus while the dialog was still hidden, so it is asked for again
    // once shown.
    DefineFoco(primeiroCampo());
}

// Fills an end that is zero, blank or not a number from the start: with start 5, an end of 0
// becomes 5 and an end of 9 stays.
void TfrmCriterioPesquisa::edtCompra1Exit() {
    auto fim = inteiro(texto(edtCompra2));
    if (!fim || *fim == 0) edtCompra2->setText(edtCompra1->text());
}

void TfrmCriterioPesquisa::BtNCentroClick() {
    // An empty start counts as 0 and an empty end as the start, as the result gives them.
    if (platform::trimControles(texto(edtCompra1)).empty()) poe(edtCompra1, "0");
    // Comes after the start was defaulted, so two blank edits give 0 and 0.
    if (platform::trimControles(texto(edtCompra2)).empty()) edtCompra2->setText(edtCompra1->text());
    auto ini = inteiro(texto(edtCompra1));
    if (!ini) {
        Mensagem("Valor inválido !", tmErro);
        DefineFoco(edtCompra1);
        return;
    }
    auto fim = inteiro(texto(edtCompra2));
    if (!fim) {
        Mensagem("Valor inválido !", tmErro);
        DefineFoco(edtCompra2);
        return;
    }
    // Compared as numbers, since as text "10" would sort before "9". Equal ends are accepted.
    if (*ini > *fim) {
        Mensagem("Valor inicial maior que valor final !", tmAtencao);
        DefineFoco(edtCompra1);
        return;
    }
    accept();
}

// Returns false, with the focus sent back to the edit, when ValidaData rejects the text. Otherwise
// the calendar moves to the date if it parses; a text that passes but doesn't parse leaves the
// calendar where it was.
bool TfrmCriterioPesquisa::edtEmissaoExit(QLineEdit* edit, QCalendarWidget* calendario) {
    if (!ValidaData(texto(edit), true)) {
        DefineFoco(edit);
        return false;
    }
    if (auto d = platform::ParseDateBR(texto(edit))) calendario->setSelectedDate(qdate(*d));
    return true;
}

void TfrmCriterioPesquisa::btnDataOkClick() {
    for (QLineEdit* e : {edtEmissao1, edtEmissao2}) {
        // isVisibleTo leaves out an edit hidden within the dialog; its text may then not parse,
        // which is why the order check below tests ini and fim first.
        if (e->isVisibleTo(this) && !platform::ParseDateBR(texto(e))) {
            DefineFoco(e);
            return;
        }
    }
    auto ini = platform::ParseDateBR(texto(edtEmissao1));
    auto fim = platform::ParseDateBR(texto(edtEmissao2));
    if (ini && fim && *fim < *ini) {
        platform::ui::MessageBox(QStringLiteral("Data inicial não pode ser maior que a data final !!!"),
                                 QStringLiteral("Erro"), platform::ui::Icone::Erro, platform::ui::Botoes::Ok);
        DefineFoco(edtEmissao1);
        return;
    }
    accept();
}

// Formats the start first and then copies the result, so both edits hold the same text whatever
// the end held before.
void TfrmCriterioPesquisa::edtValor1Exit() {
    poe(edtValor1, FormataValor(RetiraPontos(texto(edtValor1))));
    edtValor2->setText(edtValor1->text());
}

void TfrmCriterioPesquisa::edtValor2Exit() { poe(edtValor2, FormataValor(RetiraPontos(texto(edtValor2)))); }

bool TfrmCriterioPesquisa::eventFilter(QObject* obj, QEvent* e) {
    // Focus losses while the dialog is not visible are ignored, so no check or message runs for a
    // window that is not on screen.
    if (e->type() == QEvent::FocusOut && isVisible()) {
        if (obj == edtCompra1)
            edtCompra1Exit();
        else if (obj == edtEmissao1)
            edtEmissaoExit(edtEmissao1, DataInicio);
        else if (obj == edtEmissao2)
            edtEmissaoExit(edtEmissao2, DataFim);
        else if (obj == edtValor1)
            edtValor1Exit();
        else if (obj == edtValor2)
            edtValor2Exit();
    }
    // The event is passed on even after a handler ran, so that the edit still does its own
    // focus-out work.
    return QDialog::eventFilter(obj, e);
}

bool CriterioData(std::string& inicio, std::string& fim, const std::string& caption) {
    inicio.clear();
    fim.clear();
    return executa(
        TfrmCriterioPesquisa::pgData, 424, 256, caption,
        [](TfrmCriterioPesquisa& f) {
            QString hoje = qdate(platform::Date()).toString(QStringLiteral("dd/MM/yyyy"));
            f.edtEmissao1->setText(hoje);
            f.edtEmissao2->setText(hoje);
            // The calendars are set separately because writing the edits in code doesn't move
            // them.
            f.DataInicio->setSelectedDate(qdate(platform::Date()));
            f.DataFim->setSelectedDate(qdate(platform::Date()));
        },
        [&](TfrmCriterioPesquisa& f) {
            inicio = texto(f.edtEmissao1);
            fim = texto(f.edtEmissao2);
        });
}

bool CriterioIntervalo(std::string& inicio, std::string& fim, const std::string& caption, const std::string& rotulo1,
                       const std::string& rotulo2) {
    inicio.clear();
    fim.clear();
    return executa(
        TfrmCriterioPesquisa::pgIntervalo, 247, 123, caption,
        [&](TfrmCriterioPesquisa& f) {
            f.lblCompra1->setText(QString::fromStdString(rotulo1));
            f.lblCompra2->setText(QString::fromStdString(rotulo2));
        },
        [&](TfrmCriterioPesquisa& f) {
            inicio = texto(f.edtCompra1);
            fim = texto(f.edtCompra2);
            // The rule of BtNCentroClick applied to the returned strings; the start comes first
            // because a blank end copies it.
            if (platform::trimControles(inicio).empty()) inicio = "0";
            if (platform::trimControles(fim).empty()) fim = inicio;
        });
}

bool CriterioValor(std::string& inicio, std::string& fim, const std::string& caption) {
    inicio = "0,00";
    fim = "0,00";
    // Nothing to prepare, because the constructor already fills both amounts and every call gets a
    // fresh dialog.
    return executa(
        TfrmCriterioPesquisa::pgValor, 247, 123, caption, [](TfrmCriterioPesquisa&) {},
        [&](TfrmCriterioPesquisa& f) {
            inicio = texto(f.edtValor1);
            fim = texto(f.edtValor2);
        });
}

}  // namespace zorv::app
