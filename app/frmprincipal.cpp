#include "app/frmprincipal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/erropadrao.h"
#include "app/frmalterasenha.h"
#include "app/frmsenha.h"
#include "app/globais.h"
#include "app/inicializacao.h"
#include "app/login.h"
#include "app/mensagens.h"
#include "app/teclastrava.h"
#include "app/tratateclas.h"
#include "platform/datetime.h"
#include "platform/db/conexao.h"
#include "platform/formatos.h"
#include "platform/ui/dialogs.h"

namespace zorv::app {

namespace {
const char* kTitulo = "PDV - Ponto de Venda de Produtos";

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setMinimumHeight(48);
    return b;
}

void mensagemPadrao(const char* texto, platform::ui::Icone icone, const char* caption) {
    platform::ui::MessageBox(QString::fromUtf8(texto), QString::fromUtf8(caption), icone, platform::ui::Botoes::Ok);
}
}  // namespace

TfrmPrincipal::TfrmPrincipal(platform::Conexao* conexao) : QMainWindow(nullptr) {
    if (!conexao) {
        conexaoPropria_ = std::make_unique<platform::Conexao>();
        conexao = conexaoPropria_.get();
    }
    conexao_ = conexao;
    ConexaoMySQLPtr = conexao_;
    frmPrincipal = this;
    encerra_ = [this] {
        close();
        QCoreApplication::quit();
    };
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QString::fromUtf8(kTitulo));

    auto* centro = new QWidget(this);
    auto* h = new QHBoxLayout(centro);
    h->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(centro);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(175);
    auto* v = new QVBoxLayout(Panel1);
    lblRotuloMenu = new QLabel(QStringLiteral("Cadastro"), Panel1);
    lblRotuloMenu->setObjectName(QStringLiteral("lblRotuloMenu"));
    lblRotuloMenu->setAlignment(Qt::AlignCenter);
    lblRotuloMenu->setStyleSheet(
        QStringLiteral("background: grey; color: white; font-family: Verdana; font-size: 16pt; font-weight: bold;"));
    v->addWidget(lblRotuloMenu);
    nbMenu = new QStackedWidget(Panel1);
    nbMenu->setObjectName(QStringLiteral("nbMenu"));
    auto* cadastro = new QWidget(nbMenu);
    cadastro->setObjectName(QStringLiteral("cadastro"));
    auto* vc = new QVBoxLayout(cadastro);
    auto liga = [this](QPushButton* b, void (TfrmPrincipal::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { ProtegeEvento([this, h] { (this->*h)(); }); });
    };
    QPushButton* b;
    vc->addWidget(b = botao(cadastro, "btnProduto", QStringLiteral("Produtos")));
    liga(b, &TfrmPrincipal::btnProdutoClick);
    vc->addWidget(b = botao(cadastro, "btnClientes", QStringLiteral("Clientes")));
    liga(b, &TfrmPrincipal::btnClientesClick);
    vc->addWidget(b = botao(cadastro, "Image14", QStringLiteral("Grupos")));
    liga(b, &TfrmPrincipal::Image14Click);
    vc->addWidget(b = botao(cadastro, "Image15", QStringLiteral("Sub-Grupos")));
    liga(b, &TfrmPrincipal::Image15Click);
    vc->addWidget(b = botao(cadastro, "btnMarcaA", QStringLiteral("Marcas")));
    liga(b, &TfrmPrincipal::btnMarcaAClick);
    vc->addStretch();
    auto* movimentacao = new QWidget(nbMenu);
    movimentacao->setObjectName(QStringLiteral("movimentacao"));
    auto* vm = new QVBoxLayout(movimentacao);
    vm->addWidget(b = botao(movimentacao, "btnVenda", QStringLiteral("Venda")));
    liga(b, &TfrmPrincipal::btnOrcamentoClick);
    vm->addStretch();
    nbMenu->addWidget(cadastro);
    nbMenu->addWidget(movimentacao);
    v->addWidget(nbMenu, 1);
    btnMovimentacao = botao(Panel1, "btnMovimentacao", QStringLiteral("Movimentação"));
    btnMovimentacao->setProperty("tag", 1);
    btnCadastro = botao(Panel1, "btnCadastro", QStringLiteral("Cadastro"));
    btnCadastro->setProperty("tag", 0);
    v->addWidget(btnMovimentacao);
    v->addWidget(btnCadastro);
    connect(btnMovimentacao, &QPushButton::clicked, this, [this] { btnMovimentacaoClick(1); });
    connect(btnCadastro, &QPushButton::clicked, this, [this] { btnMovimentacaoClick(0); });
    h->addWidget(Panel1);
    mdiArea = new QMdiArea(centro);
    mdiArea->setObjectName(QStringLiteral("imgFundo"));
    h->addWidget(mdiArea, 1);
    setCentralWidget(centro);

    auto* menu = menuBar()->addMenu(QStringLiteral("Configurações"));
    QAction* a = menu->addAction(QStringLiteral("Gerenciador de Banco de Dados"));
    a->setObjectName(QStringLiteral("GerenciadorBanco1"));
    connect(a, &QAction::triggered, this, [this] { ProtegeEvento([this] { GerenciadorBanco1Click(); }); });
    a = menu->addAction(QStringLiteral("Alterar Senha"));
    a->setObjectName(QStringLiteral("AlterarSenha1"));
    connect(a, &QAction::triggered, this, [this] { ProtegeEvento([this] { AlterarSenha1Click(); }); });
    a = menuBar()->addAction(QStringLiteral("Relatórios"));
    a->setObjectName(QStringLiteral("Relatrios1"));
    connect(a, &QAction::triggered, this, [this] { ProtegeEvento([this] { Relatrios1Click(); }); });

    statusBar()->setObjectName(QStringLiteral("stbPrincipal"));
    const int larguras[6] = {189, 520, 80, 80, 80, 80};
    for (int i = 0; i < 6; ++i) {
        paineis_[i] = new QLabel(this);
        paineis_[i]->setObjectName(QStringLiteral("stbPainel%1").arg(i));
        paineis_[i]->setAlignment(Qt::AlignCenter);
        paineis_[i]->setFixedWidth(larguras[i]);
        statusBar()->addWidget(paineis_[i]);
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    for (TipoComponente t :
         {TipoComponente::NFCe, TipoComponente::DANFeESCPOS, TipoComponente::DANFCeFortes, TipoComponente::PosPrinter})
        if (auto c = CriaComponente(t)) componentes_[t] = std::move(c);
}

