#pragma once

#include <QChar>
#include <QDir>
#include <QString>

namespace velta {

namespace ini {
class IniFile;
}

// The [KOVA] keys of the suite ini that locate folders and databases, with
// the fallbacks of one key to another already applied.
struct ConfiguracaoSuite
{
    QString ano;               // Ano
    QString servidor;          // Servidor: empty means a local installation
    QString servidorFotos;     // ServidorFOTOS
    QString servidorGrenda;    // ServidorGRENDA, Servidor when empty
    QString soServidor;        // SO_Servidor, "WINDOWS" when missing
    QString caminhoBase;       // Caminho_Base_Dados (server side)
    QString caminhoBaseFotos;  // Caminho_Base_Fotos
    QString diretorioServidor; // Diretorio_Servidor (this workstation's view)
    QString caminhoBaseGrenda; // Caminho_Base_Dados_GRENDA, the base root when empty
    QString diretorioGrenda;   // Diretorio_Servidor_GRENDA, Diretorio_Servidor when blank
    QString diretorioFotos;    // Diretorio_Servidor_FOTOS, Diretorio_Servidor when blank

    static ConfiguracaoSuite le(const ini::IniFile& kova);
};

// Where a folder code leads: the path, and the folder that must exist
// (created when missing) before it is used, when the code asks for one.
struct ResolucaoCaminho
{
    QString caminho;
    QString criar;
};

// The path of a folder code ("D", "B", "TD", "TB", "RTM", "BA3"...) by the
// suite's table. Paths that the database server reads use the server's
// separator ("/" when SO_Servidor is LINUX, else "\"); paths of this
// workstation use separadorLocal, the platform's own. Throws ErroConversao
// when a code needs arithmetic on a year that is not a number.
ResolucaoCaminho ResolveCaminho(const QString& codigo, const ConfiguracaoSuite& suite,
                                QChar separadorLocal = QDir::separator());

// ResolveCaminho on the suite ini as it is now, creating the folder the code
// asks for; throws Erro "Não é possível criar o diretório: ..." when that
// fails.
QString RetornaCaminho(const QString& codigo);

// The path cut just after its first "KOVA_8" (any case, written upper
// case), or the whole path when it holds none.
QString RaizKova(const QString& caminho);

} // namespace velta
