#include "app/mensagens.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "platform/caminhos.h"
#include "platform/datetime.h"
#include "platform/texto.h"
#include "platform/ui/dialogs.h"

namespace zorv::app {

namespace ui = zorv::platform::ui;

namespace {
ui::Icone iconeDe(unsigned char tipo) {
    switch (tipo) {
        case tmAtencao:
            return ui::Icone::Atencao;
        case tmErro:
            return ui::Icone::Erro;
        case tmPergunta:
            return ui::Icone::Pergunta;
        default:
            return ui::Icone::Informacao;
    }
}

ui::Botoes botoesDe(TBotoes b) {
    switch (b) {
        case TBotoes::Ok:
            return ui::Botoes::Ok;
        case TBotoes::OkCancel:
            return ui::Botoes::OkCancel;
        case TBotoes::YesNo:
            return ui::Botoes::YesNo;
        case TBotoes::YesNoCancel:
            return ui::Botoes::YesNoCancel;
    }
    return ui::Botoes::Ok;
}

// Key filter installed on line edits.
class FiltroTeclas : public QObject {
public:
    FiltroTeclas(QObject* parent, bool decimal) : QObject(parent), decimal_(decimal) {}

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return false;
        auto* ke = static_cast<QKeyEvent*>(ev);
        if (ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete || ke->key() == Qt::Key_Left ||
            ke->key() == Qt::Key_Right || ke->key() == Qt::Key_Home || ke->key() == Qt::Key_End ||
            ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab || ke->key() == Qt::Key_Escape ||
            (ke->modifiers() & Qt::ControlModifier))
            return false;
        QString t = ke->text();
        if (t.isEmpty()) return false;
        char32_t key = t.toUcs4().value(0);
        if (decimal_)
            FiltraTeclaDecimal(key, qobject_cast<QLineEdit*>(obj));
        else
            FiltraTeclaNumero(key);
        if (key == 0) return true;
        if (key != t.toUcs4().value(0)) {
            if (auto* e = qobject_cast<QLineEdit*>(obj)) e->insert(QString(QChar(static_cast<ushort>(key))));
            return true;
        }
        return false;
    }

private:
    bool decimal_;
};
}  // namespace

QString CaptionMensagem(unsigned char tipo) {
    switch (tipo) {
        case tmAtencao:
            return QStringLiteral("Atenção");
        case tmErro:
            return QStringLiteral("Erro");
        case tmPergunta:
            return QStringLiteral("Pergunta");
        default:
            return QStringLiteral("Aviso");
    }
}

