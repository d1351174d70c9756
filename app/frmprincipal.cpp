/*
 * Runs the main window: it builds the menu, side panel and status bar, logs the user in and opens
 * the other windows. The constructor takes or creates the connection and publishes it, with the
 * window itself, in globals. Showing or activating the window queues FormActivate, which repeats
 * the login until a user is accepted, the user gives up or an error stops it. An empty IdUsuario
 * means nobody is logged in, and ativando_ keeps a second login from starting. Later clicks open
 * other windows, the MDI lists through abreMdi, which keeps them by kind in mdis_.
 */
#include "app/frmprincipal.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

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
#include "platform/ui/formulario.h"

namespace zorv::app {

namespace {
const char* kTitulo = "PDV - Ponto de Venda de Produtos";

// A button of the side panel.
QPushButton* botao(platform::ui::Formulario& f, const char* nome, const QString& texto) {
    auto* b = f.cria<QPushButton>(nome, texto);
    b->setMinimumHeight(48);
    f.linha(b);
    return b;
}

void mensagemPadrao(const char* texto, platform::ui::Icone icone, const char* caption) {
    platform::ui::MessageBox(QString::fromUtf8(texto), QString::fromUtf8(caption), icone, platform::ui::Botoes::Ok);
}
}  // namespace

TfrmPrincipal::TfrmPrincipal(platform::Conexao* conexao) : QMainWindow(nullptr) {
    // With no connection given, the window owns a new one; a given one is only borrowed and has to
    // outlive the window.
    if (!conexao) {
        conexaoPropria_ = std::make_unique<platform::Conexao>();
        conexao = conexaoPropria_.get();
    }
    conexao_ = conexao;
    ConexaoMySQLPtr = conexao_;
    frmPrincipal = this;
    // Closing the window is followed by quit(), so the event loop ends even if another window is
    // still open.
    encerra_ = [this] {
        close();
        QCoreApplication::quit();
    };
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QString::fromUtf8(kTitulo));

    auto* centro = new QWidget(this);
    setCentralWidget(centro);
    platform::ui::Formulario f(centro);
    f.semMargens();
    f.cria(ZORV_MEMBRO(Panel1))->setFixedWidth(175);
    mdiArea = f.cria<QMdiArea>("imgFundo");
    f.colunas({{QString(), Panel1}, {QString(), mdiArea, 1}}, 1);

