/*
 * Lists clients in a grid: writes a filtered SELECT, loads its rows into a table model and starts
 * the insert, alter, delete and print actions. Typing in the search edit, clicking a radio button
 * or clicking a column title ends in Pesquisar, which gathers the filter, gets the statement from
 * MontaPesquisaClientes and hands the rows to ModeloClientes. ListaMarcados and ListaOrdenacao
 * belong to the window, and the model reads them through pointers to paint check boxes and red
 * titles. Marks are kept by client code, so they outlive a new search. Alteration and deletion act
 * on the current row, labels and envelopes on the marks.
 */
#include "registries/frmclienteselecao.h"

#include <QBrush>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>

#include "app/cliente.h"
#include "app/direitos.h"
#include "app/erropadrao.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/registro_janelas.h"
#include "app/relservicoclifor.h"
#include "app/rotinas.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"
#include "registries/frmetiqueta.h"
#include "registries/relcadastroclifor.h"

namespace zorv::registries {

namespace ui = platform::ui;

// The order here is a contract: data() takes the client code from position 1 and the check box
// from column 0, and each LinhaCliente stores its values in this same order. The field names also
// serve as ORDER BY terms when a title is clicked.
const std::vector<ColunaCliente>& ColunasClientes() {
    static const std::vector<ColunaCliente> c = {
        {"sn_selecionado", "       ", 0},
        {"id_clifor", "Código", 48},
        {"nm_cliente", "Nome Cliente", 189},
        {"rs_cliente", "Nome Fantasia", 0},
        {"numero", "Fone", 0},
        {"nm_contato", "Contato", 0},
        {"ds_rua", "Rua", 0},
        {"ds_bairro", "Bairro", 0},
        {"ds_cidade", "Cidade", 0},
        {"ds_uf", "Estado", 0},
        {"no_cep", "Cep", 0},
    };
    return c;
}

namespace {

// Fields read besides the grid's columns.
const char* const kExtras[] = {"id_contacx", "tp_pessoa"};

// Position of a field inside LinhaCliente::valores: grid columns first, then kExtras. With 11
// columns, "id_clifor" gives 1, "id_contacx" gives 11 and "tp_pessoa" gives 12. Pesquisar fills
// the values in the same sequence, so both must change together. An unknown name gives -1.
int indiceCampo(const char* campo) {
    const auto& cs = ColunasClientes();
    for (std::size_t i = 0; i < cs.size(); ++i)
        if (std::string_view(cs[i].campo) == campo) return static_cast<int>(i);
    for (std::size_t i = 0; i < std::size(kExtras); ++i)
        if (std::string_view(kExtras[i]) == campo) return static_cast<int>(cs.size() + i);
    return -1;
}

bool contem(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Toggles membership: a missing text goes to the end, a present one is removed. The order of
// insertion is kept, which is what gives ListaOrdenacao its sort priority.
void alternaEm(std::vector<std::string>& v, const std::string& s) {
    const auto it = std::find(v.begin(), v.end(), s);
    if (it == v.end())
        v.push_back(s);
    else
        v.erase(it);
}

}  // namespace

// Conditions are appended to one text while their values go to i.params, so each "?" must be added
// in the same order as its value: company, store, then the document or the search text.
app::InstrucaoSQL MontaPesquisaClientes(const FiltroClientes& f) {
    app::InstrucaoSQL i;
    QString sql = QStringLiteral(
        "Select Distinct 'S' as sn_selecionado, C.*, F.numero From Cli_For as C    Left Join Cli_ForFone as F on       "
        "C.id_clifor=F.id_clifor \rWhere C.id_tipo in(1,2,4) ");
    if (f.situacao == SituacaoCliente::Ativo) sql += QStringLiteral(" and sn_cancelado <> 'S'");
    if (f.situacao == SituacaoCliente::Inativo) sql += QStringLiteral(" and sn_cancelado = 'S'");
    if (!f.compartilhado) {
        sql += QStringLiteral(" and C.id_empresa = ? and C.id_almoxarifado = ?");
        i.params.emplace_back(QString::fromStdString(f.empresa));
        i.params.emplace_back(QString::fromStdString(f.almoxarifado));
    }
    // Under CNPJ or CPF the text of the search edit is ignored. With no document given either,
    // neither branch below adds a condition and the list is bounded by situation, company and
    // store alone.
    const bool documento = f.criterio == CriterioCliente::CNPJ || f.criterio == CriterioCliente::CPF;
    if (documento && !f.documento.empty()) {
        sql += QStringLiteral(" and C.cgc_cpf = ?");
        i.params.emplace_back(QString::fromStdString(f.documento));
    } else if (!f.busca.empty() && !documento) {
        // Prefix search: the "%" is added after EscapaLike has treated the text, so this last one
        // stays a wildcard. Searching "Ana" binds "Ana%", which finds names that begin with it,
        // not those that contain it.
        const auto comeca = [&](const char* coluna) {
            sql += QStringLiteral(" and %1 like ?").arg(QLatin1String(coluna));
            i.params.emplace_back(QString::fromStdString(app::EscapaLike(f.busca) + "%"));
        };
        switch (f.criterio) {
            case CriterioCliente::Codigo:
                sql += QStringLiteral(" and C.id_clifor = ?");
                i.params.emplace_back(QString::fromStdString(f.busca));
                break;
            case CriterioCliente::Nome:
                comeca("C.nm_cliente");
                break;
            case CriterioCliente::Cidade:
                comeca("C.ds_cidade");
                break;
            case CriterioCliente::NomeFantasia:
                comeca("C.rs_cliente");
                break;
            default:
                break;
        }
    }
    // The join yields one row per telephone, so a client with three numbers would come three
    // times. Grouping by the code leaves one row, carrying one of the numbers; a client without a
    // telephone stays, thanks to the left join.
    sql += QStringLiteral(" Group by C.id_clifor");
    QStringList ordem;
    for (const std::string& campo : f.ordenacao) {
        // Column names can't be bound as parameters and go into the text itself, hence the check
        // on each one before it is joined.
        app::ConfereNomeSQL(campo);
        ordem << QString::fromStdString(campo);
    }
    // Without clicked titles the list is sorted by the column being searched; Codigo, CNPJ and CPF
    // fall back to the client code. Once a title is chosen, the criterion no longer affects the
    // order.
    if (ordem.isEmpty()) {
        switch (f.criterio) {
            case CriterioCliente::Nome:
                ordem << QStringLiteral("C.nm_cliente");
                break;
            case CriterioCliente::Cidade:
                ordem << QStringLiteral("C.ds_cidade");
                break;
            case CriterioCliente::NomeFantasia:
                ordem << QStringLiteral("C.rs_cliente");
                break;
            default:
                ordem << QStringLiteral("C.id_clifor");
                break;
        }
    }
    i.sql = sql + QStringLiteral(" Order by ") + ordem.join(QStringLiteral(", "));
    return i;
}

int ModeloClientes::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : static_cast<int>(linhas_.size()); }
int ModeloClientes::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : static_cast<int>(ColunasClientes().size());
}

