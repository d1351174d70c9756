// The bank-account page of the client window.
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "accounts/contabancaria.h"
#include "accounts/frmcontabancaria.h"
#include "app/direitos.h"
#include "app/erropadrao.h"
#include "app/funcoesbd.h"
#include "app/mensagens.h"
#include "app/modeloconsulta.h"
#include "platform/db/conexao.h"
#include "platform/ui/conversao.h"
#include "platform/ui/formulario.h"
#include "registries/frmclifor.h"

namespace zorv::registries {

namespace {
using platform::ui::q;
using platform::ui::s;

// Runs a routine each time the watched widget is shown (a page's show handler).
class AoMostrar : public QObject {
public:
    // The watched widget is the parent, so Qt destroys this object together with it and a caller
    // can create one with new and keep no pointer.
    AoMostrar(QWidget* w, std::function<void()> f) : QObject(w), f_(std::move(f)) { w->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) app::ProtegeEvento(f_);
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

// Columns of the list: field and title, in the order shown.
constexpr std::pair<const char*, const char*> kColunas[] = {{"nm_banco", "Banco"},
                                                            {"no_agencia", "Agência"},
                                                            {"no_contacorrente", "Conta Corrente"},
                                                            {"nm_titular", "Titular"}};

int linhaAtual(const QTableView* grade) {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() ? i.row() : -1;
}
// A field of a listed row as the window shows it.
std::string campo(const app::ModeloConsulta& m, int linha, const char* nome) {
    // The column is found by field name, so this also reads fields whose columns
    // AbreContasBancarias has hidden.
    return app::TextoCampo(m.Valor(linha, m.Coluna(QLatin1String(nome))), false);
}
// Builds the whole account from the listed row without another query. The row must exist, so
// callers test linhaAtual for -1 first. An empty clifor marks a row that is neither deleted nor
// opened by double click.
accounts::ContaBancaria contaDaLinha(const app::ModeloConsulta& m, int l) {
    accounts::ContaBancaria c;
    c.banco = campo(m, l, "id_banco");
    c.agencia = campo(m, l, "no_agencia");
    c.agenciaDigito = campo(m, l, "no_agenciadigito");
    c.contaCorrente = campo(m, l, "no_contacorrente");
    c.titular = campo(m, l, "nm_titular");
    c.clifor = campo(m, l, "id_clifor");
    c.contacx = campo(m, l, "id_contacx");
    c.contabil = campo(m, l, "id_contabil");
    c.principal = campo(m, l, "sn_principal") == "S";
    c.abertura = campo(m, l, "dt_abertura");
    return c;
}
}  // namespace

// Builds two tabs and puts the account list and its buttons on the first; the second is returned
// without contents. No account is read here: that waits until the page is shown.
QWidget* TfrmCliFor::montaPaginaBancaria() {
    auto* v = new QVBoxLayout(pgBancario);
    pgContas = new QTabWidget(pgBancario);
    pgContas->setObjectName(QStringLiteral("pgContas"));
    v->addWidget(pgContas);
    pgConta = new QWidget(pgContas);
    pgConta->setObjectName(QStringLiteral("pgConta"));
    pgContas->addTab(pgConta, QStringLiteral("Contas"));
    pgContaPadrao = new QWidget(pgContas);
    pgContaPadrao->setObjectName(QStringLiteral("pgContaPadrao"));
    pgContas->addTab(pgContaPadrao, QStringLiteral("Conta Padrão - Recebimento"));

    platform::ui::Formulario f(pgConta);
    f.cria(ZORV_MEMBRO(dbBancario));
    dbBancario->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbBancario->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbBancario->setSelectionMode(QAbstractItemView::SingleSelection);
    qryBancario = new app::ModeloConsulta(dbBancario);
    qryBancario->setObjectName(QStringLiteral("qryBancario"));
    for (const auto& [campo, titulo] : kColunas) qryBancario->DefineTitulo(QLatin1String(campo), q(titulo));
    // setModel gives the grid its selection model, so the connection below has to follow it. A
    // later setModel would bring another selection model and leave that connection on the old one.
    dbBancario->setModel(qryBancario);
    connect(dbBancario->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { app::ProtegeEvento([this] { CopiaContaBancaria(); }); });
    f.linha(dbBancario, 1);
    f.botoes({{btnBancario, "btnBancario", QStringLiteral("&Nova Conta")},
              {btnBancarioExclusao, "btnBancarioExclusao", QStringLiteral("&Excluir")}});
    // Inside a dialog a push button is auto-default and Enter could press it, which here would
    // start a new account or a deletion.
    for (QPushButton* b : {btnBancario, btnBancarioExclusao}) b->setAutoDefault(false);

    connect(btnBancario, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { btnBancarioClick(); }); });
    connect(btnBancarioExclusao, &QPushButton::clicked, this,
            [this] { app::ProtegeEvento([this] { btnBancarioExclusaoClick(); }); });
    connect(dbBancario, &QTableView::doubleClicked, this, [this] {
        app::ProtegeEvento([this] {
            const int l = linhaAtual(dbBancario);
            if (l >= 0 && !campo(*qryBancario, l, "id_clifor").empty()) btnBancarioClick(true);
        });
    });
    // Rights and list are read again at each show, so a new client code in lblCodigo or a change
    // of rights takes effect when the page next appears.
    new AoMostrar(pgBancario, [this] {
        const bool direitos = app::UsuarioComDireitos();
        btnBancario->setVisible(direitos);
        btnBancarioExclusao->setVisible(direitos);
        AbreContasBancarias();
    });
    return pgContaPadrao;
}

