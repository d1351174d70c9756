#pragma once
// The Galera cluster of scripts/db-start --galera, as the tests see it.
#include <sys/types.h>

#include <map>
#include <string>

#include "platform/db/conexao.h"
#include "pos/gravavenda.h"

namespace zorv::test {

// A terminal's ticket of the demo shop: CupomTMP with two items (products 1 and 3); throws when
// it cannot be made.
void PreparaCupom(platform::Conexao& c);
// The payment of that ticket (R$ 20,00 in cash, R$ 0,12 change) by the demo user.
pos::DadosVenda DadosVendaDoCupom();

class Galera {
public:
    // The cluster of ZORV_GALERA_DIR; disponivel() false without one.
    Galera();
    bool disponivel() const { return nos_ > 0; }
    int nos() const { return nos_; }
    // A value of node i's env file (1-based): ZORV_DB_PORT, ZORV_DB_PASSWORD, ...
    std::string valor(int no, const std::string& chave) const;
    // The program's connection string for the database on node i.
    std::string stringConexao(int no, const std::string& banco) const;
    pid_t pid(int no) const;
    // SIGKILL to the node's server, by its PID; waits until it is gone.
    void matar(int no) const;
    // Starts the node again and waits (bounded) until it is Synced with every node; false on time-out.
    bool reiniciar(int no) const;
    // The node's wsrep_local_state_comment ("Synced"...), "" when it does not answer.
    std::string estado(int no) const;

private:
    int nos_ = 0;
    std::string pasta_;
    std::map<int, std::map<std::string, std::string>> env_;
};

}  // namespace zorv::test
