/*
 * Runs a two-page wizard whose state lives in the widgets themselves: the ticked radio button's
 * caption decides which filter panel appears and which report runs. The navigation buttons move
 * nbRelatorio and then call nbRelatorioPageChanged, which rejects the move when nothing is ticked
 * or lets SelecionaFiltro prepare the second page. btnConcluirClick then checks the dates, if the
 * chosen report uses them, and hands the filter values to the report functions. Group and
 * sub-group codes are looked up in the database as they change, to show their names beside the
 * fields.
 */
#include "registries/frmgeradorrelatorio.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>

#include "app/erropadrao.h"
#include "app/frmprocurar.h"
#include "app/funcoesbd.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "app/registro_janelas.h"
#include "platform/db/conexao.h"
#include "platform/report/impressao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"
#include "registries/relvendas.h"

namespace zorv::registries {

namespace ui = platform::ui;

namespace {

// These captions double as keys: MontaOpcoes puts them on the buttons, and SelecionaFiltro and
// btnConcluirClick compare Escolhido() with them. A new report needs its constant handled in all
// of these places.
const QString kVendaDia = QStringLiteral("Venda do dia");
const QString kProdutos = QStringLiteral("Produtos cadastrados");

void aviso(const QString& texto) { ui::MessageBox(texto, QStringLiteral("Aviso"), ui::Icone::Atencao, ui::Botoes::Ok); }

// Text that doesn't form a real date, such as 31/02/2024, gives an invalid QDate, so callers
// validate the field first.
QDate dataDe(const QLineEdit* e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); }

}  // namespace

