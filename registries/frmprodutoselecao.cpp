/*
 * Lists products by search text, match mode and ticked criteria, and opens the record window,
 * deletion and label report for the current one. The handlers change the widgets or Criterios,
 * then Pesquisar gathers both into a filter, has the rows built in the database, reads them back
 * and hands them to the model behind the grid. Building and reading must share the connection that
 * estoque() opens on demand, because the rows pass through a temporary table. A rebuild ends on
 * the first row, so code that wants to keep its place saves code and row beforehand and goes
 * through recarrega.
 */
#include "registries/frmprodutoselecao.h"

#include <QButtonGroup>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>

#include "app/erropadrao.h"
#include "app/frmcriteriopesquisa.h"
#include "app/frmprocurar.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/registro_janelas.h"
#include "app/rotinas.h"
#include "platform/db/conexao.h"
#include "platform/formatos.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"
#include "registries/cadastroapoio.h"
#include "registries/frmproduto.h"
#include "registries/relvendas.h"

namespace zorv::registries {

namespace {

struct ColunaProduto {
    const char* campo;
    const char* titulo;
    int largura;  // minimum width in pixels, 0 when not set
    // Marks the columns whose row value is a QVariant that may be null; data formats and
    // right-aligns these.
    bool decimal;
};
// The position in this table is the column number. The switch in valorDe follows the same order
// and data treats column 1 as the stock, so a column moved or added here has to be moved or added
// there too.
const ColunaProduto kColunas[] = {
    {"id_produto", "Código", 110, false}, {"qtd", "Estoque", 0, true},       {"ds_produto", "Descrição", 219, false},
    {"vlr_valor", "Valor", 112, true},    {"ds_grupo", "Grupo", 110, false}, {"ds_marca", "Marca", 158, false},
};
constexpr int kNumColunas = static_cast<int>(std::size(kColunas));
// The position of a label is its index in Criterios and in the filter. clbCriterioClickCheck picks
// the condition by the label's text, upper-cased and without accents, so a renamed label needs its
// branch there renamed as well.
const char* const kCriterios[] = {"Código Produto", "Marca", "Grupo", "Valor"};

// Returns a reference either to the row's own QVariant or, for text columns, to the caller's texto
// after filling it. The result is therefore usable only while both the row and texto live. The
// default branch serves column 5, the brand; the caller checks the range.
const QVariant& valorDe(const LinhaProduto& l, int coluna, QVariant& texto) {
    switch (coluna) {
        case 0:
            return texto = l.id_produto;
        case 1:
            return l.qtd;
        case 2:
            return texto = l.ds_produto;
        case 3:
            return l.vlr_valor;
        case 4:
            return texto = l.ds_grupo;
        default:
            return texto = l.ds_marca;
    }
}

}  // namespace

// A valid parent gets no rows or columns, as Qt expects of a flat table.
int ModeloProdutos::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : static_cast<int>(linhas_.size()); }
int ModeloProdutos::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : kNumColunas; }

// Compares the text of the names, not the pointers, and is case-sensitive; campo must not be null.
int ModeloProdutos::Coluna(const char* campo) {
    for (int c = 0; c < kNumColunas; ++c)
        if (std::string_view(kColunas[c].campo) == campo) return c;
    return -1;
}

QVariant ModeloProdutos::data(const QModelIndex& i, int role) const {
    // Checked before kColunas and linhas_ are indexed, so an index beyond the current rows gives
    // an empty value.
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= kNumColunas) return {};
    const ColunaProduto& col = kColunas[i.column()];
    if (role == Qt::TextAlignmentRole && col.decimal) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    // Has to outlive v, which refers to it in the text columns.
    QVariant texto;
    const QVariant& v = valorDe(linhas_[static_cast<std::size_t>(i.row())], i.column(), texto);
    if (!col.decimal) return v;
    // A null is caught before the decimal conversion: a null stock shows as 0,000, a null price as
    // an empty cell.
    if (v.isNull()) return i.column() == 1 ? QStringLiteral("0,000") : QString();
    return QString::fromStdString(platform::FormatarComMascara(platform::DecimalDe(v), "###,###,##0.00", ',', '.'));
}

