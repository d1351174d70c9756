/*
 * Runs the point-of-sale window, with one page for entering items and another for finding a
 * product. Leaving the code field looks the product up, leaving a number field recomputes the
 * line, and saving writes the item to the connection and then brings the grid up to date. Whether
 * the code field is enabled decides what saving does: enabled inserts a new item, disabled alters
 * the one in idEdicao_. An application-wide event filter supplies the focus and key handling that
 * drives these steps. Finishing the sale is handed to pos::FinalizaVenda, which works on the
 * window through callbacks.
 */
#include "pos/frmvenda.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <memory>

#include "app/erropadrao.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "platform/db/conexao.h"
#include "platform/ui/conversao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"
#include "pos/finalizavenda.h"
#include "pos/vendacupom.h"
#include "pos/vendamodelos.h"

namespace zorv::pos {

namespace {
namespace ui = platform::ui;

using platform::ui::q;
using platform::ui::s;

// A number field: its first text, aligned right.
QLineEdit* numero(QLineEdit* e, const char* texto) {
    // Hands back the field it was given, so a call can wrap the creation of the field and be
    // followed by setEnabled.
    e->setText(QString::fromLatin1(texto));
    e->setAlignment(Qt::AlignRight);
    return e;
}

// A read-only grid of whole rows.
QTableView* grade(QTableView* g) {
    // Returns the view so that setModel can be chained. Cell editing is off because items are
    // changed through the entry fields.
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    return g;
}

// An empty factory means that no window was registered for the menu entry, and calling it would
// throw; the user gets a message instead.
void abreOuIndisponivel(const app::FabricaModal& f, QWidget* owner) {
    if (f)
        f(owner);
    else
        app::Mensagem(app::kMsgModuloIndisponivel, app::tmAviso);
}
}  // namespace

TfrmVenda::TfrmVenda(QWidget* owner, platform::Conexao* conexao) : QDialog(owner), conexao_(conexao) {
    setObjectName(QStringLiteral("frmVenda"));
    setWindowTitle(QStringLiteral("PDV"));
    ui::Formulario f(this);
    auto* menu = new QMenuBar(this);
    auto* relatorios = menu->addMenu(QStringLiteral("Relatórios"));
    auto* vendasDia = relatorios->addAction(QStringLiteral("Vendas do dia"));
    vendasDia->setObjectName(QStringLiteral("Vendasdodia1"));
    auto* configuracoes = menu->addMenu(QStringLiteral("Configurações"));
    auto* cupomFiscal = configuracoes->addAction(QStringLiteral("Cupom Fiscal"));
    cupomFiscal->setObjectName(QStringLiteral("Empresa1"));
    auto* ultimoCupom = configuracoes->addAction(QStringLiteral("Último cupom gerado"));
    ultimoCupom->setObjectName(QStringLiteral("ltimocupomgerado1"));
    f.menu(menu);
    f.linha(f.cria(ZORV_MEMBRO(nbControle)), 1);

    // Page "Principal": item entry.
    tsPrincipal = new QWidget(nbControle);
    tsPrincipal->setObjectName(QStringLiteral("Principal"));
    nbControle->addWidget(tsPrincipal);
    {
        ui::Formulario p = f.parte(tsPrincipal);
        p.semMargens();
        p.cria(ZORV_MEMBRO(edtCodigo))->setMaxLength(13);
        app::InstalaFiltroNumero(edtCodigo);
        p.cria(ZORV_MEMBRO(lblProduto))->setReadOnly(true);
        // Keeps Tab and clicks from focusing this field, which only displays text. A double click
        // on it still arrives through eventFilter.
        lblProduto->setFocusPolicy(Qt::NoFocus);
        p.colunas({{QStringLiteral("Entre com o código do produto"), edtCodigo}, {QString(), lblProduto, 1}});
        numero(p.cria(ZORV_MEMBRO(edtQtd)), "1,000");
        app::InstalaFiltroDecimal(edtQtd);
        numero(p.cria(ZORV_MEMBRO(edtVlrUnit)), "0,00");
        app::InstalaFiltroDecimal(edtVlrUnit);
        // Unlike the quantity and the price, this field has no key filter, so text that is not a
        // number can be typed; ValidaItem refuses it on saving.
        numero(p.cria(ZORV_MEMBRO(edtDesconto)), "0,00");
        numero(p.cria(ZORV_MEMBRO(edtVlrTotal)), "0,00")->setEnabled(false);
        p.colunas({{QStringLiteral("Quantidade"), edtQtd, 1},
                   {QStringLiteral("Preço Unitário"), edtVlrUnit, 1},
                   {QStringLiteral("Valor de desconto"), edtDesconto, 1},
                   {QStringLiteral("Preço Total"), edtVlrTotal, 1},
                   {QString(), p.cria(ZORV_MEMBRO(btnGrava), QStringLiteral("Gravar"))}});
        qryItens = new ModeloItensCupom(this);
        qryItens->setObjectName(QStringLiteral("qryItens"));
        grade(p.cria(ZORV_MEMBRO(DBGrid1)))->setModel(qryItens);
        DBGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        // Makes the grid emit customContextMenuRequested, which is connected below to open
        // PopupMenu1.
        DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
        p.linha(DBGrid1, 1);
        auto* rotuloTotal = p.cria<QLabel>("lblTotalVenda", QStringLiteral("TOTAL DA VENDA"));
        rotuloTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        numero(p.cria(ZORV_MEMBRO(edtTotalVenda)), "0,00")->setEnabled(false);
        // Disabled and out of the focus chain, but drawn in large black text, not as a disabled field.
        edtTotalVenda->setFocusPolicy(Qt::NoFocus);
        QFont grande = edtTotalVenda->font();
        grande.setPointSizeF(grande.pointSizeF() * 2);
        grande.setBold(true);
        edtTotalVenda->setFont(grande);
        rotuloTotal->setFont(grande);
        QPalette cores = edtTotalVenda->palette();
        for (auto papel : {QPalette::Text, QPalette::WindowText})
            cores.setColor(QPalette::Disabled, papel, QColor(Qt::black));
        cores.setColor(QPalette::Disabled, QPalette::Base, cores.color(QPalette::Active, QPalette::Base));
        edtTotalVenda->setPalette(cores);
        ui::AlargaParaTextos(edtTotalVenda, {QStringLiteral("99.999.999,99")});
        p.linha({rotuloTotal, edtTotalVenda});
    }

    PopupMenu1 = new QMenu(this);
    auto* alterar = PopupMenu1->addAction(QStringLiteral("Alterar"));
    alterar->setObjectName(QStringLiteral("Alterar1"));
    auto* excluir = PopupMenu1->addAction(QStringLiteral("Excluir"));
    excluir->setObjectName(QStringLiteral("Excluir1"));
    auto* desconto = PopupMenu1->addAction(QStringLiteral("Conceder desconto"));
    desconto->setObjectName(QStringLiteral("Concederdesconto1"));

    // Page "Consulta": product search by description.
    tsConsulta = new QWidget(nbControle);
    tsConsulta->setObjectName(QStringLiteral("Consulta"));
    nbControle->addWidget(tsConsulta);
    {
        ui::Formulario c = f.parte(tsConsulta, ui::Rotulos::Acima);
        c.semMargens();
        c.linha(QStringLiteral("Descrição do Produto"), c.cria(ZORV_MEMBRO(edtBuscaProduto)));
        qryBuscaProduto = new QSqlQueryModel(this);
        qryBuscaProduto->setObjectName(QStringLiteral("qryBuscaProduto"));
        // The view shows this model and not the query model behind it, so rows and cells have to
        // be addressed through busca_.
        busca_ = new ModeloBuscaProduto(this);
        busca_->setSourceModel(qryBuscaProduto);
        grade(c.cria(ZORV_MEMBRO(dbgBuscaProduto)))->setModel(busca_);
        c.linha(dbgBuscaProduto, 1);
    }

    f.cria(ZORV_MEMBRO(Status))->setSizeGripEnabled(false);
    Status->addWidget(new QLabel(QStringLiteral("<F3> Pesquisar produto <F12> Finaliza a venda"), Status));
    f.linha(Status);
    resize(900, 600);
    // Leaves Gravar as the only button that Enter can trigger. It has to run after all the buttons
    // exist, since it walks the window's children.
    for (auto* b : findChildren<QPushButton*>()) b->setAutoDefault(b == btnGrava);
    f.concluir();

    // Turns a method into a slot that runs inside ProtegeEvento. The lambda takes no parameters,
    // so arguments such as the new text of textChanged are dropped and the method reads the fields
    // itself.
    auto protege = [this](void (TfrmVenda::*m)()) {
        return [this, m] { app::ProtegeEvento([this, m] { (this->*m)(); }); };
    };
    connect(btnGrava, &QPushButton::clicked, this, protege(&TfrmVenda::btnGravaClick));
    connect(alterar, &QAction::triggered, this, protege(&TfrmVenda::Alterar1Click));
    connect(excluir, &QAction::triggered, this, protege(&TfrmVenda::Excluir1Click));
    connect(desconto, &QAction::triggered, this, protege(&TfrmVenda::Concederdesconto1Click));
    connect(vendasDia, &QAction::triggered, this, protege(&TfrmVenda::Vendasdodia1Click));
    connect(cupomFiscal, &QAction::triggered, this, protege(&TfrmVenda::Empresa1Click));
    connect(ultimoCupom, &QAction::triggered, this, protege(&TfrmVenda::ltimocupomgerado1Click));
    connect(edtBuscaProduto, &QLineEdit::textChanged, this, protege(&TfrmVenda::edtBuscaProdutoChange));
    connect(dbgBuscaProduto, &QTableView::doubleClicked, this, protege(&TfrmVenda::dbgBuscaProdutoDblClick));
    // The position arrives in viewport coordinates, so it is the viewport, not the grid, that maps
    // it to the screen.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // The window previews its keys (F3, F12, the search page's keys) and its fields' focus changes.
    qApp->installEventFilter(this);
    LimpaItem(true);
}

TfrmVenda::~TfrmVenda() = default;

// Chosen again on each call: the connection given to the constructor, or the program's when that
// is null.
platform::Conexao& TfrmVenda::Conexao() { return conexao_ ? *conexao_ : app::ConexaoMySQL(); }
std::string TfrmVenda::TotalVenda() const { return s(edtTotalVenda); }
int TfrmVenda::Itens() const { return qryItens->rowCount(); }

void TfrmVenda::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Going on would run CriaCupomTMP again and move the user off the current page.
    if (e->spontaneous()) return;
    app::ProtegeEvento([this] {
        nbControle->setCurrentWidget(tsPrincipal);
        CriaCupomTMP();
        edtCodigo->setEnabled(true);
        app::DefineFoco(edtCodigo);
    });
}

