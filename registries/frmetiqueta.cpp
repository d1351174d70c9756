/*
 * Previews and prints address labels or envelopes for a list of clients. AbreEtiquetas queries the
 * clients, stores them in the preview dialog and runs it modally; showing it lays the clients out
 * two across in a grid. Printing checks the start position and passes clients, settings and
 * printer object to ImprimeEtiquetas. The settings live in the file named by ArquivoIniEtiqueta,
 * which the configuration dialog edits and printing reads afresh. Tag carries the mode between the
 * dialogs, 0 for labels and 1 for envelopes, and must be set before a dialog is shown.
 */
#include "registries/frmetiqueta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>

#include "platform/db/conexao.h"
#include "platform/exception.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"
#include "registries/rprint.h"

namespace zorv::registries {

namespace ui = platform::ui;

namespace {

void erro(const QString& texto) { ui::MessageBox(texto, QStringLiteral("Erro"), ui::Icone::Erro, ui::Botoes::Ok); }

// A QSpinBox starts with the range 0 to 99 and setValue clamps to it, so a stored 150 would appear
// as 99 and a negative value as 0. The wide range has to be set before any value is. Returns its
// argument so that calls can be nested.
QSpinBox* spin(QSpinBox* s) {
    s->setRange(-9999, 9999);
    return s;
}

}  // namespace

TfrmVisualizaEtiqueta::TfrmVisualizaEtiqueta(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmVisualizaEtiqueta"));
    setWindowTitle(QStringLiteral("Visualizador de Etiquetas"));
    ui::Formulario f(this);
    f.cria(ZORV_MEMBRO(btnConfigura), QStringLiteral("&Configurar"))->setToolTip(QStringLiteral("Configurar Etiqueta"));
    f.cria(ZORV_MEMBRO(btnImprime), QStringLiteral("&Imprimir"))->setToolTip(QStringLiteral("Imprimir Etiqueta"));
    f.cria(ZORV_MEMBRO(SpeedButton2), QStringLiteral("&Sair"))->setToolTip(QStringLiteral("Sair"));
    f.linha({btnConfigura, btnImprime, SpeedButton2});
    {
        ui::Formulario g = f.grupo("grpInicio", QStringLiteral("Início de Impressão"));
        // The spin edits take any number, so that a typed position out of range gets its message.
        spin(g.cria(ZORV_MEMBRO(seLinha)))->setValue(1);
        spin(g.cria(ZORV_MEMBRO(seColuna)))->setValue(1);
        g.linha(QStringLiteral("Linha:"), seLinha);
        g.linha(QStringLiteral("Coluna:"), seColuna);
    }
    // The order matters: index 0 is portrait, and btnImprimeClick takes any other index as
    // landscape. The combo is hidden below, so its value comes from AbreEtiquetas and not from the
    // user.
    f.cria(ZORV_MEMBRO(cbOrientacao))->addItems({QStringLiteral("Retrato"), QStringLiteral("Paisagem")});
    lblOrientacao = f.linha(QStringLiteral("Orientação"), cbOrientacao);
    lblOrientacao->setObjectName(QStringLiteral("lblOrientacao"));
    lblOrientacao->hide();
    cbOrientacao->hide();
    f.cria(ZORV_MEMBRO(Grade), 1, 2);
    Grade->horizontalHeader()->hide();
    Grade->verticalHeader()->hide();
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.linha(Grade, 1);
    f.concluir();

    // One printer object serves the dialog for its whole life and is passed to ImprimeEtiquetas at
    // each print.
    RPrintEtq = std::make_unique<TRPrint>();
    RPrintEtq->SetLinesPerInch(6);
    RPrintEtq->SetMarginBotton(QStringLiteral("0 mm"));
    RPrintEtq->SetMarginLeft(QStringLiteral("3 mm"));
    RPrintEtq->SetMarginRight(QStringLiteral("3 mm"));
    RPrintEtq->SetMarginTop(QStringLiteral("15 mm"));

    seLinha->installEventFilter(this);
    seColuna->installEventFilter(this);
    connect(btnConfigura, &QPushButton::clicked, this, [this] { btnConfiguraClick(); });
    connect(btnImprime, &QPushButton::clicked, this, [this] { btnImprimeClick(); });
    connect(SpeedButton2, &QPushButton::clicked, this, &QDialog::reject);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Destroying the unique_ptr RPrintEtq needs the full type TRPrint, which rprint.h supplies in this
// source file.
TfrmVisualizaEtiqueta::~TfrmVisualizaEtiqueta() = default;

void TfrmVisualizaEtiqueta::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

bool TfrmVisualizaEtiqueta::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        // Leaving a field checks it at once. The results are ignored here because the check itself
        // shows the message and puts the focus back; btnImprimeClick is the one that uses them.
        if (o == seLinha) seLinhaExit();
        if (o == seColuna) seColunaExit();
    }
    return QDialog::eventFilter(o, e);
}

