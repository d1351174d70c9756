/*
 * Lets the user pick a city from table ibge and hands its code, name and state back to the caller.
 * ConsultaIBGE opens the dialog modally and reads the current row once it is accepted. Inside, the
 * state and the typed name become a statement with parameters, its rows load into qryCidade, and
 * the grid shows them through a proxy that supplies the captions. The first show already runs a
 * search, so a connection has to be given through DefineConexao before that; without one the
 * shared MySQL connection serves.
 */
#include "registries/frmconsultaibge.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "app/erropadrao.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/modeloconsulta.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"

namespace zorv::registries {

namespace {
// The grid's captions over the query's columns id, suf, dmunicipio.
class TitulosCidade : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Captions go by position, so they fit as long as MontaPesquisaIBGE selects id, suf and
    // dmunicipio in that order. Other roles and sections fall through to the source model.
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        static const char* const titulos[] = {"Código", "UF", "Cidade"};
        if (role == Qt::DisplayRole && o == Qt::Horizontal && section >= 0 && section < 3)
            return QString::fromUtf8(titulos[section]);
        return QIdentityProxyModel::headerData(section, o, role);
    }
};
}  // namespace

const std::vector<std::string>& SiglasUF() {
    static const std::vector<std::string> ufs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                                 "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                                 "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return ufs;
}

// Each condition adds its "?" and its parameter together, which keeps the two in the same order.
// "SP" and "CAMP" give "where suf = ? and dmunicipio like ?" with SP and %CAMP%; with "Todas" the
// name condition opens with "where" itself.
app::InstrucaoSQL MontaPesquisaIBGE(const std::string& uf, const std::string& cidade) {
    app::InstrucaoSQL i;
    std::string sql = "select id, suf, dmunicipio \rfrom ibge \r";
    bool temUf = !uf.empty() && uf != "Todas";
    if (temUf) {
        sql += "where suf = ? \r";
        i.params.push_back(QString::fromStdString(uf));
    }
    QString texto = QString::fromStdString(cidade).trimmed();
    if (!texto.isEmpty()) {
        sql += temUf ? "and " : "where ";
        sql += "dmunicipio like ? \r";
        i.params.push_back(QString::fromStdString("%" + app::EscapaLike(cidade) + "%"));
    }
    i.sql = QString::fromStdString(sql + "order by SUF, DMUNICIPIO ");
    return i;
}

TfrmConsultaIBGE::TfrmConsultaIBGE(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmConsultaIBGE"));
    setWindowTitle(QStringLiteral("Consulta de Cidades - IBGE"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("UF"), this));
    cbUF = new QComboBox(this);
    cbUF->setObjectName(QStringLiteral("cbUF"));
    topo->addWidget(cbUF);
    topo->addWidget(new QLabel(QStringLiteral("Cidade"), this));
    edtCidade = new QLineEdit(this);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    topo->addWidget(edtCidade, 1);
    SpeedButton1 = new QPushButton(QStringLiteral("Pesquisar"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    topo->addWidget(SpeedButton1);
    layout->addLayout(topo);

    qryCidade = new app::ModeloConsulta(this);
    qryCidade->setObjectName(QStringLiteral("qryCidade"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto* titulos = new TitulosCidade(this);
    titulos->setSourceModel(qryCidade);
    DBGrid1->setModel(titulos);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    resize(520, 400);

    // The name is typed in upper case.
    connect(edtCidade, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited is sent for typing and not for setText, so the replacement below does not
        // call this again. setText moves the cursor to the end, hence the saved position: a letter
        // typed mid-word would otherwise throw the user out of place.
        const QString u = t.toUpper();
        if (u != t) {
            int pos = edtCidade->cursorPosition();
            edtCidade->setText(u);
            edtCidade->setCursorPosition(pos);
        }
    });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { Pesquisar(); }); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
}

TfrmConsultaIBGE::~TfrmConsultaIBGE() = default;

void TfrmConsultaIBGE::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // An empty combo marks the first show. Later shows keep the chosen state and the rows already
    // listed.
    if (cbUF->count() == 0) {
        cbUF->addItem(QStringLiteral("Todas"));
        for (const auto& uf : SiglasUF()) cbUF->addItem(QString::fromStdString(uf));
        cbUF->setCurrentIndex(0);
        app::ProtegeEvento([this] { Pesquisar(); });
    }
    // The cashier types the city's name first.
    app::DefineFoco(edtCidade);
}

void TfrmConsultaIBGE::Pesquisar() {
    qryCidade->Limpa();
    auto i = MontaPesquisaIBGE(cbUF->currentText().toStdString(), edtCidade->text().toStdString());
    QSqlQuery q = (conexao_ ? *conexao_ : app::ConexaoMySQL()).Consultar(i.sql, i.params);
    qryCidade->Carrega(q);
    // The index has to come from the grid's own model, which is the proxy; the view does not take
    // an index made by qryCidade.
    if (qryCidade->rowCount() > 0) DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
}

void TfrmConsultaIBGE::DBGrid1DblClick() {
    // With no current row Campo gives an empty id, so a double click or Enter on an empty list
    // leaves the dialog open.
    if (!Campo("id").empty()) accept();
}

int TfrmConsultaIBGE::Linhas() const { return qryCidade->rowCount(); }

std::string TfrmConsultaIBGE::Campo(const std::string& nome) const {
    QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid()) return {};
    // The proxy keeps rows in the source's order, so the grid's row number can be used on
    // qryCidade unchanged.
    return app::TextoCampo(qryCidade->Valor(i.row(), qryCidade->Coluna(QString::fromStdString(nome))), false);
}

bool TfrmConsultaIBGE::eventFilter(QObject* obj, QEvent* e) {
    if (obj == DBGrid1 && e->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DBGrid1DblClick();
            // The key is consumed here and does not go on to the dialog's own handling of Enter.
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

std::optional<CidadeIBGE> ConsultaIBGE(QWidget* owner, platform::Conexao* conexao) {
    auto janela = std::make_unique<TfrmConsultaIBGE>(owner);
    frmConsultaIBGE = janela.get();
    // Declared after janela and therefore destroyed before it: frmConsultaIBGE is already null
    // when the dialog is deleted, also when an exception leaves this function.
    struct Esvazia {
        ~Esvazia() { frmConsultaIBGE = nullptr; }
    } esvazia;
    if (conexao) janela->DefineConexao(*conexao);
    if (platform::ui::ExecModal(*janela) != QDialog::Accepted) return std::nullopt;
    return CidadeIBGE{janela->Campo("id"), janela->Campo("dmunicipio"), janela->Campo("sUF")};
}

}  // namespace zorv::registries
