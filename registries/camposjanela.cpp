/*
 * Builds the widgets that registry windows have in common, and converts between their contents and
 * plain strings or numbers. The builders give each widget a Qt parent, which then owns it, and an
 * object name where one is passed. A lookup field is made in two steps: its edit, button and label
 * are created first, then grupoConsulta moves them into one row.
 */
#include "registries/camposjanela.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "app/mensagens.h"
#include "platform/formatos.h"
#include "registries/frmconsultaibge.h"

namespace zorv::registries::janela {

QLineEdit* edit(QWidget* parent, const char* nome, int max, const char* mascara) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    // With a mask, Qt takes the maximum length from the mask instead.
    if (max > 0) e->setMaxLength(max);
    if (mascara) e->setInputMask(QLatin1String(mascara));
    return e;
}

QPushButton* botaoPesquisa(QWidget* parent, const char* nome) {
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QLatin1String(nome));
    // Clicking the button leaves the focus where it was, and Tab skips it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMaximumWidth(28);
    return b;
}

QLabel* rotuloDescricao(QWidget* parent, const char* nome) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(nome));
    l->setMinimumWidth(120);
    return l;
}

QWidget* grupoConsulta(QWidget* parent, QLineEdit* e, QPushButton* b, QLabel* l) {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    // The three widgets now belong to w and are destroyed with it.
    e->setParent(w);
    b->setParent(w);
    l->setParent(w);
    e->setMaximumWidth(70);
    h->addWidget(e);
    h->addWidget(b);
    h->addWidget(l, 1);
    return w;
}

QTableView* grade(QWidget* parent, const char* nome) {
    auto* g = new QTableView(parent);
    g->setObjectName(QLatin1String(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QWidget* painelBotoes(QWidget* parent, const char* nome, std::initializer_list<BotaoPainel> botoes) {
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(nome));
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (const auto& b : botoes) {
        // membro is a reference, so this fills the caller's own pointer even though b is const.
        b.membro = new QPushButton(b.texto, w);
        b.membro->setObjectName(QLatin1String(b.nome));
        // Otherwise Enter in a dialog could press one of these buttons.
        b.membro->setAutoDefault(false);
        h->addWidget(b.membro);
    }
    h->addStretch();
    return w;
}

void listaUF(QComboBox* c) {
    c->setEditable(true);
    c->addItem(QString());
    for (const auto& uf : SiglasUF()) c->addItem(QString::fromStdString(uf == "AL" ? std::string("AL ") : uf));
    // Qt selects the first item added to an empty combo, so the selection is cleared after
    // filling.
    c->setCurrentIndex(-1);
    c->lineEdit()->setMaxLength(2);
    // textEdited reports typing but not setText, so the replacement below does not trigger this
    // handler again.
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c](const QString& t) {
        if (t != t.toUpper()) c->lineEdit()->setText(t.toUpper());
    });
}

std::string texto(const QLineEdit* e) { return e->text().toStdString(); }

// A blank masked date still holds its separators, as in "  /  /    ", hence the test on digits; a
// partly typed date comes back as it stands.
std::string dataTexto(const QLineEdit* e) { return app::SoNumeros(texto(e)).empty() ? std::string() : texto(e); }

app::DefinicaoConsulta TabelaConsulta(const char* tabela, const char* chave, const char* descricao) {
    app::DefinicaoConsulta d;
    d.tabela = tabela;
    d.chave = chave;
    d.descricao = descricao;
    return d;
}

QString FormataNumero(double valor, int decimais) {
    const auto& f = platform::Formatos::Padrao();
    // With 2 decimals the pattern is "###,###,##0.00"; with 0 it has no decimal point.
    const int d = decimais < 0 ? f.CurrencyDecimals : decimais;
    std::string padrao = "###,###,##0";
    if (d > 0) padrao += "." + std::string(static_cast<std::size_t>(d), '0');
    return QString::fromStdString(platform::FormatFloat(padrao, valor, f));
}

}  // namespace zorv::registries::janela