// Accepts 1 to 11, both ends included. On any other value it shows the message, returns the focus
// to the field and gives false, which stops a print.
bool TfrmVisualizaEtiqueta::seLinhaExit() {
    if (seLinha->value() >= 1 && seLinha->value() <= 11) return true;
    erro(QStringLiteral("Entre com valores entre 1 e 11."));
    seLinha->setFocus();
    return false;
}

bool TfrmVisualizaEtiqueta::seColunaExit() {
    if (seColuna->value() >= 1 && seColuna->value() <= 2) return true;
    erro(QStringLiteral("Entre com valores entre 1 e 2."));
    seColuna->setFocus();
    return false;
}

// Lays out the labels in pairs, even indexes left and odd ones right, both starting at row linhas;
// row 0 stays empty. With labels of 5, 4 and 6 lines, the first pair starts at row 1 and linhas
// becomes 1 + 5 + 1 = 7. The third label then fills rows 7 to 12 and the grid ends with 14 rows.
void TfrmVisualizaEtiqueta::FormShow() {
    const CamposImpressao campos = LeCamposImpressao(ArquivoIniEtiqueta());
    Grade->clearContents();
    Grade->setColumnCount(2);
    // Shrinking to one row drops the rows of an earlier show, so the loop below can grow the grid
    // from a known start.
    Grade->setRowCount(1);
    Grade->setColumnWidth(0, 380);
    Grade->setColumnWidth(1, 380);
    int linhas = 1;
    int esquerda = 0;  // lines of the left label of the row being filled
    for (std::size_t i = 0; i < qryEtiqueta.size(); ++i) {
        const QStringList l = LinhasPrevia(qryEtiqueta[i], campos);
        const int coluna = static_cast<int>(i % 2);
        const int precisa = linhas + static_cast<int>(l.size());
        if (Grade->rowCount() < precisa) Grade->setRowCount(precisa);
        for (int k = 0; k < l.size(); ++k) Grade->setItem(linhas + k, coluna, new QTableWidgetItem(l[k]));
        if (coluna == 0) esquerda = static_cast<int>(l.size());
        // A pair closes at its right label, or at the last client when the count is odd. The
        // taller label of the two decides where the next pair begins.
        if (coluna == 1 || i + 1 == qryEtiqueta.size()) {
            // An empty row separates the pairs.
            linhas += std::max(esquerda, coluna == 1 ? static_cast<int>(l.size()) : 0) + 1;
            Grade->setRowCount(linhas);
            esquerda = 0;
        }
    }
}

void TfrmVisualizaEtiqueta::btnConfiguraClick() {
    if (!frmEtiquetaConfigura) frmEtiquetaConfigura = new TfrmEtiquetaConfigura(this);
    // Has to come before ExecModal: the configuration dialog reads its Tag when shown to choose
    // whether label or envelope settings are loaded, and again on OK to choose where they are
    // saved.
    frmEtiquetaConfigura->Tag = Tag;
    frmEtiquetaConfigura->grpCampo->show();
    ui::ExecModal(*frmEtiquetaConfigura);
    delete frmEtiquetaConfigura;
    frmEtiquetaConfigura = nullptr;
}

void TfrmVisualizaEtiqueta::btnImprimeClick() {
    // Read at each click rather than kept, so settings just saved in the configuration dialog
    // apply to the next print.
    const std::string arquivo = ArquivoIniEtiqueta();
    const CamposImpressao campos = LeCamposImpressao(arquivo);
    // A position typed and not yet checked is checked now; printing waits for a valid one.
    if (!seLinhaExit() || !seColunaExit()) return;
    if (qryEtiqueta.empty()) {
        ui::MessageBox(QStringLiteral("Nenhum registro para ser impresso !"), QStringLiteral("Informação"),
                       ui::Icone::Informacao, ui::Botoes::Ok);
        return;
    }
    InicioImpressao inicio;
    inicio.linha = seLinha->value();
    inicio.coluna = seColuna->value();
    inicio.paisagem = cbOrientacao->currentIndex() != 0;
    // EAbort ends the print without a message; other platform exceptions are shown to the user and
    // the dialog stays open.
    try {
        ImprimeEtiquetas(*RPrintEtq, qryEtiqueta, Modo(), LeConfiguracaoEtiqueta(Modo(), arquivo), campos, inicio);
    } catch (const platform::EAbort&) {
    } catch (const platform::Exception& e) {
        erro(QString::fromStdString(e.Message()));
    }
}

