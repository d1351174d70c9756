/*
 * Sends a mail on a detached worker thread and passes its events to a dispatcher, if one is set.
 * Iniciar counts the send and starts executar, which wraps the mail's handlers, runs MailProcess,
 * frees the mail and lowers the count. AguardarEnvios sleeps on that same count until it is zero.
 */
#include "fiscal/services/zorvmailthread.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "fiscal/services/zorvmail.h"
#include "platform/exception.h"

namespace zorv::fiscal {

namespace {

struct EstadoEnvios {
    std::mutex despachanteMutex;
    TDespachanteMail despachante;
    // Lets one threaded send run at a time.
    std::mutex envio;
    std::mutex contagem;
    std::condition_variable terminou;
    int ativos = 0;
};

EstadoEnvios& estado() {
    static EstadoEnvios e;
    return e;
}

void noPrincipal(const std::function<void()>& tarefa) {
    TDespachanteMail d;
    {
        std::lock_guard<std::mutex> l(estado().despachanteMutex);
        // Copied out so the task runs without the lock; a handler that calls SetDespachanteMail
        // would otherwise deadlock.
        d = estado().despachante;
    }
    if (d)
        d(tarefa);
    else
        tarefa();
}

void executar(std::unique_ptr<TZorvMail> mail) {
    auto& e = estado();
    {
        const TZorvMailNotify antes = mail->OnBeforeMailProcess;
        const TZorvOnMailProcess processo = mail->OnMailProcess;
        const TZorvMailNotify depois = mail->OnAfterMailProcess;
        const TZorvOnMailException excecao = mail->OnMailException;
        // Held through the handlers and the freeing of the mail; later workers are already counted
        // but wait here.
        std::lock_guard<std::mutex> vez(e.envio);
        if (antes) mail->OnBeforeMailProcess = [antes](TZorvMail& m) { noPrincipal([&] { antes(m); }); };
        if (processo)
            mail->OnMailProcess = [processo](TZorvMail& m, TMailStatus s) { noPrincipal([&] { processo(m, s); }); };
        if (depois) mail->OnAfterMailProcess = [depois](TZorvMail& m) { noPrincipal([&] { depois(m); }); };
        // Set even without a user handler: clearing the flag turns a failed step into an abort,
        // swallowed below. The user's own choice, r, is ignored.
        mail->OnMailException = [excecao](TZorvMail& m, const std::exception& x, bool& relancar) {
            if (excecao)
                noPrincipal([&] {
                    bool r = false;
                    excecao(m, x, r);
                });
            relancar = false;
        };
        mail->UseThread = false;
        try {
            mail->MailProcess();
        } catch (...) {
            // A failed threaded send ends quietly after OnMailException.
        }
        mail.reset();
    }
    // The mail and the handler copies are gone by now, so a finished send uses none of them once
    // AguardarEnvios returns.
    std::lock_guard<std::mutex> l(e.contagem);
    --e.ativos;
    e.terminou.notify_all();
}

}  // namespace

void SetDespachanteMail(TDespachanteMail despachante) {
    std::lock_guard<std::mutex> l(estado().despachanteMutex);
    estado().despachante = std::move(despachante);
}

void TZorvMailThread::Iniciar(std::unique_ptr<TZorvMail> mail) {
    if (!mail) throw platform::Exception("MailToClone not specified");
    auto& e = estado();
    {
        std::lock_guard<std::mutex> l(e.contagem);
        // Counted before the thread exists, so AguardarEnvios called right after Iniciar already
        // waits for it; the catch undoes this if no thread starts.
        ++e.ativos;
    }
    try {
        std::thread(executar, std::move(mail)).detach();
    } catch (...) {
        std::lock_guard<std::mutex> l(e.contagem);
        --e.ativos;
        throw;
    }
}

void TZorvMailThread::AguardarEnvios() {
    auto& e = estado();
    std::unique_lock<std::mutex> l(e.contagem);
    e.terminou.wait(l, [&] { return e.ativos == 0; });
}

}  // namespace zorv::fiscal
