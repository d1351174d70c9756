#pragma once
// Threaded e-mail sends: one at a time process-wide, events relayed to the main thread.
#include <functional>
#include <memory>

namespace zorv::fiscal {

class TZorvMail;

// Runs a task on the main thread and returns when it has run there.
using TDespachanteMail = std::function<void(const std::function<void()>&)>;
// The main-thread dispatcher of the threaded sends (main/ gives one over Qt's event loop; tests
// give their own). Without one the relayed events run on the worker thread.
void SetDespachanteMail(TDespachanteMail despachante);

class TZorvMailThread {
public:
    // Starts a worker that sends the mail and frees it; no mail raises "MailToClone not specified".
    static void Iniciar(std::unique_ptr<TZorvMail> mail);
    // Waits until no threaded send is running. Not to be called on the main thread while a send
    // may still wait for the dispatcher there.
    static void AguardarEnvios();
};

}  // namespace zorv::fiscal
