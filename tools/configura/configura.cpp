// Writes the stored connection of the current user (the registry stand-in) the way the program's
// first run does, so the demo starts without typing. Usage:
//   zorv-configura SERVER PORT DATABASE USER    (the password is read from standard input)
//   zorv-configura --protegido FILE SECTION KEY (the secret is read from standard input and written
//                                                protected, as the settings window writes it)
//   zorv-configura --certificado STORE FILE.pfx    (imports the PKCS#12 into the certificate store
//                                                folder, its password read from standard input;
//                                                prints the serial number)
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/inicializacao.h"
#include "platform/inifile.h"
#include "platform/protecao.h"
#include "platform/registro.h"
#include "platform/repositoriocertificados.h"

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--protegido") {
        std::string segredo;
        std::getline(std::cin, segredo);
        zorv::platform::TIniFile(argv[2]).WriteString(argv[3], argv[4],
                                                      segredo.empty() ? "" : zorv::platform::ProtegerTexto(segredo));
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--certificado") {
        std::string senha;
        std::getline(std::cin, senha);
        std::ifstream in(argv[3], std::ios::binary);
        std::ostringstream pfx;
        pfx << in.rdbuf();
        try {
            std::cout << zorv::platform::RepositorioCertificados(argv[2]).Importar(pfx.str(), senha) << "\n";
        } catch (const std::exception& e) {
            std::cerr << argv[3] << ": " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (argc != 5) {
        std::cerr << "uso: zorv-configura SERVIDOR PORTA BANCO USUARIO < senha\n";
        return 2;
    }
    std::string senha;
    std::getline(std::cin, senha);
    const std::string conexao = zorv::app::MontaStringConexao(argv[3], argv[1], argv[4], senha, argv[2]);
    const std::string chave =
        zorv::platform::TIniFile(zorv::app::ArquivoZorvIni()).ReadString("CONFIGURACAO", "CHAVE", "#");
    zorv::platform::TRegistry reg(zorv::app::kChaveConexao);
    reg.WriteString("CAMINHO",
                    zorv::platform::ProtegerTexto(zorv::app::EmbaralhaTexto(conexao, chave.empty() ? "#" : chave)));
    reg.WriteString("SERVERNAME", argv[1]);
    return 0;
}