// Reads a field by name, including the two that have no grid column. A row out of range, such as
// the -1 LinhaAtual gives for an empty list, or an unknown name returns an invalid QVariant, so
// callers test the value instead of the row.
QVariant ModeloClientes::Campo(int r, const char* campo) const {
    const int c = indiceCampo(campo);
    if (r < 0 || r >= rowCount() || c < 0) return {};
    return linhas_[static_cast<std::size_t>(r)].valores[static_cast<std::size_t>(c)];
}

QVariant ModeloClientes::data(const QModelIndex& i, int role) const {
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
    const auto& v = linhas_[static_cast<std::size_t>(i.row())].valores;
    // Column 0 is nothing but a check box: its state comes from looking up the row's code in
    // marcados, and the 'S' selected by the query is not shown. Other roles get an empty value, so
    // no text appears beside the box.
    if (i.column() == 0) {
        if (role == Qt::CheckStateRole) {
            const std::string codigo = v[1].toString().toStdString();
            return marcados && contem(*marcados, codigo) ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    }
    if (role == Qt::DisplayRole) return v[static_cast<std::size_t>(i.column())];
    return {};
}

QVariant ModeloClientes::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, o, role);
    const ColunaCliente& c = ColunasClientes()[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return QString::fromUtf8(c.titulo);
    // A title is red while its field takes part in the ordering. The list is read at paint time,
    // so the header needs no state of its own.
    if (role == Qt::ForegroundRole) return QBrush(ordenacao && contem(*ordenacao, c.campo) ? Qt::red : Qt::black);
    return {};
}

