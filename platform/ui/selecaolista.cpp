/*
 * Builds a table dialog, fills it from the given rows, runs it and turns the selected row into an
 * index. It runs through ExecModal, so a queued test handler receives the dialog already filled
 * and wired.
 */
#include "platform/ui/selecaolista.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"

namespace zorv::platform::ui {

int SelecionarDaLista(const QString& titulo, const QString& texto, const QStringList& colunas,
                      const std::vector<QStringList>& linhas) {
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("dlgSelecaoLista"));
    dlg.setWindowTitle(titulo);
    QTableWidget* tblLista = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;
    {
        // The inner scope makes the builder's destructor set the tab order here. The widgets
        // outlive it as children of dlg.
        Formulario f(&dlg);
        f.texto(texto);
        f.cria(ZORV_MEMBRO(tblLista), static_cast<int>(linhas.size()), static_cast<int>(colunas.size()));
        f.linha(tblLista, 1);
        f.okCancelar(ZORV_MEMBRO(btnOK), ZORV_MEMBRO(btnCancelar));
    }
    tblLista->setHorizontalHeaderLabels(colunas);
    tblLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblLista->setSelectionMode(QAbstractItemView::SingleSelection);
    tblLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblLista->verticalHeader()->hide();
    tblLista->horizontalHeader()->setStretchLastSection(true);
    // Rows may differ in length: with three columns, a row of five texts fills three cells and a
    // row of one leaves two without an item.
    for (std::size_t i = 0; i < linhas.size(); ++i)
        for (int j = 0; j < linhas[i].size() && j < colunas.size(); ++j)
            tblLista->setItem(static_cast<int>(i), j, new QTableWidgetItem(linhas[i][j]));
    tblLista->resizeColumnsToContents();
    // With the first row preselected, OK alone returns 0; an empty list has no selection and OK
    // gives -1.
    if (!linhas.empty()) tblLista->selectRow(0);
    QObject::connect(btnOK, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(tblLista, &QTableWidget::cellDoubleClicked, &dlg, &QDialog::accept);
    dlg.resize(640, 320);
    if (ExecModal(dlg) != QDialog::Accepted) return -1;
    const auto escolhidas = tblLista->selectionModel()->selectedRows();
    // The table is not sorted, so the view row equals the index in linhas.
    return escolhidas.isEmpty() ? -1 : escolhidas.first().row();
}

}  // namespace zorv::platform::ui