// The qualifier is needed because this method hides the function of the same name. On failure the
// grid and the total keep what they showed.
bool TfrmVenda::CriaCupomTMP() {
    if (!pos::CriaCupomTMP(Conexao())) return false;
    AtualizaItens();
    return true;
}

// Rebuilds the total and the grid from the database, selects the first row and resets the entry
// fields. It is the fallback when the grid could not take a change by itself.
void TfrmVenda::AtualizaItens() {
    edtTotalVenda->setText(q(FormataNumero(AtualizaTotal(Conexao()), 2)));
    qryItens->Carrega(LeItens(Conexao()));
    if (qryItens->rowCount() > 0) DBGrid1->setCurrentIndex(qryItens->index(0, 0));
    LimpaItem(true);
}

// Does the same as AtualizaItens without a query, adding up the rows in the model. The model must
// already hold the change when this is called.
void TfrmVenda::mostraItens() {
    edtTotalVenda->setText(q(FormataNumero(qryItens->Total(), 2)));
    if (qryItens->rowCount() > 0) DBGrid1->setCurrentIndex(qryItens->index(0, 0));
    LimpaItem(true);
}

// Resets the numbers only; the code, the description and produto_ are left to the caller. The
// price and the discount start disabled and are opened later, when the product or the chosen
// action permits it.
void TfrmVenda::LimpaItem(bool qtdHabilitada) {
    edtQtd->setEnabled(qtdHabilitada);
    edtDesconto->setEnabled(false);
    edtVlrUnit->setEnabled(false);
    edtVlrTotal->setEnabled(false);
    edtQtd->setText(QStringLiteral("1,000"));
    edtDesconto->setText(QStringLiteral("0,00"));
    edtVlrUnit->setText(QStringLiteral("0,00"));
    edtVlrTotal->setText(QStringLiteral("0,00"));
}

