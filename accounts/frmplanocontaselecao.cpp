/*
 * Shows the chart of accounts as a flat grid and lets the user insert, alter, delete, classify or
 * pick a node. The list is read through a connection of the window's own, ADOPlano, where
 * MontaPlanoContas builds a table from the stored configuration; deletion and classification write
 * through the main connection, so a change shows only after MontaPlanoContas runs again. Insertion
 * and alteration go through abreCadastro, which runs the entry window and then rebuilds the list.
 * The column layout is loaded when the window shows and stored when it ends. The model replaces
 * its rows at each read, so pointers and indexes into it don't outlive one.
 */
#include "accounts/frmplanocontaselecao.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "accounts/frmplcontacadastro.h"
#include "app/erropadrao.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "platform/db/conexao.h"
#include "platform/texto.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"

namespace zorv::accounts {

// The rows of PlanoContas as the grid shows them: masked code, reduced code, description.
class ModeloPlanoContas : public QAbstractTableModel {
public:
    // The titles start from the default layout, which must have at least three columns because
    // headerData indexes the titles with 0 to 2.
    explicit ModeloPlanoContas(QObject* pai) : QAbstractTableModel(pai) {
        for (const auto& c : LayoutPadraoPlano()) titulos_.push_back(QString::fromStdString(c.titulo));
    }
    // The reset makes the view drop its current index, which is why the callers here follow it
    // with IrPara. It also destroys the old rows, so a pointer obtained from atual() before this
    // call dangles after it.
    void define(std::vector<LinhaPlano> linhas) {
        beginResetModel();
        linhas_ = std::move(linhas);
        endResetModel();
    }
    const std::vector<LinhaPlano>& linhas() const { return linhas_; }
    // The titles live here and not in the header view, so the view must be told to repaint the
    // column. `coluna` is used as an index unchecked and must be 0 to 2.
    void defineTitulo(int coluna, const QString& titulo) {
        titulos_[static_cast<std::size_t>(coluna)] = titulo;
        Q_EMIT headerDataChanged(Qt::Horizontal, coluna, coluna);
    }
    // A valid parent has no children: that is how a Qt table model says that it is flat.
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : static_cast<int>(linhas_.size());
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 3; }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < 3)
            return titulos_[static_cast<std::size_t>(s)];
        return QAbstractTableModel::headerData(s, o, role);
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid() || i.row() >= rowCount() || i.column() >= 3) return {};
        const LinhaPlano& l = linhas_[static_cast<std::size_t>(i.row())];
        // The level is judged by the second and third codes, compared as text with "0". Codes
        // 3,0,0 give level 1 (red, 13 points), 3,1,0 give level 2 (blue, 11 points, underlined),
        // and 3,1,2 give neither, so the row keeps the grid's own font and colour.
        const bool nivel1 = l.codigos[1] == "0" && l.codigos[2] == "0";
        const bool nivel2 = l.codigos[1] != "0" && l.codigos[2] == "0";
        switch (role) {
            case Qt::DisplayRole: {
                const std::string& t = i.column() == 0 ? l.mascara : i.column() == 1 ? l.contacx : l.descricao;
                // Only spaces on the right go; any on the left stay, so a text indented with
                // spaces keeps its indentation.
                return QString::fromStdString(platform::trimEspacosDireita(t));
            }
            case Qt::ForegroundRole:
                if (nivel1) return QBrush(Qt::red);
                if (nivel2) return QBrush(Qt::blue);
                return {};
            case Qt::FontRole: {
                if (!nivel1 && !nivel2) return {};
                QFont f(QStringLiteral("Arial"));
                f.setBold(true);
                f.setPointSize(nivel1 ? 13 : 11);
                f.setUnderline(nivel2);
                return f;
            }
            default:
                return {};
        }
    }

private:
    std::vector<LinhaPlano> linhas_;
    std::vector<QString> titulos_;
};

