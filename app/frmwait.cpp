/*
 * Provides two non-modal boxes for long work: a busy box its caller owns, and a single shared
 * progress box driven by free functions. MostraAguarde creates or resets the shared box,
 * AvancaAguarde moves its bar and FechaAguarde destroys it. They repaint directly because the
 * working code may not return to the event loop in between.
 */
#include "app/frmwait.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace zorv::app {

namespace {
// Sole owner of the progress box, created empty on first use. frmAguarde is a plain pointer to the
// same object and must be set and cleared together with it.
std::unique_ptr<TfrmAguarde>& aguardeDono() {
    static std::unique_ptr<TfrmAguarde> p;
    return p;
}
}  // namespace

TfrmWait::TfrmWait(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmWait"));
    setWindowTitle(QStringLiteral("Aguarde"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    Animate1 = new QProgressBar(this);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setFixedSize(80, 50);
    Animate1->setTextVisible(false);
    layout->addWidget(Animate1);
    auto* linha = new QHBoxLayout;
    QFont f(QStringLiteral("Times New Roman"), 16);
    f.setBold(true);
    Label1 = new QLabel(QStringLiteral("AGUARDE!!!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblMensagem = new QLabel(QStringLiteral("Processo em andamento..."), this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    for (QLabel* l : {Label1, lblMensagem}) {
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: navy;"));
        linha->addWidget(l);
    }
    layout->addLayout(linha);
    resize(311, 96);
}

void TfrmWait::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TfrmWait::FormShow() {
    Animate1->setRange(0, 0);  // busy indicator
    repaint();
}

// CustomizeWindowHint drops the default decorations and just the title is asked for, so the box
// offers no close button.
TfrmAguarde::TfrmAguarde(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmAguarde"));
    setWindowTitle(QStringLiteral("Aguarde"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    lblAguarde = new QLabel(this);
    lblAguarde->setObjectName(QStringLiteral("lblAguarde"));
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setFixedSize(273, 24);
    layout->addWidget(lblAguarde);
    layout->addWidget(Gauge);
    setFixedSize(288, 53 + 20);
}

void MostraAguarde(int minimo, int maximo, const std::string& texto) {
    auto& dono = aguardeDono();
    if (!dono) {
        dono = std::make_unique<TfrmAguarde>();
        frmAguarde = dono.get();
    }
    TfrmAguarde* f = dono.get();
    f->lblAguarde->setText(texto.empty() ? QStringLiteral("Aguarde") : QString::fromStdString(texto));
    // Swapped limits are put in order: 10 and 0 give the range 0 to 10.
    f->Gauge->setRange(std::min(minimo, maximo), std::max(minimo, maximo));
    // A reused box may still hold a value that fits the new range, so the bar is put back
    // explicitly.
    f->Gauge->setValue(f->Gauge->minimum());
    f->repaint();
    if (!f->isVisible()) f->show();
    // Repainting a hidden window does nothing, so a new box gets its first drawing here, after
    // show.
    f->repaint();
}

void AvancaAguarde() {
    TfrmAguarde* f = aguardeDono().get();
    if (!f) return;
    // With a range of 0 to 3, four calls give 1, 2, 3 and 3.
    f->Gauge->setValue(std::min(f->Gauge->value() + 1, f->Gauge->maximum()));
    f->repaint();
}

void FechaAguarde() {
    auto& dono = aguardeDono();
    if (!dono) return;
    dono->hide();
    dono.reset();
    // Cleared along with the owner, so code that tests frmAguarde does not reach a destroyed box.
    // A later MostraAguarde builds a new one.
    frmAguarde = nullptr;
}

}  // namespace zorv::app