void TfrmVenda::edtCodigoEnter() {
    // A disabled code field means that an existing item is being edited, and its loaded values
    // must not be reset.
    if (!edtCodigo->isEnabled()) return;
    // While a sale is being finished the focus comes back from its dialogs: the change text stays.
    if (!finalizando_) lblProduto->clear();
    // Forgets the last product so that it cannot be paired with the next code typed.
    produto_.reset();
    LimpaItem(true);
}

// Looks up the typed code and fills in the description and the price. An unknown code leaves the
// description empty, which ValidaItem takes as the sign of an invalid product. An empty code
// changes nothing, so the user can leave the field without a query.
void TfrmVenda::edtCodigoExit() {
    if (!edtCodigo->isEnabled()) return;
    if (edtCodigo->text().size() > 13) edtCodigo->setText(edtCodigo->text().left(13));
    if (edtCodigo->text().trimmed().isEmpty()) return;
    produto_ = BuscaProdutoCodigo(Conexao(), s(edtCodigo));
    const auto& p = produto_;
    lblProduto->setText(p ? q(p->descricao).toUpper() : QString());
    edtVlrUnit->setText(q(FormataNumero(p ? p->preco : platform::Currency(), 2)));
    // The price can be typed over only for a product that allows it; an unknown product keeps it
    // locked.
    edtVlrUnit->setEnabled(p && p->manipulaValor);
}