TfrmEtiquetaConfigura::TfrmEtiquetaConfigura(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmEtiquetaConfigura"));
    setWindowTitle(QStringLiteral("Configuração"));
    ui::Formulario f(this);
    {
        ui::Formulario g = f.grupo("grpMargem", QStringLiteral("Margem"));
        g.linha(QStringLiteral("Superior"), spin(g.cria(ZORV_MEMBRO(seMargemSuperior))));
        g.linha(QStringLiteral("Inferior"), spin(g.cria(ZORV_MEMBRO(seMargemInferior))));
        g.linha(QStringLiteral("Direita"), spin(g.cria(ZORV_MEMBRO(seMargemDireita))));
        g.linha(QStringLiteral("Esquerda"), spin(g.cria(ZORV_MEMBRO(seMargemEsquerda))));
    }
    {
        ui::Formulario g = f.grupo("grpPagina", QStringLiteral("Página"));
        g.linha(QStringLiteral("Tamanho da Fonte"), spin(g.cria(ZORV_MEMBRO(sePaginaFonte))));
        g.linha(QStringLiteral("Coluna Esquerda"), spin(g.cria(ZORV_MEMBRO(sePaginaColunaEsquerda))));
        g.linha(QStringLiteral("Coluna Direita"), spin(g.cria(ZORV_MEMBRO(sePaginaColunaDireita))));
        g.linha(QStringLiteral("Número de Linhas"), spin(g.cria(ZORV_MEMBRO(sePaginaNrLinha))));
        g.linha(QStringLiteral("Linha Inicial"), spin(g.cria(ZORV_MEMBRO(sePaginaLinhaInicial))));
        g.linha(QStringLiteral("Espaçamento entre etiquetas (linha)"), spin(g.cria(ZORV_MEMBRO(sePaginaEspacamento))));
    }
    {
        QGroupBox* grupo = nullptr;
        ui::Formulario g = f.grupo(grupo, "grpCampo", QStringLiteral("Campos a serem impressos"));
        grpCampo = grupo;
        g.linha(g.cria(ZORV_MEMBRO(cbTratamento), QStringLiteral("Tratamento")));
        g.linha(g.cria(ZORV_MEMBRO(cbNome), QStringLiteral("Nome")));
        g.linha(g.cria(ZORV_MEMBRO(cbEndereco), QStringLiteral("Endereço")));
        g.linha(g.cria(ZORV_MEMBRO(cbCuidados), QStringLiteral("Ao cuidados de")));
        g.linha(g.cria(ZORV_MEMBRO(cbBairro), QStringLiteral("Bairro")));
        g.linha(g.cria(ZORV_MEMBRO(cbCEP), QStringLiteral("CEP, Cidade e Estado")));
    }
    f.texto(QStringLiteral("* A unidade de medida usada é MM"));
    f.cria(ZORV_MEMBRO(SpeedButton1), QStringLiteral("Restaurar Padrões"));
    f.linha({SpeedButton1});
    f.okCancelar(ZORV_MEMBRO(btnOk), ZORV_MEMBRO(btnCancela), QStringLiteral("OK"));
    f.concluir();
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
}

void TfrmEtiquetaConfigura::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Changes the widgets and nothing in the file, so both FormShow and the restore button can use it.
// A new setting has to be added here and in btnOkClick alike. Values beyond 9999 either way are
// clamped by the spin edits, and OK would then save the clamped value.
void TfrmEtiquetaConfigura::mostra(const ConfiguracaoEtiqueta& c, const CamposImpressao& f) {
    seMargemSuperior->setValue(c.margemSuperior);
    seMargemInferior->setValue(c.margemInferior);
    seMargemDireita->setValue(c.margemDireita);
    seMargemEsquerda->setValue(c.margemEsquerda);
    sePaginaFonte->setValue(c.tamanhoFonte);
    sePaginaLinhaInicial->setValue(c.linhaInicial);
    sePaginaColunaDireita->setValue(c.colunaDireita);
    sePaginaColunaEsquerda->setValue(c.colunaEsquerda);
    sePaginaEspacamento->setValue(c.espacamento);
    sePaginaNrLinha->setValue(c.linhas);
    cbTratamento->setChecked(f.tratamento);
    cbNome->setChecked(f.nome);
    cbEndereco->setChecked(f.endereco);
    cbCuidados->setChecked(f.cuidados);
    cbBairro->setChecked(f.bairro);
    cbCEP->setChecked(f.cep);
}

void TfrmEtiquetaConfigura::FormShow() {
    const std::string arquivo = ArquivoIniEtiqueta();
    // Margins and page settings are kept apart for labels and envelopes, while the choice of
    // printed fields is read without a mode and so is shared by both.
    const ModoEtiqueta modo = Tag == 0 ? ModoEtiqueta::Etiqueta : ModoEtiqueta::Envelope;
    mostra(LeConfiguracaoEtiqueta(modo, arquivo), LeCamposImpressao(arquivo));
}