// Page order matters here, because other methods select pages by number: in nbRelatorio 0 is the
// option list and 1 the filters; in nbFiltro 0 is blank, 1 the daily sales and 2 the products.
TfrmGeradorRelatorio::TfrmGeradorRelatorio(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmGeradorRelatorio"));
    setWindowTitle(QStringLiteral("Relatórios"));
    ui::Formulario f(this);
    f.cria(ZORV_MEMBRO(nbRelatorio));
    f.linha(nbRelatorio, 1);
    auto* principal = new QWidget(nbRelatorio);
    principal->setObjectName(QStringLiteral("Principal"));
    nbRelatorio->addWidget(principal);
    {
        ui::Formulario p = f.parte(principal);
        ui::Formulario g = p.grupo(gbRelatorio, "gbRelatorio", QStringLiteral("Selecione o Relatório Desejado"));
        opcoes_ = new QButtonGroup(this);
        // The count matches the size of rbOpcao and the loop in MontaOpcoes. The captions set here
        // are placeholders until FormShow replaces them.
        for (int i = 0; i < 13; ++i) {
            rbOpcao[i] = g.cria<QRadioButton>("rbOpcao", QStringLiteral("Opção %1").arg(i + 1));
            rbOpcao[i]->setObjectName(QStringLiteral("rbOpcao%1").arg(i + 1));
            opcoes_->addButton(rbOpcao[i], i);
            g.linha(rbOpcao[i]);
        }
        p.estica();
    }
    auto* filtros = new QWidget(nbRelatorio);
    filtros->setObjectName(QStringLiteral("Filtros"));
    nbRelatorio->addWidget(filtros);
    {
        ui::Formulario p = f.parte(filtros);
        p.cria(ZORV_MEMBRO(edtDataI))->setInputMask(QStringLiteral("99/99/9999;_"));
        p.cria(ZORV_MEMBRO(edtDataF))->setInputMask(QStringLiteral("99/99/9999;_"));
        p.colunas({{QStringLiteral("Data Inicial"), edtDataI}, {QStringLiteral("Data Final"), edtDataF}});
        p.cria(ZORV_MEMBRO(nbFiltro));
        p.linha(nbFiltro, 1);
        auto* nenhum = new QWidget(nbFiltro);
        nenhum->setObjectName(QStringLiteral("Nenhum"));
        nbFiltro->addWidget(nenhum);
        auto* vendas = new QWidget(nbFiltro);
        vendas->setObjectName(QStringLiteral("vendas_dia"));
        nbFiltro->addWidget(vendas);
        {
            ui::Formulario v = p.parte(vendas);
            v.cria(ZORV_MEMBRO(cbSintetico), QStringLiteral("Sintético"));
            v.linha(cbSintetico);
            v.estica();
        }
        auto* produtos = new QWidget(nbFiltro);
        produtos->setObjectName(QStringLiteral("produto_codigobarra"));
        nbFiltro->addWidget(produtos);
        {
            ui::Formulario v = p.parte(produtos);
            v.cria(ZORV_MEMBRO(edtGrupo));
            v.cria(ZORV_MEMBRO(btnPesqGrupo), QStringLiteral("..."));
            v.cria(ZORV_MEMBRO(lblGrupo));
            v.linha(QStringLiteral("Grupo"), {edtGrupo, btnPesqGrupo, lblGrupo});
            v.cria(ZORV_MEMBRO(edtGrupoSub));
            v.cria(ZORV_MEMBRO(btnPesqGrupoSub), QStringLiteral("..."));
            v.cria(ZORV_MEMBRO(lblGrupoSub));
            v.linha(QStringLiteral("Sub-Grupo"), {edtGrupoSub, btnPesqGrupoSub, lblGrupoSub});
            QGroupBox* ordem = nullptr;
            ui::Formulario o = v.grupo(ordem, "rgProdutoOrdem", QStringLiteral("Ordem"));
            rgProdutoOrdem = new QButtonGroup(ordem);
            int n = 0;
            for (const char* t : {"Código", "Descrição do Produto"}) {
                auto* b = o.cria<QRadioButton>("rgProdutoOrdem", QString::fromUtf8(t));
                b->setObjectName(QStringLiteral("rgProdutoOrdem%1").arg(n));
                rgProdutoOrdem->addButton(b, n++);
                o.linha(b);
            }
            // Button ids follow the order of the captions, so 0 sorts by code and 1 by
            // description. Description is the default, and btnConcluirClick relies on id 0 meaning
            // code.
            rgProdutoOrdem->button(1)->setChecked(true);
            v.estica();
        }
    }
    // The two back buttons share a caption and take turns being visible: the disabled one stands
    // in on the first page, where there is nothing to go back to.
    f.botoes({{btnVoltarInativo, "btnVoltarInativo", QStringLiteral("< Voltar")},
              {btnVoltarAtivo, "btnVoltarAtivo", QStringLiteral("< Voltar")},
              {btnAvancar, "btnAvancar", QStringLiteral("Avançar >")},
              {btnConcluir, "btnConcluir", QStringLiteral("Concluir")}});
    f.cria(ZORV_MEMBRO(Status));
    Status->setSizeGripEnabled(false);
    Status->addWidget(new QLabel(QStringLiteral("Relatório"), Status));
    lblStatusRelatorio = new QLabel(Status);
    lblStatusRelatorio->setObjectName(QStringLiteral("lblStatusRelatorio"));
    Status->addWidget(lblStatusRelatorio, 1);
    f.linha(Status);
    f.concluir();
    btnVoltarInativo->setEnabled(false);

    // Wraps each slot so that it runs inside ProtegeEvento. The callable is captured by copy
    // because the connection outlives this constructor.
    const auto protege = [](auto fn) { return [fn] { app::ProtegeEvento(fn); }; };
    connect(btnAvancar, &QPushButton::clicked, this, protege([this] { btnAvancarClick(); }));
    connect(btnVoltarAtivo, &QPushButton::clicked, this, protege([this] { btnVoltarAtivoClick(); }));
    connect(btnConcluir, &QPushButton::clicked, this, protege([this] { btnConcluirClick(); }));
    connect(btnPesqGrupo, &QPushButton::clicked, this, protege([this] { btnPesqGrupoClick(); }));
    connect(btnPesqGrupoSub, &QPushButton::clicked, this, protege([this] { btnPesqGrupoSubClick(); }));
    // textChanged also fires on setText, so a group picked in the search refreshes its name
    // without further work. The sub-group uses textEdited, which fires only for typing, so
    // btnPesqGrupoSubClick has to call edtGrupoSubChange itself.
    connect(edtGrupo, &QLineEdit::textChanged, this, protege([this] { edtGrupoChange(); }));
    connect(edtGrupoSub, &QLineEdit::textEdited, this, protege([this] { edtGrupoSubChange(); }));
    edtGrupo->installEventFilter(this);
    edtGrupoSub->installEventFilter(this);
    AtivaBotoes(true, false);
}

void TfrmGeradorRelatorio::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// In the two code fields, F3 presses the matching search button and printable characters other
// than digits are swallowed. Keys such as Backspace or the arrows pass through, since their text
// is empty or not printable.
bool TfrmGeradorRelatorio::eventFilter(QObject* o, QEvent* e) {
    if ((o == edtGrupo || o == edtGrupoSub) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F3) {
            (o == edtGrupo ? btnPesqGrupo : btnPesqGrupoSub)->click();
            return true;
        }
        if (!k->text().isEmpty() && k->text().at(0).isPrint() && !k->text().at(0).isDigit()) return true;
    }
    return QDialog::eventFilter(o, e);
}

