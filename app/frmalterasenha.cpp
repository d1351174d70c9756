/*
 * Changes the logged-in user's password in a modal dialog, or sets a first one when SenhaUsuario
 * is blank. Each showing picks the mode into SemSenha, which decides which fields are visible and
 * which of them holds the new password. Typing then opens the dialog step by step: the first field
 * enables the later ones, and those enable the confirm button. A successful save goes to the
 * database first and to SenhaUsuario second, so the session's copy follows what was stored.
 */
#include "app/frmalterasenha.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "app/erropadrao.h"
#include "app/globais.h"
#include "app/login.h"
#include "app/mensagens.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"

namespace zorv::app {

namespace {
// Room the window system takes from a title bar for the icon and the buttons.
constexpr int kEspacoDosBotoesDoTitulo = 120;

bool branco(const QLineEdit* e) { return e->text().trimmed().isEmpty(); }

QLineEdit* campoSenha(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 88;"));  // "X"
    // Turns the text to upper case as it is typed. setText fires this signal again, but then u
    // equals t and the recursion ends. setText also moves the cursor to the end, so its position
    // is put back for typing in the middle of the text. This connection precedes those made by the
    // window, whose handlers therefore find the text already in upper case.
    QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString& t) {
        QString u = t.toUpper();
        if (u != t) {
            int pos = e->cursorPosition();
            e->setText(u);
            e->setCursorPosition(pos);
        }
    });
    return e;
}
}  // namespace

TfrmAlteraSenha::TfrmAlteraSenha(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAlteraSenha"));
    setWindowTitle(QStringLiteral("Alterar Senha"));
    platform::ui::Formulario f(this, platform::ui::Rotulos::Acima);
    lblSenha1 = f.linha(QStringLiteral("Senha Atual"), edtSenha1 = campoSenha(this, "edtSenha1"));
    lblSenha2 = f.linha(QStringLiteral("Nova Senha"), edtSenha2 = campoSenha(this, "edtSenha2"));
    lblSenha2->setObjectName(QStringLiteral("lblSenha2"));
    lblSenha3 = f.linha(QStringLiteral("Confirmação"), edtSenha3 = campoSenha(this, "edtSenha3"));
    lblSenha3->setObjectName(QStringLiteral("lblSenha3"));
    for (QWidget* w : {static_cast<QWidget*>(lblSenha2), static_cast<QWidget*>(edtSenha2),
                       static_cast<QWidget*>(lblSenha3), static_cast<QWidget*>(edtSenha3)})
        w->setEnabled(false);
    f.okCancelar(ZORV_MEMBRO(BitBtn1), ZORV_MEMBRO(BitBtn2));
    BitBtn1->setEnabled(false);
    f.concluir();

    connect(edtSenha1, &QLineEdit::textChanged, this, [this] { edtSenha1Change(); });
    connect(edtSenha2, &QLineEdit::textChanged, this, [this] { edtSenha3Change(); });
    // The second and third fields share one handler because the button depends on both.
    connect(edtSenha3, &QLineEdit::textChanged, this, [this] { edtSenha3Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ProtegeEvento([this] { BitBtn1Click(); }); });
}

platform::Conexao& TfrmAlteraSenha::conexao() { return conexao_ ? *conexao_ : ConexaoMySQL(); }

void TfrmAlteraSenha::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TfrmAlteraSenha::FormShow() {
    if (IdUsuario.empty()) {
        Mensagem("Não consegui localizar o operador atual", tmErro);
        // This runs inside the show event: the direct reject acts at once, the timer's one when an
        // event loop next runs.
        QTimer::singleShot(0, this, &QDialog::reject);
        reject();
        return;
    }
    SemSenha = QString::fromStdString(SenhaUsuario).trimmed().isEmpty();
    lblSenha2->setVisible(!SemSenha);
    edtSenha2->setVisible(!SemSenha);
    setWindowTitle(
        QString::fromStdString((SemSenha ? "Nova Senha - (" : "Alteração de Senha - (") + NomeUsuario + ")"));
    // Wide enough for its caption, beside the title bar's icon and buttons.
    const int largura = fontMetrics().horizontalAdvance(windowTitle()) + kEspacoDosBotoesDoTitulo;
    // Only ever widens: a caption of 300 pixels needs 420, so a 350 window grows and a 500 one
    // stays.
    if (width() < largura) resize(largura, height());
    setMinimumWidth(std::max(minimumWidth(), largura));
}

void TfrmAlteraSenha::edtSenha1Change() {
    // A change in the first field voids what was typed after it; clearing a filled field also
    // fires edtSenha3Change, which disables the button again.
    edtSenha2->clear();
    edtSenha3->clear();
    if (SemSenha) {
        bool on = !branco(edtSenha1);
        lblSenha3->setEnabled(on);
        edtSenha3->setEnabled(on);
    } else {
        // The field holds upper case, so the stored password is trimmed and raised to match: "abc
        // " is compared as "ABC".
        bool on = edtSenha1->text().trimmed() == QString::fromStdString(SenhaUsuario).trimmed().toUpper();
        for (QWidget* w : {static_cast<QWidget*>(lblSenha2), static_cast<QWidget*>(edtSenha2),
                           static_cast<QWidget*>(lblSenha3), static_cast<QWidget*>(edtSenha3)})
            w->setEnabled(on);
    }
}

void TfrmAlteraSenha::edtSenha3Change() {
    // isHidden tells whether FormShow hid the field itself, whatever the state of the window
    // around it.
    if (!edtSenha2->isHidden())
        BitBtn1->setEnabled(!branco(edtSenha2) && !branco(edtSenha3));
    else
        BitBtn1->setEnabled(!branco(edtSenha3));
}

void TfrmAlteraSenha::BitBtn1Click() {
    // Without a current password the first field holds the new one, as the second is hidden.
    const QLineEdit* nova = SemSenha ? edtSenha1 : edtSenha2;
    if (nova->text().trimmed() != edtSenha3->text().trimmed()) {
        Mensagem("Nova senha não confere", tmErro);
        edtSenha3->setFocus();
        return;
    }
    bool ok = false;
    // An exception and a false result end alike: one message, with the dialog left open for
    // another try.
    try {
        ok = GravaSenha(conexao(), IdUsuario, edtSenha3->text().toStdString());
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        Mensagem("Não foi possível alterar a senha !", tmErro);
        return;
    }
    SenhaUsuario = edtSenha3->text().toStdString();
    accept();
}

int MostraAlteraSenha(QWidget* owner, platform::Conexao* conexao) {
    auto janela = std::make_unique<TfrmAlteraSenha>(owner);
    frmAlteraSenha = janela.get();
    struct Esvazia {
        // Declared after janela and so destroyed before it, also when an exception leaves the
        // function: the global is emptied while the window still exists.
        ~Esvazia() { frmAlteraSenha = nullptr; }
    } esvazia;
    if (conexao) janela->DefineConexao(*conexao);
    return platform::ui::ExecModal(*janela);
}

}  // namespace zorv::app
