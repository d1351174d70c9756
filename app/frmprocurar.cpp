/*
 * Builds and runs a modal search over a statement that the caller supplies in four parts. Procurar
 * is the way in: it creates the window, hands over connection, parts and inclusion routine, and
 * copies the chosen row out before the window goes. Inside, the two Monta functions turn the parts
 * into SQL with bound values, and abre runs either statement and refills the one model behind the
 * grid. Typing, a criterion change, showing and reactivation all lead to abre. DefinePartes must
 * come before the window is shown, because showing it reads the list.
 */
#include "app/frmprocurar.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "app/direitos.h"
#include "app/erropadrao.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/modeloconsulta.h"
#include "platform/db/conexao.h"
#include "platform/texto.h"
#include "platform/ui/conversao.h"
#include "platform/ui/dialogs.h"

namespace zorv::app {

namespace {
// The where part without a leading WHERE keyword.
std::string corpoWhere(const std::string& where) {
    std::string t = platform::trimControles(where);
    // The keyword counts only when a blank, a control character or nothing follows it: "Where
    // ativo = 1" gives "ativo = 1", while a name such as WHEREX keeps its text.
    if (platform::upper(t.substr(0, 5)) == "WHERE" && (t.size() == 5 || static_cast<unsigned char>(t[5]) <= ' '))
        return platform::trimControles(t.substr(5));
    return t;
}

using platform::ui::q;

// The values must stand in the order of the "?" marks in the condition's text, since those marks
// are filled by position.
void adicionaValores(InstrucaoSQL& i, const SqlCond& c) {
    for (const auto& v : c.valores) i.params.push_back(ParametroCondicao(v));
}

const char* kErroFiltro = "Ocorreu um erro interno, por favor\rcomunicar o setor de informática.";
}  // namespace

// Works on the text alone, without parsing SQL. In "Select id as Codigo, nome as Descricao" the
// first ", " is at 19 and the next "as " at 26, so the six characters from 20 come back: " nome "
// with its blanks.
std::optional<std::string> ExpressaoDescricao(const std::string& select) {
    for (std::size_t p = select.find(", "); p != std::string::npos; p = select.find(", ", p + 1)) {
        for (std::size_t k = p + 3; k + 3 <= select.size(); ++k) {
            std::string w = select.substr(k, 3);
            if (w == "as " || w == "AS " || w == "As ") return select.substr(p + 1, k - p - 1);
        }
    }
    return std::nullopt;
}

InstrucaoSQL MontaListaProcura(const PartesProcura& p) {
    InstrucaoSQL i;
    std::string sql = p.select + "\n" + p.from + "\n";
    if (!p.where.vazia()) {
        // A where part that already holds the word WHERE, in upper or lower case, goes in as it
        // stands; otherwise the keyword is put before it.
        sql += platform::upper(p.where.texto).find("WHERE") != std::string::npos ? p.where.texto
                                                                                 : "WHERE " + p.where.texto;
        sql += "\n";
        adicionaValores(i, p.where);
    }
    i.sql = q(sql + p.order);
    return i;
}

InstrucaoSQL MontaFiltroProcura(const PartesProcura& p, const std::string& texto, CriterioBusca criterio) {
    auto expr = ExpressaoDescricao(p.select);
    if (!expr) throw zorv::platform::Exception("A coluna de descrição da pesquisa não foi encontrada.");
    std::string cond;
    std::string padrao;
    if (criterio == cbIniciaCom) {
        // platform::upper acts on the SQL text of the expression, while Upper(?) has the database
        // raise the typed pattern. Typing "ab" binds "ab%" here and "%ab%" in the other branch.
        cond = platform::upper(*expr) + " Like Upper(?)";
        padrao = EscapaLike(texto) + "%";
    } else {
        cond = *expr + " Like Upper(?)";
        padrao = "%" + EscapaLike(texto) + "%";
    }
    InstrucaoSQL i;
    std::string sql = p.select + "\n" + p.from + "\n";
    if (p.where.vazia()) {
        sql += "Where " + cond + "\n";
    } else {
        // The brackets keep an OR in the caller's condition from bypassing the filter: "WHERE a =
        // 1 OR b = 2" becomes "WHERE (a = 1 OR b = 2) AND (...)". corpoWhere drops the keyword
        // first, as it cannot stand inside the brackets.
        sql += "WHERE (" + corpoWhere(p.where.texto) + ") AND (" + cond + ")\n";
        adicionaValores(i, p.where);
    }
    // Pushed last because its "?" comes after those of the caller's where.
    i.params.push_back(QVariant(q(padrao)));
    i.sql = q(sql + p.order);
    return i;
}

TfrmProcurar::TfrmProcurar(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmProcurar"));
    setWindowTitle(QStringLiteral("Formulário de Pesquisa"));
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* conteudo = new QVBoxLayout;
    conteudo->addWidget(new QLabel(QStringLiteral("Conteúdo:"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    conteudo->addWidget(Edit1);
    topo->addLayout(conteudo, 1);
    auto* grupo = new QGroupBox(QStringLiteral("Critério de busca"), this);
    grupo->setObjectName(QStringLiteral("rgCriterio"));
    auto* gl = new QHBoxLayout(grupo);
    rbIniciaCom = new QRadioButton(QStringLiteral("Inicia com"), grupo);
    rbIniciaCom->setObjectName(QStringLiteral("rbIniciaCom"));
    rbContem = new QRadioButton(QStringLiteral("Contém"), grupo);
    rbContem->setObjectName(QStringLiteral("rbContem"));
    rbIniciaCom->setChecked(true);
    gl->addWidget(rbIniciaCom);
    gl->addWidget(rbContem);
    topo->addWidget(grupo);
    layout->addLayout(topo);

    qryProcura = new ModeloConsulta(this);
    qryProcura->setObjectName(QStringLiteral("qryProcura"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(qryProcura);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    layout->addWidget(DBGrid1, 1);

    auto* botoes = new QHBoxLayout;
    BtnNovo = new QPushButton(QStringLiteral("&Novo"), this);
    BtnNovo->setObjectName(QStringLiteral("BtnNovo"));
    BtnNovo->setFocusPolicy(Qt::ClickFocus);
    // With autoDefault off here and on BitBtn2, focus on either does not take the default role
    // from BitBtn1, so Enter still means OK.
    BtnNovo->setAutoDefault(false);
    BtnNovo->hide();
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancela"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    botoes->addWidget(BtnNovo);
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    layout->addLayout(botoes);

    auto rotulo = [this](const char* nome) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nome));
        l->hide();
        return l;
    };
    lblSelect = rotulo("lblSelect");
    lblFrom = rotulo("lblFrom");
    lblWhere = rotulo("lblWhere");
    lblOrder = rotulo("lblOrder");
    resize(560, 400);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { ProtegeEvento([this] { Edit1Change(); }); });
    Edit1->installEventFilter(this);
    // setChecked does not emit clicked, so rgCriterioClick can tick a button without being called
    // again.
    connect(rbIniciaCom, &QRadioButton::clicked, this, [this] { rgCriterioClick(cbIniciaCom); });
    connect(rbContem, &QRadioButton::clicked, this, [this] { rgCriterioClick(cbContem); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnNovo, &QPushButton::clicked, this, [this] { ProtegeEvento([this] { BtnNovoClick(); }); });
}

TfrmProcurar::~TfrmProcurar() = default;

// The connection is not owned: DefineConexao keeps only its address, so it must outlive the
// window's use of it.
platform::Conexao& TfrmProcurar::conexao() { return conexao_ ? *conexao_ : ConexaoMySQL(); }

// Nothing is read here. The statements are built from partes_, so changing a label's text does not
// change the search.
void TfrmProcurar::DefinePartes(const PartesProcura& partes) {
    partes_ = partes;
    lblSelect->setText(q(partes.select));
    lblFrom->setText(q(partes.from));
    lblWhere->setText(q(partes.where.texto));
    lblOrder->setText(q(partes.order));
}

void TfrmProcurar::DefineInclusao(std::function<void(TfrmProcurar&)> incluir) {
    incluir_ = std::move(incluir);
    // An empty function hides the button again.
    BtnNovo->setVisible(static_cast<bool>(incluir_));
}

// The model is emptied first, so a query that throws leaves no rows of the previous search behind.
// The first row then becomes current, which lets OK choose it without a click in the grid.
void TfrmProcurar::abre(const InstrucaoSQL& i) {
    qryProcura->Limpa();
    QSqlQuery r = conexao().Consultar(i.sql, i.params);
    qryProcura->Carrega(r);
    // Columns as wide as their names and values (codes and EANs whole).
    DBGrid1->resizeColumnsToContents();
    if (qryProcura->rowCount() > 0) DBGrid1->setCurrentIndex(qryProcura->index(0, 0));
}

void TfrmProcurar::FormActivate() { abre(MontaListaProcura(partes_)); }

void TfrmProcurar::Edit1Change() {
    const std::string texto = Edit1->text().toStdString();
    // This read is outside the try, so its exception goes to the caller and does not turn into the
    // filter message.
    if (texto.empty()) FormActivate();
    if (platform::trimControles(partes_.select).empty() || platform::trimControles(partes_.from).empty()) return;
    DBGrid1->setUpdatesEnabled(false);
    try {
        abre(MontaFiltroProcura(partes_, texto, static_cast<CriterioBusca>(tag_)));
    } catch (const std::exception&) {
        // Failing to build the statement and failing to run it end alike, with an empty list and
        // one message. Updates must be switched on again on this exit too, or the grid would stay
        // frozen.
        qryProcura->Limpa();
        DBGrid1->setUpdatesEnabled(true);
        MostraMensagemPadrao(QString::fromUtf8(kErroFiltro));
        return;
    }
    DBGrid1->setUpdatesEnabled(true);
}

void TfrmProcurar::rgCriterioClick(int indice) {
    // Stored before the reload, since Edit1Change takes the criterion from tag_.
    tag_ = indice;
    (indice == cbContem ? rbContem : rbIniciaCom)->setChecked(true);
    // clear() on an empty field emits no textChanged, so the reload is called directly; with text
    // in the field, the signal from clear() brings it about. Either way the list follows the new
    // criterion.
    if (Edit1->text().isEmpty())
        ProtegeEvento([this] { Edit1Change(); });
    else
        Edit1->clear();
    Edit1->setFocus();
}

// Goes through the OK button, so a double-click ends the dialog just as OK does.
void TfrmProcurar::DBGrid1DblClick() { BitBtn1->click(); }

// Rights are checked before the routine gets the window. FormActivate then reads the list without
// the typed filter, so that filter cannot hide a record just added.
void TfrmProcurar::BtnNovoClick() {
    if (!incluir_) return;
    if (!VerificaDireitos()) return;
    incluir_(*this);
    FormActivate();
}

int TfrmProcurar::Linhas() const { return qryProcura->rowCount(); }

int TfrmProcurar::LinhaAtual() const {
    QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Reads the row that is current at the time of the call, so the answer changes as the user moves
// through the grid.
std::string TfrmProcurar::Campo(const std::string& nome) const {
    int col = qryProcura->Coluna(q(nome));
    QVariant v = qryProcura->Valor(LinhaAtual(), col);
    return TextoCampo(v, v.typeId() == QMetaType::Double);
}

void TfrmProcurar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Showing the window is normally followed by its activation, and both would read the list. The
    // flag makes event skip that first activation; a later one, such as coming back from another
    // window, reads again.
    mostrando_ = true;
    ProtegeEvento([this] { FormActivate(); });
}

bool TfrmProcurar::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        if (mostrando_)
            mostrando_ = false;  // the list was read when shown
        else
            ProtegeEvento([this] { FormActivate(); });
    }
    return QDialog::event(e);
}

bool TfrmProcurar::eventFilter(QObject* obj, QEvent* e) {
    if (obj == Edit1 && e->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && qryProcura->rowCount() > 0) {
            // The arrows move the grid's row while the focus stays in the text field. With 5 rows,
            // Down on row 4 gives 5 and is cut to 4; Up without a current row gives -2 and is cut
            // to 0. The test for rows above is needed because clamp requires an upper bound not
            // below the lower one.
            int row = std::clamp(LinhaAtual() + (key == Qt::Key_Down ? 1 : -1), 0, qryProcura->rowCount() - 1);
            DBGrid1->setCurrentIndex(qryProcura->index(row, 0));
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

std::optional<ResultadoProcura> Procurar(const PartesProcura& partes, const std::string& caption,
                                         std::function<void(TfrmProcurar&)> incluir, QWidget* owner,
                                         platform::Conexao* conexao) {
    std::optional<ResultadoProcura> r;
    auto janela = std::make_unique<TfrmProcurar>(owner);
    TfrmProcurar* f = janela.get();
    frmProcurar = f;
    // Empties the global on an exception as well as on return. Declared after janela, it is
    // destroyed first, so frmProcurar is null before the window is deleted.
    struct Esvazia {
        ~Esvazia() { frmProcurar = nullptr; }
    } esvazia;
    if (conexao) f->DefineConexao(*conexao);
    f->DefinePartes(partes);
    if (!caption.empty()) f->setWindowTitle(q(caption));
    if (incluir) f->DefineInclusao(std::move(incluir));
    // OK without a current row, as with an empty list, yields nullopt just like Cancel. The fields
    // are copied while the window still exists.
    if (platform::ui::ExecModal(*f) == QDialog::Accepted && f->LinhaAtual() >= 0) {
        ResultadoProcura res;
        res.codigo = f->Campo("codigo");
        res.descricao = f->Campo("descricao");
        if (res.descricao.empty()) res.descricao = f->Campo("nome");
        r = res;
    }
    return r;
}

}  // namespace zorv::app
