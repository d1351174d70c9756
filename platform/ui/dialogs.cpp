/*
 * Shows message boxes, input boxes and modal dialogs through Qt, or answers them from a queue
 * without opening anything while the test hook is active. The three functions that ask something
 * check the hook first and hand a record of the dialog to takeAnswer, which logs it and pops the
 * next answer; Beep only logs. The teste functions fill and read that same state, so answers must
 * be queued in the order the dialogs will come up.
 */
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>

namespace zorv::platform::ui {

namespace {
struct Hook {
    bool active = false;
    std::deque<RespostaTeste> answers;
    std::vector<DialogoMostrado> shown;
};
// One state for the whole process, built on the first call, so it exists whatever the order of
// static initialisation.
Hook& hook() {
    static Hook h;
    return h;
}

RespostaTeste takeAnswer(const DialogoMostrado& what) {
    Hook& h = hook();
    // Recorded before the empty check, so a dialog that throws for want of an answer still appears
    // in Mostrados.
    h.shown.push_back(what);
    if (h.answers.empty())
        throw std::logic_error("dialog without a prepared answer: " + what.caption.toStdString() + ": " +
                               what.text.toStdString());
    RespostaTeste r = std::move(h.answers.front());
    h.answers.pop_front();
    return r;
}
}  // namespace

QString TextoParaExibir(const QString& text) {
    QString t = text;
    // The pair goes first: were the lone "\r" replaced before it, "a\r\nb" would end up with two
    // line breaks. "#13" is matched as three literal characters.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QStringLiteral("#13"), QStringLiteral("\n"));
    return t;
}

int MessageBox(const QString& text, const QString& caption, Icone icone, Botoes botoes, int defaultButton) {
    if (hook().active) {
        const std::vector<int> ids = botoes == Botoes::Ok         ? std::vector<int>{idOK}
                                     : botoes == Botoes::OkCancel ? std::vector<int>{idOK, idCancel}
                                     : botoes == Botoes::YesNo    ? std::vector<int>{idYes, idNo}
                                                                  : std::vector<int>{idYes, idNo, idCancel};
        // Mirrors the fallback used for the real box: a position outside the list means the first
        // button. With YesNoCancel, 3 gives idCancel; with YesNo, 3 gives idYes.
        const int padrao = defaultButton >= 1 && defaultButton <= static_cast<int>(ids.size())
                               ? ids[static_cast<std::size_t>(defaultButton - 1)]
                               : ids.front();
        // The record keeps the text as the caller passed it, without the conversion of
        // TextoParaExibir.
        return takeAnswer({QStringLiteral("message"), caption, text, {}, padrao}).button;
    }

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(TextoParaExibir(text));
    box.setWindowModality(Qt::ApplicationModal);
    switch (icone) {
        case Icone::Atencao:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icone::Erro:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icone::Informacao:
            box.setIcon(QMessageBox::Information);
            break;
        case Icone::Pergunta:
            box.setIcon(QMessageBox::Question);
            break;
    }
    // Kept in display order, because clickedButton returns a pointer that must be mapped back to a
    // BotaoId.
    std::vector<std::pair<QPushButton*, int>> buttons;
    auto add = [&](const QString& label, QMessageBox::ButtonRole role, int id) {
        buttons.emplace_back(box.addButton(label, role), id);
    };
    switch (botoes) {
        case Botoes::Ok:
            add(QStringLiteral("OK"), QMessageBox::AcceptRole, idOK);
            break;
        case Botoes::OkCancel:
            add(QStringLiteral("OK"), QMessageBox::AcceptRole, idOK);
            add(QStringLiteral("Cancelar"), QMessageBox::RejectRole, idCancel);
            break;
        case Botoes::YesNo:
            add(QStringLiteral("&Sim"), QMessageBox::YesRole, idYes);
            add(QStringLiteral("&Não"), QMessageBox::NoRole, idNo);
            break;
        case Botoes::YesNoCancel:
            add(QStringLiteral("&Sim"), QMessageBox::YesRole, idYes);
            add(QStringLiteral("&Não"), QMessageBox::NoRole, idNo);
            add(QStringLiteral("Cancelar"), QMessageBox::RejectRole, idCancel);
            break;
    }
    int def = defaultButton >= 1 && defaultButton <= static_cast<int>(buttons.size()) ? defaultButton : 1;
    box.setDefaultButton(buttons[def - 1].first);
    box.exec();
    for (auto& [b, id] : buttons)
        if (box.clickedButton() == b) return id;
    // Reached when clickedButton matches none of the buttons added. YesNo has no Cancel, so it
    // answers idNo; the other sets answer idCancel, even Ok alone.
    return botoes == Botoes::YesNo ? idNo : idCancel;
}

std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& defaultValue,
                                bool password) {
    if (hook().active) {
        RespostaTeste r = takeAnswer({QStringLiteral("input"), caption, prompt, {}});
        // Only idCancel means cancelled; with another button the text is returned even when empty.
        if (r.button == idCancel) return std::nullopt;
        return r.text;
    }
    bool ok = false;
    QString v = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                      password ? QLineEdit::Password : QLineEdit::Normal, defaultValue, &ok);
    // The flag, not the text, tells Cancel from an accepted empty entry.
    if (!ok) return std::nullopt;
    return v;
}

int ExecModal(QDialog& dialog) {
    if (hook().active) {
        RespostaTeste r = takeAnswer({QStringLiteral("modal"), dialog.windowTitle(), {}, dialog.objectName()});
        if (r.handler) {
            // The handler works on the dialog without exec having run. Its return value is stored
            // last, so it overrides a result set by accept or reject inside the handler, and
            // dialog.result() agrees with what the caller gets.
            int res = r.handler(dialog);
            dialog.setResult(res);
            return res;
        }
        dialog.setResult(r.button);
        return r.button;
    }
    return dialog.exec();
}

void Beep() {
    if (hook().active) {
        hook().shown.push_back({QStringLiteral("beep"), {}, {}, {}});
        return;
    }
    QApplication::beep();
}

namespace teste {
void Responder(RespostaTeste resposta) { hook().answers.push_back(std::move(resposta)); }
void ResponderBotao(int button) { Responder({button, {}, {}}); }
void ResponderTexto(const QString& text) { Responder({idOK, text, {}}); }
// The idOK here is never returned when the handler is set, since ExecModal then uses the handler's
// result.
void ResponderModal(std::function<int(QDialog&)> handler) { Responder({idOK, {}, std::move(handler)}); }
void Ativar(bool on) {
    hook().active = on;
    // Unused answers are dropped so they cannot reach a later test, but the shown list stays
    // readable until Limpar.
    if (!on) hook().answers.clear();
}
bool Ativo() { return hook().active; }
std::size_t Pendentes() { return hook().answers.size(); }
// A reference to the live list: the next dialog or beep appends to it and may invalidate
// references to its elements.
const std::vector<DialogoMostrado>& Mostrados() { return hook().shown; }
// Empties both lists and leaves the hook on or off as it was.
void Limpar() {
    hook().shown.clear();
    hook().answers.clear();
}
}  // namespace teste

}  // namespace zorv::platform::ui
