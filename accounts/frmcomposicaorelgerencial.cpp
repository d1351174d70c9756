/*
 * Shows the three report sections as top-level nodes of a tree and their sub-classifications as
 * children, and adds or removes children through a pop-up menu. Selecting a node sets
 * NivelComposicao, the section that inclusion and exclusion then write to, and enables the menu
 * item that suits the node. Each change goes to the table first and to the tree only after it
 * succeeds, so the two stay in step without reloading. A child's label also carries its code,
 * which exclusion reads back.
 */
#include "accounts/frmcomposicaorelgerencial.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "accounts/composicaorelgerencial.h"
#include "app/erropadrao.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "platform/ui/formulario.h"

namespace zorv::accounts {

TfrmComposicaoRelGerencial::TfrmComposicaoRelGerencial(QWidget* owner, platform::Conexao* conexao)
    : QDialog(owner), conexao_(conexao) {
    setObjectName(QStringLiteral("frmComposicaoRelGerencial"));
    setWindowTitle(QStringLiteral("Composição de Relatório"));
    namespace ui = platform::ui;
    ui::Formulario f(this);
    f.cria(ZORV_MEMBRO(tvArvore));
    f.linha(tvArvore, 1);
    f.cria(ZORV_MEMBRO(BitBtn1), QStringLiteral("Maximizar Plano"));
    f.cria(ZORV_MEMBRO(BitBtn2), QStringLiteral("Minimizar Plano"));
    f.linha({BitBtn1, BitBtn2});
    f.concluir();
    tvArvore->setHeaderHidden(true);
    tvArvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvArvore->setToolTip(QStringLiteral("clique com o botão direito para incluir/excluir uma sub-classificação"));
    // With this policy the tree emits customContextMenuRequested, which the handler connected
    // below answers with the menu.
    tvArvore->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    IncluirSubClassificao1 = PopupMenu1->addAction(QStringLiteral("Incluir Sub-Classificação"));
    IncluirSubClassificao1->setObjectName(QStringLiteral("IncluirSubClassificao1"));
    IncluirSubClassificao1->setShortcut(Qt::Key_Insert);
    PopupMenu1->addSeparator();
    ExcluirSubClassificao1 = PopupMenu1->addAction(QStringLiteral("Excluir Sub-Classificação"));
    ExcluirSubClassificao1->setObjectName(QStringLiteral("ExcluirSubClassificao1"));
    ExcluirSubClassificao1->setShortcut(Qt::Key_Delete);
    // The actions are added to the tree itself because a widget shortcut works while its own
    // widget has the focus; Insert and Delete thus leave the rest of the window alone.
    for (QAction* a : {IncluirSubClassificao1, ExcluirSubClassificao1}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        tvArvore->addAction(a);
    }
    resize(410, 343);

    // The menu items follow the selection, so their shortcuts act only where the menu would.
    connect(tvArvore, &QTreeWidget::currentItemChanged, this, [this] {
        // The section is updated before the menu items, so an item enabled for the new node
        // already finds the right NivelComposicao.
        app::ProtegeEvento([this] { tvArvoreChange(); });
        PopupMenu1Popup();
    });
    connect(tvArvore, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopupMenu1Popup();
        // A scroll area reports the point in viewport coordinates, so the viewport, not the tree,
        // converts it to the screen.
        PopupMenu1->popup(tvArvore->viewport()->mapToGlobal(p));
    });
    connect(IncluirSubClassificao1, &QAction::triggered, this,
            [this] { app::ProtegeEvento([this] { IncluirSubClassificao1Click(); }); });
    connect(ExcluirSubClassificao1, &QAction::triggered, this,
            [this] { app::ProtegeEvento([this] { ExcluirSubClassificao1Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    FormCreate();
    // Nothing is selected after loading, so this first call disables both menu items until the
    // user picks a node.
    PopupMenu1Popup();
}

// A null pointer means the program's connection, asked for at each use instead of being stored.
platform::Conexao& TfrmComposicaoRelGerencial::conexao() { return conexao_ ? *conexao_ : app::ConexaoMySQL(); }

void TfrmComposicaoRelGerencial::FormCreate() {
    tvArvore->clear();
    // Creation order fixes the numbering: the node at index n - 1 is section n, the relation
    // tvArvoreChange relies on.
    for (int n = 1; n <= 3; ++n) {
        auto* secao = new QTreeWidgetItem(tvArvore, {QString::fromUtf8(kSecoesComposicao[n - 1])});
        NivelComposicao = n;
        // Labels take the form code-description, such as "12-Atacado"; exclusion depends on the
        // code coming first.
        for (const auto& item : LeComposicao(conexao(), n))
            new QTreeWidgetItem(secao, {QString::fromStdString(item.codigo + "-" + item.descricao)});
    }
    NivelComposicao = 3;
}

void TfrmComposicaoRelGerencial::tvArvoreChange() {
    QTreeWidgetItem* i = tvArvore->currentItem();
    // With no current node the last section is kept.
    if (!i) return;
    // A child answers for its parent's section, while a top-level node is its own. "IMPOSTOS", at
    // index 2, gives 3 either way.
    QTreeWidgetItem* secao = i->parent() ? i->parent() : i;
    NivelComposicao = tvArvore->indexOfTopLevelItem(secao) + 1;
}

// Sections accept inclusion and children accept exclusion; without a selection both items are
// disabled.
void TfrmComposicaoRelGerencial::PopupMenu1Popup() {
    QTreeWidgetItem* i = tvArvore->currentItem();
    IncluirSubClassificao1->setEnabled(i && !i->parent());
    ExcluirSubClassificao1->setEnabled(i && i->parent());
}

void TfrmComposicaoRelGerencial::IncluirSubClassificao1Click() {
    QTreeWidgetItem* secao = tvArvore->currentItem();
    // The method is public and may be called without the menu, so it repeats the menu's condition:
    // a section must be current.
    if (!secao || secao->parent()) return;
    const auto escolhido = app::Procurar(PartesClasseSub(), "Inserir ítem em [" + secao->text(0).toStdString() + "]",
                                         {}, this, &conexao());
    // Closing the search without a choice leaves table and tree untouched.
    if (!escolhido) return;
    auto& c = conexao();
    // The same sub-classification may stand in different sections; the test concerns the current
    // one alone.
    if (ExisteComposicao(c, NivelComposicao, escolhido->codigo)) {
        app::Mensagem("Sub-Classificação já existente !", app::tmAtencao);
        return;
    }
    if (!InsereComposicao(c, NivelComposicao, escolhido->codigo)) {
        app::Mensagem("Não foi possível inserir um novo ítem !", app::tmErro);
        return;
    }
    // Built in the same form as on loading, so the new child can be excluded at once; it goes to
    // the end of the section, which is then expanded to show it.
    new QTreeWidgetItem(secao, {QString::fromStdString(escolhido->codigo + "-" + escolhido->descricao)});
    tvArvore->expandRecursively(tvArvore->indexFromItem(secao));
}

void TfrmComposicaoRelGerencial::ExcluirSubClassificao1Click() {
    QTreeWidgetItem* i = tvArvore->currentItem();
    if (!i || !i->parent()) return;
    const std::string texto = i->text(0).toStdString();
    if (!app::Confirma("Deseja excluir o ítem '" + texto + "' ?", app::tmPergunta, 2)) return;
    // Takes the text before the first hyphen: "12-Atacado" gives "12", and hyphens in the
    // description do no harm.
    const std::string codigo = texto.substr(0, texto.find('-'));
    if (!ExcluiComposicao(conexao(), NivelComposicao, codigo)) {
        app::Mensagem("Não foi possível efetuar a exclusão\rOperação Cancelada.", app::tmErro);
        return;
    }
    // Deleting the item also takes it out of the tree; this comes last because a failed exclusion
    // must leave the node in place.
    delete i;
}

void TfrmComposicaoRelGerencial::BitBtn1Click() { tvArvore->expandAll(); }

void TfrmComposicaoRelGerencial::BitBtn2Click() { tvArvore->collapseAll(); }

}  // namespace zorv::accounts
