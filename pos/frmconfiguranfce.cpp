/*
 * Builds the NFC-e settings window in code and moves the settings between the file, the controls
 * and the fiscal component and printers. Controls are kept by name in maps, and tables pair those
 * names with the fields of ConfiguracaoNFCe, so reading and showing the screen are mostly loops
 * over the tables. Creating the window already loads and applies the file, which is why a reload
 * elsewhere just creates a hidden window and drops it. The global frmConfiguraNFCe points to the
 * current window, and the functions that open or reload test it before creating another.
 */
#include "pos/frmconfiguranfce.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>
#include <optional>

#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "app/registro_janelas.h"
#include "fiscal/model/util/zorvutil_data.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/caminhos.h"
#include "platform/ui/conversao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"
#include "pos/configuranfcecomponentes.h"
#include "pos/finalizavenda.h"
#include "pos/frmvenda.h"

namespace zorv::pos {

namespace {

namespace ui = platform::ui;

using platform::ui::q;
using platform::ui::s;

// Fills cbUF. The state is saved and found again by its text, not by its position, so the order
// here affects only the display.
const char* const kSiglasUF[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                 "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// A file chosen in the platform's file dialog (answered by tests through platform/ui).
std::optional<std::string> escolheArquivo(QWidget* owner, const QString& titulo, const QString& filtro,
                                          const QString& extensao) {
    // With the native dialog turned off this is an ordinary Qt window, which ExecModal can run and
    // which carries the object name set below. An accepted dialog with nothing selected counts as
    // cancelled.
    QFileDialog dlg(owner, titulo, q(platform::DiretorioPrograma()), filtro);
    dlg.setObjectName(QStringLiteral("dlgArquivo"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(extensao);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (ui::ExecModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return s(dlg.selectedFiles().first());
}

void caixaSimples(const std::string& texto) {
    ui::MessageBox(q(texto), QApplication::applicationDisplayName(), ui::Icone::Informacao, ui::Botoes::Ok);
}

}  // namespace

// A null destino means the main window's components, and an empty arquivo the standard settings
// file. The order in the body matters: montaTela must have filled the control maps before
// FormCreate, because showing the settings looks each control up with at(), which throws for a
// name not registered.
TfrmConfiguraNFCe::TfrmConfiguraNFCe(QWidget* owner, const DestinoNFCe* destino, const std::string& arquivo)
    : QDialog(owner),
      destino_(destino ? *destino : DestinoPrincipal()),
      arquivo_(arquivo.empty() ? ArquivoConfiguracaoNFCe() : arquivo) {
    setObjectName(QStringLiteral("frmConfiguraNFCe"));
    setWindowTitle(QStringLiteral("Configuração Cupom Fiscal"));
    frmConfiguraNFCe = this;
    montaTela();
    FormCreate();
}

TfrmConfiguraNFCe::~TfrmConfiguraNFCe() {
    // The global is cleared only while it still points here, so destroying an older window does
    // not erase the pointer to a newer one.
    if (frmConfiguraNFCe == this) frmConfiguraNFCe = nullptr;
}

// Wraps the loading and the button actions, because an exception must not travel through Qt's
// event loop. EAbort ends the action in silence, a missing module gives a warning, and the rest
// give an error. The two specific handlers have to stay above std::exception, or the general one
// could take their cases first.
void TfrmConfiguraNFCe::protege(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::EAbort&) {
    } catch (const EModuloIndisponivel& e) {
        app::Mensagem(e.what(), app::tmAviso);
    } catch (const std::exception& e) {
        app::Mensagem(e.what(), app::tmErro);
    }
}

void TfrmConfiguraNFCe::montaTela() {
    ui::Formulario raiz(this);
    raiz.linha(raiz.cria(ZORV_MEMBRO(pgcPrincipal)), 1);

    // The page's object name comes from its title with the spaces removed: "Emitente" becomes
    // "tsEmitente". Changing a title therefore changes the name as well.
    auto novaPagina = [&raiz](QTabWidget* tabs, const QString& titulo) {
        const QByteArray nome = (QStringLiteral("ts") + QString(titulo).remove(QLatin1Char(' '))).toUtf8();
        return raiz.pagina(tabs, titulo, nome.constData());
    };
    // Like the other helpers for data controls, it creates the control, gives it a row and
    // registers it under its name. The tables further down use the same text as key, so a control
    // renamed here must be renamed there too.
    auto edit = [this](ui::Formulario& f, const char* nome, const QString& rotulo, bool senha = false) {
        auto* e = f.cria<QLineEdit>(nome);
        if (senha) e->setEchoMode(QLineEdit::Password);
        f.linha(rotulo, e);
        edits_[nome] = e;
        return e;
    };
    // An edit with its folder or file button beside.
    auto editBotao = [this](ui::Formulario& f, const char* nome, const QString& rotulo, const char* botao,
                            std::function<void(QLineEdit*)> acao) {
        // The click runs long after montaTela has returned, so the connected lambda holds the edit
        // and the action by value. The inner lambda may capture by reference because protege calls
        // it at once.
        auto* e = f.cria<QLineEdit>(nome);
        auto* b = f.cria<QPushButton>(botao, QStringLiteral("..."));
        f.linha(rotulo, {e, b});
        edits_[nome] = e;
        connect(b, &QPushButton::clicked, this, [this, e, acao] { protege([&] { acao(e); }); });
        return e;
    };
    auto pasta = [this](QLineEdit* e) { SelecionaDiretorio(e); };
    auto check = [this](ui::Formulario& f, const char* nome, const QString& rotulo) {
        auto* c = f.cria<QCheckBox>(nome, rotulo);
        f.linha(c);
        checks_[nome] = c;
        return c;
    };
    auto combo = [this](ui::Formulario& f, const char* nome, const QString& rotulo,
                        const std::vector<std::string>& itens) {
        auto* c = f.cria<QComboBox>(nome);
        for (const auto& i : itens) c->addItem(q(i));
        f.linha(rotulo, c);
        combos_[nome] = c;
        return c;
    };
    // The button ids count from 0 in the order of the list, and that id is the number kept in the
    // settings: for rgTipoAmb, "Produção" is 0 and "Homologação" is 1. Reordering the options
    // would change the meaning of files already saved. The buttons are named after the group plus
    // the id, as in "rgTipoAmb0".
    auto radio = [this](ui::Formulario& f, const char* nome, const QString& titulo,
                        std::initializer_list<QString> itens) {
        ui::Formulario g = f.grupo(nome, titulo);
        auto* grupo = new QButtonGroup(g.area());
        std::vector<QWidget*> botoes;
        int i = 0;
        for (const QString& t : itens) {
            const QByteArray n = (QLatin1String(nome) + QString::number(i)).toUtf8();
            auto* r = g.cria<QRadioButton>(n.constData(), t);
            grupo->addButton(r, i++);
            botoes.push_back(r);
        }
        g.linha(botoes);
        radios_[nome] = grupo;
    };
    // Takes a member function without arguments, so each button's work stays in its own Click
    // method while the error handling is added here once.
    auto botao = [this](ui::Formulario& f, const char* nome, const QString& texto, void (TfrmConfiguraNFCe::*acao)()) {
        auto* b = f.cria<QPushButton>(nome, texto);
        f.linha(b);
        connect(b, &QPushButton::clicked, this, [this, acao] { protege([&] { (this->*acao)(); }); });
    };

    // A second set of tabs inside the first. The pages from Certificado to Arquivos go into it;
    // DANFe, Email and Impressora are added to the outer tabs, beside it.
    auto* config = new QTabWidget(pgcPrincipal);
    config->setObjectName(QStringLiteral("pgcConfiguracoes"));
    pgcPrincipal->addTab(config, QStringLiteral("Configurações"));

    {
        ui::Formulario f = novaPagina(config, QStringLiteral("Certificado"));
        // In spite of its name this combo chooses the SSL library. FormCreate casts its index to
        // TSSLLib, so the list from NomesSSLLib has to follow the order of that enumeration.
        combo(f, "cbTipoEmissao", QStringLiteral("SSLLib"), NomesSSLLib());
        // The action ignores the edit it receives, because the Click method finds the same edit by
        // name. The folder buttons, by contrast, share one action and need the argument to know
        // which edit to fill.
        editBotao(f, "edtCaminho", QStringLiteral("Caminho"), "sbtnCaminhoCert",
                  [this](QLineEdit*) { sbtnCaminhoCertClick(); });
        edit(f, "edtSenha", QStringLiteral("Senha"), true);
        editBotao(f, "edtNumSerie", QStringLiteral("Número de Série"), "sbtnGetCert",
                  [this](QLineEdit*) { sbtnGetCertClick(); });
        botao(f, "btnDataValidade", QStringLiteral("Data de Validade"), &TfrmConfiguraNFCe::btnDataValidadeClick);
        botao(f, "btnNumSerie", QStringLiteral("Num.Série"), &TfrmConfiguraNFCe::btnNumSerieClick);
        botao(f, "btnSubjectName", QStringLiteral("Subject Name"), &TfrmConfiguraNFCe::btnSubjectNameClick);
        botao(f, "btnCNPJ", QStringLiteral("CNPJ"), &TfrmConfiguraNFCe::btnCNPJClick);

        f.estica();
    }
    {
        ui::Formulario f = novaPagina(config, QStringLiteral("Geral"));
        check(f, "cbxAtualizarXML", QStringLiteral("Atualizar XML"));
        check(f, "cbxExibirErroSchema", QStringLiteral("Exibir Erro Schema"));
        edit(f, "edtFormatoAlerta", QStringLiteral("Formato Alerta"));
        combo(f, "cbFormaEmissao", QStringLiteral("Forma de Emissão"), NomesFormaEmissao());
        combo(f, "cbModeloDF", QStringLiteral("Modelo de Documento Fiscal"), NomesModeloDF());
        combo(f, "cbVersaoDF", QStringLiteral("Versão Documento Fiscal"), NomesVersaoDF());
        edit(f, "edtIdToken", QStringLiteral("IdToken/IdCSC"));
        edit(f, "edtToken", QStringLiteral("Token/CSC"), true);
        edit(f, "edtTokenSubstituto", QStringLiteral("Token substituto (sem CSC)"));
        check(f, "ckSalvar", QStringLiteral("Salvar Arquivos de Envio e Resposta"));
        check(f, "cbxRetirarAcentos", QStringLiteral("Retirar Acentos dos XMLs enviados"));
        editBotao(f, "edtPathLogs", QStringLiteral("Logs"), "sbtnPathSalvar", pasta);
        editBotao(f, "edtPathSchemas", QStringLiteral("Schemas"), "spPathSchemas", pasta);

        f.estica();
    }
    {
        // The page's groups: the service, the proxy and the waiting for the reply.
        ui::Formulario f = novaPagina(config, QStringLiteral("WebService"));
        {
            ui::Formulario g = f.grupo("gbWebService", QStringLiteral("WebService"));
            std::vector<std::string> ufs(std::begin(kSiglasUF), std::end(kSiglasUF));
            combo(g, "cbUF", QStringLiteral("UF"), ufs);
            radio(g, "rgTipoAmb", QStringLiteral("Selecione o Ambiente de Destino"),
                  {QStringLiteral("Produção"), QStringLiteral("Homologação")});
            check(g, "cbxVisualizar", QStringLiteral("Visualizar Mensagem"));
            check(g, "cbxSalvarSOAP", QStringLiteral("Salvar envelope SOAP"));
            edit(g, "edtArquivoCAs", QStringLiteral("Certificados das autoridades (PEM)"));
        }
        {
            ui::Formulario g = f.grupo("gbProxy", QStringLiteral("Proxy"));
            edit(g, "edtProxyHost", QStringLiteral("Servidor (Proxy)"));
            edit(g, "edtProxyPorta", QStringLiteral("Porta (Proxy)"));
            edit(g, "edtProxyUser", QStringLiteral("Usuário (Proxy)"));
            edit(g, "edtProxySenha", QStringLiteral("Senha (Proxy)"), true);
        }
        {
            ui::Formulario g = f.grupo("gbRetorno", QStringLiteral("Retorno de Envio de NFe"));
            check(g, "cbxAjustarAut", QStringLiteral("Ajustar Automaticamente prop. \"Aguardar\""));
            edit(g, "edtAguardar", QStringLiteral("Aguardar"));
            edit(g, "edtTentativas", QStringLiteral("Tentativas"));
            edit(g, "edtIntervalo", QStringLiteral("Intervalo"));
        }
        f.estica();
    }
    {
        ui::Formulario f = novaPagina(config, QStringLiteral("Emitente"));
        // Only the first pair spells out its type, and the other braces take it from there. The
        // labels are plain char texts, so fromUtf8 is needed to keep accents such as those of
        // "Inscrição Estadual".
        for (auto [nome, rotulo] : {std::pair{"edtEmitCNPJ", "CNPJ"},
                                    {"edtEmitIE", "Inscrição Estadual"},
                                    {"edtEmitRazao", "Razão Social"},
                                    {"edtEmitFantasia", "Fantasia"},
                                    {"edtEmitFone", "Fone"},
                                    {"edtEmitCEP", "CEP"},
                                    {"edtEmitLogradouro", "Logradouro"},
                                    {"edtEmitNumero", "Número"},
                                    {"edtEmitComp", "Complemento"},
                                    {"edtEmitBairro", "Bairro"},
                                    {"edtEmitCodCidade", "Cod. Cidade"},
                                    {"edtEmitCidade", "Cidade"},
                                    {"edtEmitUF", "UF"}})
            edit(f, nome, QString::fromUtf8(rotulo));

        f.estica();
    }
    {
        ui::Formulario f = novaPagina(config, QStringLiteral("Arquivos"));
        check(f, "cbxSalvarArqs", QStringLiteral("Salvar Arquivos em Pastas Separadas"));
        check(f, "cbxPastaMensal", QStringLiteral("Criar Pastas Mensalmente"));
        check(f, "cbxAdicionaLiteral", QStringLiteral("Adicionar Literal no nome das pastas"));
        check(f, "cbxEmissaoPathNFe", QStringLiteral("Salvar NFe pelo campo Data de Emissão"));
        check(f, "cbxSalvaPathEvento", QStringLiteral("Salvar Arquivos de Eventos"));
        check(f, "cbxSepararPorCNPJ", QStringLiteral("Separar Arqs pelo CNPJ do Certificado"));
        check(f, "cbxSepararPorModelo", QStringLiteral("Separar Arqs pelo Modelo do Documento"));
        editBotao(f, "edtPathNFe", QStringLiteral("Pasta NFe"), "sbPathNFe", pasta);
        editBotao(f, "edtPathCan", QStringLiteral("Pasta Cancelamento"), "sbPathCan", pasta);
        editBotao(f, "edtPathCCe", QStringLiteral("Pasta CCe"), "sbPathCCe", pasta);
        editBotao(f, "edtPathInu", QStringLiteral("Pasta Inutilização"), "sbPathInu", pasta);
        editBotao(f, "edtPathDPEC", QStringLiteral("Pasta DPEC"), "sbPathDPEC", pasta);
        editBotao(f, "edtPathEvento", QStringLiteral("Pasta Evento"), "sbPathEvento", pasta);

        f.estica();
    }
    {
        ui::Formulario f = novaPagina(pgcPrincipal, QStringLiteral("DANFe"));
        radio(f, "rgTipoDanfe", QStringLiteral("DANFE"), {QStringLiteral("Retrato"), QStringLiteral("Paisagem")});
        radio(f, "rgTipoImpressao", QStringLiteral("Tipo de Impressão"),
              {QStringLiteral("Impressão direta"), QStringLiteral("Visualizar impressão")});
        // The page-layout printer is not part of this program yet.
        connect(radios_["rgTipoImpressao"], &QButtonGroup::idClicked, this, [this](int id) {
            // idClicked comes from the user's clicks and not from setChecked, so showing a loaded
            // configuration gives no warning, and going back to button 0 here does not call this
            // handler again. Option 1 stays selected only when the destination has a DANFCeFortes.
            if (id != 0 && !destino_.DANFCeFortes) {
                app::Mensagem(app::kMsgModuloIndisponivel, app::tmAviso);
                radios_["rgTipoImpressao"]->button(0)->setChecked(true);
            }
        });
        editBotao(f, "edtLogoMarca", QStringLiteral("Logo Marca"), "sbtnLogoMarca",
                  [this](QLineEdit*) { sbtnLogoMarcaClick(); });

        f.estica();
    }
    {
        ui::Formulario f = novaPagina(pgcPrincipal, QStringLiteral("Email"));
        edit(f, "edtSmtpHost", QStringLiteral("Servidor SMTP"));
        edit(f, "edtSmtpPort", QStringLiteral("Porta"));
        edit(f, "edtSmtpUser", QStringLiteral("Usuário"));
        edit(f, "edtSmtpPass", QStringLiteral("Senha"), true);
        edit(f, "edtEmailAssunto", QStringLiteral("Assunto do email enviado"));
        check(f, "cbEmailSSL", QStringLiteral("SMTP exige conexão segura"));
        f.linha(QStringLiteral("Mensagem"), f.cria(ZORV_MEMBRO(mmEmailMsg)));

        f.estica();
    }
    {
        ui::Formulario f = novaPagina(pgcPrincipal, QStringLiteral("Impressora"));
        edit(f, "edtPorta", QStringLiteral("Porta Impressora"));
        f.estica();
    }
    raiz.linha(raiz.cria(ZORV_MEMBRO(btnSalvarConfig), QStringLiteral("Salvar Configurações")));
    connect(btnSalvarConfig, &QPushButton::clicked, this, [this] { protege([this] { btnSalvarConfigClick(); }); });
}

void TfrmConfiguraNFCe::FormCreate() {
    // Guarded on its own, so a file that cannot be loaded or applied gives a message and the
    // window is still created. The steps below then run with whatever the controls show.
    protege([this] { CarregaConfiguracaoNFCe(); });
    if (destino_.NFCe) {
        auto& cfg = destino_.NFCe->Configuracoes();
        // Comes after the load so that it prevails over what the file applied: whenever this
        // window is created, saving is on for the web services.
        cfg.WebServices().SetSalvar(true);
        // The index is -1 when the stored number is outside the list; the component then keeps the
        // library it already has.
        int ssl = combos_["cbTipoEmissao"]->currentIndex();
        if (ssl >= 0) cfg.Geral().SetSSLLib(static_cast<fiscal::TSSLLib>(ssl));
    }
}

// base_ keeps the values exactly as read, since Configuracao starts from them. The apply step
// works on the copy, and the controls are shown again from it, so a value changed while applying
// reaches the screen. When applying fails, the copy is shown all the same before the exception
// goes on to protege.
void TfrmConfiguraNFCe::CarregaConfiguracaoNFCe() {
    base_ = LeConfiguracaoNFCe(arquivo_);
    MostraConfiguracao(base_);
    ConfiguracaoNFCe aplicada = base_;
    try {
        AplicaConfiguracaoNFCe(aplicada, destino_, false);
    } catch (...) {
        MostraConfiguracao(aplicada);
        throw;
    }
    MostraConfiguracao(aplicada);
}

// The namespace has to be written out: inside the class, the plain name finds this member, which
// takes no arguments, and hides the free function that writes the file.
void TfrmConfiguraNFCe::GravaConfiguracaoNFCe() { zorv::pos::GravaConfiguracaoNFCe(Configuracao(), arquivo_); }

// Reading back right after writing makes the screen, base_ and the components take what the file
// now holds. An exception in either step skips the success message and is shown by protege
// instead.
void TfrmConfiguraNFCe::btnSalvarConfigClick() {
    GravaConfiguracaoNFCe();
    CarregaConfiguracaoNFCe();
    app::Mensagem("Gravado com sucesso.", app::tmAviso);
}

// A cancelled dialog leaves the edit as it was. The chosen path is only text on the screen until
// the settings are saved.
void TfrmConfiguraNFCe::sbtnCaminhoCertClick() {
    if (auto a = escolheArquivo(this, QStringLiteral("Selecione o Certificado"),
                                QStringLiteral("Arquivos PFX (*.pfx);;Todos os Arquivos (*.*)"), QStringLiteral("pfx")))
        edits_["edtCaminho"]->setText(q(*a));
}

void TfrmConfiguraNFCe::sbtnLogoMarcaClick() {
    if (auto a = escolheArquivo(this, QStringLiteral("Selecione o Logo"),
                                QStringLiteral("Arquivos BMP (*.bmp);;Todos os Arquivos (*.*)"), QStringLiteral("bmp")))
        edits_["edtLogoMarca"]->setText(q(*a));
}

// Starts in the folder already typed, or in the program's folder when the edit is empty. On cancel
// the edit keeps its text.
void TfrmConfiguraNFCe::SelecionaDiretorio(QLineEdit* edit) {
    QString inicio = edit->text().isEmpty() ? q(platform::DiretorioPrograma()) : edit->text();
    QFileDialog dlg(this, QString(), inicio);
    dlg.setObjectName(QStringLiteral("dlgDiretorio"));
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (ui::ExecModal(dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        edit->setText(dlg.selectedFiles().first());
}

namespace {
fiscal::TDFeSSL& ssl(const DestinoNFCe& d) {
    // Without the component the certificate buttons end in an exception, which protege turns into
    // a message, instead of using a null pointer.
    if (!d.NFCe) throw platform::Exception("Componente NFCe não disponível.");
    return d.NFCe->SSL();
}
}  // namespace

// The chosen serial number goes into the edit; the settings file receives it only with
// btnSalvarConfig.
void TfrmConfiguraNFCe::sbtnGetCertClick() { edits_["edtNumSerie"]->setText(q(ssl(destino_).SelecionarCertificado())); }

// This and the next certificate buttons question the component, not the edits. A path or password
// typed but not yet saved is not passed to it, so the answer comes from the settings last applied.
void TfrmConfiguraNFCe::btnDataValidadeClick() {
    caixaSimples(fiscal::FormatarDataBR(ssl(destino_).CertDataValidade()));
}

void TfrmConfiguraNFCe::btnNumSerieClick() { caixaSimples(ssl(destino_).CertNumeroSerie()); }

void TfrmConfiguraNFCe::btnSubjectNameClick() {
    auto& c = ssl(destino_);
    std::string subject = c.CertSubjectName();
    caixaSimples(subject + "\r\n\r\nRazão Social: " + c.CertRazaoSocial());
}

void TfrmConfiguraNFCe::btnCNPJClick() { caixaSimples(ssl(destino_).CertCNPJ()); }

namespace {

using C = ConfiguracaoNFCe;
// Which field each control shows.
const std::pair<const char*, std::string C::*> kEdits[] = {{"edtCaminho", &C::Caminho},
                                                           {"edtSenha", &C::Senha},
                                                           {"edtNumSerie", &C::NumSerie},
                                                           {"edtFormatoAlerta", &C::FormatoAlerta},
                                                           {"edtIdToken", &C::IdToken},
                                                           {"edtToken", &C::Token},
                                                           {"edtTokenSubstituto", &C::TokenSubstituto},
                                                           {"edtPathLogs", &C::PathSalvar},
                                                           {"edtPathSchemas", &C::PathSchemas},
                                                           {"edtAguardar", &C::Aguardar},
                                                           {"edtTentativas", &C::Tentativas},
                                                           {"edtIntervalo", &C::Intervalo},
                                                           {"edtArquivoCAs", &C::ArquivoCAs},
                                                           {"edtProxyHost", &C::ProxyHost},
                                                           {"edtProxyPorta", &C::ProxyPorta},
                                                           {"edtProxyUser", &C::ProxyUser},
                                                           {"edtProxySenha", &C::ProxyPass},
                                                           {"edtPathNFe", &C::PathNFe},
                                                           {"edtPathInu", &C::PathInu},
                                                           {"edtPathEvento", &C::PathEvento},
                                                           {"edtPathCan", &C::PathCan},
                                                           {"edtPathCCe", &C::PathCCe},
                                                           {"edtPathDPEC", &C::PathDPEC},
                                                           {"edtEmitCNPJ", &C::EmitCNPJ},
                                                           {"edtEmitIE", &C::EmitIE},
                                                           {"edtEmitRazao", &C::EmitRazaoSocial},
                                                           {"edtEmitFantasia", &C::EmitFantasia},
                                                           {"edtEmitFone", &C::EmitFone},
                                                           {"edtEmitCEP", &C::EmitCEP},
                                                           {"edtEmitLogradouro", &C::EmitLogradouro},
                                                           {"edtEmitNumero", &C::EmitNumero},
                                                           {"edtEmitComp", &C::EmitComplemento},
                                                           {"edtEmitBairro", &C::EmitBairro},
                                                           {"edtEmitCodCidade", &C::EmitCodCidade},
                                                           {"edtEmitCidade", &C::EmitCidade},
                                                           {"edtEmitUF", &C::EmitUF},
                                                           {"edtSmtpHost", &C::EmailHost},
                                                           {"edtSmtpPort", &C::EmailPort},
                                                           {"edtSmtpUser", &C::EmailUser},
                                                           {"edtSmtpPass", &C::EmailPass},
                                                           {"edtEmailAssunto", &C::EmailAssunto},
                                                           {"edtLogoMarca", &C::LogoMarca},
                                                           {"edtPorta", &C::Porta}};
// The field's type decides the table: text goes to kEdits, bool comes here. A new setting needs
// both a control created in montaTela and a row with the same name; a row without its control
// makes at() throw when the settings are shown or collected.
const std::pair<const char*, bool C::*> kChecks[] = {{"cbxAtualizarXML", &C::AtualizarXML},
                                                     {"cbxExibirErroSchema", &C::ExibirErroSchema},
                                                     {"ckSalvar", &C::Salvar},
                                                     {"cbxRetirarAcentos", &C::RetirarAcentos},
                                                     {"cbxVisualizar", &C::Visualizar},
                                                     {"cbxSalvarSOAP", &C::SalvarSOAP},
                                                     {"cbxAjustarAut", &C::AjustarAut},
                                                     {"cbxSalvarArqs", &C::SalvarArqs},
                                                     {"cbxPastaMensal", &C::PastaMensal},
                                                     {"cbxAdicionaLiteral", &C::AddLiteral},
                                                     {"cbxEmissaoPathNFe", &C::EmissaoPathNFe},
                                                     {"cbxSalvaPathEvento", &C::SalvarPathEvento},
                                                     {"cbxSepararPorCNPJ", &C::SepararPorCNPJ},
                                                     {"cbxSepararPorModelo", &C::SepararPorModelo},
                                                     {"cbEmailSSL", &C::EmailSSL}};
// These combos are kept by index, so their lists must not be reordered. cbUF is absent because the
// state is kept as text and handled apart.
const std::pair<const char*, int C::*> kCombos[] = {{"cbTipoEmissao", &C::TipoEmissao},
                                                    {"cbFormaEmissao", &C::FormaEmissao},
                                                    {"cbModeloDF", &C::ModeloDF},
                                                    {"cbVersaoDF", &C::VersaoDF}};
// Kept by button id, that is, by the position of the option in the list given to radio().
const std::pair<const char*, int C::*> kRadios[] = {
    {"rgTipoAmb", &C::Ambiente}, {"rgTipoDanfe", &C::DanfeTipo}, {"rgTipoImpressao", &C::DanfeTipoImpressao}};

}  // namespace

// Starting from base_ carries over the fields that have no control on the screen; an empty
// ConfiguracaoNFCe would lose them on saving. A combo without a selection and a group without a
// checked button both come back as -1.
ConfiguracaoNFCe TfrmConfiguraNFCe::Configuracao() const {
    ConfiguracaoNFCe c = base_;
    for (auto [nome, m] : kEdits) c.*m = s(edits_.at(nome)->text());
    for (auto [nome, m] : kChecks) c.*m = checks_.at(nome)->isChecked();
    for (auto [nome, m] : kCombos) c.*m = combos_.at(nome)->currentIndex();
    for (auto [nome, m] : kRadios) c.*m = radios_.at(nome)->checkedId();
    c.UF = s(combos_.at("cbUF")->currentText());
    c.EmailMensagem.clear();
    const QString texto = mmEmailMsg->toPlainText();
    // Splitting an empty text would give one empty line, so the test keeps an empty message as
    // zero lines. A text "a\nb" gives two entries, and a blank line in the middle is kept as an
    // empty entry.
    if (!texto.isEmpty())
        for (const QString& l : texto.split(QLatin1Char('\n'))) c.EmailMensagem.push_back(s(l));
    return c;
}

// The reverse of Configuracao, over the same tables. It changes only the controls; neither base_
// nor the component is touched.
void TfrmConfiguraNFCe::MostraConfiguracao(const ConfiguracaoNFCe& c) {
    for (auto [nome, m] : kEdits) edits_.at(nome)->setText(q(c.*m));
    for (auto [nome, m] : kChecks) checks_.at(nome)->setChecked(c.*m);
    for (auto [nome, m] : kCombos) {
        QComboBox* cb = combos_.at(nome);
        // An index beyond the list leaves the combo without a selection: with 3 items, 2 picks the
        // last one and 3 becomes -1.
        cb->setCurrentIndex(c.*m < cb->count() ? c.*m : -1);
    }
    for (auto [nome, m] : kRadios) {
        QButtonGroup* g = radios_.at(nome);
        // button() gives null for a number that no option has, such as 2 in a group of two, and
        // the group is then shown with nothing checked.
        if (QAbstractButton* botao = g->button(c.*m)) {
            botao->setChecked(true);
        } else {
            // An exclusive group does not let its checked button be unchecked, so the rule is
            // lifted while the buttons are cleared and restored afterwards. Without this the
            // previous choice would stay on the screen as if it came from the file.
            g->setExclusive(false);
            for (QAbstractButton* x : g->buttons()) x->setChecked(false);
            g->setExclusive(true);
        }
    }
    // findText compares the whole text and the case: "SP" is found and "sp" is not. A state not
    // found gives -1, and currentText() is then empty.
    combos_.at("cbUF")->setCurrentIndex(combos_.at("cbUF")->findText(q(c.UF)));
    QStringList linhas;
    for (const auto& l : c.EmailMensagem) linhas << q(l);
    mmEmailMsg->setPlainText(linhas.join(QLatin1Char('\n')));
}

// The constructor sets frmConfiguraNFCe, so the pointer is valid below whether the window existed
// or was made here. propria owns only a window made here and frees it on return, after the modal
// result is taken; one that already existed stays with its owner.
int AbreConfiguracaoNFCe(QWidget* owner) {
    std::unique_ptr<TfrmConfiguraNFCe> propria;
    if (!frmConfiguraNFCe) propria = std::make_unique<TfrmConfiguraNFCe>(owner);
    return ui::ExecModal(*frmConfiguraNFCe);
}

void RecarregaConfiguracaoNFCe(QWidget* owner) {
    // Made hidden: its creation loads the settings; released at once.
    std::unique_ptr<TfrmConfiguraNFCe> propria;
    // When a window already exists nothing is read again, and what is being edited in it stays
    // untouched.
    if (!frmConfiguraNFCe) propria = std::make_unique<TfrmConfiguraNFCe>(owner);
}

// Loads the settings for the given printer: the main window's destination is copied and only its
// printer replaced, so the shared one does not change. destino is declared before propria and
// therefore outlives the hidden window that was given its address. As in the other overload, an
// existing window means no reload, and the printer is then not configured here.
void RecarregaConfiguracaoNFCe(printing::TZorvPosPrinter& impressora, const std::string& arquivo) {
    DestinoNFCe destino = DestinoPrincipal();
    destino.PosPrinter = &impressora;
    std::unique_ptr<TfrmConfiguraNFCe> propria;
    if (!frmConfiguraNFCe) propria = std::make_unique<TfrmConfiguraNFCe>(app::frmPrincipal, &destino, arquivo);
}

// Connects this window to the rest of the program through the two hooks. Until it runs,
// ConfiguraNFCe is empty and opening the drawer applies just the port from the file. The lambdas
// also settle which overload is meant, since the name RecarregaConfiguracaoNFCe alone would be
// ambiguous for a std::function.
void RegistraConfiguracaoNFCe() {
    RegistraComponentesNFCe();
    AbreConfiguraNFCe = [](QWidget* owner) { return AbreConfiguracaoNFCe(owner); };
    ConfiguraNFCe = [](printing::TZorvPosPrinter& impressora, const std::string& arquivo) {
        RecarregaConfiguracaoNFCe(impressora, arquivo);
    };
}

}  // namespace zorv::pos
