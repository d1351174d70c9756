/*
 * Lets the user type an SQL statement, run it on the program's connection and see its rows or the
 * number of rows affected. The menu actions are the centre: the toolbar buttons and F9 trigger
 * them, and each runs its handler inside ProtegeEvento, so handlers report failure by throwing.
 * Statement texts are read from and written to files as UTF-8. VerificaTabelas does not depend on
 * the window: it lists the tables on a short-lived second connection, then checks and, if needed,
 * repairs them on the main one.
 */
#include "app/frmadministradorbd.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "app/erropadrao.h"
#include "app/frmwait.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/registro_janelas.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"

namespace zorv::app {

namespace {

const QString kFiltro = QStringLiteral("Arquivo SQL (*.sql);;Arquivo Texto (*.txt)");

// Callers go straight on to use the file after this check, so it must not return. The reason comes
// from the QFile itself, which therefore has to be the object whose operation failed.
[[noreturn]] void falhaArquivo(const QString& nome, const QFile& f) {
    throw platform::Exception("Não foi possível abrir o arquivo " + nome.toStdString() + ": " +
                              f.errorString().toStdString());
}

// A statement file dialog through the platform (tests answer it); empty when cancelled.
QString escolheArquivo(QWidget* dono, QFileDialog::AcceptMode modo) {
    QFileDialog dlg(dono, QString(), QString(), kFiltro);
    dlg.setObjectName(modo == QFileDialog::AcceptOpen ? QStringLiteral("Abrir") : QStringLiteral("Salvar"));
    dlg.setAcceptMode(modo);
    dlg.setFileMode(modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Added when the name is typed without a suffix: "teste" becomes "teste.sql".
    dlg.setDefaultSuffix(QStringLiteral("sql"));
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    // Accepting without a selected file counts as cancelling, so callers need to test only for an
    // empty name.
    if (platform::ui::ExecModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

}  // namespace

TfrmAdministradorBD::TfrmAdministradorBD(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAdministradorBD"));
    setWindowTitle(QStringLiteral("Manutenção de Banco de Dados"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(685, 466);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* arquivo = MainMenu1->addMenu(QStringLiteral("Arquivo"));
    Abrirarquivo1 = arquivo->addAction(QStringLiteral("Abrir ..."));
    Salvar1 = arquivo->addAction(QStringLiteral("Salvar ..."));
    arquivo->addSeparator();
    Sair1 = arquivo->addAction(QStringLiteral("Sair"));
    QMenu* ferramentas = MainMenu1->addMenu(QStringLiteral("Ferramentas"));
    ExecutarSQL1 = ferramentas->addAction(QStringLiteral("Executar SQL"));
    ExecutarSQL1->setShortcut(QKeySequence(Qt::Key_F9));
    ExecutarSQL1->setShortcutContext(Qt::WindowShortcut);
    ferramentas->addSeparator();
    Reparar1 = ferramentas->addAction(QStringLiteral("Verificar / Corrigir"));
    Abrirarquivo1->setObjectName(QStringLiteral("Abrirarquivo1"));
    Salvar1->setObjectName(QStringLiteral("Salvar1"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    ExecutarSQL1->setObjectName(QStringLiteral("ExecutarSQL1"));
    Reparar1->setObjectName(QStringLiteral("Reparar1"));

    platform::ui::Formulario f(this);
    f.menu(MainMenu1);
    f.cria(ZORV_MEMBRO(ToolBar1));
    // Each button is an action of its own that triggers the menu's action, so a handler is
    // connected in one place. The text is copied once; later changes to the menu action's text do
    // not reach the button.
    const auto botao = [this](QAction* acao, const QString& dica) {
        QAction* b = ToolBar1->addAction(acao->text());
        b->setToolTip(dica);
        connect(b, &QAction::triggered, acao, &QAction::trigger);
    };
    botao(Abrirarquivo1, QStringLiteral("Abrir o arquivo"));
    botao(Salvar1, QStringLiteral("Salvar o arquivo"));
    botao(Reparar1, QStringLiteral("Verificar / Corrigir integridade"));
    botao(ExecutarSQL1, QStringLiteral("Executar SQL"));
    ToolBar1->addSeparator();
    botao(Sair1, QStringLiteral("Sair"));
    f.linha(ToolBar1);

    f.cria(ZORV_MEMBRO(Splitter1), Qt::Vertical);
    auto* grpSQL = new QGroupBox(QStringLiteral("Instrução SQL"), Splitter1);
    grpSQL->setObjectName(QStringLiteral("grpSQL"));
    {
        platform::ui::Formulario g = f.parte(grpSQL);
        g.cria(ZORV_MEMBRO(edtSQL));
        edtSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
        edtSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        g.linha(edtSQL, 1);
    }
    auto* grpResultado = new QGroupBox(QStringLiteral("Resultado"), Splitter1);
    grpResultado->setObjectName(QStringLiteral("grpResultado"));
    {
        platform::ui::Formulario g = f.parte(grpResultado);
        g.cria(ZORV_MEMBRO(DBGrid1));
        DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
        DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g.linha(DBGrid1, 1);
    }
    f.linha(Splitter1, 1);
    f.cria(ZORV_MEMBRO(Status));
    Status->setSizeGripEnabled(false);
    f.linha(Status);
    f.concluir();

    qryResultado = new QSqlQueryModel(this);
    qryResultado->setObjectName(QStringLiteral("qryResultado"));
    // The grid keeps this one model for the life of the dialog; running a statement changes only
    // the query inside it.
    DBGrid1->setModel(qryResultado);

    // fn is captured by value because the connection outlives this constructor. A new menu action
    // should be connected through here too, since its handler may throw.
    const auto liga = [this](QAction* a, void (TfrmAdministradorBD::*fn)()) {
        connect(a, &QAction::triggered, this, [this, fn] { ProtegeEvento([this, fn] { (this->*fn)(); }); });
    };
    liga(ExecutarSQL1, &TfrmAdministradorBD::ExecutarSQL1Click);
    liga(Abrirarquivo1, &TfrmAdministradorBD::Abrirarquivo1Click);
    liga(Salvar1, &TfrmAdministradorBD::Salvar1Click);
    liga(Reparar1, &TfrmAdministradorBD::Reparar1Click);
    liga(Sair1, &TfrmAdministradorBD::Sair1Click);
    // A window shortcut is active through the widgets that hold its action; adding it to the
    // dialog ties F9 to the dialog as well as to the menu.
    addAction(ExecutarSQL1);
}

TfrmAdministradorBD::~TfrmAdministradorBD() = default;

// An F9 that arrives as an ordinary key event goes through the action, not straight to the
// handler, and so keeps the ProtegeEvento wrapping. The event ends here; other keys keep QDialog's
// handling, such as Esc to close.
void TfrmAdministradorBD::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F9) {
        ExecutarSQL1->trigger();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmAdministradorBD::ExecutarSQL1Click() {
    const QString texto = edtSQL->toPlainText();
    if (texto.trimmed().isEmpty()) return;
    // The old rows go before the new statement runs, so after a failure the grid is empty and
    // cannot be taken for the new result.
    qryResultado->clear();
    QSqlQuery q(ConexaoMySQL().db());
    // The whole text, as typed, is one statement: running it is the console's purpose.
    if (!q.exec(texto)) platform::LancarErro(q);
    if (texto.toUpper().contains(QStringLiteral("SELECT"))) {
        if (!q.isSelect()) throw platform::EDatabaseError("A instrução não retornou registros.", 0);
        // The model takes the query over, so q must not be used below this line; that is why
        // isSelect is asked before it and the error is read from the model.
        qryResultado->setQuery(std::move(q));
        if (qryResultado->lastError().isValid())
            throw platform::EDatabaseError(qryResultado->lastError().text().toStdString(), 0);
        Status->clearMessage();
    } else {
        Status->showMessage(QString::number(q.numRowsAffected()) + QStringLiteral(" linhas(s) afetada(s)."));
    }
    Mensagem("Executado com Sucesso !", tmAviso);
}

void TfrmAdministradorBD::Abrirarquivo1Click() {
    const QString nome = escolheArquivo(this, QFileDialog::AcceptOpen);
    if (nome.isEmpty()) return;
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) falhaArquivo(nome, f);
    // Replaces whatever the editor held, without asking.
    edtSQL->setPlainText(QString::fromUtf8(f.readAll()));
}

void TfrmAdministradorBD::Salvar1Click() {
    // With only blanks in the editor no dialog opens, so an existing file cannot be emptied this
    // way.
    if (edtSQL->toPlainText().trimmed().isEmpty()) return;
    const QString nome = escolheArquivo(this, QFileDialog::AcceptSave);
    if (nome.isEmpty()) return;
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) falhaArquivo(nome, f);
    const QByteArray dados = edtSQL->toPlainText().toUtf8() + '\n';
    // Both sides count UTF-8 bytes, not characters: "é" and the newline make 3.
    if (f.write(dados) != dados.size()) falhaArquivo(nome, f);
}

void TfrmAdministradorBD::Reparar1Click() {
    if (VerificaTabelas()) Mensagem("Executado com sucesso !", tmAviso);
}

void TfrmAdministradorBD::Sair1Click() { reject(); }

bool VerificaTabelas() {
    // The wait box and the second connection are released in every case.
    auto espera = std::make_unique<TfrmWait>();
    espera->lblMensagem->hide();
    QFont fonte = espera->Label1->font();
    fonte.setPointSize(11);
    espera->Label1->setFont(fonte);
    espera->Label1->setText(QStringLiteral("Verificando conexão do banco de dados ..."));
    espera->show();
    // The work below blocks the event loop, so the box has to be painted now or it could stay
    // blank until the end.
    espera->repaint();

    QStringList tabelas;
    {
        // The inner block ends the query and the second connection before the check starts; only
        // the quoted names leave it.
        platform::Conexao segunda;
        segunda.Open(StringConexao);
        QSqlQuery q = segunda.Consultar(QStringLiteral("SHOW TABLES"));
        while (q.next()) {
            QString nome = q.value(0).toString();
            // A backtick inside a name is doubled before the name is quoted, so a`b becomes `a``b`
            // and stays one identifier in the statements below.
            nome.replace(QLatin1Char('`'), QStringLiteral("``"));
            tabelas << QLatin1Char('`') + nome + QLatin1Char('`');
        }
    }
    const QString lista = tabelas.join(QStringLiteral(", "));
    platform::Conexao& c = ConexaoMySQL();
    QSqlQuery verifica(c.db());
    if (!verifica.exec(QStringLiteral("CHECK TABLE ") + lista + QLatin1Char(' '))) platform::LancarErro(verifica);
    bool problema = false;
    // CHECK TABLE answers with Table, Op, Msg_type and Msg_text; if the name is not found, indexOf
    // gives -1 and position 3, the fourth column, is read instead.
    const int coluna = verifica.record().indexOf(QStringLiteral("Msg_text"));
    // Stops at the first text other than "OK" in any letter case, since one such row is enough to
    // start the repair.
    while (!problema && verifica.next())
        problema = verifica.value(coluna < 0 ? 3 : coluna).toString().toUpper() != QStringLiteral("OK");
    // Releases the result, possibly read only in part, before another statement uses the same
    // connection.
    verifica.finish();
    if (problema) {
        QSqlQuery repara(c.db());
        // Takes the same full list as the check, not just the table whose row stopped the loop.
        if (!repara.exec(QStringLiteral("REPAIR TABLE ") + lista + QLatin1Char(' '))) platform::LancarErro(repara);
    }
    return true;
}

void RegistraAdministradorBD() {
    RegistraModal(Janela::AdministradorBD, [](QWidget* owner) {
        frmAdministradorBD = new TfrmAdministradorBD(owner);
        // The result is kept in r because the window is deleted before the return; emptying the
        // global afterwards keeps it from pointing at a deleted window.
        const int r = platform::ui::ExecModal(*frmAdministradorBD);
        delete frmAdministradorBD;
        frmAdministradorBD = nullptr;
        return r;
    });
}

}  // namespace zorv::app