// Only the column titles come from kColunas; other roles and the row headers fall back to Qt's
// defaults.
QVariant ModeloProdutos::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= kNumColunas || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    return QString::fromUtf8(kColunas[section].titulo);
}

// The reset makes attached views drop their current index and selection, which is why Pesquisar
// calls IrPara afterwards. References obtained earlier from Linha are no longer valid once the
// rows are replaced.
void ModeloProdutos::Define(std::vector<LinhaProduto> linhas) {
    beginResetModel();
    linhas_ = std::move(linhas);
    endResetModel();
}

// Builds the widgets first and connects the signals last, so adding the criteria and checking the
// first radio button run no handler. No database work happens here; the first list is built by
// showEvent.
TfrmProdutoSelecao::TfrmProdutoSelecao(QWidget* owner)
    : QDialog(owner), Criterios(std::size(kCriterios)), ADOEstoque(std::make_unique<platform::Conexao>()) {
    setObjectName(QStringLiteral("frmProdutoSelecao"));
    setWindowTitle(QStringLiteral("Produtos"));
    namespace ui = platform::ui;
    ui::Formulario f(this);
    f.cria(ZORV_MEMBRO(clbCriterio));
    clbCriterio->setFlow(QListView::LeftToRight);
    clbCriterio->setWrapping(true);
    clbCriterio->setGridSize(QSize(150, 22));
    // Lets eventFilter recompute the grid when the list is resized; the 150 set above only holds
    // until then.
    clbCriterio->viewport()->installEventFilter(this);
    clbCriterio->setFixedHeight(52);
    // Two rows always fit: no room kept for a scroll bar, which would push the third column down.
    clbCriterio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    clbCriterio->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const char* t : kCriterios) {
        auto* item = new QListWidgetItem(QString::fromUtf8(t), clbCriterio);
        // Without the selectable flag an item can be ticked but never highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    f.linha(QStringLiteral("Critérios"), clbCriterio);
    f.cria(ZORV_MEMBRO(edtProduto));
    f.cria(ZORV_MEMBRO(rgCriterio), QStringLiteral("Critério"));
    f.linha(QStringLiteral("Produto"), {edtProduto, rgCriterio});
    auto* lc = new QHBoxLayout(rgCriterio);
    rbIniciaCom = new QRadioButton(QStringLiteral("Inicia com"), rgCriterio);
    rbIniciaCom->setObjectName(QStringLiteral("rbIniciaCom"));
    rbContem = new QRadioButton(QStringLiteral("Contém"), rgCriterio);
    rbContem->setObjectName(QStringLiteral("rbContem"));
    criterio_ = new QButtonGroup(this);
    criterio_->addButton(rbIniciaCom, 0);
    criterio_->addButton(rbContem, 1);
    lc->addWidget(rbIniciaCom);
    lc->addWidget(rbContem);
    // Gives the group a checked button from the start; Pesquisar reads only rbContem and takes the
    // other case as "Inicia com".
    rbIniciaCom->setChecked(true);
    f.cria(ZORV_MEMBRO(dbProduto));
    f.linha(dbProduto, 1);
    f.botoes({{BitBtn1, "BitBtn1", QStringLiteral("&Incluir")},
              {btnVisualizar, "btnVisualizar", QStringLiteral("&Visualizar")},
              {BitBtn5, "BitBtn5", QStringLiteral("Excluir")},
              {BitBtn4, "BitBtn4", QStringLiteral("Im&primir")}});
    f.concluir();
    // Enter in the search or on a row must not start an inclusion.
    BitBtn1->setDefault(false);
    BitBtn1->setAutoDefault(false);

    qryProduto = new ModeloProdutos(this);
    qryProduto->setObjectName(QStringLiteral("qryProduto"));
    // The model must be set before columns are hidden or sized, since the header has no sections
    // without one. Its column count is fixed, so this works while the list is still empty.
    dbProduto->setModel(qryProduto);
    dbProduto->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbProduto->setSelectionMode(QAbstractItemView::SingleSelection);
    dbProduto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbProduto->verticalHeader()->hide();
    dbProduto->verticalHeader()->setDefaultSectionSize(dbProduto->fontMetrics().height() + 6);
    QFont titulos = dbProduto->horizontalHeader()->font();
    titulos.setPixelSize(13);
    dbProduto->horizontalHeader()->setFont(titulos);
    dbProduto->setColumnHidden(ModeloProdutos::Coluna("qtd"), true);
    // The widths given are minimums: a column grows to its title.
    const QFontMetrics fm(titulos);
    for (int c = 0; c < kNumColunas; ++c) {
        const int titulo = fm.horizontalAdvance(QString::fromUtf8(kColunas[c].titulo)) + 24;
        // Takes the largest of the table's minimum, the title with 24 pixels of margin, and the
        // present width. For the stock the first is 0 and the last is 0 too because the column is
        // hidden, so its title decides.
        dbProduto->setColumnWidth(c, std::max({kColunas[c].largura, titulo, dbProduto->columnWidth(c)}));
    }
    resize(760, 520);

    // Turns a member function into a slot that runs inside ProtegeEvento. The slot takes no
    // arguments, so Qt drops those of idClicked, clicked and doubleClicked. It captures m by value
    // and stays valid after protege is gone.
    const auto protege = [this](void (TfrmProdutoSelecao::*m)()) {
        return [this, m] { app::ProtegeEvento([this, m] { (this->*m)(); }); };
    };
    // Each change of the text rebuilds the whole list, including the clearing done by
    // rgCriterioClick.
    connect(edtProduto, &QLineEdit::textChanged, this, [this] {
        app::ProtegeEvento([this] {
            if (!Pesquisar()) app::Mensagem(kMsgFalhaPreparo, app::tmErro);
        });
    });
    connect(criterio_, &QButtonGroup::idClicked, this, protege(&TfrmProdutoSelecao::rgCriterioClick));
    // itemChanged also fires when code changes a tick, which clbCriterioClickCheck has to block
    // when it undoes one.
    connect(clbCriterio, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        app::ProtegeEvento([this, item] { clbCriterioClickCheck(clbCriterio->row(item)); });
    });
    connect(BitBtn1, &QPushButton::clicked, this, protege(&TfrmProdutoSelecao::BitBtn1Click));
    connect(btnVisualizar, &QPushButton::clicked, this, protege(&TfrmProdutoSelecao::btnVisualizarClick));
    connect(BitBtn5, &QPushButton::clicked, this, protege(&TfrmProdutoSelecao::BitBtn5Click));
    connect(BitBtn4, &QPushButton::clicked, this, protege(&TfrmProdutoSelecao::BitBtn4Click));
    connect(dbProduto, &QAbstractItemView::doubleClicked, this, protege(&TfrmProdutoSelecao::btnVisualizarClick));

    stringConexao_ = app::ConexaoMySQL().ConnectionString();
}