// Serves the quantity, price and discount fields alike. The whole line is recomputed, but the
// quantity and the price are reformatted only when they are the field being left: "2" in the
// quantity becomes "2,000".
void TfrmVenda::edtQtdExit(QLineEdit* saiu) {
    const platform::Currency qtd = LeNumero(s(edtQtd), 3);
    const platform::Currency preco = LeNumero(s(edtVlrUnit), 2);
    const auto digitado = ConverteNumero(s(edtDesconto), 2);
    // An unreadable discount counts as zero for the displayed total. A readable one may come back
    // changed by CalculaLinha, and the field is then rewritten with the value actually applied.
    const auto linha = CalculaLinha(qtd, preco, digitado.value_or(platform::Currency()));
    if (saiu == edtQtd) edtQtd->setText(q(FormataNumero(qtd, 3)));
    if (saiu == edtVlrUnit) edtVlrUnit->setText(q(FormataNumero(preco, 2)));
    // A discount that is not a number stays as typed, so that saving refuses it.
    if (digitado && (saiu == edtDesconto || *digitado != linha.desconto))
        edtDesconto->setText(q(FormataNumero(linha.desconto, 2)));
    edtVlrTotal->setText(q(FormataNumero(linha.total, 2)));
}

void TfrmVenda::btnGravaClick() {
    // The pending exit handler of the field being left runs first.
    QWidget* foco = QApplication::focusWidget();
    // Enter presses the default button without moving the focus, so the field being typed in has
    // had no FocusOut. Without this call, a code confirmed by Enter would not have been looked up
    // and would be refused as invalid.
    if (foco == edtCodigo)
        edtCodigoExit();
    else if (foco == edtQtd || foco == edtVlrUnit || foco == edtDesconto)
        edtQtdExit(static_cast<QLineEdit*>(foco));
    GravaItem();
}

