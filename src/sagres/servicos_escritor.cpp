/*
 * Holds the service functions that need no knowledge of the window: opening a file's document from
 * the profile, checking a funding-source group and reshaping commitment numbers.
 */
#include "sagres/servicos_escritor.h"

#include "sagres/formatos_sagres.h"
#include "sagres/perfil_gerador.h"
#include "validation/verificacoes_cadastro.h"

namespace velta {

std::unique_ptr<DocumentoSagres> ServicosEscritor::AbreDocumento(const QString& arquivo)
{
    const AberturaDocumento& abertura = Perfil().abertura(arquivo);
    auto documento = std::make_unique<DocumentoSagres>(
        PastaDeEscrita, arquivo + QStringLiteral(".xml"), abertura.raiz, abertura.declaracoes,
        Perfil().herdaPrefixo);
    // Written before the document is handed out, so callers add only their own elements.
    documento->escreveCabecalho(Cabecalho(), abertura.prefixoCabecalho);
    return documento;
}

bool ServicosEscritor::GrupoFonteValido(const QString& grupo)
{
    if (!Perfil().grupoFonte.pelaListaDoTribunal)
        return Verificacoes().VALIDA_GRUPO_FR(grupo);
    if (!cdsFONGRUPO.active())
        return false;
    const QString codigo = CodigoSagres(grupo, 3);
    bool achado = false;
    // The step runs once more after a match, leaving the cursor past it; the rewind below returns
    // the shared list to its start.
    for (cdsFONGRUPO.first(); !achado && !cdsFONGRUPO.eof(); cdsFONGRUPO.next())
        achado = cdsFONGRUPO.fieldByName(QStringLiteral("CODIGO")).asString() == codigo;
    cdsFONGRUPO.first();
    return achado;
}

QString ServicosEscritor::ReformataCodigo(const QString& Numero, const QString& Formato)
{
    if (Formato == u"D") {
        // Drops the character between the two number groups: 123/456 becomes 0123456 and 1234/567
        // becomes 1234567, seven digits either way.
        if (Numero.size() == 7)
            return u'0' + Numero.mid(0, 3) + Numero.mid(4, 3);
        return Numero.mid(0, 4) + Numero.mid(5, 3);
    }
    if (Formato == u"M" && Numero.size() == 6)
        return u'0' + Numero;
    return Numero;
}

QString ServicosEscritor::ValidaCpfCnpj(const QString& Documento)
{
    return velta::ValidaCpfCnpj(Documento);
}

} // namespace velta