namespace {

// Called first by the insertion, alteration and deletion handlers. It tells the user about the
// refusal itself, so a caller just returns on false.
bool comDireitos() {
    if (app::CategoriaUsuario == "M" || app::CategoriaUsuario == "S") return true;
    app::Mensagem("Usuário com restrições\rOperação cancelada", app::tmAtencao);
    return false;
}

// `membro` is a reference to the window's field, so the field is filled by this call and can be
// connected afterwards.
QPushButton* botao(platform::ui::Formulario& f, QPushButton*& membro, const char* nome, const char* texto) {
    f.cria(membro, nome, QString::fromUtf8(texto));
    membro->setAutoDefault(false);  // Enter on a row or in the search inserts nothing
    f.linha(membro);
    return membro;
}

}  // namespace

// The order matters: widgets first, then the model, the menu and the signals, and the database
// last, because MontaPlanoContas already fills the model and moves the grid's current row.
TfrmPlanoContaSelecao::TfrmPlanoContaSelecao(QWidget* owner)
    : QDialog(owner), ADOPlano(std::make_unique<platform::Conexao>()) {
    setObjectName(QStringLiteral("frmPlanoContaSelecao"));
    setWindowTitle(QStringLiteral("Plano de Contas"));
    namespace ui = platform::ui;
    ui::Formulario f(this);
    QWidget* corpo = f.cria<QWidget>("pnCorpo");
    f.linha(corpo, 1);
    {
        ui::Formulario c = f.parte(corpo);
        c.semMargens();
        c.cria(ZORV_MEMBRO(Grade));
        c.cria(ZORV_MEMBRO(pnBotao));
        c.linha({Grade, pnBotao});
        ui::Formulario p = c.parte(pnBotao);
        p.semMargens();
        botao(p, btnGrupo, "btnGrupo", "Inserir Grupo (F6)");
        botao(p, btnSubGrupo, "btnSubGrupo", "Inserir Sub-Grupo (F7)");
        botao(p, btnConta, "btnConta", "Inserir Conta (F8)");
        botao(p, btnAltera, "btnAltera", "Alterar");
        botao(p, SpeedButton3, "SpeedButton3", "Excluir");
        p.estica();
    }
    f.cria(ZORV_MEMBRO(edtBusca));
    f.cria(ZORV_MEMBRO(btnOK), QStringLiteral("Concluido (F11)"));
    btnOK->setAutoDefault(false);
    f.cria(ZORV_MEMBRO(lblContaCx));
    lblContaCx->setVisible(false);
    f.linha(QStringLiteral("Buscar"), {edtBusca, btnOK, lblContaCx})->setObjectName(QStringLiteral("Label1"));
    f.concluir();

    qry = new ModeloPlanoContas(this);
    Grade->setModel(qry);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->verticalHeader()->setVisible(false);
    Grade->horizontalHeader()->setSectionsMovable(true);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setBold(true);
    fonte.setPixelSize(12);
    Grade->setFont(fonte);
    // Without this policy the grid wouldn't emit customContextMenuRequested, and PopupMenu1 would
    // not open.
    Grade->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    mnuReceita = PopupMenu1->addAction(QStringLiteral("Receita"));
    PopupMenu1->addSeparator();
    mnuDespesaFixa = PopupMenu1->addAction(QStringLiteral("Despesa Fixa"));
    mnuDespesaVariavel = PopupMenu1->addAction(QStringLiteral("Despesa Variável"));
    mnuReceita->setObjectName(QStringLiteral("mnuReceita"));
    mnuDespesaFixa->setObjectName(QStringLiteral("mnuDespesaFixa"));
    mnuDespesaVariavel->setObjectName(QStringLiteral("mnuDespesaVariavel"));
    resize(800, 524);

    // Turns a method into a slot that runs inside app::ProtegeEvento. The method pointer is
    // captured by value because the slot runs long after this local lambda is gone.
    auto protege = [this](void (TfrmPlanoContaSelecao::*m)()) {
        return [this, m] { app::ProtegeEvento([this, m] { (this->*m)(); }); };
    };
    connect(btnGrupo, &QPushButton::clicked, this, protege(&TfrmPlanoContaSelecao::btnGrupoClick));
    connect(btnSubGrupo, &QPushButton::clicked, this, protege(&TfrmPlanoContaSelecao::btnSubGrupoClick));
    connect(btnConta, &QPushButton::clicked, this, protege(&TfrmPlanoContaSelecao::btnContaClick));
    connect(btnAltera, &QPushButton::clicked, this, protege(&TfrmPlanoContaSelecao::btnAlteraClick));
    connect(SpeedButton3, &QPushButton::clicked, this, protege(&TfrmPlanoContaSelecao::SpeedButton3Click));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(edtBusca, &QLineEdit::textChanged, this, protege(&TfrmPlanoContaSelecao::edtBuscaChange));
    connect(Grade, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { app::ProtegeEvento([this, i] { GradeDblClick(i.row()); }); });
    // For a scroll area such as the table, the signal's point is in viewport coordinates, so it is
    // mapped from the viewport and not from the grid; otherwise the menu would be off by the
    // header's height.
    connect(Grade, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(Grade->viewport()->mapToGlobal(p)); });
    const std::pair<QAction*, std::pair<const char*, const char*>> itens[] = {
        {mnuReceita, {"RC", "RECEITA"}},
        {mnuDespesaFixa, {"DF", "DESPESA FIXA"}},
        {mnuDespesaVariavel, {"DV", "DESPESA VARIÁVEL"}}};
    for (const auto& [acao, item] : itens) {
        // Each slot keeps its own copies of the code and the name, since it runs after the loop
        // and its table are gone.
        const std::string codigo = item.first, nome = item.second;
        connect(acao, &QAction::triggered, this,
                [this, codigo, nome] { app::ProtegeEvento([&] { mnuReceitaClick(codigo, nome); }); });
    }

    // A temporary table belongs to the session that created it, so the window keeps this
    // connection open for as long as it lists rows.
    ADOPlano->Open(app::ConexaoMySQL().ConnectionString());
    MontaPlanoContas();
}