// Runs at every show, so the captions and the visible options are rebuilt each time, while the
// ticked button is left as it was.
void TfrmGeradorRelatorio::FormShow() { MontaOpcoes({kVendaDia, kProdutos}); }

// Hides every button before showing the named ones. With two names, buttons 0 and 1 appear and 2
// to 12 stay hidden; names past the thirteenth would be ignored.
void TfrmGeradorRelatorio::MontaOpcoes(const QStringList& nomes) {
    for (int i = 0; i < 13; ++i) {
        rbOpcao[i]->hide();
        if (i < nomes.size()) {
            rbOpcao[i]->setText(nomes[i]);
            rbOpcao[i]->show();
        }
    }
}

QString TfrmGeradorRelatorio::Escolhido() const {
    QAbstractButton* b = opcoes_->checkedButton();
    return b ? b->text() : QString();
}

// Each flag drives a pair of buttons in opposite directions, so exactly one of Avançar and
// Concluir, and one of the two back buttons, is shown at a time.
void TfrmGeradorRelatorio::AtivaBotoes(bool avancar, bool voltarAtivo) {
    btnAvancar->setVisible(avancar);
    btnConcluir->setVisible(!avancar);
    btnVoltarAtivo->setVisible(voltarAtivo);
    btnVoltarInativo->setVisible(!voltarAtivo);
}

// With two pages, index 0 passes the test (1 < 2) and moves to 1, while index 1 fails it (2 < 2)
// and stays. The page handler is called by hand because no signal of nbRelatorio is connected to
// it.
void TfrmGeradorRelatorio::btnAvancarClick() {
    if (nbRelatorio->currentIndex() + 1 < nbRelatorio->count()) {
        nbRelatorio->setCurrentIndex(nbRelatorio->currentIndex() + 1);
        nbRelatorioPageChanged();
    }
}

void TfrmGeradorRelatorio::btnVoltarAtivoClick() {
    if (nbRelatorio->currentIndex() > 0) {
        nbRelatorio->setCurrentIndex(nbRelatorio->currentIndex() - 1);
        nbRelatorioPageChanged();
    }
}

// Called after the index has already moved, so a missing choice is undone by returning to page 0.
// That setCurrentIndex doesn't call this method again.
void TfrmGeradorRelatorio::nbRelatorioPageChanged() {
    if (!opcoes_->checkedButton()) {
        aviso(QStringLiteral("Para prosseguir é necessário a seleção do relatório !"));
        nbRelatorio->setCurrentIndex(0);
        AtivaBotoes(true, false);
        return;
    }
    // Sets the first-page buttons as the base state; on page 1, SelecionaFiltro then switches them
    // to Concluir and an active back button.
    AtivaBotoes(true, false);
    if (nbRelatorio->currentIndex() == 1) {
        lblStatusRelatorio->setText(Escolhido());
        SelecionaFiltro();
    } else {
        lblStatusRelatorio->clear();
    }
}

// The enabled state of the initial date field is the only record of whether the chosen report uses
// a period. Enabling or disabling that field elsewhere would change what btnConcluirClick
// validates.
bool TfrmGeradorRelatorio::datasAtivas() const { return edtDataI->isEnabled(); }

// Starts from the blank panel with dates enabled, then adjusts for the chosen report, so nothing
// is left over from an earlier choice. Each entry to the page also resets the period to today, or
// empties it when the report takes no dates.
void TfrmGeradorRelatorio::SelecionaFiltro() {
    AtivaBotoes(false, true);
    nbFiltro->setCurrentIndex(0);
    edtDataI->setEnabled(true);
    edtDataF->setEnabled(true);
    if (Escolhido() == kVendaDia) {
        nbFiltro->setCurrentIndex(1);
    } else if (Escolhido() == kProdutos) {
        edtDataI->setEnabled(false);
        edtDataF->setEnabled(false);
        nbFiltro->setCurrentIndex(2);
    }
    if (datasAtivas()) {
        const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        edtDataI->setText(hoje);
        edtDataF->setText(hoje);
        edtDataI->setFocus();
    } else {
        edtDataI->clear();
        edtDataF->clear();
    }
}

