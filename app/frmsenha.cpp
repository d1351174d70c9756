/*
 * Runs the modal login dialog and hands back what was typed in it. Showing the window loads the
 * stored user number into its field, and each change of that field looks the name up again and
 * decides whether OK is enabled. OK stores the number, not the password, and closes the dialog;
 * MostraLogin then copies the fields out before the window is destroyed. The password is compared
 * with nothing here. F3 in the number field opens the user search, and F9 opens the database
 * console.
 */
#include "app/frmsenha.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <optional>

#include "app/erropadrao.h"
#include "app/frmprocurar.h"
#include "app/globais.h"
#include "app/inicializacao.h"
#include "app/login.h"
#include "app/mensagens.h"
#include "app/registro_janelas.h"
#include "app/rotinas.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"

namespace zorv::app {

namespace {
bool branco(const QString& s) { return s.trimmed().isEmpty(); }

// Accepts exactly one ASCII letter or digit, so "a" and "7" pass while "é", "-" and a text of two
// characters do not.
bool teclaDeSenha(const QString& t) {
    if (t.size() != 1) return false;
    QChar ch = t[0];
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ||
           (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'));
}
}  // namespace

TfrmSenha::TfrmSenha(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmSenha"));
    setWindowTitle(QStringLiteral("Senha"));
    platform::ui::Formulario f(this, platform::ui::Rotulos::Acima);
    InstalaFiltroNumero(f.cria(ZORV_MEMBRO(edtIDUsuario)));
    // Qt calls the filter installed last first, so this dialog sees F3 before a filter set earlier
    // on the field.
    edtIDUsuario->installEventFilter(this);
    edtIDUsuario->setMaximumWidth(100);
    f.cria(ZORV_MEMBRO(btnPesqUsuario), QStringLiteral("..."));
    btnPesqUsuario->setFocusPolicy(Qt::ClickFocus);
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter
    // could open the search.
    btnPesqUsuario->setAutoDefault(false);
    f.cria(ZORV_MEMBRO(lblUsuario));
    QFont negrito = lblUsuario->font();
    negrito.setBold(true);
    lblUsuario->setFont(negrito);
    f.linha(QStringLiteral("Usuário"), {edtIDUsuario, btnPesqUsuario, lblUsuario});
    f.linha(QStringLiteral("Senha"), f.cria(ZORV_MEMBRO(edtSenha)));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->installEventFilter(this);
    f.texto(QStringLiteral("Informe corretamente o nome do usuário e senha."))->setObjectName(QStringLiteral("Label3"));
    f.okCancelar(ZORV_MEMBRO(BitBtn1), ZORV_MEMBRO(BitBtn2), QStringLiteral("OK"), QStringLiteral("Cancelar"));
    // Matches the empty name label; HabilitaBotaoOK takes over at the first change of the number.
    BitBtn1->setEnabled(false);
    f.concluir();
    setFixedSize(sizeHint().expandedTo(QSize(340, 160)));

    connect(edtIDUsuario, &QLineEdit::textChanged, this, [this] { edtIDUsuarioChange(); });
    connect(btnPesqUsuario, &QPushButton::clicked, this, [this] { ProtegeEvento([this] { btnPesqUsuarioClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ProtegeEvento([this] { BitBtn1Click(); }); });
}

platform::Conexao& TfrmSenha::conexao() { return conexao_ ? *conexao_ : ConexaoMySQL(); }

void TfrmSenha::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ProtegeEvento([this] { FormShow(); });
}

void TfrmSenha::FormShow() {
    // A text that differs from the current one fires textChanged at once, so the name lookup and
    // the OK state are settled before the focus moves.
    edtIDUsuario->setText(QString::fromStdString(LeIni(ArquivoZorvIni(), "USUARIO", "CODIGO", "")));
    if (!branco(edtIDUsuario->text())) edtSenha->setFocus();
}

void TfrmSenha::edtIDUsuarioChange() {
    // Cleared before the lookup, so an unknown number or a failed query leaves no earlier name
    // behind and OK stays disabled. Typing 12 looks up "1" and then "12".
    lblUsuario->clear();
    if (!edtIDUsuario->text().isEmpty()) {
        ProtegeEvento([this] {
            auto nome = NomeDoUsuario(conexao(), edtIDUsuario->text().toStdString());
            if (nome) lblUsuario->setText(QString::fromStdString(*nome));
        });
    }
    HabilitaBotaoOK();
}

// A filled name label stands for a number that was found, so both texts are required.
void TfrmSenha::HabilitaBotaoOK() { BitBtn1->setEnabled(!branco(edtIDUsuario->text()) && !branco(lblUsuario->text())); }

void TfrmSenha::btnPesqUsuarioClick() {
    // In SQL a NULL sn_ativo does not satisfy the comparison, so those users are left out along
    // with the "N" ones.
    PartesProcura p{"Select id_usuario as Codigo,        nm_usuario as Descricao ", "From Usuario ",
                    SqlCond("sn_ativo <> \"N\""), "Order By nm_usuario "};
    auto r = Procurar(p, {}, {}, this, conexao_);
    // Setting the text runs edtIDUsuarioChange, which fills in the name; without a choice the
    // field keeps its content.
    if (r) edtIDUsuario->setText(QString::fromStdString(r->codigo));
}

void TfrmSenha::BitBtn1Click() {
    // A settings file that cannot be written shows its error but does not stop the login.
    ProtegeEvento([this] { GravaIni(ArquivoZorvIni(), "USUARIO", "CODIGO", edtIDUsuario->text().toStdString()); });
    accept();
}

void TfrmSenha::AbreConsole() {
    if (!JanelaDisponivel(Janela::AdministradorBD)) {
        Mensagem(kMsgModuloIndisponivel, tmAviso);
        return;
    }
    // Before any login, the console asks for the stored connection's database password.
    auto senha = platform::ui::InputBox(QStringLiteral("Manutenção de Banco de Dados"),
                                        QStringLiteral("Senha do banco de dados:"), {}, true);
    // No value ends the attempt without a message, unlike a password that does not match.
    if (!senha) return;
    if (senha->toStdString() != platform::LerStringConexao(StringConexao).password) {
        Mensagem("Senha do banco de dados não confere.", tmErro);
        return;
    }
    AbreModal(Janela::AdministradorBD, this);
}

// A line edit passes on keys it does not use, so F9 arrives here from either field. Other keys go
// to QDialog, which handles Enter and Escape.
void TfrmSenha::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F9) {
        ProtegeEvento([this] { AbreConsole(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmSenha::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (obj == edtIDUsuario && k->key() == Qt::Key_F3) {
            btnPesqUsuario->click();
            return true;
        }
        // Returning true swallows the key. Backspace carries a control character and the arrows
        // carry no text, so editing keys still reach the field.
        if (obj == edtSenha && !k->text().isEmpty() && k->text()[0].isPrint() && !teclaDeSenha(k->text())) return true;
    }
    return QDialog::eventFilter(obj, e);
}

std::string TfrmSenha::IdUsuario() const { return edtIDUsuario->text().toStdString(); }
std::string TfrmSenha::Usuario() const { return lblUsuario->text().toStdString(); }
std::string TfrmSenha::Senha() const { return edtSenha->text().toStdString(); }

std::optional<DadosLogin> MostraLogin(QWidget* owner, platform::Conexao* conexao) {
    auto janela = std::make_unique<TfrmSenha>(owner);
    frmSenha = janela.get();
    // Locals are destroyed in reverse order, so frmSenha is emptied before janela frees the
    // window, on Cancel and on an exception too.
    struct Esvazia {
        ~Esvazia() { frmSenha = nullptr; }
    } esvazia;
    // Must come before ExecModal, because showing the window already starts the name lookup.
    if (conexao) janela->DefineConexao(*conexao);
    if (platform::ui::ExecModal(*janela) != QDialog::Accepted) return std::nullopt;
    return DadosLogin{janela->IdUsuario(), janela->Usuario(), janela->Senha()};
}

}  // namespace zorv::app
