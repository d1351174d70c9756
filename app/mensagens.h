#pragma once
#include <QString>
#include <QVariant>
#include <string>

class QWidget;
class QLineEdit;

namespace zorv::app {

// Kind of a message: chooses caption and icon.
enum TTipoMensagem : unsigned char { tmAtencao = 0, tmErro = 1, tmAviso = 2, tmPergunta = 3 };

// Button flags of CaixaMensagem.
enum class TBotoes { Ok, OkCancel, YesNo, YesNoCancel };

// The program's message box: caption and icon by kind, text cut to 255 characters; returns the
// button identifier (OK 1, Cancel 2, Yes 6, No 7).
int CaixaMensagem(const std::string& texto, unsigned char tipo, TBotoes botoes, int botaoPadrao = 1);
// OK box.
void Mensagem(const std::string& texto, unsigned char tipo);
// Yes/No box; botaoPadrao 2 makes No the default; true for Yes.
bool Confirma(const std::string& texto, unsigned char tipo, int botaoPadrao = 1);
// Yes/No/Cancel box; default 1, 2 or 3 (any other value counts as 1); returns the button id.
int MensagemSimNaoCancela(const std::string& texto, unsigned char tipo, int botaoPadrao = 1);
// Caption of a kind ("Atenção", "Erro", "Aviso", "Pergunta"; any other value "Aviso").
QString CaptionMensagem(unsigned char tipo);

// Key filters of integer and decimal fields: the key becomes 0 (swallowed) when refused.
void FiltraTeclaNumero(char32_t& key);
void FiltraTeclaDecimal(char32_t& key, const QLineEdit* edit);
// Installs the filters on an edit as an event filter.
void InstalaFiltroNumero(QLineEdit* edit);
void InstalaFiltroDecimal(QLineEdit* edit);

// The first value when the condition holds, else the second.
template <typename T>
T IIf(bool cond, const T& a, const T& b) {
    return cond ? a : b;
}
inline std::string IIf(bool cond, const char* a, const char* b) { return cond ? a : b; }

// Clears the container's direct child fields (line edits by their "tag" property: 1 "0", 2 "0,00",
// 3 "0,000"; combo boxes emptied with no item; text edits emptied).
void LimpaCampos(QWidget* container);
// Enables or disables every direct child control.
void HabilitaControles(QWidget* container, bool enabled);
// Focuses the control when enabled and visible, its text selected as when reached by Tab (typing
// replaces it); failures are ignored.
void DefineFoco(QWidget* control);
// True when the text is a "dd/mm/yyyy" date; otherwise false and, when asked, an error message.
bool ValidaData(const std::string& texto, bool mostraMensagem);
// The text filled on the left with `fill` up to `width` (a longer text is cut to width).
std::string CompletaEsquerda(const std::string& texto, const std::string& fill, int width);
// The digits of the text.
std::string SoNumeros(const std::string& texto);
// Every occurrence of `busca` replaced by `troca`.
std::string SubstituiTexto(const std::string& texto, const std::string& busca, const std::string& troca);
// "Segunda, 5 de Janeiro de 2026".
std::string DataExtenso(double data);
// The computer's name, at most 15 characters; empty when longer.
std::string NomeComputador();
// Shows the active window's position (a layout tool).
void MostraPosicao();

// Characters (code points) of UTF-8 text, and its first n characters.
int Comprimento(const std::string& utf8);
std::string Esquerda(const std::string& utf8, int n);

}  // namespace zorv::app