TfrmPlanoContaSelecao::~TfrmPlanoContaSelecao() {
    // Closing the connection discards the temporary table.
    ADOPlano->Close();
}

// The configuration comes first because it shapes the table, and the table comes before the read.
// Every rebuild also returns NivelExibido to the full depth, undoing a collapse made by
// double-click, and lands on the first row; callers that want to keep the position save it
// beforehand.
void TfrmPlanoContaSelecao::MontaPlanoContas() {
    const ConfiguracaoPlano cfg = LeConfiguracaoPlano(*ADOPlano);
    NivelMaximo = cfg.niveis;
    NivelExibido = cfg.niveis;
    DigitosNivel = cfg.digitos;
    MontaTabelaPlanoContas(*ADOPlano, cfg);
    qry->define(LePlanoContas(*ADOPlano, 0));
    IrPara(0);
}

// The level is raised to at least 1 because 0 is what MontaPlanoContas passes for the complete
// list; a chart configured with no levels would otherwise get that here.
void TfrmPlanoContaSelecao::abreLista(int nivel, const std::string& busca) {
    qry->define(LePlanoContas(*ADOPlano, std::max(nivel, 1), busca));
    IrPara(0);
}

const std::vector<LinhaPlano>& TfrmPlanoContaSelecao::Linhas() const { return qry->linhas(); }