TfrmProdutoSelecao::~TfrmProdutoSelecao() {
    // Closing the connection discards the temporary table.
    ADOEstoque->Close();
    // The global may already refer to another window, so it is cleared only when it points to this
    // one.
    if (frmProdutoSelecao == this) frmProdutoSelecao = nullptr;
}

// Opens the connection on first use and again if it was lost. A new session starts without the
// temporary table, so callers build the list before reading it, as Pesquisar does.
platform::Conexao& TfrmProdutoSelecao::estoque() {
    if (!ADOEstoque->Connected()) ADOEstoque->Open(stringConexao_);
    return *ADOEstoque;
}

bool TfrmProdutoSelecao::eventFilter(QObject* o, QEvent* e) {
    // The criteria stand in three columns.
    if (o == clbCriterio->viewport() && e->type() == QEvent::Resize)
        clbCriterio->setGridSize(QSize(std::max(60, clbCriterio->viewport()->width() / 3), 22));
    return QDialog::eventFilter(o, e);
}

void TfrmProdutoSelecao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as a restore after minimising, and keep
    // the list and the current row.
    if (e->spontaneous()) return;
    app::ProtegeEvento([this] {
        if (!Pesquisar()) app::Mensagem(kMsgFalhaPreparo, app::tmErro);
    });
}