TfrmPrincipal::~TfrmPrincipal() {
    componentes_.clear();
    if (ConexaoMySQLPtr == conexao_) ConexaoMySQLPtr = nullptr;
    if (frmPrincipal == this) frmPrincipal = nullptr;
}

platform::Conexao& TfrmPrincipal::ConexaoMySQL() { return *conexao_; }

Componente* TfrmPrincipal::ComponenteDe(TipoComponente t) const {
    auto it = componentes_.find(t);
    return it == componentes_.end() ? nullptr : it->second.get();
}

bool TfrmPrincipal::FormCreate(const QStringList& argumentos) {
    EnterComoTab = true;
    InstalaTrataTeclas();
    if (!ExecutaInicializacao(argumentos, *conexao_)) {
        encerrando_ = true;
        return false;
    }
    return true;
}

void TfrmPrincipal::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    FormShow();
    // Also when no activation comes (a display without a window manager).
    if (IdUsuario.empty() && !ativando_) QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TfrmPrincipal::FormShow() {
    QRect r = mdiArea->viewport()->rect();
    AreaTrabalho = {r.top(), r.left(), r.height(), r.width()};
}

bool TfrmPrincipal::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && IdUsuario.empty() && !ativando_)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    return QMainWindow::event(e);
}

void TfrmPrincipal::FormActivate() {
    if (!IdUsuario.empty() || ativando_) return;
    ativando_ = true;
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{ativando_};
    namespace ui = platform::ui;
    for (;;) {
        if (encerrando_) {
            encerra_();
            return;
        }
        auto dados = MostraLogin(this, conexao_);
        if (!dados) {
            encerrando_ = true;
            encerra_();
            return;
        }
        ResultadoLogin r;
        std::string categoria;
        try {
            r = ConfereUsuario(*conexao_, dados->id, dados->senha, &categoria);
        } catch (const std::exception& e) {
            MostraErroPadrao(e);
            return;  // the login comes back at the next activation
        }
        if (r == ResultadoLogin::NaoEncontrado) {
            ui::Beep();
            mensagemPadrao("Usuário não encontrado ou cancelado.", ui::Icone::Informacao, "Informação");
            continue;
        }
        if (r == ResultadoLogin::SenhaInvalida) {
            ui::Beep();
            mensagemPadrao("Senha inválida !.", ui::Icone::Erro, "Erro");
            continue;
        }
        if (r == ResultadoLogin::SemSenha)
            mensagemPadrao("Senha ainda não registrada. \rCadastre-a o mais breve possível !\r", ui::Icone::Atencao,
                           "Atenção");
        try {
            CarregaCompartilhamento(*conexao_);
        } catch (const std::exception& e) {
            MostraErroPadrao(e);
            return;
        }
        IdUsuario = dados->id;
        NomeUsuario = dados->nome;
        SenhaUsuario = dados->senha;
        CategoriaUsuario = categoria;
        break;
    }
    setWindowTitle(QString::fromStdString(CaptionLogado()));
    btnOrcamentoClick();
    QCoreApplication::processEvents();
    repaint();
}