int TfrmPlanoContaSelecao::LinhaAtual() const {
    const QModelIndex i = Grade->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Accepts a position from before a rebuild: with 5 rows, 7 goes to row 4 and -1 goes to row 0. The
// empty list must leave early, since std::clamp needs a lower bound no greater than the upper one
// and total - 1 would be -1.
void TfrmPlanoContaSelecao::IrPara(int linha) {
    const int total = qry->rowCount();
    if (total == 0) {
        lblContaCx->clear();
        return;
    }
    linha = std::clamp(linha, 0, total - 1);
    Grade->setCurrentIndex(qry->index(linha, 0));
    Grade->selectRow(linha);
    lblContaCx->setText(QString::fromStdString(qry->linhas()[static_cast<std::size_t>(linha)].contacx));
}

std::string TfrmPlanoContaSelecao::ContaSelecionada() const { return lblContaCx->text().toStdString(); }

// Points into the model's own rows and is valid only until the next define. Handlers copy what
// they need before abreCadastro, whose rebuild replaces those rows.
const LinhaPlano* TfrmPlanoContaSelecao::atual() const {
    const int l = LinhaAtual();
    return l < 0 ? nullptr : &qry->linhas()[static_cast<std::size_t>(l)];
}

std::string TfrmPlanoContaSelecao::mascaraAte(int nivel) const {
    const LinhaPlano* l = atual();
    return l ? MascaraConta(l->codigos, DigitosNivel, nivel) : std::string();
}

// Each change of the text reads the list again at the level now displayed, so a search doesn't
// open what was collapsed.
void TfrmPlanoContaSelecao::edtBuscaChange() { abreLista(NivelExibido, edtBusca->text().toStdString()); }

// With NivelMaximo 3 and all levels shown, a double-click on a level 1 row sets NivelExibido to 1
// and leaves the groups; a second one finds the levels equal and raises it to 2. A row of the last
// level has nothing below it and changes nothing. A row deeper than NivelExibido leaves the level
// as it is.
void TfrmPlanoContaSelecao::GradeDblClick(int linha) {
    if (linha < 0 || linha >= qry->rowCount()) return;
    // A copy, not a reference: define below destroys the row it came from, and its codes are still
    // needed to find it again.
    const LinhaPlano clicada = qry->linhas()[static_cast<std::size_t>(linha)];
    const int n = clicada.nivel;
    if (n >= NivelMaximo) return;
    if (n < NivelExibido)
        NivelExibido = n;
    else if (n == NivelExibido)
        NivelExibido = NivelExibido + 1;
    qry->define(LePlanoContas(*ADOPlano, std::max(NivelExibido, 1)));
    const auto& ls = qry->linhas();
    int destino = 0;
    // The row is found by its codes because its position shifts as levels appear or vanish. If it
    // isn't listed, the first row becomes current.
    for (std::size_t i = 0; i < ls.size(); ++i)
        if (ls[i].codigos == clicada.codigos) destino = static_cast<int>(i);
    IrPara(destino);
}

namespace {

// Opens the node entry window as the browser does, then rebuilds the list at the same position.
template <class Prepara>
void abreCadastro(TfrmPlanoContaSelecao& janela, Prepara prepara) {
    if (!frmPlContaCadastro) frmPlContaCadastro = new TfrmPlContaCadastro(&janela);
    // This must come before the window is shown: its show handler already uses the mode, level and
    // codes set here.
    prepara(*frmPlContaCadastro);
    platform::ui::ExecModal(*frmPlContaCadastro);
    // Read before the rebuild, which moves to the first row. The list is rebuilt however the
    // window was closed, because it can save several nodes before closing.
    const int posicao = janela.LinhaAtual();
    delete frmPlContaCadastro;
    frmPlContaCadastro = nullptr;
    janela.MontaPlanoContas();
    janela.IrPara(posicao);
}

// With no current row the codes are all "0", so the first group can be inserted into an empty
// chart.
CodigosPlano codigosDe(const LinhaPlano* l) { return l ? l->codigos : CodigosPlano{"0", "0", "0", "0", "0", "0"}; }

}  // namespace

// The last argument shows the account options: in a chart of one level the group is itself the
// account.
void TfrmPlanoContaSelecao::btnGrupoClick() {
    if (!comDireitos()) return;
    const CodigosPlano codigos = codigosDe(atual());
    abreCadastro(*this, [&](TfrmPlContaCadastro& f) {
        f.AbreInclusao(1, codigos, DigitosNivel[0], NivelMaximo <= 1);
        f.setWindowTitle(QStringLiteral("Inserção de grupo "));
    });
}

void TfrmPlanoContaSelecao::btnSubGrupoClick() {
    if (!comDireitos()) return;
    const LinhaPlano* l = atual();
    const int n = l ? l->nivel : 1;
    // With NivelMaximo 4, a row of level 1 gives 2 and one of level 2 gives 3. A row of level 3
    // stays at 3, making the new node its sibling, because level 4 is left to the account button.
    const int nivel = n == 1 ? 2 : (n + 1 < NivelMaximo ? n + 1 : n);
    const CodigosPlano codigos = codigosDe(l);
    const std::string titulo = "Inserção de sub-grupo no grupo " + mascaraAte(nivel - 1);
    abreCadastro(*this, [&](TfrmPlContaCadastro& f) {
        // DigitosNivel has six entries, so the index is held to 5 at most.
        f.AbreInclusao(nivel, codigos, DigitosNivel[static_cast<std::size_t>(std::min(nivel, 6) - 1)],
                       nivel == NivelMaximo);
        f.setWindowTitle(QString::fromStdString(titulo));
    });
}

void TfrmPlanoContaSelecao::btnContaClick() {
    if (!comDireitos()) return;
    const LinhaPlano* l = atual();
    const int L = std::clamp(NivelMaximo, 1, 6);
    // From a row of the last level the new account is a sibling; from one a level above it is a
    // child. From higher up, the sub-group between them would be undefined, so the insertion is
    // refused.
    if (!l || (l->nivel != L && l->nivel != L - 1)) {
        app::MostraMensagemPadrao(QStringLiteral("Para inserir uma conta, deve selecionar um sub-grupo"));
        return;
    }
    const CodigosPlano codigos = l->codigos;
    const std::string titulo = "Inserção de conta no sub-grupo " + mascaraAte(L - 1);
    abreCadastro(*this, [&](TfrmPlContaCadastro& f) {
        f.AbreInclusao(L, codigos, DigitosNivel[static_cast<std::size_t>(L - 1)], true);
        f.setWindowTitle(QString::fromStdString(titulo));
    });
}

void TfrmPlanoContaSelecao::btnAlteraClick() {
    if (!comDireitos()) return;
    const LinhaPlano* l = atual();
    // A row whose first code is empty counts as no selection, here and in the deletion.
    if (!l || l->codigos[0].empty()) {
        app::MostraMensagemPadrao(QStringLiteral("Nenhum registro selecionado para alteração"));
        return;
    }
    NoPlano no;
    // The clamp keeps the index into DigitosNivel below within 0 to 5. The flags are stored as
    // text, and anything but "S" or "s" reads as false.
    no.nivel = std::clamp(l->nivel, 1, 6);
    no.codigos = l->codigos;
    no.descricao = platform::trimEspacos(l->descricao);
    no.contacx = l->contacx;
    no.relatorio = platform::upper(l->relatorio) == "S";
    no.estrutura = platform::upper(l->estrutura) == "S";
    no.oculta = platform::upper(l->oculta) == "S";
    no.classe = l->classe;
    const std::string mascara = platform::trimEspacos(l->mascara);
    abreCadastro(*this, [&](TfrmPlContaCadastro& f) {
        f.AbreAlteracao(no, mascara, DigitosNivel[static_cast<std::size_t>(no.nivel - 1)], no.nivel == NivelMaximo);
        f.setWindowTitle(QStringLiteral("Alteração "));
    });
}

void TfrmPlanoContaSelecao::SpeedButton3Click() {
    if (!comDireitos()) return;
    const LinhaPlano* l = atual();
    if (!l || l->codigos[0].empty()) {
        app::Mensagem("Nenhum registro selecionado para a exclusão !", app::tmAviso);
        return;
    }
    // The rebuild is skipped when nothing was deleted, so the current row stays where it was.
    if (ExcluiConta()) MontaPlanoContas();
}

bool TfrmPlanoContaSelecao::ExcluiConta() {
    const LinhaPlano* l = atual();
    // The qualification is needed: inside the class, the plain name would find this method and not
    // the namespace function.
    return l && accounts::ExcluiConta(app::ConexaoMySQL(), *l);
}

bool TfrmPlanoContaSelecao::GravaClassificacao(const std::string& codigo) {
    const LinhaPlano* l = atual();
    return l && accounts::GravaClassificacao(app::ConexaoMySQL(), *l, NivelMaximo, codigo);
}

// Only a confirmed and successful change rebuilds the list. The position is taken before the
// rebuild and restored after it.
void TfrmPlanoContaSelecao::mnuReceitaClick(const std::string& codigo, const std::string& nome) {
    if (!atual()) return;
    if (!app::Confirma("Confirma a classificação para '" + nome + "' ?", app::tmPergunta, 2)) return;
    if (!GravaClassificacao(codigo)) return;
    const int posicao = LinhaAtual();
    MontaPlanoContas();
    IrPara(posicao);
}

// The keys go through click(), so a shortcut takes the same path as the button, rights check
// included, and does nothing while the button is disabled.
void TfrmPlanoContaSelecao::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_F6:
            btnGrupo->click();
            return;
        case Qt::Key_F7:
            btnSubGrupo->click();
            return;
        case Qt::Key_F8:
            btnConta->click();
            return;
        case Qt::Key_F11:
            btnOK->click();
            return;
        default:
            QDialog::keyPressEvent(e);
    }
}