// Stops at the first check that fails, tells the user and puts the focus on the field concerned,
// so one problem is reported at a time.
bool TfrmVenda::ValidaItem() {
    if (edtCodigo->text().trimmed().isEmpty()) {
        app::Mensagem("Código do produto não informado !", app::tmAtencao);
        app::DefineFoco(edtCodigo);
        return false;
    }
    // The description stands for the lookup's result: edtCodigoExit leaves it empty when the code
    // was not found.
    if (lblProduto->text().isEmpty()) {
        app::Mensagem("Produto informado inválido !", app::tmErro);
        app::DefineFoco(edtCodigo);
        return false;
    }
    if (LeNumero(s(edtQtd), 3) == platform::Currency()) {
        app::Mensagem("Quantidade não informada !", app::tmAtencao);
        app::DefineFoco(edtQtd);
        return false;
    }
    if (LeNumero(s(edtVlrUnit), 2) == platform::Currency()) {
        app::Mensagem("Valor unitário não informado !", app::tmAtencao);
        app::DefineFoco(edtVlrUnit);
        return false;
    }
    // The conversion gives no value for text it cannot read, which tells a bad entry apart from a
    // discount of zero.
    if (!ConverteNumero(s(edtDesconto), 2)) {
        app::Mensagem("Valor de desconto inválido !", app::tmAtencao);
        app::DefineFoco(edtDesconto);
        return false;
    }
    return true;
}

// Inserts or alters according to whether the code field is enabled, then updates the grid. A
// failed check or a failed write returns false before anything is cleared, so the typed values
// remain.
bool TfrmVenda::GravaItem() {
    if (!ValidaItem()) return false;
    const platform::Currency qtd = LeNumero(s(edtQtd), 3);
    const platform::Currency preco = LeNumero(s(edtVlrUnit), 2);
    // The line is computed afresh from the fields, and the discount it returns is what gets
    // stored, so the database and the grid receive the same figure.
    const auto linha = CalculaLinha(qtd, preco, LeNumero(s(edtDesconto), 2));
    const platform::Currency desconto = linha.desconto;
    const std::string codigo = s(edtCodigo);
    // The grid takes the item saved; it reads the sale again only when it cannot tell what the
    // database's join would show (the code saved is not the product's own, an item it lacks).
    bool mostrado = false;
    if (edtCodigo->isEnabled()) {
        const int id = InsereItem(Conexao(), codigo, qtd, preco, desconto);
        if (id == 0) return false;
        if (produto_ && produto_->codigo == codigo) {
            ItemCupom i;
            i.idItem = id;
            i.codigo = codigo;
            i.descricao = produto_->descricao;
            i.unidade = produto_->unidade;
            i.manipulaValor = produto_->manipulaValor;
            i.qtd = qtd;
            i.vlrUnit = preco;
            i.vlrDesconto = desconto;
            i.vlrTotal = linha.total;
            qryItens->Insere(std::move(i));
            mostrado = true;
        }
    } else {
        if (!AlteraItem(Conexao(), idEdicao_, qtd, preco, desconto)) return false;
        // False means the grid does not have this item, which leads to the full reload below.
        mostrado = qryItens->Altera(idEdicao_, qtd, preco, desconto);
    }
    if (mostrado)
        mostraItens();
    else
        AtualizaItens();
    // Enabling the field ends the editing of an item, and it must come before the focus call
    // because a disabled widget cannot take the focus. The texts are cleared here explicitly: if
    // the code field already has the focus, no FocusIn arrives to run edtCodigoEnter.
    edtCodigo->setEnabled(true);
    edtCodigo->clear();
    lblProduto->clear();
    edtQtd->setText(QStringLiteral("1,000"));
    app::DefineFoco(edtCodigo);
    return true;
}

// Zero stands for no selected item. Without a current cell, row() is -1 and Item has nothing to
// return.
int TfrmVenda::idItemAtual() const {
    const ItemCupom* i = qryItens->Item(DBGrid1->currentIndex().row());
    return i ? i->idItem : 0;
}

// Requires a selected item, as the pointer is used unchecked; both callers test idItemAtual()
// first. Storing the id and disabling the code field is what turns the next save into an
// alteration.
void TfrmVenda::carregaEdicao(bool desconto) {
    const ItemCupom* i = qryItens->Item(DBGrid1->currentIndex().row());
    idEdicao_ = i->idItem;
    edtCodigo->setText(q(i->codigo));
    edtCodigo->setEnabled(false);
    lblProduto->setText(q(i->descricao).toUpper());
    edtQtd->setEnabled(true);
    edtQtd->setText(q(FormataNumero(i->qtd, 3)));
    edtVlrUnit->setText(q(FormataNumero(i->vlrUnit, 2)));
    edtVlrUnit->setEnabled(i->manipulaValor);
    // This is where the discount field gets enabled; LimpaItem locks it again after the save.
    if (desconto) {
        edtDesconto->setText(q(FormataNumero(i->vlrDesconto, 2)));
        edtDesconto->setEnabled(true);
        app::DefineFoco(edtDesconto);
    } else {
        app::DefineFoco(edtQtd);
    }
}