void TfrmPrincipal::btnOrcamentoClick() {
    QCoreApplication::processEvents();
    AbreModal(Janela::Venda, this);
}

void TfrmPrincipal::btnMovimentacaoClick(int tag) {
    lblRotuloMenu->setText(tag == 1 ? QStringLiteral("Movimentação") : QStringLiteral("Cadastro"));
    nbMenu->setCurrentIndex(tag);
}

void TfrmPrincipal::btnProdutoClick() { AbreModal(Janela::ProdutoSelecao, this); }
void TfrmPrincipal::btnClientesClick() { abreMdi(Janela::ClienteSelecao, false); }
void TfrmPrincipal::Image14Click() { abreMdi(Janela::GrupoSelecao, true); }
void TfrmPrincipal::Image15Click() { abreMdi(Janela::GrupoSubSelecao, true); }
void TfrmPrincipal::btnMarcaAClick() { abreMdi(Janela::MarcaSelecao, true); }
void TfrmPrincipal::GerenciadorBanco1Click() { AbreModal(Janela::AdministradorBD, this); }
void TfrmPrincipal::AlterarSenha1Click() { MostraAlteraSenha(this, conexao_); }
void TfrmPrincipal::Relatrios1Click() { AbreModal(Janela::GeradorRelatorio, this); }

QMdiSubWindow* TfrmPrincipal::JanelaMdi(Janela j) const {
    auto it = mdis_.find(j);
    return it == mdis_.end() ? nullptr : it->second.data();
}

void TfrmPrincipal::abreMdi(Janela j, bool ocupaArea) {
    if (JanelaMdi(j)) return;  // one list at a time
    FabricaMdi fabrica = FabricaDe(j);
    if (!fabrica) {
        Mensagem(kMsgModuloIndisponivel, tmAviso);
        return;
    }
    QPointer<QWidget> janela;
    try {
        janela = fabrica(this);
        if (!janela) return;
        janela->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = mdiArea->addSubWindow(janela);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        mdis_[j] = sub;
        if (ocupaArea) {
            FormShow();
            sub->setGeometry(AreaTrabalho.left, AreaTrabalho.top, AreaTrabalho.width, AreaTrabalho.height);
        }
        sub->show();
    } catch (const std::exception&) {
        // A half-made list is released without a message.
        if (QMdiSubWindow* sub = JanelaMdi(j))
            sub->deleteLater();
        else if (janela)
            janela->deleteLater();
        mdis_.erase(j);
    }
}

void TfrmPrincipal::Timer1Timer() {
    paineis_[0]->setText(QString::fromStdString(DataExtenso(platform::Date())));
    const char* nomes[3] = {"Num Lock", "Caps Lock", "Scroll Lock"};
    const TeclaTrava teclas[3] = {TeclaTrava::NumLock, TeclaTrava::CapsLock, TeclaTrava::ScrollLock};
    for (int i = 0; i < 3; ++i) {
        auto on = EstadoTeclaTrava(teclas[i]);
        paineis_[2 + i]->setText(on.value_or(false) ? QString::fromLatin1(nomes[i]) : QString());
    }
    paineis_[5]->setText(
        QString::fromStdString(platform::FormatDateTime(platform::Formatos::Padrao().LongTimeFormat, platform::Now())));
}

}  // namespace zorv::app