    platform::ui::Formulario painel = f.parte(Panel1);
    painel.linha(painel.cria(ZORV_MEMBRO(lblRotuloMenu), QStringLiteral("Cadastro")));
    lblRotuloMenu->setAlignment(Qt::AlignCenter);
    lblRotuloMenu->setStyleSheet(
        QStringLiteral("background: grey; color: white; font-family: Verdana; font-size: 16pt; font-weight: bold;"));
    painel.linha(painel.cria(ZORV_MEMBRO(nbMenu)), 1);
    // Connects a page button to a member function, called inside ProtegeEvento like the menu
    // actions. Use it for new buttons so that errors take the same path.
    auto liga = [this](QPushButton* b, void (TfrmPrincipal::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { ProtegeEvento([this, h] { (this->*h)(); }); });
    };
    auto* cadastro = new QWidget(nbMenu);
    cadastro->setObjectName(QStringLiteral("cadastro"));
    // Has to be added before movimentacao: btnMovimentacaoClick uses its tag as the page index, 0
    // for this page and 1 for the other.
    nbMenu->addWidget(cadastro);
    {
        platform::ui::Formulario c = f.parte(cadastro);
        liga(botao(c, "btnProduto", QStringLiteral("Produtos")), &TfrmPrincipal::btnProdutoClick);
        liga(botao(c, "btnClientes", QStringLiteral("Clientes")), &TfrmPrincipal::btnClientesClick);
        liga(botao(c, "Image14", QStringLiteral("Grupos")), &TfrmPrincipal::Image14Click);
        liga(botao(c, "Image15", QStringLiteral("Sub-Grupos")), &TfrmPrincipal::Image15Click);
        liga(botao(c, "btnMarcaA", QStringLiteral("Marcas")), &TfrmPrincipal::btnMarcaAClick);
        c.estica();
    }
    auto* movimentacao = new QWidget(nbMenu);
    movimentacao->setObjectName(QStringLiteral("movimentacao"));
    nbMenu->addWidget(movimentacao);
    {
        platform::ui::Formulario m = f.parte(movimentacao);
        liga(botao(m, "btnVenda", QStringLiteral("Venda")), &TfrmPrincipal::btnOrcamentoClick);
        m.estica();
    }
    btnMovimentacao = botao(painel, "btnMovimentacao", QStringLiteral("Movimentação"));
    btnMovimentacao->setProperty("tag", 1);
    btnCadastro = botao(painel, "btnCadastro", QStringLiteral("Cadastro"));
    btnCadastro->setProperty("tag", 0);
    connect(btnMovimentacao, &QPushButton::clicked, this, [this] { btnMovimentacaoClick(1); });
    connect(btnCadastro, &QPushButton::clicked, this, [this] { btnMovimentacaoClick(0); });
    f.concluir();
    // The panel is as wide as its longest heading needs in the heading's own font.
    lblRotuloMenu->ensurePolished();
    const QMargins margens = Panel1->layout()->contentsMargins();
    // 175 is the least width. The label lies inside the panel's layout, so the margins are added:
    // a text of 180 with margins of 9 on each side gives 198.
    Panel1->setFixedWidth(std::max(175, platform::ui::LarguraParaTexto(lblRotuloMenu, QStringLiteral("Movimentação")) +
                                            margens.left() + margens.right()));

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
    // Starting widths by panel index. Timer1Timer relies on the same indices: 0 is the date, 2 to
    // 4 the lock keys and 5 the clock.
    const int larguras[6] = {189, 520, 80, 80, 80, 80};
    for (int i = 0; i < 6; ++i) {
        paineis_[i] = new QLabel(this);
        paineis_[i]->setObjectName(QStringLiteral("stbPainel%1").arg(i));
        paineis_[i]->setAlignment(Qt::AlignCenter);
        paineis_[i]->setFixedWidth(larguras[i]);
        statusBar()->addWidget(paineis_[i]);
    }
    // Wide enough for what they show at the program's font: the date for the longest weekday and month.
    int largura = 0;
    // Days 24 to 30 are seven in a row, so a full month shows each weekday once, always with a
    // two-digit day. For 29 and 30 February 2026 there is no date, and the loop skips them.
    for (int mes = 1; mes <= 12; ++mes)
        for (int dia = 24; dia <= 30; ++dia) {
            const auto d = platform::TryEncodeDate(2026, mes, dia);
            if (d)
                largura = std::max(
                    largura, platform::ui::LarguraParaTexto(paineis_[0], QString::fromStdString(DataExtenso(*d))));
        }
    if (largura > paineis_[0]->width()) paineis_[0]->setFixedWidth(largura);
    platform::ui::AlargaParaTextos(paineis_[2], {QStringLiteral("Num Lock")});
    platform::ui::AlargaParaTextos(paineis_[3], {QStringLiteral("Caps Lock")});
    platform::ui::AlargaParaTextos(paineis_[4], {QStringLiteral("Scroll Lock")});
    platform::ui::AlargaParaTextos(paineis_[5], {QStringLiteral("00:00:00")});
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    // Only the kinds that CriaComponente can make get an entry; for the others ComponenteDe gives
    // null, which callers have to check.
    for (TipoComponente t :
         {TipoComponente::NFCe, TipoComponente::DANFeESCPOS, TipoComponente::DANFCeFortes, TipoComponente::PosPrinter})
        if (auto c = CriaComponente(t)) componentes_[t] = std::move(c);
}

