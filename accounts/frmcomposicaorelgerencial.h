#pragma once
#include <QDialog>

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace zorv::platform {
class Conexao;
}

namespace zorv::accounts {

// "Composição de Relatório": the management report's three sections with their
// sub-classifications, added and removed through the tree's pop-up menu.
class TfrmComposicaoRelGerencial : public QDialog {
    Q_OBJECT
public:
    // Builds the tree from the running company's composition (on the program's connection when
    // none is given).
    explicit TfrmComposicaoRelGerencial(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

    void tvArvoreChange();
    void PopupMenu1Popup();
    void IncluirSubClassificao1Click();
    void ExcluirSubClassificao1Click();

    void BitBtn1Click();
    void BitBtn2Click();

    int NivelComposicao = 3;  // the section of the selected node, 1 to 3

private:
    void FormCreate();
    platform::Conexao& conexao();

    platform::Conexao* conexao_;

    QTreeWidget* tvArvore;
    QMenu* PopupMenu1;
    QAction* IncluirSubClassificao1;
    QAction* ExcluirSubClassificao1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

// The window while it is open; empty otherwise.
inline TfrmComposicaoRelGerencial* frmComposicaoRelGerencial = nullptr;

}  // namespace zorv::accounts
