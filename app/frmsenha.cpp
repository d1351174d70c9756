#include "app/frmsenha.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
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

namespace zorv::app {

namespace {
bool branco(const QString& s) { return s.trimmed().isEmpty(); }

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
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Usuário"), this), 0, 0);
    edtIDUsuario = new QLineEdit(this);
    edtIDUsuario->setObjectName(QStringLiteral("edtIDUsuario"));
    InstalaFiltroNumero(edtIDUsuario);
    edtIDUsuario->installEventFilter(this);
    btnPesqUsuario = new QPushButton(QStringLiteral("..."), this);
    btnPesqUsuario->setObjectName(QStringLiteral("btnPesqUsuario"));
    btnPesqUsuario->setFocusPolicy(Qt::ClickFocus);
    btnPesqUsuario->setAutoDefault(false);
    lblUsuario = new QLabel(this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    QFont negrito = lblUsuario->font();
    negrito.setBold(true);
    lblUsuario->setFont(negrito);
    auto* linha = new QHBoxLayout;
    linha->addWidget(edtIDUsuario);
    linha->addWidget(btnPesqUsuario);
    linha->addWidget(lblUsuario, 1);
    g->addLayout(linha, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Senha"), this), 2, 0);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->installEventFilter(this);
    g->addWidget(edtSenha, 3, 0);
    layout->addLayout(g);
    auto* aviso = new QLabel(QStringLiteral("Informe corretamente o nome do usuário e senha."), this);
    aviso->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(aviso);
    auto* botoes = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setEnabled(false);
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    layout->addLayout(botoes);
    setFixedSize(sizeHint().expandedTo(QSize(340, 160)));

    connect(edtIDUsuario, &QLineEdit::textChanged, this, [this] { edtIDUsuarioChange(); });
    connect(btnPesqUsuario, &QPushButton::clicked, this, [this] { ProtegeEvento([this] { btnPesqUsuarioClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ProtegeEvento([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

platform::Conexao& TfrmSenha::conexao() { return conexao_ ? *conexao_ : ConexaoMySQL(); }

void TfrmSenha::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ProtegeEvento([this] { FormShow(); });
}

void TfrmSenha::FormShow() {
    edtIDUsuario->setText(QString::fromStdString(LeIni(ArquivoZorvIni(), "USUARIO", "CODIGO", "")));
    if (!branco(edtIDUsuario->text())) edtSenha->setFocus();
}

void TfrmSenha::edtIDUsuarioChange() {
    lblUsuario->clear();
    if (!edtIDUsuario->text().isEmpty()) {
        ProtegeEvento([this] {
            auto nome = NomeDoUsuario(conexao(), edtIDUsuario->text().toStdString());
            if (nome) lblUsuario->setText(QString::fromStdString(*nome));
        });
    }
    HabilitaBotaoOK();
}

void TfrmSenha::HabilitaBotaoOK() { BitBtn1->setEnabled(!branco(edtIDUsuario->text()) && !branco(lblUsuario->text())); }

void TfrmSenha::btnPesqUsuarioClick() {
    PartesProcura p{"Select id_usuario as Codigo,        nm_usuario as Descricao ", "From Usuario ",
                    SqlCond("sn_ativo <> \"N\""), "Order By nm_usuario "};
    auto r = Procurar(p, {}, {}, this, conexao_);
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
    if (!senha) return;
    if (senha->toStdString() != platform::LerStringConexao(StringConexao).password) {
        Mensagem("Senha do banco de dados não confere.", tmErro);
        return;
    }
    AbreModal(Janela::AdministradorBD, this);
}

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
    struct Esvazia {
        ~Esvazia() { frmSenha = nullptr; }
    } esvazia;
    if (conexao) janela->DefineConexao(*conexao);
    if (platform::ui::ExecModal(*janela) != QDialog::Accepted) return std::nullopt;
    return DadosLogin{janela->IdUsuario(), janela->Usuario(), janela->Senha()};
}

}  // namespace zorv::app
