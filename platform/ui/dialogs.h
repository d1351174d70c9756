#pragma once
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace zorv::platform::ui {

// Button identifiers, as the message-box routines return them.
enum BotaoId : int { idOK = 1, idCancel = 2, idYes = 6, idNo = 7 };

enum class Icone { Atencao, Erro, Informacao, Pergunta };
enum class Botoes { Ok, OkCancel, YesNo, YesNoCancel };

// What a dialog showed, recorded for tests.
struct DialogoMostrado {
    QString tipo;  // "message", "input", "modal", "beep"
    QString caption;
    QString text;
    QString objectName;  // modal dialogs: the dialog's objectName
    int padrao = 0;      // message boxes: the BotaoId of the default button
};

// Message box, task-modal over the active window; returns a BotaoId.
// defaultButton counts from 1 among the buttons shown.
int MessageBox(const QString& text, const QString& caption, Icone icone, Botoes botoes, int defaultButton = 1);

// Input box; std::nullopt on Cancel. password hides what is typed.
std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& defaultValue,
                                bool password = false);

// Runs a dialog modally (QDialog::exec) unless a test answered it in advance; returns the result code.
int ExecModal(QDialog& dialog);

// The audible signal.
void Beep();

// Converts the Windows line breaks of message texts ("\r\n", "\r", "#13") to "\n".
QString TextoParaExibir(const QString& text);

// Test hook: answers queued here are used, in order, instead of showing the next dialogs.
// A message box takes `button`, an input box `text` (or Cancel when button == idCancel),
// a modal dialog calls `handler` (when set) with the dialog and returns its result
// (or `button` when there is no handler).
struct RespostaTeste {
    int button = idOK;
    QString text;
    std::function<int(QDialog&)> handler;
};
namespace teste {
void Responder(RespostaTeste resposta);
void ResponderBotao(int button);
void ResponderTexto(const QString& text);
void ResponderModal(std::function<int(QDialog&)> handler);
// True while the test hook is on: no dialog is shown on screen, an unanswered one fails the test.
void Ativar(bool on);
bool Ativo();
std::size_t Pendentes();
// Everything shown (or answered) since the last Limpar.
const std::vector<DialogoMostrado>& Mostrados();
void Limpar();
}  // namespace teste

}  // namespace zorv::platform::ui
