#pragma once
#include <utility>

namespace zorv::platform {

// Runs an action when the scope ends, by return or by exception, unless dismissed first.
// The action must not throw.
template <typename Acao>
class AoSair {
public:
    explicit AoSair(Acao acao) : acao_(std::move(acao)) {}
    AoSair(const AoSair&) = delete;
    AoSair& operator=(const AoSair&) = delete;
    ~AoSair() {
        if (ativo_) acao_();
    }
    // The action will not run.
    void dispensar() noexcept { ativo_ = false; }

private:
    Acao acao_;
    bool ativo_ = true;
};

}  // namespace zorv::platform
