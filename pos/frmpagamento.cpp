/*
 * Takes the amount paid under each payment process, checks the sum against the total due and works
 * out the change. The grid's model is given a callback that writes an amount through the
 * connection, and the OK step sums the payments from the connection, not from the grid. An editor
 * still open must therefore be committed before that sum is read. The caller sets the total before
 * OK runs and reads the paid amount, the change and the client once the window has accepted.
 */
#include "pos/frmpagamento.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "app/erropadrao.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "platform/db/conexao.h"
#include "pos/vendacupom.h"
#include "pos/vendamodelos.h"
#include "registries/cadastroapoio.h"

namespace zorv::pos {

namespace {
// The amount editor of the grid takes decimal keys only ("." becomes ",").
class EditorValor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base delegate picks the editor widget; only a line edit gets the alignment and the key
    // filter, and any other kind is returned untouched.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setAlignment(Qt::AlignRight);
            app::InstalaFiltroDecimal(e);
        }
        return w;
    }
};

// The field is disabled because only code writes it. Its text still matters: btnOKClick parses the
// total back out of it, so it must stay in the "0,00" display form.
QLineEdit* valor(QWidget* parent, const char* nome) {
    auto* e = new QLineEdit(QStringLiteral("0,00"), parent);
    e->setObjectName(QLatin1String(nome));
    e->setAlignment(Qt::AlignRight);
    e->setEnabled(false);
    return e;
}

// The grid's open editor can be committed from outside.
class GradePagamento : public QTableView {
public:
    using QTableView::QTableView;
    // Does nothing unless an edit is in progress. When the current cell gives no editor, the
    // focused widget is taken instead, but only if it lies inside the grid. The commit has to
    // precede the close, which would otherwise discard the typed text.
    void posta() {
        if (state() != QAbstractItemView::EditingState) return;
        QWidget* editor = indexWidget(currentIndex());
        if (!editor) editor = QApplication::focusWidget();
        if (editor && isAncestorOf(editor)) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};
}  // namespace

