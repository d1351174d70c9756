#pragma once
#include <QDialog>
#include <optional>
#include <string>

#include "app/funcoesbd.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zorv::app {
class ModeloConsulta;
}
namespace zorv::platform {
class Conexao;
}

namespace zorv::registries {

// The 27 state abbreviations, "AC" to "TO".
const std::vector<std::string>& SiglasUF();
// The municipality list statement: a state ("" or "Todas" for all) and a name fragment found
// anywhere in the name ("%" and "_" match themselves).
app::InstrucaoSQL MontaPesquisaIBGE(const std::string& uf, const std::string& cidade);

// The municipality lookup over table ibge, filtered by state and name; OK on a double click
// (or Enter) on a listed row.
class TfrmConsultaIBGE : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsultaIBGE(QWidget* owner = nullptr);
    ~TfrmConsultaIBGE() override;

    void DefineConexao(platform::Conexao& c) { conexao_ = &c; }
    // Reads the list for the chosen state and the typed name.
    void Pesquisar();
    void DBGrid1DblClick();
    // Rows listed, and a field (name without regard to case) of the current row ("id", "dmunicipio", "sUF").
    int Linhas() const;
    std::string Campo(const std::string& nome) const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    platform::Conexao* conexao_ = nullptr;
    QComboBox* cbUF;
    QLineEdit* edtCidade;
    QPushButton* SpeedButton1;
    QTableView* DBGrid1;
    app::ModeloConsulta* qryCidade;
};

// The dialog while it is open; empty otherwise.
inline TfrmConsultaIBGE* frmConsultaIBGE = nullptr;

// The chosen municipality.
struct CidadeIBGE {
    std::string id;
    std::string municipio;
    std::string uf;
};
// The caller protocol: creates frmConsultaIBGE (owner given), shows it modally, reads the chosen
// row on OK, releases it and empties the variable; nullopt on Cancel.
std::optional<CidadeIBGE> ConsultaIBGE(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

}  // namespace zorv::registries