// The swap happens between the reset calls because attached views drop their indexes and selection
// on a reset. That is why Pesquisar has to select a row again afterwards.
void ModeloClientes::Define(std::vector<LinhaCliente> linhas) {
    beginResetModel();
    linhas_ = std::move(linhas);
    endResetModel();
}

TfrmClienteSelecao::TfrmClienteSelecao(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("frmClienteSelecao"));
    setWindowTitle(QStringLiteral("Seleção de Clientes"));
    ui::Formulario f(this);
    f.cria(ZORV_MEMBRO(DBGrid1));
    qryClienteSel = new ModeloClientes(this);
    qryClienteSel->setObjectName(QStringLiteral("qryClienteSel"));
    // The model gets the addresses of the window's own lists, not copies. A changed mark therefore
    // needs just a repaint, and a changed ordering shows as soon as the header is drawn again.
    qryClienteSel->marcados = &ListaMarcados;
    qryClienteSel->ordenacao = &ListaOrdenacao;
    DBGrid1->setModel(qryClienteSel);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    f.linha(DBGrid1, 1);
    {
        ui::Formulario g = f.grupo(GroupBox1, "GroupBox1", QStringLiteral("Pesquisa"));
        g.cria(ZORV_MEMBRO(edtBusca));
        g.linha(edtBusca);
        g.cria(ZORV_MEMBRO(rgSituacao), QStringLiteral("Situação"));
        g.cria(ZORV_MEMBRO(rgCriterio), QStringLiteral("Critério"));
        g.linha({rgSituacao, rgCriterio});
    }
    situacao = new QButtonGroup(this);
    auto* ls = new QHBoxLayout(rgSituacao);
    int n = 0;
    // The button ids run from 0 in the order of these labels, and filtro() casts the checked id
    // straight to SituacaoCliente. A label inserted or moved here must be moved in the enum too.
    for (const char* t : {"Ativo", "Inativo", "Ambos"}) {
        auto* b = new QRadioButton(QString::fromUtf8(t), rgSituacao);
        b->setObjectName(QStringLiteral("rgSituacao%1").arg(n));
        situacao->addButton(b, n++);
        ls->addWidget(b);
    }
    situacao->button(0)->setChecked(true);
    criterio = new QButtonGroup(this);
    auto* lc = new QHBoxLayout(rgCriterio);
    n = 0;
    // The same pairing holds with CriterioCliente: "Código" is 0, "Nome" 1, up to "CPF" as 5.
    // Button 1 is checked below, so the window opens searching by name.
    for (const char* t : {"Código", "Nome", "Cidade", "Nome Fantasia", "CNPJ", "CPF"}) {
        auto* b = new QRadioButton(QString::fromUtf8(t), rgCriterio);
        b->setObjectName(QStringLiteral("rgCriterio%1").arg(n));
        criterio->addButton(b, n++);
        lc->addWidget(b);
    }
    criterio->button(1)->setChecked(true);
    f.botoes({{BitBtn1, "BitBtn1", QStringLiteral("&Incluir")},
              {BitBtn2, "BitBtn2", QStringLiteral("&Alterar")},
              {BitBtn5, "BitBtn5", QStringLiteral("Excluir")},
              {BitBtn3, "BitBtn3", QStringLiteral("Im&primir")}});
    f.concluir();

    pmRelatorio = new QMenu(this);
    pmRelatorio->setObjectName(QStringLiteral("pmRelatorio"));
    Cadastral1 = pmRelatorio->addAction(QStringLiteral("Cadastral"));
    ServiosVinculados1 = pmRelatorio->addAction(QStringLiteral("Serviços Vinculados"));
    pmRelatorio->addSeparator();
    Etiqueta = pmRelatorio->addAction(QStringLiteral("Etiqueta"));
    Envelope = pmRelatorio->addAction(QStringLiteral("Envelope"));
    Cadastral1->setObjectName(QStringLiteral("Cadastral1"));
    ServiosVinculados1->setObjectName(QStringLiteral("ServiosVinculados1"));
    Etiqueta->setObjectName(QStringLiteral("Etiqueta"));
    Envelope->setObjectName(QStringLiteral("Envelope"));

    // Wraps a handler so that it runs inside ProtegeEvento. The returned lambda takes no
    // arguments, which lets it connect to signals that carry some, such as textChanged; handlers
    // that need the argument are wrapped by hand.
    const auto protege = [](auto fn) { return [fn] { app::ProtegeEvento(fn); }; };
    // The query runs again at each change of the text, so the list follows the typing without a
    // search button. Code that changes this edit without wanting a query has to block its signals.
    connect(edtBusca, &QLineEdit::textChanged, this, protege([this] { Pesquisar(); }));
    connect(situacao, &QButtonGroup::idClicked, this, protege([this] { Pesquisar(); }));
    connect(criterio, &QButtonGroup::idClicked, this, protege([this] { rgCriterioClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, protege([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, protege([this] { BitBtn2Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, protege([this] { BitBtn5Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, protege([this] { BitBtn3Click(); }));
    connect(Cadastral1, &QAction::triggered, this, protege([this] { Cadastral1Click(); }));
    connect(ServiosVinculados1, &QAction::triggered, this, protege([this] { ServiosVinculados1Click(); }));
    connect(Etiqueta, &QAction::triggered, this, protege([this] { EtiquetaClick(false); }));
    connect(Envelope, &QAction::triggered, this, protege([this] { EtiquetaClick(true); }));
    connect(pmRelatorio, &QMenu::aboutToShow, this, [this] { pmRelatorioPopup(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { app::ProtegeEvento([this, c] { DBGrid1TitleClick(c); }); });
    // The window sees the key presses of both widgets before they do: the search edit uses this to
    // move through the grid, and the grid to mark rows with Space.
    edtBusca->installEventFilter(this);
    DBGrid1->installEventFilter(this);

    // The first load comes after the radio buttons are checked, since filtro() reads them, and
    // after the model is attached, since a row is selected at the end.
    Pesquisar();
    // The widths given are minimums: a column grows to its title.
    const QFontMetrics fm(DBGrid1->horizontalHeader()->font());
    for (std::size_t c = 0; c < ColunasClientes().size(); ++c) {
        const ColunaCliente& col = ColunasClientes()[c];
        // The 24 is room around the title text. For "Nome Cliente", if the title measured 80
        // pixels and the column stood at 100, the choice is max(189, 104, 100) = 189; a column
        // with width 0 takes the larger of the other two.
        const int titulo = fm.horizontalAdvance(QString::fromUtf8(col.titulo)) + 24;
        DBGrid1->setColumnWidth(static_cast<int>(c),
                                std::max({col.largura, titulo, DBGrid1->columnWidth(static_cast<int>(c))}));
    }
}

TfrmClienteSelecao::~TfrmClienteSelecao() {
    // The pointer is cleared just when it still refers to this window, because a newer one may
    // have taken it over in RegistraClienteSelecao.
    if (frmClienteSelecao == this) frmClienteSelecao = nullptr;
}

void TfrmClienteSelecao::closeEvent(QCloseEvent* e) {
    // Closing need not destroy the widget at once, so the global pointer is dropped here already
    // and the destructor's test then finds nothing to do.
    if (frmClienteSelecao == this) frmClienteSelecao = nullptr;
    QWidget::closeEvent(e);
}

FiltroClientes TfrmClienteSelecao::filtro() const {
    FiltroClientes f;
    // checkedId() is -1 when no button is checked; the max turns that into 0, the first value of
    // the enum, instead of an invalid one.
    f.situacao = static_cast<SituacaoCliente>(std::max(0, situacao->checkedId()));
    f.criterio = static_cast<CriterioCliente>(std::max(0, criterio->checkedId()));
    f.busca = edtBusca->text().toStdString();
    f.documento = DocumentoBusca;
    f.ordenacao = ListaOrdenacao;
    f.compartilhado = app::CadastroCompartilhado;
    f.empresa = app::IdEmpresa;
    f.almoxarifado = app::IdAlmoxarifado;
    return f;
}

// Reloads the grid from the current filter and selects its first row. Callers that want to stay on
// a client must remember its code and call posiciona afterwards, as BitBtn2Click does.
void TfrmClienteSelecao::Pesquisar() {
    FiltroClientes f = filtro();
    const bool documento = f.criterio == CriterioCliente::CNPJ || f.criterio == CriterioCliente::CPF;
    if (!(documento && !DocumentoBusca.empty()) && !f.busca.empty()) DocumentoBusca.clear();
    const app::InstrucaoSQL i = MontaPesquisaClientes(f);
    // The grid is emptied before the query, so if Consultar leaves by an exception the rows of the
    // previous filter don't remain under the new one.
    qryClienteSel->Define({});
    QSqlQuery q = app::ConexaoMySQL().Consultar(i.sql, i.params);
    const QSqlRecord rec = q.record();
    // Field positions are looked up once for the whole result rather than by name in each row. A
    // field absent from the result has position -1 and is stored as an empty QVariant, which keeps
    // the other values in their places.
    std::vector<int> pos;
    for (const auto& c : ColunasClientes()) pos.push_back(rec.indexOf(QLatin1String(c.campo)));
    for (const char* c : kExtras) pos.push_back(rec.indexOf(QLatin1String(c)));
    std::vector<LinhaCliente> linhas;
    while (q.next()) {
        LinhaCliente l;
        l.valores.reserve(pos.size());
        for (int p : pos) l.valores.push_back(p < 0 ? QVariant() : q.value(p));
        linhas.push_back(std::move(l));
    }
    qryClienteSel->Define(std::move(linhas));
    if (qryClienteSel->rowCount() > 0) DBGrid1->selectRow(0);
}

// With no current cell the first row stands in for it, so actions work right after a load; -1 is
// returned for an empty list.
int TfrmClienteSelecao::LinhaAtual() const {
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : (qryClienteSel->rowCount() > 0 ? 0 : -1);
}

QVariant TfrmClienteSelecao::CampoAtual(const char* campo) const { return qryClienteSel->Campo(LinhaAtual(), campo); }

// Selects the row of a client after a reload. If the client is no longer listed, for example after
// an alteration that takes it out of the filter, the first row chosen by Pesquisar stays selected.
void TfrmClienteSelecao::posiciona(int idClifor) {
    for (int r = 0; r < qryClienteSel->rowCount(); ++r) {
        if (qryClienteSel->Campo(r, "id_clifor").toInt() == idClifor) {
            DBGrid1->selectRow(r);
            return;
        }
    }
}

// Marks or unmarks the client of a row. An empty list gives an empty code and returns here, before
// Refaz, which needs at least one row to build its range.
void TfrmClienteSelecao::alterna(int linha) {
    const QString codigo = qryClienteSel->Campo(linha, "id_clifor").toString();
    if (codigo.isEmpty()) return;
    alternaEm(ListaMarcados, codigo.toStdString());
    qryClienteSel->Refaz();
    DBGrid1->viewport()->update();
}

void TfrmClienteSelecao::DBGrid1DblClick() { alterna(LinhaAtual()); }

void TfrmClienteSelecao::DBGrid1TitleClick(int coluna) {
    if (coluna < 0 || coluna >= static_cast<int>(ColunasClientes().size())) return;
    // Titles build up a sort in click order: Nome then Cidade sorts by "nm_cliente, ds_cidade";
    // clicking Nome again leaves "ds_cidade". When the last one is removed, the criterion's own
    // order returns.
    alternaEm(ListaOrdenacao, ColunasClientes()[static_cast<std::size_t>(coluna)].campo);
    Pesquisar();
}

// Lets the user browse the list while the cursor stays in the search edit. Returning true consumes
// the key, so the left and right arrows move the grid row and not the text cursor while there are
// rows.
bool TfrmClienteSelecao::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == DBGrid1 && k->key() == Qt::Key_Space) {
            alterna(LinhaAtual());
            return true;
        }
        if (o == edtBusca) {
            const int n = qryClienteSel->rowCount();
            const int atual = LinhaAtual();
            int alvo = -1;
            switch (k->key()) {
                case Qt::Key_PageUp:
                case Qt::Key_Left:
                case Qt::Key_Up:
                    // The target is kept inside the list: on row 0 Up stays at 0, and on row 9 of
                    // 10 Down gives min(9, 10) = 9. In an empty list Down gives -1, and Up gives 0
                    // but is stopped by the test of n.
                    alvo = std::max(0, atual - 1);
                    break;
                case Qt::Key_PageDown:
                case Qt::Key_Right:
                case Qt::Key_Down:
                    alvo = std::min(n - 1, atual + 1);
                    break;
                case Qt::Key_Home:
                    alvo = 0;
                    break;
                case Qt::Key_End:
                    alvo = n - 1;
                    break;
                default:
                    break;
            }
            if (alvo >= 0 && n > 0) {
                DBGrid1->selectRow(alvo);
                return true;
            }
            // Under "Código" only digits and Backspace are typed.
            if (criterio->checkedId() == static_cast<int>(CriterioCliente::Codigo) && !k->text().isEmpty() &&
                k->key() != Qt::Key_Backspace) {
                // Only printable characters are refused, so keys such as Tab and Enter, whose text
                // is a control character, go on to their usual handling.
                const QChar c = k->text().at(0);
                if (c.isPrint() && !(c >= QLatin1Char('0') && c <= QLatin1Char('9'))) return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void TfrmClienteSelecao::rgCriterioClick() {
    // The old number is dropped first, so the dialog opens blank and a CPF isn't carried over into
    // a CNPJ search.
    DocumentoBusca.clear();
    const int c = criterio->checkedId();
    bool ok = false;
    if (c == static_cast<int>(CriterioCliente::CNPJ))
        ok = InformaCNPJ(DocumentoBusca, QStringLiteral("Localizar"),
                         QStringLiteral("Digite o C.N.P.J. a ser localizado"));
    else if (c == static_cast<int>(CriterioCliente::CPF))
        ok = InformaCPF(DocumentoBusca, QStringLiteral("Localizar"), QStringLiteral("Digite o C.P.F a ser localizado"));
    if (ok) Pesquisar();
    // Clearing the edit would emit textChanged and run a search of its own; with the signal
    // blocked, the explicit call below does it once, for the new criterion and an empty text.
    const QSignalBlocker b(edtBusca);
    edtBusca->clear();
    Pesquisar();
    edtBusca->setFocus();
}

namespace {

// The criterion dialog: a masked edit whose number is checked before OK.
bool informaDocumento(std::string& valor, const QString& caption, const QString& prompt, const QString& mascara,
                      bool (*valida)(const std::string&), const char* invalido) {
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("InputQuery"));
    dlg.setWindowTitle(caption);
    QLineEdit* edit = nullptr;
    QPushButton *ok = nullptr, *cancelar = nullptr;
    {
        ui::Formulario f(&dlg, ui::Rotulos::Acima);
        f.texto(prompt);
        f.cria(edit, "edtDocumento");
        edit->setInputMask(mascara);
        edit->setMaxLength(255);
        edit->setText(QString::fromStdString(valor));
        f.linha(edit);
        f.okCancelar(ok, "btnOK", cancelar, "btnCancelar", QStringLiteral("OK"), QStringLiteral("Cancelar"));
    }
    // Blankness is judged by digits because text() keeps the mask's separators: an untouched CPF
    // edit reads "..-", which isn't an empty string.
    const auto digitos = [edit] {
        QString d;
        for (QChar c : edit->text())
            if (c.isDigit()) d += c;
        return d;
    };
    QObject::connect(ok, &QPushButton::clicked, &dlg, [&] {
        const QString d = digitos();
        // An edit without digits skips the validation and is accepted, which yields an empty
        // document and so a list without that condition. An invalid number keeps the dialog open
        // for correction.
        if (!d.isEmpty() && !valida(edit->text().toStdString())) {
            app::Mensagem(invalido, app::tmAtencao);
            edit->setFocus();
            return;
        }
        dlg.accept();
    });
    // Cancelling also empties the caller's variable, so a previous number can't stay in effect.
    if (ui::ExecModal(dlg) != QDialog::Accepted) {
        valor.clear();
        return false;
    }
    // The number goes back with its punctuation, and MontaPesquisaClientes compares it by equality
    // with C.cgc_cpf in exactly that form.
    valor = digitos().isEmpty() ? std::string() : edit->text().toStdString();
    return true;
}

}  // namespace

bool TfrmClienteSelecao::InformaCPF(std::string& valor, const QString& caption, const QString& prompt) {
    return informaDocumento(valor, caption, prompt, QStringLiteral("999.999.999-99;_"), &app::ValidaCPF,
                            "C.P.F inválido. Verifique !");
}

bool TfrmClienteSelecao::InformaCNPJ(std::string& valor, const QString& caption, const QString& prompt) {
    return informaDocumento(valor, caption, prompt, QStringLiteral("99.999.999/9999-99;_"), &app::ValidaCNPJ,
                            "C.N.P.J. inválido. Verifique !");
}

// The hooks live in a function-local static, created on first use, so another unit can fill them
// without depending on the order in which globals are initialised.
AberturaCliFor& AberturaCliente() {
    static AberturaCliFor a;
    return a;
}

void TfrmClienteSelecao::BitBtn1Click() {
    if (!app::VerificaDireitos()) return;
    if (!AberturaCliente().inclusao) {
        app::Mensagem(app::kMsgModuloIndisponivel, app::tmAviso);
        return;
    }
    AberturaCliente().inclusao(this);
    Pesquisar();
}

void TfrmClienteSelecao::BitBtn2Click() {
    if (ListaMarcados.size() >= 2) {
        app::Mensagem("Para alterar, selecione apenas UM registro !", app::tmAtencao);
        return;
    }
    const QVariant codigo = CampoAtual("id_clifor");
    if (codigo.isNull() || codigo.toString().isEmpty()) return;
    if (!AberturaCliente().alteracao) {
        app::Mensagem(app::kMsgModuloIndisponivel, app::tmAviso);
        return;
    }
    // The code is copied before the hook runs, since the reload that follows moves the selection
    // to the first row and CampoAtual would then name another client.
    const int id = codigo.toInt();
    AberturaCliente().alteracao(this, id);
    Pesquisar();
    posiciona(id);
}

void TfrmClienteSelecao::BitBtn5Click() {
    if (!app::VerificaDireitos()) return;
    if (ListaMarcados.size() >= 2) {
        app::Mensagem("Para excluir, selecione apenas UM registro !", app::tmAtencao);
        return;
    }
    const QVariant codigo = CampoAtual("id_clifor");
    if (codigo.isNull()) return;
    const std::string id = codigo.toString().toStdString();
    if (app::ExcluiCliente(id, CampoAtual("id_contacx").toString().toStdString())) {
        // The deleted client's mark goes too; otherwise it would still count in the size tests and
        // be passed on to the labels.
        ListaMarcados.erase(std::remove(ListaMarcados.begin(), ListaMarcados.end(), id), ListaMarcados.end());
        Pesquisar();
    }
}

void TfrmClienteSelecao::BitBtn3Click() {
    if (!app::VerificaDireitos()) return;
    pmRelatorio->popup(QCursor::pos());
}

void TfrmClienteSelecao::pmRelatorioPopup() {
    // Looks at the current row, whereas EtiquetaClick works on the marks; enabled items can
    // therefore still answer with the request to mark a client.
    const bool temCodigo = !CampoAtual("id_clifor").toString().isEmpty();
    Etiqueta->setEnabled(temCodigo);
    Envelope->setEnabled(temCodigo);
}

void TfrmClienteSelecao::Cadastral1Click() { RelatorioCadastral(this); }

void TfrmClienteSelecao::ServiosVinculados1Click() { app::RelatorioServicosCliente(true, ""); }

void TfrmClienteSelecao::EtiquetaClick(bool envelope) {
    if (ListaMarcados.empty()) {
        app::Mensagem("Por favor selecione o registro, clicando duas vezes sobre o registro.", app::tmAviso);
        return;
    }
    if (envelope && ListaMarcados.size() > 1) {
        app::Mensagem("Para imprimir o envelope, selecione apenas UM registro", app::tmAtencao);
        return;
    }
    std::vector<int> codigos;
    // Labels follow the order of marking and include clients marked under an earlier filter, even
    // if the grid doesn't list them now.
    for (const std::string& c : ListaMarcados) codigos.push_back(std::stoi(c));
    AbreEtiquetas(this, app::ConexaoMySQL(), codigos, envelope ? ModoEtiqueta::Envelope : ModoEtiqueta::Etiqueta);
}

void RegistraClienteSelecao() {
    // The lambda is stored and builds a new window when the main window asks for it, leaving
    // frmClienteSelecao on the latest one.
    app::RegistraMdi(app::Janela::ClienteSelecao, [](QWidget* owner) -> QWidget* {
        frmClienteSelecao = new TfrmClienteSelecao(owner);
        return frmClienteSelecao;
    });
}

}  // namespace zorv::registries
