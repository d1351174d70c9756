/*
 * Checks the progress window behind the global frmAguarde, which MostraAguarde creates or reuses,
 * AvancaAguarde steps and FechaAguarde removes, and the fixed texts of the separate wait box
 * TfrmWait.
 */
#include "app/frmwait.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

TEST(AguardeTest, ShowAdvanceAndClose) {
    zorv::app::FechaAguarde();  // nothing open: nothing happens
    EXPECT_EQ(zorv::app::frmAguarde, nullptr);

    // An empty message falls back to "Aguarde".
    zorv::app::MostraAguarde(0, 3, "");
    ASSERT_NE(zorv::app::frmAguarde, nullptr);
    auto* f = zorv::app::frmAguarde;
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->lblAguarde->text().toStdString(), "Aguarde");
    EXPECT_EQ(f->Gauge->value(), 0);
    // Five steps against a maximum of 3: the extra two leave the value at 3 instead of wrapping or
    // failing, so callers may overshoot.
    for (int i = 0; i < 5; ++i) zorv::app::AvancaAguarde();
    EXPECT_EQ(f->Gauge->value(), 3);  // stays full

    zorv::app::MostraAguarde(0, 10, "Enviando NFC-e");
    EXPECT_EQ(zorv::app::frmAguarde, f);  // reused, bar restarted
    EXPECT_EQ(f->lblAguarde->text().toStdString(), "Enviando NFC-e");
    EXPECT_EQ(f->Gauge->value(), 0);
    EXPECT_EQ(f->Gauge->maximum(), 10);
    zorv::app::AvancaAguarde();
    EXPECT_EQ(f->Gauge->value(), 1);

    zorv::app::FechaAguarde();
    EXPECT_EQ(zorv::app::frmAguarde, nullptr);
    zorv::app::AvancaAguarde();  // after closing: nothing
}

// Not modal, so the work it announces can go on while it is visible.
TEST(AguardeTest, WaitBoxShowsItsTexts) {
    zorv::app::TfrmWait w;
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), "Aguarde");
    EXPECT_EQ(w.Label1->text().toStdString(), "AGUARDE!!!");
    EXPECT_EQ(w.lblMensagem->text().toStdString(), "Processo em andamento...");
    EXPECT_FALSE(w.isModal());
}
