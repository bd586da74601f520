#include "sagres/formatos_sagres.h"

#include "controls/cpf_cnpj.h"
#include "shell/formatacao.h"

namespace velta {

QString ValorSagres(Currency valor)
{
    return FormataCodigoDecimal(FormataValor(2, valor), 16);
}

QString NumeroNeutro(Currency valor)
{
    QString texto = valor.toString(Currency::kScale);
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto;
}

QString TextoSagres(const QString& texto, int comprimento)
{
    return RemoveQuebraLinha(LimpaTexto(texto)).left(comprimento);
}

QString TextoData(const Value& data)
{
    if (data.isNull())
        return QString();
    return data.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString ValidaCpfCnpj(const QString& Documento)
{
    const QString zeros(14, u'0');
    if (Documento.size() == 14) {
        TEvCheckCNPJ cnpj;
        cnpj.setCNPJ(Documento);
        return cnpj.Valid() ? Documento : zeros;
    }
    if (Documento.size() == 11) {
        TEvCheckCPF cpf;
        cpf.setCPF(Documento);
        return cpf.Valid() ? Documento : zeros;
    }
    return zeros;
}

QString ReferenciaEnvio(const QDate& fimDoPeriodo)
{
    return fimDoPeriodo.toString(QStringLiteral("MM.yyyy"));
}

} // namespace velta