void TfrmVenda::Alterar1Click() {
    if (idItemAtual() == 0) {
        app::Mensagem("Nenhum registro selecionado para a alteração !", app::tmAtencao);
        return;
    }
    carregaEdicao(false);
}

void TfrmVenda::Concederdesconto1Click() {
    if (idItemAtual() == 0) {
        app::Mensagem("Nenhum registro selecionado para conceder o desconto !", app::tmAtencao);
        return;
    }
    carregaEdicao(true);
}

// Asks for confirmation, deletes from the database and only then from the grid, so a failed
// deletion leaves the row visible.
void TfrmVenda::Excluir1Click() {
    const ItemCupom* i = qryItens->Item(DBGrid1->currentIndex().row());
    if (!i) {
        app::Mensagem("Nenhum registro selecionado para a exclusão !", app::tmAtencao);
        return;
    }
    if (!app::Confirma("Confirma a exclusão do ítem '" + i->descricao + "' ?", app::tmPergunta, 2)) return;
    // Copied out because i points at the model's row, which Remove is about to take away.
    const int id = i->idItem;
    if (!ExcluiItem(Conexao(), id)) return;
    if (qryItens->Remove(id))
        mostraItens();
    else
        AtualizaItens();
    // If an item was being edited, this leaves that mode, so the next save inserts instead of
    // altering through idEdicao_.
    edtCodigo->setEnabled(true);
    app::DefineFoco(edtCodigo);
}

void TfrmVenda::btnBuscaProdutoClick() {
    edtCodigo->clear();
    nbControle->setCurrentWidget(tsConsulta);
    // With signals blocked, clearing the text does not start a search of its own. The explicit
    // call below then runs exactly one, even when the field was already empty and no change would
    // have been signalled.
    edtBuscaProduto->blockSignals(true);
    edtBuscaProduto->clear();
    edtBuscaProduto->blockSignals(false);
    edtBuscaProdutoChange();
    app::DefineFoco(edtBuscaProduto);
}

// Runs the query again on each change of the text, with the typed value going into the parameters
// that accompany the SQL.
void TfrmVenda::edtBuscaProdutoChange() {
    auto i = MontaBuscaProduto(false, s(edtBuscaProduto));
    qryBuscaProduto->setQuery(Conexao().Consultar(i.sql, i.params));
    // The settings below address fixed columns up to 4, so they are applied only to a result of
    // the expected width.
    if (busca_->columnCount() == 5) {
        dbgBuscaProduto->setColumnHidden(3, true);
        // The description takes the spare width; codes, prices and units show whole.
        auto* titulos = dbgBuscaProduto->horizontalHeader();
        for (int coluna : {0, 2, 4}) titulos->setSectionResizeMode(coluna, QHeaderView::ResizeToContents);
        titulos->setSectionResizeMode(1, QHeaderView::Stretch);
    }
    // Selecting the first match lets Enter pick it straight from the search field.
    if (qryBuscaProduto->rowCount() > 0) dbgBuscaProduto->setCurrentIndex(busca_->index(0, 0));
}

// Moves the selection within the rows loaded so far, stopping at both ends. The query model loads
// rows in batches, so reaching the last one asks for more: with 10 rows loaded, Down from row 8
// selects row 9 and fetches, and the next Down can reach row 10.
void TfrmVenda::moveBusca(int passo) {
    int linhas = busca_->rowCount();
    if (linhas == 0) return;
    int atual = dbgBuscaProduto->currentIndex().isValid() ? dbgBuscaProduto->currentIndex().row() : 0;
    int nova = std::clamp(atual + passo, 0, linhas - 1);
    if (nova == linhas - 1 && busca_->canFetchMore({})) busca_->fetchMore({});
    dbgBuscaProduto->setCurrentIndex(busca_->index(nova, 0));
}

