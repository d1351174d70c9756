/*
 * Specialises the generic key-and-description form for banks, adding number, cheque layout,
 * classification and active flag. The constructor builds the extra fields through Monta, and the
 * overrides supply column names, values and checks to the base class. Colunas and Valores are
 * parallel lists, so a new field has to enter both at the same position. An unselected combo is
 * held as index -1 and becomes an empty app::Valor.
 */
#include "accounts/frmbancos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/mensagens.h"
#include "platform/exception.h"
#include "platform/ui/formulario.h"

namespace zorv::accounts {

namespace {
const app::DefinicaoCadastroChave kBancos{"frmBancos",
                                          "Banco",
                                          "BANCO",
                                          "ID_BANCO",
                                          "Inclusão de Bancos",
                                          nullptr,
                                          "Erro ao incluir um novo banco !!!",
                                          "Erro ao alterar o banco !!!",
                                          "Incluído com sucesso !",
                                          "Alterado com sucesso !"};
// Indexed by the position in cbClasse, so the letters must keep the order of its items: index 1,
// "Caixa", gives "C".
constexpr const char* kClasses = "ICO";  // "Instituição Financeira", "Caixa", "Outros"
}  // namespace

TfrmBancos::TfrmBancos(QWidget* owner, platform::Conexao* conexao) : TfrmCadastroChave(kBancos, owner, conexao) {
    Monta(QStringLiteral("Nome"), 50, "edtNome", [this](platform::ui::Formulario& f) {
        f.cria(ZORV_MEMBRO(edtNumero))->setMaxLength(10);
        f.linha(QStringLiteral("Número"), edtNumero);
        f.cria(ZORV_MEMBRO(cbLayout));
        // The item's text itself is what Valores stores, so rewording an item changes the value
        // written for banks saved afterwards.
        cbLayout->addItems(
            {QStringLiteral("HSBC"), QStringLiteral("BRADESCO"), QStringLiteral("CEF"), QStringLiteral("ITAU")});
        f.linha(QStringLiteral("Layout para Impressão"), cbLayout);
        f.cria(ZORV_MEMBRO(cbClasse));
        cbClasse->addItems(
            {QStringLiteral("Instituição Financeira"), QStringLiteral("Caixa"), QStringLiteral("Outros")});
        f.linha(QStringLiteral("Classificação"), cbClasse);
        f.cria(ZORV_MEMBRO(cbAtivo), QStringLiteral("Ativo"));
        f.linha(cbAtivo);
    });
    // Filling an empty combo selects its first item; -1 undoes that, so a layout or classification
    // is not taken without a choice by the user.
    cbLayout->setCurrentIndex(-1);
    cbClasse->setCurrentIndex(-1);
    cbAtivo->setChecked(true);
    // Preenchido also depends on the number, so typing in it has to re-evaluate the save button.
    connect(edtNumero, &QLineEdit::textChanged, this, [this] { HabilitaGravar(); });
}

std::vector<std::string> TfrmBancos::Colunas() const {
    return {"NM_BANCO", "NO_BANCO", "DS_ALINHACHEQUE", "SN_ATIVO", "DS_CLASSE"};
}

std::vector<app::Valor> TfrmBancos::Valores() const {
    // The index is tested before it reaches kClasses, since -1 would read outside the text. For
    // example, layout "CEF", active and "Outros" give "CEF", "S" and "O" after the name and
    // number.
    const int classe = cbClasse->currentIndex();
    return {edtDescricao->text().toStdString(), edtNumero->text().toStdString(),
            cbLayout->currentIndex() < 0 ? app::Valor() : app::Valor(cbLayout->currentText().toStdString()),
            cbAtivo->isChecked() ? "S" : "N", classe < 0 ? app::Valor() : app::Valor(std::string(1, kClasses[classe]))};
}

// Adds the number to the base class's own condition; a number made of blanks counts as missing.
bool TfrmBancos::Preenchido() const {
    return TfrmCadastroChave::Preenchido() && !edtNumero->text().trimmed().isEmpty();
}

// The layout may stay unselected, but the classification may not; on refusal the focus goes to the
// combo to be filled.
bool TfrmBancos::Confere() {
    if (cbClasse->currentIndex() >= 0) return true;
    app::Mensagem("Selecione a classificação !", app::tmAtencao);
    app::DefineFoco(cbClasse);
    return false;
}

void TfrmBancos::Limpa() {
    // The base class clears its own part first; the rest returns the added fields to the state the
    // constructor left them in, active being the default.
    TfrmCadastroChave::Limpa();
    edtNumero->clear();
    cbLayout->setCurrentIndex(-1);
    cbClasse->setCurrentIndex(-1);
    cbAtivo->setChecked(true);
}

// The pointer frmBancos is handed over for AbreCadastroChave to work with.
int AbreBancos(QWidget* owner) { return app::AbreCadastroChave(frmBancos, owner, QStringLiteral("Inclusão de Banco")); }

}  // namespace zorv::accounts
