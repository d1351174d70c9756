/*
 * Shows recorded sales in a dialog and prints, cancels or reprints the order of the selected one.
 * A tick in the check list fills the matching slot of filtros_; MontaConsultaVenda turns the slots
 * into one query and hands its rows to the table model as display text. The coupon buttons go
 * through acao, which takes the selected id, runs the action and, on success, reloads the list and
 * selects that id again. Signal handlers run inside protege, so errors become messages.
 * RegistraVendaConsulta installs the function that builds the context and runs the dialog modally.
 */
#include "pos/frmvendaconsulta.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <memory>

#include "app/frmcriteriopesquisa.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/registro_janelas.h"
#include "platform/db/conexao.h"
#include "platform/exception.h"
#include "platform/formatos.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"
#include "pos/configuranfce.h"
#include "pos/configuranfcecomponentes.h"
#include "pos/consumidor.h"
#include "pos/emitenfce.h"
#include "pos/frmconfiguranfce.h"
#include "pos/frmconsumidor.h"
#include "pos/frmvenda.h"
#include "pos/impressaopedido.h"

namespace zorv::pos {

// The rows of the list: number, date and total, numbers right-aligned.
class ModeloVendaConsulta : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Cells are stored already formatted, except that id is also the key the actions use, so it
    // must stay the plain id_venda text.
    struct Linha {
        QString id;
        QString data;
        QString total;
    };

    // The reset pair makes the view drop its indexes and with them the selection, so a caller that
    // wants the same row current must select it again afterwards.
    void carrega(std::vector<Linha> linhas) {
        beginResetModel();
        linhas_ = std::move(linhas);
        endResetModel();
    }
    // Null when i is out of range. The pointer refers into linhas_ and is good until the next
    // carrega.
    const Linha* linha(int i) const {
        return i >= 0 && i < static_cast<int>(linhas_.size()) ? &linhas_[static_cast<std::size_t>(i)] : nullptr;
    }
    // A valid parent is a cell, and cells of a table have no children, hence 0; columnCount
    // follows the same rule.
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : static_cast<int>(linhas_.size());
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& i, int role) const override {
        const Linha* l = i.isValid() ? linha(i.row()) : nullptr;
        if (!l) return {};
        // Column 1, the date, falls through to the role test below and keeps the view's default
        // alignment.
        if (role == Qt::TextAlignmentRole && i.column() != 1)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        if (role != Qt::DisplayRole) return {};
        return i.column() == 0 ? l->id : i.column() == 1 ? l->data : l->total;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        static const char* const nomes[] = {"Número", "Data", "Total"};
        return s >= 0 && s < 3 ? QString::fromUtf8(nomes[s]) : QVariant();
    }

private:
    std::vector<Linha> linhas_;
};

namespace {

// Each value is both a row of clbCriterio and an index into filtros_, so the order must match the
// labels added in the constructor.
enum Item { itNumero = 0, itEmissao = 1, itValor = 2 };

// Exceptions must not leave a slot called by Qt. EAbort ends the action without a message; other
// standard exceptions are shown as errors.
void protege(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::EAbort&) {
    } catch (const std::exception& e) {
        app::Mensagem(e.what(), app::tmErro);
    }
}

std::string hoje() { return platform::FormatDateTime(platform::Formatos::Padrao().ShortDateFormat, platform::Date()); }

}  // namespace

