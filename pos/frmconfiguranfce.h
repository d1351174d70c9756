#pragma once
#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "pos/configuranfce.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace zorv::printing {
class TZorvPosPrinter;
}

namespace zorv::pos {

// Editor of the NFC-e settings file and loader: creating it reads the file into its controls and
// applies it to the fiscal component, the DANFCe printer and the receipt printer.
class TfrmConfiguraNFCe : public QDialog {
    Q_OBJECT
public:
    // Without a destination the main window's components are used; without a file name
    // "zorv-vendas.ini" in the program folder. A loading failure is shown, never thrown.
    explicit TfrmConfiguraNFCe(QWidget* owner = nullptr, const DestinoNFCe* destino = nullptr,
                               const std::string& arquivo = {});
    ~TfrmConfiguraNFCe() override;

    // Reads the file into the controls and applies it; throws at the step that fails.
    void CarregaConfiguracaoNFCe();
    // Writes every key from the controls; throws zorv::Exception when the file cannot be written.
    void GravaConfiguracaoNFCe();
    // Save, load again, "Gravado com sucesso.".
    void btnSalvarConfigClick();
    // The certificate file, logo and folder choices.
    void sbtnCaminhoCertClick();
    void sbtnLogoMarcaClick();
    void SelecionaDiretorio(QLineEdit* edit);
    // Certificate selection of the back-end, and the four certificate-data boxes.
    void sbtnGetCertClick();
    void btnDataValidadeClick();
    void btnNumSerieClick();
    void btnSubjectNameClick();
    void btnCNPJClick();

    // The settings as the controls hold them (keys without a control keep the file's value).
    ConfiguracaoNFCe Configuracao() const;
    // Puts the settings into the controls.
    void MostraConfiguracao(const ConfiguracaoNFCe& cfg);
    const std::string& Arquivo() const { return arquivo_; }

private:
    void FormCreate();
    void montaTela();
    // Runs a handler, showing its exception as an error message.
    void protege(const std::function<void()>& f);

    DestinoNFCe destino_;
    std::string arquivo_;
    ConfiguracaoNFCe base_;

    QTabWidget* pgcPrincipal;
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QCheckBox*> checks_;
    std::map<std::string, QComboBox*> combos_;
    std::map<std::string, QButtonGroup*> radios_;
    QPlainTextEdit* mmEmailMsg;
    QPushButton* btnSalvarConfig;
};

// The window while it exists; empty otherwise.
inline TfrmConfiguraNFCe* frmConfiguraNFCe = nullptr;

// Opens the settings window modally (menu "Configurações" / "Cupom Fiscal"), releases it and
// empties frmConfiguraNFCe; returns the dialog result.
int AbreConfiguracaoNFCe(QWidget* owner);
// Reloads the settings file into the main window's components through a hidden window, released
// at once (before every fiscal operation); a failure is shown and the rest is not applied.
void RecarregaConfiguracaoNFCe(QWidget* owner);
// The same with another settings file and receipt printer (the drawer opening of the sale).
void RecarregaConfiguracaoNFCe(printing::TZorvPosPrinter& impressora, const std::string& arquivo);
// Registers the main window's NFC-e components and sets the sale window's hooks (menu
// "Configurações" / "Cupom Fiscal", the reload before the drawer opens); program entry.
void RegistraConfiguracaoNFCe();

}  // namespace zorv::pos
