#pragma once
#include <QDialog>
#include <string>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace zorv::app {

// The range dialog: one page of two numbers, two dates or two amounts.
class TfrmCriterioPesquisa : public QDialog {
    Q_OBJECT
public:
    // Page indices of the legacy page control.
    enum Pagina : int { pgIntervalo = 1, pgData = 5, pgValor = 9 };
    explicit TfrmCriterioPesquisa(QWidget* owner = nullptr);
    // Shows only the given page.
    void MostraPagina(int pagina);
    int Pagina() const { return pagina_; }

    // Number range: checks and closes with OK; leaving the start copies it to an empty end.
    void BtNCentroClick();
    void edtCompra1Exit();
    // Date range: leaving an edit checks it and moves its calendar; OK checks both.
    void btnDataOkClick();
    bool edtEmissaoExit(QLineEdit* edit, QCalendarWidget* calendario);
    // Amount range: leaving an edit formats it (the start is copied to the end).
    void edtValor1Exit();
    void edtValor2Exit();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QWidget* primeiroCampo() const;

    int pagina_ = pgIntervalo;
    QStackedWidget* PageControl1;
    QWidget* tsIntervalo;
    QWidget* tsData;
    QWidget* tsValor;
    QLineEdit* edtCompra1;
    QLineEdit* edtCompra2;
    QLabel* lblCompra1;
    QLabel* lblCompra2;
    QLineEdit* edtEmissao1;
    QLineEdit* edtEmissao2;
    QCalendarWidget* DataInicio;
    QCalendarWidget* DataFim;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* edtValor1;
    QLineEdit* edtValor2;

    friend bool CriterioData(std::string&, std::string&, const std::string&);
    friend bool CriterioIntervalo(std::string&, std::string&, const std::string&, const std::string&,
                                  const std::string&);
    friend bool CriterioValor(std::string&, std::string&, const std::string&);
};

// The dialog while one of the routines shows it; empty otherwise.
inline TfrmCriterioPesquisa* frmCriterioPesquisa = nullptr;

// Two dates "dd/mm/yyyy" (both today at first); true on OK. Start and end are emptied first.
bool CriterioData(std::string& inicio, std::string& fim, const std::string& caption);
// Two whole numbers; an empty start gives "0", an empty end the start; true on OK.
bool CriterioIntervalo(std::string& inicio, std::string& fim, const std::string& caption, const std::string& rotulo1,
                       const std::string& rotulo2);
// Two amounts in display form (both "0,00" first, so Cancel leaves that); true on OK.
bool CriterioValor(std::string& inicio, std::string& fim, const std::string& caption);

}  // namespace zorv::app