// The page is switched first because a field on a hidden page cannot receive the focus. Enabling
// the code field also abandons any item being edited.
void TfrmVenda::voltaPrincipal() {
    nbControle->setCurrentWidget(tsPrincipal);
    edtCodigo->setEnabled(true);
    app::DefineFoco(edtCodigo);
}

// Takes the selected product back to the entry page, for a double click as well as for Enter.
void TfrmVenda::dbgBuscaProdutoDblClick() {
    QModelIndex i = dbgBuscaProduto->currentIndex();
    if (!i.isValid()) return;
    const QString codigo = busca_->index(i.row(), 0).data().toString();
    voltaPrincipal();
    // The enter and exit steps are called directly, so the reset and the lookup do not depend on
    // focus events. The reset must come before the code is set and looked up, as it discards the
    // product.
    edtCodigoEnter();
    edtCodigo->setText(codigo);
    edtQtd->setText(QStringLiteral("1,000"));
    edtCodigoExit();
    app::DefineFoco(edtQtd);
}

void TfrmVenda::Vendasdodia1Click() { abreOuIndisponivel(AbreVendaConsulta, this); }
void TfrmVenda::Empresa1Click() { abreOuIndisponivel(AbreConfiguraNFCe, this); }

// Repeats until a valid number is stored or the user cancels, which stores nothing. A refused text
// is offered again for correction.
void TfrmVenda::ltimocupomgerado1Click() {
    QString texto = QString::number(UltimoNumeroNFCe(Conexao()));
    for (;;) {
        auto r = platform::ui::InputBox(QStringLiteral("NFC-e"),
                                        QStringLiteral("Informe o número do último cupom utilizado:"), texto);
        if (!r) return;
        auto n = NumeroNFCeValido(r->toStdString());
        if (!n) {
            app::Mensagem(r->toStdString() + " não é um número válido.", app::tmErro);
            texto = *r;
            continue;
        }
        AtualizaUltimoNFCe(Conexao(), *n);
        return;
    }
}

