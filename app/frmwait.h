#pragma once
#include <QDialog>
#include <string>

class QLabel;
class QProgressBar;

namespace zorv::app {

// The wait box: a busy indicator with "AGUARDE!!!" and a message; its caller creates, shows and
// frees it, and may change or hide the two labels.
class TfrmWait : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWait(QWidget* owner = nullptr);
    // Starts the indicator and repaints at once (the caller keeps the UI thread busy).
    void FormShow();
    QLabel* Label1;
    QLabel* lblMensagem;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QProgressBar* Animate1;
};

// The progress box: a message over a bar.
class TfrmAguarde : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAguarde(QWidget* owner = nullptr);
    QLabel* lblAguarde;
    QProgressBar* Gauge;
};

// The progress box while it exists; empty otherwise.
inline TfrmAguarde* frmAguarde = nullptr;

// Creates (or reuses) the progress box, sets its text ("Aguarde" when empty) and range with the bar
// at 0, repaints it and shows it (not modally).
void MostraAguarde(int minimo, int maximo, const std::string& texto);
// Advances the bar by one (it stays within its range) and repaints.
void AvancaAguarde();
// Hides and frees the progress box; nothing when there is none.
void FechaAguarde();

}  // namespace zorv::app
