#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace zorv::platform::ui {

// A modal list of rows to choose one from (the certificate store's selection dialog): the caption,
// the text above the list, the column captions and the rows. Returns the index of the row chosen
// (OK or a double click), -1 on Cancelar or when no row is chosen. The dialog is "dlgSelecaoLista",
// its list "tblLista".
int SelecionarDaLista(const QString& titulo, const QString& texto, const QStringList& colunas,
                      const std::vector<QStringList>& linhas);

}  // namespace zorv::platform::ui
