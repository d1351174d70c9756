#pragma once
// Small file routines: folders, file lists, text files and log lines.
#include <string>
#include <string_view>
#include <vector>

namespace zorv::fiscal {

// Trimmed path with a trailing separator ('/', or '\' when the path already uses it); empty stays empty.
std::string CaminhoComBarra(std::string_view caminho);
// Folder of the running executable, with a trailing '/'.
std::string CaminhoAplicacao();
// Names of the entries matching a folder-and-wildcard mask ("dir/*.xml"), optionally with the folder.
void ListarArquivos(std::string_view mascara, std::vector<std::string>& lista, bool comPath = true);
// Writes (or appends) the text, then CR LF when asked; throws zorv::Exception on failure.
void GravarArquivoTexto(const std::string& arquivo, std::string_view texto, bool adicionar = false,
                        bool adicionarQuebra = true);
// Appends the line and CR LF; nothing for an empty name; errors are swallowed.
void GravarLogArquivo(const std::string& arquivo, std::string_view linha, bool traduzirNaoImprimiveis = false);
// Control bytes named ("[STX]", "[CR]") or written as "[code]"; 32..126 copied.
std::string TraduzirNaoImprimiveis(std::string_view texto);

}  // namespace zorv::fiscal