TfrmVendaFinaliza::TfrmVendaFinaliza(QWidget* owner, platform::Conexao* conexao) : QDialog(owner), conexao_(conexao) {
    setObjectName(QStringLiteral("frmVendaFinaliza"));
    setWindowTitle(QStringLiteral("Finalizar Venda"));
    auto* layout = new QVBoxLayout(this);
    auto* totais = new QFormLayout;
    edtVlrTotal = valor(this, "edtVlrTotal");
    edtVlrPago = valor(this, "edtVlrPago");
    edtTroco = valor(this, "edtTroco");
    totais->addRow(QStringLiteral("TOTAL A PAGAR"), edtVlrTotal);
    layout->addLayout(totais);

    // The constructor's parameter hides the method of the same name, hence this->. The method also
    // copes with a null pointer by falling back to the program's connection.
    qryProcesso =
        new ModeloPagamento([this](int id, platform::Currency v) { GravaValorPago(this->conexao(), id, v); }, this);
    qryProcesso->setObjectName(QStringLiteral("qryProcesso"));
    dbPagamento = new GradePagamento(this);
    dbPagamento->setObjectName(QStringLiteral("dbPagamento"));
    dbPagamento->setModel(qryProcesso);
    // A view does not take ownership of its delegate, so the grid is made its parent to have it
    // freed.
    dbPagamento->setItemDelegate(new EditorValor(dbPagamento));
    dbPagamento->setEditTriggers(QAbstractItemView::AllEditTriggers);
    dbPagamento->setSelectionMode(QAbstractItemView::SingleSelection);
    dbPagamento->verticalHeader()->hide();
    dbPagamento->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(dbPagamento, 1);

    auto* pagos = new QFormLayout;
    pagos->addRow(QStringLiteral("TOTAL A PAGO"), edtVlrPago);
    pagos->addRow(QStringLiteral("T R O C O"), edtTroco);
    layout->addLayout(pagos);
    auto* botoes = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK (F12)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Keeps focus on Cancelar from making it the default button, so Enter stays with OK.
    BitBtn2->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(BitBtn2);
    layout->addLayout(botoes);
    resize(460, 380);

    connect(btnOK, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { btnOKClick(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // F12 anywhere in the window, the grid's editor included.
    qApp->installEventFilter(this);

    // Rows are loaded only when the payment table was built; otherwise the window opens without
    // them.
    if (CriaPagamentoTMP(this->conexao())) {
        qryProcesso->Carrega(LePagamentos(this->conexao()));
        focaValor();
    }
}

TfrmVendaFinaliza::~TfrmVendaFinaliza() = default;

platform::Conexao& TfrmVendaFinaliza::conexao() { return conexao_ ? *conexao_ : app::ConexaoMySQL(); }

void TfrmVendaFinaliza::DefineTotal(const std::string& texto) { edtVlrTotal->setText(QString::fromStdString(texto)); }
std::string TfrmVendaFinaliza::VlrTotal() const { return edtVlrTotal->text().toStdString(); }
std::string TfrmVendaFinaliza::VlrPago() const { return edtVlrPago->text().toStdString(); }
std::string TfrmVendaFinaliza::Troco() const { return edtTroco->text().toStdString(); }

std::vector<LinhaPagamento> TfrmVendaFinaliza::Pagamentos() const { return qryProcesso->Linhas(); }

void TfrmVendaFinaliza::postaEdicao() { static_cast<GradePagamento*>(dbPagamento)->posta(); }

// Opens the amount editor on the current row, or on row 0 when there is none. Column 1 holds the
// amount. With no rows there is nothing to edit.
void TfrmVendaFinaliza::focaValor() {
    if (qryProcesso->rowCount() == 0) return;
    int linha = dbPagamento->currentIndex().isValid() ? dbPagamento->currentIndex().row() : 0;
    const QModelIndex valor = qryProcesso->index(linha, 1);
    dbPagamento->setCurrentIndex(valor);
    app::DefineFoco(dbPagamento);
    // The amount's editor takes the focus with its text selected, so the first key typed replaces it.
    dbPagamento->edit(valor);
    if (QWidget* editor = dbPagamento->indexWidget(valor)) app::DefineFoco(editor);
}

// Commits the open editor first, since both queries below read what the connection holds. With
// 50,00 due, 40,00 paid stops with a message and the window stays open, while 60,00 paid goes on
// and gives 10,00 change.
void TfrmVendaFinaliza::btnOKClick() {
    postaEdicao();
    const platform::Currency pago = SomaPago(conexao());
    const auto comCliente = PrimeiroPagamentoComCliente(conexao());
    edtVlrPago->setText(QString::fromStdString(FormataNumero(pago, 2)));
    const platform::Currency devido = LeNumero(edtVlrTotal->text().toStdString(), 2);
    if (devido > pago) {
        app::Mensagem("Valor total pago inferior ao valor a pagar.", app::tmAtencao);
        focaValor();
        return;
    }
    // Drops a client kept from an earlier OK, so that IdCliente() is empty when no payment asks
    // for one or when the search is cancelled.
    idCliente_.clear();
    if (comCliente) {
        std::string codigo, nome;
        if (!registries::TfrmCadastroApoio::PesquisarCliente(codigo, nome)) {
            app::Mensagem(
                "Para a forma de pagamento '" + comCliente->dsProcesso + "', um cliente deve ser selecionado.",
                app::tmAtencao);
            return;
        }
        idCliente_ = codigo;
    }
    // Cannot be negative here, because an underpayment has already returned above.
    edtTroco->setText(QString::fromStdString(FormataNumero(pago - devido, 2)));
    accept();
}

// The filter sits on the application and sees every window's events, so the window() test keeps
// F12 in another dialog, such as the client search, from pressing this OK. Going through click()
// takes the same guarded path as the mouse, and returning true keeps the key from the grid's
// editor.
bool TfrmVendaFinaliza::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F12) {
        auto* w = qobject_cast<QWidget*>(obj);
        if (w && w->window() == this && isVisible()) {
            btnOK->click();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

}  // namespace zorv::pos
