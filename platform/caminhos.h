#pragma once
#include <string>

namespace zorv::platform {

// The folder of the running executable (the "program folder"); ZORV_PROGRAM_DIR overrides it.
std::string DiretorioPrograma();
// The executable's file name without folder and extension ("zorv-vendas").
std::string NomePrograma();
// The user's configuration folder: $XDG_CONFIG_HOME, else ~/.config (created when missing).
std::string DiretorioConfiguracaoUsuario();
// The stand-in for the Windows directory: ZORV_WINDOWS_DIR, else the user's configuration folder.
std::string DiretorioWindows();
// The computer's host name; empty when it cannot be had.
std::string NomeHost();

// Joins a folder and a name with "/".
std::string JuntaCaminho(const std::string& dir, const std::string& name);
// Reduces a text made from data to one safe file-name component (no separators, no "..").
std::string NomeArquivoSeguro(const std::string& name);

}  // namespace zorv::platform
