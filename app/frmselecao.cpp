/*
 * Shows one table as a searchable list driven by a DefinicaoSelecao, leaving insertion and editing
 * to derived classes. A change of the search text runs CarregaLista, which takes the statement
 * from MontaLista, refills the model and arranges the grid. criterio_ ties the radio buttons to
 * that statement and to the key filter of the search field. Atualiza reloads and then looks for a
 * given row, while LinhaAtual and Campo give access to the current one.
 */
#include "app/frmselecao.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>

#include "app/erropadrao.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/modeloconsulta.h"
#include "platform/db/conexao.h"
#include "platform/ui/formulario.h"

namespace zorv::app {

// Does not read the list, so the first rows need a CarregaLista call once the object is complete;
// MontaLista is virtual, and a call from here would run the base version. def_ copies the text
// pointers, not the texts, so those strings must live as long as the window.
TfrmSelecao::TfrmSelecao(const DefinicaoSelecao& d, QWidget* owner, platform::Conexao* conexao)
    : QDialog(owner), def_(d), conexao_(conexao) {
    setObjectName(QLatin1String(d.nome));
    setWindowTitle(QString::fromUtf8(d.caption));
    namespace ui = platform::ui;
    ui::Formulario f(this);
    f.cria(ZORV_MEMBRO(pnBusca));
    auto* busca = new QHBoxLayout(pnBusca);
    busca->setContentsMargins(0, 0, 0, 0);
    edtBusca = new QLineEdit(pnBusca);
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    busca->addWidget(edtBusca, 1);
    auto* rgCriterio = new QGroupBox(QStringLiteral("Critério"), pnBusca);
    rgCriterio->setObjectName(QStringLiteral("rgCriterio"));
    auto* cl = new QHBoxLayout(rgCriterio);
    rbCodigo = new QRadioButton(QStringLiteral("Código"), rgCriterio);
    rbCodigo->setObjectName(QStringLiteral("rbCodigo"));
    rbDescricao = new QRadioButton(QStringLiteral("Descrição"), rgCriterio);
    rbDescricao->setObjectName(QStringLiteral("rbDescricao"));
    // Must agree with the initial criterio_ of 1, since setChecked does not run rgCriterioClick.
    rbDescricao->setChecked(true);
    cl->addWidget(rbCodigo);
    cl->addWidget(rbDescricao);
    busca->addWidget(rgCriterio);
    f.linha(QStringLiteral("Pesquisa"), pnBusca);
    qryLista = new ModeloConsulta(this);
    for (const auto& c : def_.colunas) qryLista->DefineTitulo(QLatin1String(c.coluna), QString::fromUtf8(c.titulo));
    f.cria(ZORV_MEMBRO(DBGrid1));
    DBGrid1->setModel(qryLista);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    f.linha(DBGrid1, 1);
    f.botoes({{BitBtn1, "BitBtn1", QStringLiteral("&Incluir")},
              {BitBtn2, "BitBtn2", QStringLiteral("&Alterar")},
              {BitBtn3, "BitBtn3", QStringLiteral("Im&primir")}});
    f.concluir();
    resize(560, 420);

    edtBusca->installEventFilter(this);
    connect(edtBusca, &QLineEdit::textChanged, this, [this] { ProtegeEvento([this] { CarregaLista(); }); });
    connect(rbCodigo, &QRadioButton::clicked, this, [this] { ProtegeEvento([this] { rgCriterioClick(0); }); });
    connect(rbDescricao, &QRadioButton::clicked, this, [this] { ProtegeEvento([this] { rgCriterioClick(1); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ProtegeEvento([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { ProtegeEvento([this] { BitBtn2Click(); }); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { ProtegeEvento([this] { DBGrid1DblClick(); }); });
}

TfrmSelecao::~TfrmSelecao() = default;

platform::Conexao& TfrmSelecao::conexao() { return conexao_ ? *conexao_ : ConexaoMySQL(); }

// Table and column names come from def_ and go into the text; what the user types is only bound.
// With key ID and "12" typed, criterion 0 gives "where ID = ?" and finds key 12, not 120.
// Criterion 1 with "ab" binds "ab%". An empty search has neither where nor order.
InstrucaoSQL TfrmSelecao::MontaLista() const {
    InstrucaoSQL i;
    i.sql = QStringLiteral("Select * From %1 ").arg(QLatin1String(def_.tabela));
    const std::string texto = edtBusca->text().toStdString();
    if (texto.empty()) return i;
    if (criterio_ == 0) {
        i.sql += QStringLiteral("\rwhere %1 = ?\rOrder By %1").arg(QLatin1String(def_.chave));
        i.params.push_back(QString::fromStdString(texto));
    } else {
        i.sql += QStringLiteral("\rwhere %1 like ?\rOrder By %1").arg(QLatin1String(def_.descricao));
        i.params.push_back(QString::fromStdString(EscapaLike(texto) + "%"));
    }
    return i;
}

void TfrmSelecao::CarregaLista() {
    const InstrucaoSQL i = MontaLista();
    QSqlQuery q = conexao().Consultar(i.sql, i.params);
    qryLista->Carrega(q);
    // The base statement selects all columns of the table, so they are all hidden first and only
    // those in def_ are shown again.
    for (int c = 0; c < qryLista->columnCount(); ++c) DBGrid1->setColumnHidden(c, true);
    for (std::size_t n = 0; n < def_.colunas.size(); ++n) {
        const int c = qryLista->Coluna(QLatin1String(def_.colunas[n].coluna));
        if (c < 0) continue;
        DBGrid1->setColumnHidden(c, false);
        // c is the column's index in the model, visualIndex its present place on screen, which
        // earlier moves may have changed. For n = 1 and c = 4, model column 4 goes to the second
        // place.
        DBGrid1->horizontalHeader()->moveSection(DBGrid1->horizontalHeader()->visualIndex(c), static_cast<int>(n));
    }
    if (qryLista->rowCount() > 0) DBGrid1->selectRow(0);
}

// The reload keeps the search text, so a row outside the filter is not found and the first row
// stays current. All pairs must match and are compared as text, so a number 7 equals "7"; an empty
// key matches the first row.
void TfrmSelecao::Atualiza(const ChaveLinha& chave) {
    setEnabled(false);
    CarregaLista();
    for (int l = 0; l < qryLista->rowCount(); ++l) {
        bool igual = true;
        for (const auto& [coluna, valor] : chave)
            if (qryLista->Valor(l, qryLista->Coluna(QString::fromStdString(coluna))).toString() != valor.toString())
                igual = false;
        if (igual) {
            DBGrid1->selectRow(l);
            break;
        }
    }
    setEnabled(true);
}

void TfrmSelecao::rgCriterioClick(int criterio) {
    // Set before clear(), whose textChanged runs CarregaLista with the new criterion. Without
    // criterioLimpa the text stays and nothing is reloaded here.
    criterio_ = criterio;
    if (!def_.criterioLimpa) return;
    edtBusca->clear();
    DefineFoco(edtBusca);
}

void TfrmSelecao::BitBtn1Click() { Incluir(); }

void TfrmSelecao::BitBtn2Click() {
    if (LinhaAtual() < 0) return;
    Alterar();
}

// A picker closes with accept, and the row can then be read through Campo; otherwise a
// double-click edits, like BitBtn2.
void TfrmSelecao::DBGrid1DblClick() {
    if (LinhaAtual() < 0) return;
    if (ModoSelecao) {
        accept();
        return;
    }
    Alterar();
}

int TfrmSelecao::Linhas() const { return qryLista->rowCount(); }

// The current index counts first; the selection is consulted only when there is none.
int TfrmSelecao::LinhaAtual() const {
    const QModelIndex i = DBGrid1->currentIndex();
    if (i.isValid()) return i.row();
    return qryLista->rowCount() > 0 && !DBGrid1->selectionModel()->selectedRows().isEmpty()
               ? DBGrid1->selectionModel()->selectedRows().first().row()
               : -1;
}

// No row and a null value both give an empty text, so callers cannot tell them apart.
std::string TfrmSelecao::Campo(const std::string& nome) const {
    const int l = LinhaAtual();
    if (l < 0) return {};
    const QVariant v = qryLista->Valor(l, qryLista->Coluna(QString::fromStdString(nome)));
    return v.isNull() ? std::string() : v.toString().toStdString();
}

bool TfrmSelecao::eventFilter(QObject* o, QEvent* e) {
    if (o == edtBusca && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (ModoSelecao && k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Keys without text, such as the arrows, skip the digit filter and keep working.
        if (def_.criterioLimpa && criterio_ == 0 && !k->text().isEmpty()) {
            char32_t ch = k->text().toUcs4().value(0);
            FiltraTeclaNumero(ch);
            // FiltraTeclaNumero changes ch in place; a zero afterwards means the key is swallowed
            // and does not reach the field.
            if (ch == 0) return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace zorv::app