void TfrmVenda::lblProdutoDblClick() {
    // The Delphi-style filter "name|pattern" as Qt writes it.
    const QString filtro = QString::fromUtf8(app::kFiltroSkin).section(QLatin1Char('|'), 0, 0);
    QFileDialog dlg(this, QString(), QString(), filtro);
    dlg.setObjectName(QStringLiteral("AbrirSkin"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (platform::ui::ExecModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    QFile f(dlg.selectedFiles().first());
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Exception("Não foi possível abrir o arquivo " + f.fileName().toStdString() + ".");
    // Applies to every window of the program and replaces the style sheet set before.
    qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
}

// Gives pos::FinalizaVenda a set of callbacks, so it can read the total, write the description
// field and start the next sale without knowing the widgets. They capture this window and are
// called while it is alive.
void TfrmVenda::FinalizaVenda() {
    TelaVenda tela;
    tela.janela = this;
    tela.temItemAtual = [this] { return qryItens->Item(DBGrid1->currentIndex().row()) != nullptr; };
    tela.totalVenda = [this] { return TotalVenda(); };
    tela.defineProduto = [this](const std::string& t) { lblProduto->setText(q(t)); };
    // The change stays in lblProduto through the document and the drawer, until pos::FinalizaVenda empties it.
    tela.novaVenda = [this] { CriaCupomTMP(); };
    tela.atualizaItens = [this] { AtualizaItens(); };
    // While this is set, edtCodigoEnter leaves lblProduto alone.
    finalizando_ = true;
    // Clears the flag even when an exception leaves the function; otherwise the description would
    // no longer be emptied on entering the code field.
    struct Conclui {
        bool& f;
        ~Conclui() { f = false; }
    } conclui{finalizando_};
    pos::FinalizaVenda(Conexao(), tela);
    // The destructor would act only after the focus call below, too late for edtCodigoEnter to
    // clear the description, so the normal path resets the flag here.
    finalizando_ = false;
    edtCodigo->setEnabled(true);
    app::DefineFoco(edtCodigo);
}

// On the search page, closing means going back to item entry. On the entry page it is refused
// while the sale still has items.
bool TfrmVenda::FormCloseQuery() {
    if (nbControle->currentWidget() == tsConsulta) {
        voltaPrincipal();
        return false;
    }
    if (qryItens->rowCount() > 0) {
        app::Mensagem("Finalize a venda para poder encerrar !", app::tmAtencao);
        return false;
    }
    return true;
}

void TfrmVenda::closeEvent(QCloseEvent* e) {
    bool pode = true;
    app::ProtegeEvento([&] { pode = FormCloseQuery(); });
    // For a visible dialog the base handler calls reject(), so FormCloseQuery is asked a second
    // time; nothing changes between the two, and it passes again.
    if (pode)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

// Escape reaches a dialog here without a close event, so the same question has to be asked in both
// places.
void TfrmVenda::reject() {
    bool pode = true;
    app::ProtegeEvento([&] { pode = FormCloseQuery(); });
    if (pode) QDialog::reject();
}

bool TfrmVenda::eventFilter(QObject* obj, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(obj);
    // Installed on the application, the filter sees the events of every window; those of other
    // windows pass through untouched.
    if (!w || w->window() != this) return QDialog::eventFilter(obj, e);
    if (e->type() == QEvent::MouseButtonDblClick && obj == lblProduto) {
        app::ProtegeEvento([this] { lblProdutoDblClick(); });
        return true;
    }
    // The focus events are handled but not consumed, so the fields still receive them and can
    // update their cursor and selection.
    if (e->type() == QEvent::FocusIn && obj == edtCodigo) {
        app::ProtegeEvento([this] { edtCodigoEnter(); });
    } else if (e->type() == QEvent::FocusOut) {
        auto razao = static_cast<QFocusEvent*>(e)->reason();
        // Switching to another window or opening a popup menu does not count as leaving the field,
        // so neither the lookup nor the recalculation runs then.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
            if (obj == edtCodigo)
                app::ProtegeEvento([this] { edtCodigoExit(); });
            else if (obj == edtQtd || obj == edtVlrUnit || obj == edtDesconto)
                app::ProtegeEvento([this, obj] { edtQtdExit(static_cast<QLineEdit*>(obj)); });
        }
    } else if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F3) {
            app::ProtegeEvento([this] { btnBuscaProdutoClick(); });
            return true;
        }
        if (key == Qt::Key_F12) {
            // On the search page the key is swallowed without effect: a sale can be finished only
            // from the entry page.
            if (nbControle->currentWidget() == tsPrincipal) app::ProtegeEvento([this] { FinalizaVenda(); });
            return true;
        }
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (obj == edtBuscaProduto || obj == dbgBuscaProduto) {
            // Lets the user walk through the results while typing, with the focus staying in the
            // search text. In the grid itself the arrows keep their normal behaviour.
            if (obj == edtBuscaProduto && (key == Qt::Key_Up || key == Qt::Key_Down)) {
                moveBusca(key == Qt::Key_Down ? 1 : -1);
                return true;
            }
            if (enter) {
                app::ProtegeEvento([this] { dbgBuscaProdutoDblClick(); });
                return true;
            }
            // The key must be consumed. If it went on to the dialog, reject() would find the entry
            // page already showing and could close the window when the sale has no items.
            if (key == Qt::Key_Escape) {
                voltaPrincipal();
                return true;
            }
        }
    }
    return QDialog::eventFilter(obj, e);
}

// Registers how the sale window is opened; the window then uses the program's connection, as none
// is passed.
void RegistraJanelasVenda() {
    app::RegistraModal(app::Janela::Venda, [](QWidget* owner) {
        auto janela = std::make_unique<TfrmVenda>(owner);
        frmVenda = janela.get();
        // Declared after janela and therefore destroyed before it, so frmVenda is already null
        // when the window is deleted, also when an exception ends the call.
        struct Esvazia {
            ~Esvazia() { frmVenda = nullptr; }
        } esvazia;
        return platform::ui::ExecModal(*janela);
    });
}

}  // namespace zorv::pos
