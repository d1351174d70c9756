#pragma once
#include <QString>
#include <initializer_list>
#include <string>

#include "app/edicaoconsulta.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace zorv::registries::janela {

// A line edit named `nome`, with a maximum length (0: none) and an input mask.
QLineEdit* edit(QWidget* parent, const char* nome, int max = 0, const char* mascara = nullptr);
// The "..." search button of a lookup edit (no focus).
QPushButton* botaoPesquisa(QWidget* parent, const char* nome);
// The description label of a lookup edit.
QLabel* rotuloDescricao(QWidget* parent, const char* nome);
// A code edit, its search button and its description side by side.
QWidget* grupoConsulta(QWidget* parent, QLineEdit* e, QPushButton* b, QLabel* l);
// A read-only grid of whole rows.
QTableView* grade(QWidget* parent, const char* nome);
// One button of a button panel: the member, its name, its caption.
struct BotaoPainel {
    QPushButton*& membro;
    const char* nome;
    QString texto;
};
// A panel of buttons side by side (left-aligned), named `nome`.
QWidget* painelBotoes(QWidget* parent, const char* nome, std::initializer_list<BotaoPainel> botoes);
// The state list: an empty entry and the 27 abbreviations ("AL " with its blank), two typed
// characters at most, upper case.
void listaUF(QComboBox* c);
// The text of an edit; a date mask's text, empty when no digit was typed.
std::string texto(const QLineEdit* e);
std::string dataTexto(const QLineEdit* e);
// A lookup over a table's key and description columns, with no condition.
app::DefinicaoConsulta TabelaConsulta(const char* tabela, const char* chave, const char* descricao);
// A number with thousands separators and `decimais` decimals (the currency's when negative).
QString FormataNumero(double valor, int decimais = -1);

}  // namespace zorv::registries::janela