void TfrmPlanoContaSelecao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    app::ProtegeEvento([this] { FormShow(); });
}

// Accepting, cancelling and closing the dialog all end here, so the layout is stored in each case,
// while the header still has its final state.
void TfrmPlanoContaSelecao::done(int r) {
    app::ProtegeEvento([this] { FormClose(); });
    QDialog::done(r);
}

void TfrmPlanoContaSelecao::FormShow() {
    const auto padrao = LayoutPadraoPlano();
    auto colunas = LeLayoutGrade(ArquivoLayoutPlano());
    const bool semArquivo = !colunas;
    if (semArquivo) colunas = padrao;
    QHeaderView* h = Grade->horizontalHeader();
    for (std::size_t i = 0; i < colunas->size(); ++i) {
        const auto& col = (*colunas)[i];
        // Columns are matched by `campo`, not by position in the stored layout; a name that
        // matches none falls to column 0.
        int logico = 0;
        for (std::size_t k = 0; k < padrao.size(); ++k)
            if (padrao[k].campo == col.campo) logico = static_cast<int>(k);
        // moveSection works on visual positions, and each move shifts the others, so the position
        // is asked anew. For the stored order 2, 0, 1, the first move turns 0, 1, 2 into 2, 0, 1,
        // and the next two find their columns already in place.
        h->moveSection(h->visualIndex(logico), static_cast<int>(i));
        qry->defineTitulo(logico, QString::fromStdString(col.titulo));
        // The default widths are minimums: a column grows to its title.
        h->resizeSection(logico, semArquivo ? std::max(col.largura, h->sectionSizeHint(logico)) : col.largura);
    }
}