TfrmPrincipal::~TfrmPrincipal() {
    componentes_.clear();
    // Emptied only if it still points to this window's connection, so that one set later by
    // another window survives.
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
        // Makes the next FormActivate end the program instead of asking for a login.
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
    // Filled by position: top, left, height, width. abreMdi calls this before each placement, so
    // the area follows the current size of the window.
    AreaTrabalho = {r.top(), r.left(), r.height(), r.width()};
}

bool TfrmPrincipal::event(QEvent* e) {
    // The zero timer lets the activation finish before the login opens. showEvent may queue a
    // second call, which FormActivate drops if the login is running or done.
    if (e->type() == QEvent::WindowActivate && IdUsuario.empty() && !ativando_)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    return QMainWindow::event(e);
}

void TfrmPrincipal::FormActivate() {
    // The login and message windows can cause further activations; these must not start a second
    // loop.
    if (!IdUsuario.empty() || ativando_) return;
    ativando_ = true;
    // Resets ativando_ on every way out, exceptions included, so that a failed login can be tried
    // again at the next activation.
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
        // Not a refusal: after the warning the login goes on below, unlike the two cases above.
        if (r == ResultadoLogin::SemSenha)
            mensagemPadrao("Senha ainda não registrada. \rCadastre-a o mais breve possível !\r", ui::Icone::Atencao,
                           "Atenção");
        // Loaded before the user globals are filled. If it fails, IdUsuario stays empty and the
        // next activation asks for the login again.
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
    // Opens the sale window straight after the login, by the handler of the Venda button.
    // ativando_ stays set until it returns.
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

// Opens the list of one kind, or finds the one already open. ocupaArea makes it fill the work
// area; without it a new list keeps its own size and an open one is left as it is.
void TfrmPrincipal::abreMdi(Janela j, bool ocupaArea) {
    if (QMdiSubWindow* aberta = JanelaMdi(j)) {
        // One list at a time; the product lists come back into the work area.
        if (ocupaArea) {
            FormShow();
            aberta->setGeometry(AreaTrabalho.left, AreaTrabalho.top, AreaTrabalho.width, AreaTrabalho.height);
            aberta->showNormal();
            mdiArea->setActiveSubWindow(aberta);
        }
        return;
    }
    FabricaMdi fabrica = FabricaDe(j);
    if (!fabrica) {
        Mensagem(kMsgModuloIndisponivel, tmAviso);
        return;
    }
    // Turns null by itself if the widget is destroyed, so the catch block can't release it twice.
    QPointer<QWidget> janela;
    try {
        janela = fabrica(this);
        if (!janela) return;
        janela->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = mdiArea->addSubWindow(janela);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Recorded before the frame is placed and shown: if that throws, the catch block finds the
        // frame here and releases it with the list inside.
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
    const QString data = QString::fromStdString(DataExtenso(platform::Date()));
    paineis_[0]->setText(data);
    platform::ui::AlargaParaTextos(paineis_[0], {data});
    const char* nomes[3] = {"Num Lock", "Caps Lock", "Scroll Lock"};
    const TeclaTrava teclas[3] = {TeclaTrava::NumLock, TeclaTrava::CapsLock, TeclaTrava::ScrollLock};
    for (int i = 0; i < 3; ++i) {
        // An unknown state comes back empty and shows as off. Key i goes to panel 2 + i, so Caps
        // Lock (i = 1) is written in panel 3.
        auto on = EstadoTeclaTrava(teclas[i]);
        paineis_[2 + i]->setText(on.value_or(false) ? QString::fromLatin1(nomes[i]) : QString());
    }
    paineis_[5]->setText(
        QString::fromStdString(platform::FormatDateTime(platform::Formatos::Padrao().LongTimeFormat, platform::Now())));
}

// Finds the label by the object name given in the constructor. The text is empty when there is no
// main window or i is not 0 to 5.
QString TextoPainelPrincipal(int i) {
    const QLabel* l = frmPrincipal ? frmPrincipal->findChild<QLabel*>(QStringLiteral("stbPainel%1").arg(i)) : nullptr;
    return l ? l->text() : QString();
}

}  // namespace zorv::app
