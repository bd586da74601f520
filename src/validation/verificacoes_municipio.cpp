// Coordinate ranges of the IBGE municipalities.
#include "pcasp/regras_texto.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "shell/mensagens.h"
#include "validation/verificacoes_cadastro.h"

#include <QLocale>
#include <utility>

namespace velta {

namespace {

struct Eixo
{
    const char* minimo;
    const char* maximo;
    const char* rotulo;
    const char* erroIntervalo;
    const char* erroVerificacao;
};

constexpr Eixo kLatitude{"LATITUDE_MINIMA", "LATITUDE_MAXIMA",
                         "Latitude entre: ", "Erro ao buscar intervalo de latitude! ",
                         "Erro ao verificar se a latitude esta dentro do intervalo permitido! "};
constexpr Eixo kLongitude{"LONGITUDE_MINIMA", "LONGITUDE_MAXIMA",
                          "Longitude entre: ", "Erro ao buscar intervalo de longitude! ",
                          "Erro ao verificar se a longitude esta dentro do intervalo permitido! "};

QString numero(double valor)
{
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    brasil.setNumberOptions(QLocale::OmitGroupSeparator);
    return brasil.toString(valor, 'f', QLocale::FloatingPointShortest);
}

// The operation's text, a line break and the error's own message.
void mostraErro(const char* texto, const std::exception& erro)
{
    const auto* proprio = dynamic_cast<const Erro*>(&erro);
    const QString detalhe = proprio ? proprio->mensagem() : QString::fromUtf8(erro.what());
    Mensagem(QString::fromUtf8(texto) + QuebraLinha() + detalhe, TipoMensagem::Erro, Botao::OK);
}

} // namespace

QString TVerificacoesCadastro::intervalo(const QString& codigo, bool latitude)
{
    const Eixo& eixo = latitude ? kLatitude : kLongitude;
    if (Aparado(codigo).isEmpty())
        return {};
    try {
        db::Transaction leitura(m_conexao, {db::Isolation::ReadCommitted, true});
        db::ResultSet linha =
            leitura.query(QStringLiteral("SELECT %1, %2 FROM TABMUNICIPIO WHERE CODIGO = ?")
                              .arg(QLatin1String(eixo.minimo), QLatin1String(eixo.maximo)),
                          {Value(Aparado(codigo))});
        QString texto;
        if (linha.next()) {
            double minimo = linha.value(0).toDouble();
            double maximo = linha.value(1).toDouble();
            // MG keeps the ranges without their sign.
            if (m_uf == QLatin1String("MG"))
                std::tie(minimo, maximo) = std::pair(-maximo, -minimo);
            texto = QString::fromUtf8(eixo.rotulo) + numero(minimo) + QStringLiteral(" e ") +
                    numero(maximo);
        }
        linha.close();
        leitura.commit();
        return texto;
    } catch (const std::exception& erro) {
        mostraErro(eixo.erroIntervalo, erro);
        return {};
    }
}

bool TVerificacoesCadastro::coordenadaPermitida(const QString& codigo, const QString& coordenada,
                                                bool latitude)
{
    const Eixo& eixo = latitude ? kLatitude : kLongitude;
    if (Aparado(codigo).isEmpty() || Aparado(coordenada).isEmpty())
        return true;
    try {
        const QString texto = Aparado(coordenada).replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        double valor = texto.toDouble(&ok);
        if (!ok)
            throw ErroConversao(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
        if (m_uf == QLatin1String("MG"))
            valor = -valor;
        db::Transaction leitura(m_conexao, {db::Isolation::ReadCommitted, true});
        const Value achados =
            leitura.scalar(QStringLiteral("SELECT COUNT(*) FROM TABMUNICIPIO WHERE CODIGO = ? "
                                          "AND %1 <= ? AND %2 >= ?")
                               .arg(QLatin1String(eixo.minimo), QLatin1String(eixo.maximo)),
                           {Value(Aparado(codigo)), Value(valor), Value(valor)});
        leitura.commit();
        return achados.toInt64() > 0;
    } catch (const std::exception& erro) {
        mostraErro(eixo.erroVerificacao, erro);
    }
    // A check that could not be made is never a pass.
    return false;
}

QString TVerificacoesCadastro::GetIntervaloLatitude(const QString& CodCidade_IBGE)
{
    return intervalo(CodCidade_IBGE, true);
}

QString TVerificacoesCadastro::GetIntervaloLongitude(const QString& CodCidade_IBGE)
{
    return intervalo(CodCidade_IBGE, false);
}

bool TVerificacoesCadastro::LatitudePermitida(const QString& CodCidade_IBGE,
                                              const QString& Latitude)
{
    return coordenadaPermitida(CodCidade_IBGE, Latitude, true);
}

bool TVerificacoesCadastro::LongitudePermitida(const QString& CodCidade_IBGE,
                                               const QString& Longitude)
{
    return coordenadaPermitida(CodCidade_IBGE, Longitude, false);
}

} // namespace velta