// ctx is held by reference and must outlive the dialog. The vector starts with three default
// filters, one per check-list row.
TfrmVendaConsulta::TfrmVendaConsulta(ContextoNFCe& ctx, std::function<bool(const std::string&)> imprimePedido,
                                     QWidget* owner)
    : QDialog(owner), ctx_(ctx), imprimePedido_(std::move(imprimePedido)), filtros_(3) {
    setObjectName(QStringLiteral("frmVendaConsulta"));
    setWindowTitle(QStringLiteral("Consulta Venda"));
    frmVendaConsulta = this;

    platform::ui::Formulario f(this);
    auto g = f.grupo("gbPesquisa", QStringLiteral("Pesquisa"));
    g.cria(ZORV_MEMBRO(clbCriterio));
    for (const char* nome : {"Número", "Emissão", "Valor"}) {
        auto* item = new QListWidgetItem(QString::fromUtf8(nome), clbCriterio);
        // Without ItemIsSelectable a row can be ticked but not highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    clbCriterio->setMaximumHeight(72);
    g.linha(clbCriterio);
    f.cria(ZORV_MEMBRO(DBGrid1));
    qryMovimento = new ModeloVendaConsulta(this);
    DBGrid1->setModel(qryMovimento);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    f.linha(DBGrid1, 1);
    f.botoes({{ZORV_MEMBRO(Button1), QStringLiteral("Imprimir Cupom")},
              {ZORV_MEMBRO(btnCancela), QStringLiteral("Cancelar Cupom")},
              {ZORV_MEMBRO(Button2), QStringLiteral("Imprimir Pedido")}});
    f.concluir();
    resize(520, 480);

    // Connected after the rows were created and unticked, because itemChanged also fires for
    // changes made by code and would open a range dialog during construction.
    connect(clbCriterio, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        protege([this, item] { clbCriterioClickCheck(clbCriterio->row(item)); });
    });
    connect(Button1, &QPushButton::clicked, this, [this] { protege([this] { Button1Click(); }); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { protege([this] { btnCancelaClick(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { protege([this] { Button2Click(); }); });
}

TfrmVendaConsulta::~TfrmVendaConsulta() {
    // The test keeps the pointer of another window that was created after this one.
    if (frmVendaConsulta == this) frmVendaConsulta = nullptr;
}

void TfrmVendaConsulta::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog can receive further show events; the flag keeps a later one from putting back
    // today's filter over the user's choices.
    if (mostrada_) return;
    mostrada_ = true;
    protege([this] { FormShow(); });
}

void TfrmVendaConsulta::marca(int item, bool marcado) {
    // Without the blocker, setCheckState would emit itemChanged and enter clbCriterioClickCheck
    // again, asking for a range or rebuilding the list twice.
    const QSignalBlocker bloqueio(clbCriterio);
    clbCriterio->item(item)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

void TfrmVendaConsulta::FormShow() {
    // The slot is filled directly and the tick is set silently, so the window opens on today's
    // sales without asking for dates. Both ends are today: a range of one day.
    filtros_[itEmissao] = FiltroEmissao(hoje(), hoje(), true);
    marca(itEmissao, true);
    MontaConsultaVenda();
}

void TfrmVendaConsulta::clbCriterioClickCheck(int item) {
    if (item < 0 || item >= static_cast<int>(filtros_.size())) return;
    FiltroVenda& filtro = filtros_[static_cast<std::size_t>(item)];
    filtro = {};
    if (clbCriterio->item(item)->checkState() == Qt::Checked) {
        std::string a, b;
        bool ok = false;
        if (item == itNumero) {
            ok = app::CriterioIntervalo(a, b, "Número", "Número Inicial", "Número Final");
            if (ok) filtro = FiltroNumero(a, b);
        } else if (item == itEmissao) {
            ok = app::CriterioData(a, b, "Data de Emissão");
            if (ok) filtro = FiltroEmissao(a, b);
        } else {
            ok = app::CriterioValor(a, b, "Valor Total");
            if (ok) filtro = FiltroValor(a, b);
        }
        if (!ok) marca(item, false);
    }
    // Runs even when no range was confirmed, since the slot's former filter is already gone and
    // the list must agree with it.
    MontaConsultaVenda();
}

void TfrmVendaConsulta::MontaConsultaVenda() {
    const app::InstrucaoSQL consulta = ConsultaVenda(filtros_);
    QSqlQuery q = ctx_.conexao.Consultar(consulta.sql, consulta.params);
    std::vector<ModeloVendaConsulta::Linha> linhas;
    const auto& fmt = platform::Formatos::Padrao();
    while (q.next()) {
        const QDate d = q.value(1).toDate();
        // A null or unreadable date becomes an empty cell.
        linhas.push_back({q.value(0).toString(), d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                          QString::fromStdString(platform::FormatFloat("###,###,##0.00", q.value(2).toDouble(), fmt))});
    }
    qryMovimento->carrega(std::move(linhas));
    clbCriterio->setToolTip(QString::fromStdString(DicaFiltros(filtros_)));
}

std::string TfrmVendaConsulta::VendaSelecionada() const {
    const QModelIndexList linhas = DBGrid1->selectionModel()->selectedRows();
    if (linhas.isEmpty()) return {};
    const auto* l = qryMovimento->linha(linhas.first().row());
    return l ? l->id.toStdString() : std::string();
}

void TfrmVendaConsulta::SelecionaVenda(const std::string& idVenda) {
    DBGrid1->clearSelection();
    // After a reload the sale may no longer match the filters; the loop then ends with no row
    // selected.
    for (int i = 0; i < qryMovimento->rowCount(); ++i)
        if (qryMovimento->linha(i)->id.toStdString() == idVenda) {
            DBGrid1->selectRow(i);
            return;
        }
}

// The id is read before f runs because the reload discards the selection. With no row selected f
// receives "". When f returns false or throws, the list is left untouched.
void TfrmVendaConsulta::acao(const std::function<bool(const std::string&)>& f) {
    const std::string id = VendaSelecionada();
    if (!f(id)) return;
    MontaConsultaVenda();
    SelecionaVenda(id);
}

void TfrmVendaConsulta::Button1Click() {
    acao([this](const std::string& id) { return ImprimeCupomVenda(ctx_, id); });
}

// The button stays disabled while the cancellation runs, so a second click cannot start another.
// It catches errors itself in order to enable the button before the message appears.
void TfrmVendaConsulta::btnCancelaClick() {
    btnCancela->setEnabled(false);
    try {
        acao([this](const std::string& id) { return CancelaCupomVenda(ctx_, id); });
    } catch (const std::exception& e) {
        btnCancela->setEnabled(true);
        app::Mensagem(e.what(), app::tmErro);
        return;
    }
    btnCancela->setEnabled(true);
}

// Does not use acao: after an order is printed the list and its selection stay as they are.
void TfrmVendaConsulta::Button2Click() { ImprimePedidoVenda(ctx_.conexao, VendaSelecionada(), imprimePedido_); }

void RegistraVendaConsulta() {
    // The lambda runs at each opening, so it takes the fiscal component and printer in place at
    // that moment. Without the fiscal component the window does not open.
    AbreVendaConsulta = [](QWidget* owner) {
        const DestinoNFCe destino = DestinoPrincipal();
        if (!destino.NFCe) {
            app::Mensagem(app::kMsgModuloIndisponivel, app::tmAviso);
            return static_cast<int>(QDialog::Rejected);
        }
        ContextoNFCe ctx{app::ConexaoMySQL(), *destino.NFCe, {app::IdEmpresa, app::IdAlmoxarifado}, {}, {}};
        ctx.configura = [] { RecarregaConfiguracaoNFCe(app::frmPrincipal); };
        ctx.consumidor = [](const std::string& id) { return IdentificaConsumidorNFCe(app::frmPrincipal, id); };
        printing::TZorvPosPrinter* impressora = destino.PosPrinter;
        // A missing printer is reported when an order is requested, so the rest of the window
        // still works without one.
        auto pedido = [impressora](const std::string& id) {
            if (!impressora) {
                app::Mensagem(app::kMsgModuloIndisponivel, app::tmAviso);
                return false;
            }
            return ImprimirPedido(app::ConexaoMySQL(), *impressora, id, ArquivoConfiguracaoNFCe());
        };
        // ctx is a local of this lambda; running the dialog modally here keeps it alive for as
        // long as the window uses it.
        TfrmVendaConsulta janela(ctx, pedido, owner);
        return platform::ui::ExecModal(janela);
    };
}

}  // namespace zorv::pos