bool TfrmProdutoSelecao::Pesquisar() {
    FiltroListaProdutos f;
    // Bounded by the shorter of the two lists; an empty condition is copied as well and stands for
    // a criterion that is off.
    for (std::size_t i = 0; i < f.criterios.size() && i < Criterios.size(); ++i) f.criterios[i] = Criterios[i];
    f.busca = edtProduto->text().toStdString();
    f.contem = rbContem->isChecked();
    // Leaving before Define is what keeps the old rows on a failure.
    if (!MontaListaProdutos(estoque(), f)) return false;
    qryProduto->Define(LeProdutoTMP(estoque()));
    IrPara(0);
    return true;
}

int TfrmProdutoSelecao::Linhas() const { return qryProduto->rowCount(); }

// Falls back to the first row when the grid has no current one, so -1 means exactly that the list
// is empty.
int TfrmProdutoSelecao::LinhaAtual() const {
    const QModelIndex i = dbProduto->currentIndex();
    if (i.isValid() && i.row() < Linhas()) return i.row();
    return Linhas() > 0 ? 0 : -1;
}

std::string TfrmProdutoSelecao::CodigoAtual() const {
    const int r = LinhaAtual();
    return r < 0 ? std::string() : qryProduto->Linha(r).id_produto.toStdString();
}

void TfrmProdutoSelecao::IrPara(int linha) {
    // Also keeps std::clamp valid, as its upper bound would be -1 for an empty list.
    if (Linhas() == 0) return;
    // After the last of 10 rows is deleted, row 9 is asked for with 9 rows left and becomes 8. The
    // -1 saved from an empty list becomes 0.
    linha = std::clamp(linha, 0, Linhas() - 1);
    dbProduto->setCurrentIndex(qryProduto->index(linha, 0));
    dbProduto->selectRow(linha);
}

void TfrmProdutoSelecao::recarrega(const std::string& codigo, int linha) {
    if (!Pesquisar()) {
        app::Mensagem(kMsgFalhaPreparo, app::tmErro);
        return;
    }
    // The code is tried first because an edit may have moved the product to another row; the row
    // number serves when the code has left the list, as after a deletion.
    const QString procurado = QString::fromStdString(codigo);
    for (int r = 0; r < Linhas(); ++r)
        if (qryProduto->Linha(r).id_produto == procurado) return IrPara(r);
    IrPara(linha);
}

namespace {

// The search window; on OK the chosen row's code and description.
bool procura(const app::PartesProcura& partes, std::string& codigo, std::string& descricao) {
    auto r = app::Procurar(partes);
    // On cancel codigo and descricao keep what they held.
    if (!r) return false;
    codigo = r->codigo;
    descricao = r->descricao;
    return true;
}

}  // namespace

bool TfrmProdutoSelecao::PesquisaMarca(std::string& codigo, std::string& descricao) {
    return procura(
        {"Select id_marca as Codigo,        ds_marca as Descricao ", "From Marca ", {}, "Order By ds_marca "}, codigo,
        descricao);
}

bool TfrmProdutoSelecao::PesquisaGrupo(std::string& codigo, std::string& descricao) {
    return procura(
        {"Select id_grupo as Codigo,        ds_grupo as Descricao ", "From ProdutoGrupo ", {}, "Order By ds_grupo "},
        codigo, descricao);
}

// Stores the condition for one criterion and rebuilds the list. The condition starts empty and is
// filled only when its dialog is confirmed, so unticking and cancelling both end by clearing the
// criterion.
void TfrmProdutoSelecao::clbCriterioClickCheck(int item) {
    if (item < 0 || item >= clbCriterio->count() || item >= static_cast<int>(Criterios.size())) return;
    QListWidgetItem* it = clbCriterio->item(item);
    app::SqlCond condicao;
    if (it->checkState() == Qt::Checked) {
        // Turns "Código Produto" into "CODIGO PRODUTO", the form the branches compare with.
        const std::string nome =
            QString::fromStdString(app::RetiraAcentos(it->text().toStdString())).toUpper().toStdString();
        std::string a, b;
        if (nome == "CODIGO PRODUTO") {
            if (app::CriterioIntervalo(a, b, "Produto", "Código Inicial", "Código Final"))
                condicao = CriterioCodigoProduto(a, b);
        } else if (nome == "MARCA") {
            // The description returned in b is not needed for the condition.
            if (PesquisaMarca(a, b)) condicao = CriterioMarcaProduto(a);
        } else if (nome == "GRUPO") {
            if (PesquisaGrupo(a, b)) condicao = CriterioGrupoProduto(a);
        } else if (nome == "VALOR") {
            if (app::CriterioValor(a, b, "Entre com o valor")) condicao = CriterioValorProduto(a, b);
        }
    }
    Criterios[static_cast<std::size_t>(item)] = condicao;
    if (condicao.vazia()) {
        // Without the blocker, removing the tick would emit itemChanged, re-enter this method and
        // rebuild the list twice.
        const QSignalBlocker b(clbCriterio);
        it->setCheckState(Qt::Unchecked);
    }
    if (!Pesquisar()) app::Mensagem(kMsgFalhaPreparo, app::tmErro);
}