void TfrmCliFor::AbreContasBancarias() {
    dbBancario->setUpdatesEnabled(false);
    // The destructor turns painting back on at every way out, also when the query throws;
    // otherwise the grid would stay frozen.
    struct Reabilita {
        QWidget* w;
        ~Reabilita() { w->setUpdatesEnabled(true); }
    } reabilita{dbBancario};
    // Reading the list copies no row: the caller positions it.
    const QSignalBlocker bloqueio(dbBancario->selectionModel());
    const app::InstrucaoSQL i = accounts::ListaContasBancarias(s(lblCodigo->text().trimmed()));
    QSqlQuery qry = conexao().Consultar(i.sql, i.params);
    qryBancario->Carrega(qry);
    // Only the four listed columns, in their order.
    QHeaderView* h = dbBancario->horizontalHeader();
    // Key fields such as id_banco and id_clifor are needed by contaDaLinha, so their columns are
    // hidden rather than left out of the model.
    for (int c = 0; c < qryBancario->columnCount(); ++c) dbBancario->setColumnHidden(c, true);
    int posicao = 0;
    for (const auto& [campo, titulo] : kColunas) {
        const int c = qryBancario->Coluna(QLatin1String(campo));
        if (c < 0) continue;
        dbBancario->setColumnHidden(c, false);
        // Moving a section changes its visual place and not its logical index, so reads through
        // Coluna stay right. Places fill from the left: if nm_banco is logical column 5 it goes to
        // place 0, then no_agencia goes to 1. Each section comes from its target or from further
        // right, so those already placed do not shift.
        h->moveSection(h->visualIndex(c), posicao++);
    }
    if (qryBancario->rowCount() > 0) dbBancario->setCurrentIndex(qryBancario->index(0, h->logicalIndex(0)));
}

void TfrmCliFor::CopiaContaBancaria() {
    if (!accounts::frmContaBancaria) return;
    const int l = linhaAtual(dbBancario);
    if (l >= 0) accounts::frmContaBancaria->CarregaConta(contaDaLinha(*qryBancario, l));
}

// Compares bank, branch and account number as text, in the form contaDaLinha gives them. The first
// match wins; without one the current row stays as it was.
bool TfrmCliFor::LocalizaContaBancaria(const accounts::ContaBancaria& conta) {
    const int banco = qryBancario->Coluna(QStringLiteral("id_banco"));
    const int agencia = qryBancario->Coluna(QStringLiteral("no_agencia"));
    const int numero = qryBancario->Coluna(QStringLiteral("no_contacorrente"));
    for (int l = 0; l < qryBancario->rowCount(); ++l) {
        if (app::TextoCampo(qryBancario->Valor(l, banco), false) == conta.banco &&
            app::TextoCampo(qryBancario->Valor(l, agencia), false) == conta.agencia &&
            app::TextoCampo(qryBancario->Valor(l, numero), false) == conta.contaCorrente) {
            dbBancario->setCurrentIndex(qryBancario->index(l, dbBancario->horizontalHeader()->logicalIndex(0)));
            // Called directly because setCurrentIndex reports no row change when the row found is
            // already current, as when the match is row 0 just after AbreContasBancarias.
            CopiaContaBancaria();
            return true;
        }
    }
    return false;
}

void TfrmCliFor::btnBancarioClick(bool daGrade) {
    const std::string codigo = s(lblCodigo->text().trimmed());
    const std::string titular = s(edtNome);
    accounts::AbreContaBancaria(
        this, codigo,
        [&](accounts::TfrmContaBancaria& f) {
            // CopiaContaBancaria reaches the window through frmContaBancaria, so that pointer must
            // be set by the time this runs. A new account gets the client's name as its holder
            // instead.
            if (daGrade) {
                CopiaContaBancaria();
            } else {
                f.Tag = 0;
                f.edtTitular->setText(q(titular));
            }
            // The callback is stored in the window, so it captures this and none of the locals. It
            // rereads the list first, since an account just saved may be missing from the old
            // rows, and then makes that account current.
            f.AposGravar = [this](const accounts::ContaBancaria& conta) {
                AbreContasBancarias();
                LocalizaContaBancaria(conta);
            };
        },
        conexao_);
}

void TfrmCliFor::btnBancarioExclusaoClick() {
    const int l = linhaAtual(dbBancario);
    if (l < 0) return;
    // Copied before the question is asked, so the account deleted is the one named in the message.
    const accounts::ContaBancaria conta = contaDaLinha(*qryBancario, l);
    if (conta.clifor.empty()) return;
    if (app::Confirma("Confirma a exclusão do registro ?\r\rBanco: " + campo(*qryBancario, l, "nm_banco") +
                          "\rAgência: " + conta.agencia + "\rConta Corrente: " + conta.contaCorrente,
                      app::tmPergunta, 2)) {
        // A failed deletion leaves the list unread; a success or a refused question goes on to the
        // reread below.
        if (!accounts::ExcluiContaBancaria(conexao(), conta)) {
            app::Mensagem("Erro ao excluir o registro bancário !", app::tmErro);
            return;
        }
    }
    AbreContasBancarias();
}

}  // namespace zorv::registries