void TfrmPlanoContaSelecao::FormClose() {
    const auto padrao = LayoutPadraoPlano();
    QHeaderView* h = Grade->horizontalHeader();
    std::vector<ColunaGrade> colunas;
    // Walks the columns in the order seen on screen, which is the order FormShow restores. Each
    // starts as a copy of its default, so `campo` stays the key for the next load, and the width
    // is at least 1 so that no column is stored as invisible.
    for (int v = 0; v < h->count(); ++v) {
        const int logico = h->logicalIndex(v);
        ColunaGrade col = padrao[static_cast<std::size_t>(logico)];
        col.titulo = qry->headerData(logico, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
        col.largura = std::max(h->sectionSize(logico), 1);
        colunas.push_back(std::move(col));
    }
    GravaLayoutGrade(ArquivoLayoutPlano(), colunas);
}

std::optional<std::string> SelecionaContaPlano(QWidget* owner) {
    frmPlanoContaSelecao = new TfrmPlanoContaSelecao(owner);
    std::optional<std::string> r;
    // The code must be read before the delete, since it lives in a label of the window.
    if (platform::ui::ExecModal(*frmPlanoContaSelecao) == QDialog::Accepted)
        r = frmPlanoContaSelecao->ContaSelecionada();
    delete frmPlanoContaSelecao;
    frmPlanoContaSelecao = nullptr;
    return r;
}

}  // namespace zorv::accounts