void TfrmProdutoSelecao::rgCriterioClick() {
    // Clearing a filled search rebuilds the list through textChanged, with the new match mode
    // already checked. If the search is empty no signal is sent and the list stays.
    edtProduto->clear();
    app::DefineFoco(edtProduto);
}

void TfrmProdutoSelecao::abreProduto(const std::string& codigo) {
    // Row and code are saved first because the grid may change before recarrega. After an
    // inclusion this brings back the product that was current before, not the new one.
    const int linha = LinhaAtual();
    const std::string atual = CodigoAtual();
    if (!frmProduto) frmProduto = new TfrmProduto(this);
    // Takes ownership of the window, whether just made or already there, and deletes it on
    // leaving, even by an exception. frmProduto must be null again by the next call.
    const std::unique_ptr<TfrmProduto> janela(frmProduto);
    janela->CodigoProduto = codigo;
    platform::ui::ExecModal(*janela);
    recarrega(atual, linha);
}

void TfrmProdutoSelecao::btnVisualizarClick() {
    // Dropping the focus delivers the widget's FocusOut before the record window opens.
    if (QWidget* w = focusWidget()) w->clearFocus();
    if (LinhaAtual() < 0) {
        app::Mensagem("Nenhum registro selecionado para a visualização !", app::tmAtencao);
        return;
    }
    abreProduto(CodigoAtual());
}

void TfrmProdutoSelecao::BitBtn1Click() {
    if (QWidget* w = focusWidget()) w->clearFocus();
    // The empty code tells an inclusion apart from the call in btnVisualizarClick.
    abreProduto({});
}

void TfrmProdutoSelecao::BitBtn5Click() {
    const int linha = LinhaAtual();
    if (linha < 0) {
        app::Mensagem("Nenhum registro selecionado para a EXCLUSÃO !", app::tmAtencao);
        return;
    }
    const LinhaProduto& l = qryProduto->Linha(linha);
    // A copy, because recarrega replaces the rows that l refers to.
    const std::string codigo = l.id_produto.toStdString();
    if (!app::Confirma("Confirma a exclusão do produto ?\r Código: [" + codigo + "] \rDescrição: [" +
                           l.ds_produto.toStdString() + "]\r",
                       app::tmPergunta, 2))
        return;
    // Deletes on the main connection, not on the list's own; the grid shows the change only after
    // the rebuild below.
    if (!ExcluiProduto(app::ConexaoMySQL(), codigo)) {
        app::Mensagem("Não foi possível realizar a EXCLUSÃO \r\rMotivo: código vinculado \r", app::tmErro);
        return;
    }
    // The deleted code is no longer found, so the same row number becomes current: deleting row 4
    // leaves the product that followed it selected.
    recarrega(codigo, linha);
}

void TfrmProdutoSelecao::BitBtn4Click() {
    if (LinhaAtual() < 0) {
        app::Mensagem("Nenhum produto selecionado.", app::tmAtencao);
        return;
    }
    FiltroProdutos f;
    // Only the product is set in the filter, so the report is asked for the current row's code
    // alone.
    f.produto = CodigoAtual();
    RelatorioProdutoCodigoBarra(f);
}

void RegistraProdutoSelecao() {
    app::RegistraModal(app::Janela::ProdutoSelecao, [](QWidget*) {
        std::string codigo;
        // Nobody waits for a choice when the window is opened this way, so the code is dropped and
        // the result is 0 however it closes.
        TfrmCadastroApoio::SelecionarProduto(codigo);
        return 0;
    });
}

}  // namespace zorv::registries
