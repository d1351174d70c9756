#pragma once
#include <QDialog>

class QAction;
class QMenuBar;
class QPlainTextEdit;
class QSplitter;
class QSqlQueryModel;
class QStatusBar;
class QTableView;
class QToolBar;

namespace zorv::app {

// The SQL console: runs the statement typed (a query shows its rows), loads and saves statement
// files, and starts the table check and repair.
class TfrmAdministradorBD : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAdministradorBD(QWidget* owner = nullptr);
    ~TfrmAdministradorBD() override;

    // Runs the whole text as one statement; errors reach the caller.
    void ExecutarSQL1Click();
    void Abrirarquivo1Click();
    void Salvar1Click();
    void Reparar1Click();
    void Sair1Click();

    QPlainTextEdit* edtSQL = nullptr;
    QSplitter* Splitter1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QSqlQueryModel* qryResultado = nullptr;
    QStatusBar* Status = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction *Abrirarquivo1 = nullptr, *Salvar1 = nullptr, *Sair1 = nullptr, *ExecutarSQL1 = nullptr,
            *Reparar1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

inline TfrmAdministradorBD* frmAdministradorBD = nullptr;

// Checks every table of the database (CHECK TABLE on the program's connection) and, when any row
// of the check is not "OK", repairs them all at once; under the wait box. True when it ran; a
// failure throws after closing the second connection and the wait box.
bool VerificaTabelas();

// Registers the console as the window of the main menu's "Gerenciador de Banco de Dados" and the
// login window's F9.
void RegistraAdministradorBD();

}  // namespace zorv::app