// Stops at the first problem and puts the focus on the field concerned, so no report opens with a
// bad period. Both dates must pass ValidaData before they are compared, since dataDe needs
// parseable text. Equal dates are accepted: 10/05/2024 to 10/05/2024 covers a single day.
void TfrmGeradorRelatorio::btnConcluirClick() {
    if (datasAtivas()) {
        for (QLineEdit* e : {edtDataI, edtDataF}) {
            if (!app::ValidaData(e->text().toStdString(), true)) {
                e->setFocus();
                return;
            }
        }
        if (dataDe(edtDataI) > dataDe(edtDataF)) {
            aviso(QStringLiteral("Data inicial maior que a data final !"));
            edtDataI->setFocus();
            return;
        }
    }
    platform::report::OpcoesImpressao o;
    o.maximizada = true;
    // An option matching neither caption falls through and nothing opens.
    if (Escolhido() == kVendaDia) {
        const auto r =
            MontaRelVendaDia(app::ConexaoMySQL(), dataDe(edtDataI), dataDe(edtDataF), cbSintetico->isChecked());
        platform::report::Visualizar(r->preparar(), o);
    } else if (Escolhido() == kProdutos) {
        FiltroProdutos f;
        f.grupo = edtGrupo->text().trimmed().toStdString();
        f.subgrupo = edtGrupoSub->text().trimmed().toStdString();
        f.ordemCodigo = rgProdutoOrdem->checkedId() == 0;
        RelatorioProdutoCodigoBarra(f);
    }
}

// The name is cleared first, so an empty field shows none and costs no query. As this runs at each
// change, typing 12 looks up group 1 and then group 12.
void TfrmGeradorRelatorio::edtGrupoChange() {
    lblGrupo->clear();
    const QString g = edtGrupo->text().trimmed();
    if (g.isEmpty()) return;
    lblGrupo->setText(app::ConexaoMySQL()
                          .Escalar(QStringLiteral("select ds_grupo \rfrom ProdutoGrupo where id_grupo = ?"), {g})
                          .toString());
}

// A sub-group is looked up by group and code together, so the group must be filled in first;
// without it the user is warned and sent to that field.
void TfrmGeradorRelatorio::edtGrupoSubChange() {
    lblGrupoSub->clear();
    if (edtGrupo->text().trimmed().isEmpty()) {
        aviso(QStringLiteral("Informe o grupo para continuar."));
        edtGrupo->setFocus();
        return;
    }
    const QString s = edtGrupoSub->text().trimmed();
    if (s.isEmpty()) return;
    lblGrupoSub->setText(app::ConexaoMySQL()
                             .Escalar(QStringLiteral("select ds_gruposub \rfrom ProdutoGrupoSub where id_grupo    = ? "
                                                     "  and id_gruposub = ?"),
                                      {edtGrupo->text().trimmed(), s})
                             .toString());
}

void TfrmGeradorRelatorio::btnPesqGrupoClick() {
    app::PartesProcura partes{
        "Select id_Grupo  as Codigo,        ds_Grupo as Nome ", "From ProdutoGrupo ", {}, "Order By ds_Grupo "};
    // Without a result the field keeps its text. With one, setText triggers edtGrupoChange, which
    // fills in the name.
    if (auto r = app::Procurar(partes)) edtGrupo->setText(QString::fromStdString(r->codigo));
}

// The search lists only the sub-groups of the typed group, which is why an empty group stops it
// before the window opens.
void TfrmGeradorRelatorio::btnPesqGrupoSubClick() {
    const std::string grupo = edtGrupo->text().trimmed().toStdString();
    if (grupo.empty()) {
        aviso(QStringLiteral("Informe o grupo para continuar."));
        edtGrupo->setFocus();
        return;
    }
    app::PartesProcura partes{"Select id_gruposub  as Codigo,        ds_gruposub as Nome ", "From ProdutoGrupoSub ",
                              app::SqlCond("where id_grupo = ?", {grupo}), "order by ds_gruposub "};
    if (auto r = app::Procurar(partes)) {
        edtGrupoSub->setText(QString::fromStdString(r->codigo));
        edtGrupoSubChange();
    }
}

// The window exists only while the modal call runs. Its result is taken before the delete, and the
// global pointer is cleared afterwards so that it doesn't dangle between openings.
void RegistraGeradorRelatorio() {
    app::RegistraModal(app::Janela::GeradorRelatorio, [](QWidget* owner) {
        frmGeradorRelatorio = new TfrmGeradorRelatorio(owner);
        const int r = ui::ExecModal(*frmGeradorRelatorio);
        delete frmGeradorRelatorio;
        frmGeradorRelatorio = nullptr;
        return r;
    });
}

}  // namespace zorv::registries
