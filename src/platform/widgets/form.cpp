#include "platform/widgets/form.h"

#include <QMetaObject>
#include <QObject>
#include <QStringList>

namespace velta {

namespace {

IVisualizacaoPagina* g_receptor = nullptr;

} // namespace

void DefineVisualizacaoPagina(IVisualizacaoPagina* receptor)
{
    g_receptor = receptor;
}

IVisualizacaoPagina* VisualizacaoPaginaAtual()
{
    return g_receptor;
}

QString NomeClasse(const ::QObject& objeto)
{
    const QVariant proprio = objeto.property(kPropriedadeNomeClasse);
    if (proprio.isValid())
        return proprio.toString();
    const QString nome = QString::fromLatin1(objeto.metaObject()->className());
    const qsizetype fim = nome.lastIndexOf(QLatin1String("::"));
    return fim < 0 ? nome : nome.mid(fim + 2);
}

bool ExcluidoDaVisualizacao(const QString& nomeClasse)
{
    static const QStringList excluidos = {
        QStringLiteral("TfrmAguardeVista"), QStringLiteral("TFrmFundo"),
        QStringLiteral("TFrmFundo2"),       QStringLiteral("TFrmFundo3"),
        QStringLiteral("TFrmFundo4"),       QStringLiteral("TFrmFundo5"),
        QStringLiteral("TFrmAguarde"),      QStringLiteral("TFrmPesquisaEmpresa"),
        QStringLiteral("TFrmEspera"),       QStringLiteral("TFrmSelecionaEntidade"),
        QStringLiteral("TFrmSelEntidade"),  QStringLiteral("TfrmCarregando"),
        QStringLiteral("TFrmConectando"),   QStringLiteral("TFrmAtuModulo"),
        QStringLiteral("TFrmDiretorio"),    QStringLiteral("TFrmSenha"),
        QStringLiteral("TForm1"),
    };
    return excluidos.contains(nomeClasse, Qt::CaseSensitive);
}

void AoExibirForm(const QWidget& janela)
{
    const QString nome = NomeClasse(janela);
    if (g_receptor && !ExcluidoDaVisualizacao(nome))
        g_receptor->PageView(nome, nome);
}

} // namespace velta