int Comprimento(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string Esquerda(const std::string& s, int n) {
    if (n <= 0) return {};
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

int CaixaMensagem(const std::string& texto, unsigned char tipo, TBotoes botoes, int botaoPadrao) {
    return ui::MessageBox(QString::fromStdString(Esquerda(texto, 255)), CaptionMensagem(tipo), iconeDe(tipo),
                          botoesDe(botoes), botaoPadrao);
}

void Mensagem(const std::string& texto, unsigned char tipo) { CaixaMensagem(texto, tipo, TBotoes::Ok); }

bool Confirma(const std::string& texto, unsigned char tipo, int botaoPadrao) {
    return CaixaMensagem(texto, tipo, TBotoes::YesNo, botaoPadrao == 2 ? 2 : 1) == ui::idYes;
}

int MensagemSimNaoCancela(const std::string& texto, unsigned char tipo, int botaoPadrao) {
    if (botaoPadrao < 1 || botaoPadrao > 3) botaoPadrao = 1;
    return CaixaMensagem(texto, tipo, TBotoes::YesNoCancel, botaoPadrao);
}

void FiltraTeclaNumero(char32_t& key) {
    if (key == 8) return;
    if (key < U'0' || key > U'9') key = 0;
}

void FiltraTeclaDecimal(char32_t& key, const QLineEdit* edit) {
    if (key == U'.') key = U',';
    if (!(key == 8 || key == 13 || (key >= U'0' && key <= U'9') || key == U',')) {
        key = 0;
        return;
    }
    if (key == U',' && edit && edit->text().contains(QLatin1Char(','))) key = 0;
}

void InstalaFiltroNumero(QLineEdit* edit) { edit->installEventFilter(new FiltroTeclas(edit, false)); }
void InstalaFiltroDecimal(QLineEdit* edit) { edit->installEventFilter(new FiltroTeclas(edit, true)); }

void LimpaCampos(QWidget* container) {
    if (!container) return;
    for (QObject* o : container->children()) {
        if (auto* e = qobject_cast<QLineEdit*>(o)) {
            if (!e->inputMask().isEmpty()) {  // a mask edit
                int tag = e->property("tag").toInt();
                e->setText(tag == 1 || tag == 2 ? QStringLiteral("0") : QString());
                continue;
            }
            switch (e->property("tag").toInt()) {
                case 1:
                    e->setText(QStringLiteral("0"));
                    break;
                case 2:
                    e->setText(QStringLiteral("0,00"));
                    break;
                case 3:
                    e->setText(QStringLiteral("0,000"));
                    break;
                default:
                    e->clear();
            }
        } else if (auto* c = qobject_cast<QComboBox*>(o)) {
            c->setCurrentIndex(-1);
            if (c->isEditable()) c->clearEditText();
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(o)) {
            m->clear();
        } else if (auto* t = qobject_cast<QTextEdit*>(o)) {
            t->clear();
        }
    }
}

void HabilitaControles(QWidget* container, bool enabled) {
    if (!container) return;
    for (QObject* o : container->children())
        if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(enabled);
}

void DefineFoco(QWidget* control) {
    if (!control || !control->isEnabled() || control->isHidden()) return;
    control->setFocus(Qt::TabFocusReason);
    // Already focused, the field gets no focus event: select it here.
    QWidget* campo = control->focusProxy() ? control->focusProxy() : control;
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(campo); c && c->lineEdit())
        c->lineEdit()->selectAll();
}

bool ValidaData(const std::string& texto, bool mostraMensagem) {
    if (zorv::platform::ParseDateBR(texto)) return true;
    if (mostraMensagem) Mensagem("'" + texto + "' não é uma data válida !!!", tmErro);
    return false;
}

std::string CompletaEsquerda(const std::string& texto, const std::string& fill, int width) {
    if (Comprimento(texto) > width) return Esquerda(texto, width);
    const std::string t = platform::trimSoEspacos(texto);
    std::string out;
    for (int i = Comprimento(t); i < width; ++i) out += fill;
    return out + t;
}

std::string SoNumeros(const std::string& texto) {
    std::string out;
    for (char c : texto)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

std::string SubstituiTexto(const std::string& texto, const std::string& busca, const std::string& troca) {
    if (busca.empty()) return texto;
    // Left to right, never rescanning the replacement: the result equals the repeated
    // first-occurrence replacement whenever the replacement does not hold the searched text.
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t f = texto.find(busca, pos);
        if (f == std::string::npos) break;
        out += texto.substr(pos, f - pos) + troca;
        pos = f + busca.size();
    }
    return out + texto.substr(pos);
}

std::string DataExtenso(double data) {
    static const char* dias[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    static const char* meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                  "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    zorv::platform::DateParts p = zorv::platform::DecodeDate(data);
    return std::string(dias[zorv::platform::DayOfWeek(data) - 1]) + ", " + std::to_string(p.day) + " de " +
           meses[p.month - 1] + " de " + std::to_string(p.year);
}

std::string NomeComputador() {
    std::string n = zorv::platform::NomeHost();
    return Comprimento(n) > 15 ? std::string() : n;
}

void MostraPosicao() {
    QWidget* w = QApplication::activeWindow();
    if (!w) return;
    Mensagem("Posição na tela: \rTop...: " + std::to_string(w->y()) + "\rLeft..: " + std::to_string(w->x()) +
                 "\rHeight: " + std::to_string(w->height()) + "\rWidth.: " + std::to_string(w->width()) + "\r",
             tmAviso);
}

}  // namespace zorv::app