void TfrmEtiquetaConfigura::btnOkClick() {
    // Starts from the defaults and not from the stored settings, so a member left out of the
    // assignments below would overwrite its stored value with the default.
    ConfiguracaoEtiqueta c;
    c.margemSuperior = seMargemSuperior->value();
    c.margemInferior = seMargemInferior->value();
    c.margemDireita = seMargemDireita->value();
    c.margemEsquerda = seMargemEsquerda->value();
    c.tamanhoFonte = sePaginaFonte->value();
    c.linhaInicial = sePaginaLinhaInicial->value();
    c.colunaDireita = sePaginaColunaDireita->value();
    c.colunaEsquerda = sePaginaColunaEsquerda->value();
    c.espacamento = sePaginaEspacamento->value();
    c.linhas = sePaginaNrLinha->value();
    CamposImpressao f;
    f.tratamento = cbTratamento->isChecked();
    f.nome = cbNome->isChecked();
    f.endereco = cbEndereco->isChecked();
    f.cuidados = cbCuidados->isChecked();
    f.bairro = cbBairro->isChecked();
    f.cep = cbCEP->isChecked();
    try {
        const std::string arquivo = ArquivoIniEtiqueta();
        // Both writes must succeed before the dialog is accepted. If this one throws, the fields
        // are not written; in either case the message appears and the dialog stays open with the
        // user's entries.
        GravaConfiguracaoEtiqueta(Tag == 0 ? ModoEtiqueta::Etiqueta : ModoEtiqueta::Envelope, c, arquivo);
        GravaCamposImpressao(f, arquivo);
    } catch (const platform::Exception& e) {
        erro(QString::fromStdString(e.Message()));
        return;
    }
    accept();
}

void TfrmEtiquetaConfigura::SpeedButton1Click() {
    if (ui::MessageBox(QStringLiteral("Deseja realmente restaurar a configuração padrão ?"),
                       QStringLiteral("Confirmação"), ui::Icone::Pergunta, ui::Botoes::YesNo) != ui::idYes)
        return;
    // The defaults go into the widgets alone. The file changes when OK is pressed, so leaving by
    // Cancel keeps the stored settings.
    mostra(ConfiguracaoEtiqueta(), CamposImpressao());
}

std::vector<ClienteEtiqueta> ConsultaEtiquetas(platform::Conexao& c, const std::vector<int>& codigos) {
    std::vector<ClienteEtiqueta> r;
    // Without codes the statement would contain "where ()", which is not valid SQL, so an empty
    // list is answered without a query.
    if (codigos.empty()) return r;
    QString sql = QStringLiteral(
        "select C.nm_cliente, C.ds_rua, C.ds_bairro, C.no_cep, C.ds_cidade, C.ds_uf, C.nm_contato from Cli_For C "
        "where (");
    std::vector<QVariant> params;
    // Codes 7 and 12 give "(C.id_clifor = ? or C.id_clifor = ?)" with those two parameters. The
    // rows come back by client name and not in the order of the codes, and a repeated code adds no
    // second row.
    for (std::size_t i = 0; i < codigos.size(); ++i) {
        sql += (i ? QStringLiteral(" or ") : QString()) + QStringLiteral("C.id_clifor = ?");
        params.emplace_back(codigos[i]);
    }
    sql += QStringLiteral(") Order by C.nm_cliente ");
    QSqlQuery q = c.Consultar(sql, params);
    while (q.next()) {
        // Values are taken by position, so the select list and the members of ClienteEtiqueta must
        // stay in the same order: name, street, district, postcode, city, state and contact. A
        // change to one needs the same change in the other.
        r.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    }
    return r;
}

void AbreEtiquetas(QWidget* owner, platform::Conexao& c, const std::vector<int>& codigos, ModoEtiqueta modo) {
    if (!frmVisualizaEtiqueta) frmVisualizaEtiqueta = new TfrmVisualizaEtiqueta(owner);
    // Clients, Tag and orientation are all set before ExecModal, because the show event fills the
    // grid from qryEtiqueta straight away.
    frmVisualizaEtiqueta->qryEtiqueta = ConsultaEtiquetas(c, codigos);
    const bool etiqueta = modo == ModoEtiqueta::Etiqueta;
    frmVisualizaEtiqueta->Tag = etiqueta ? 0 : 1;
    frmVisualizaEtiqueta->cbOrientacao->setCurrentIndex(etiqueta ? 0 : 1);
    frmVisualizaEtiqueta->setWindowTitle(etiqueta ? QStringLiteral("Etiqueta") : QStringLiteral("Envelope"));
    ui::ExecModal(*frmVisualizaEtiqueta);
    // Deleted and set to null together, so the next call creates a new dialog instead of using a
    // dangling pointer.
    delete frmVisualizaEtiqueta;
    frmVisualizaEtiqueta = nullptr;
}

}  // namespace zorv::registries
