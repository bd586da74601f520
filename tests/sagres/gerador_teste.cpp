/*
 * Drives the generator without a window: the constructor ties the data module to the headless
 * screen, a month is chosen, then _Gerar runs and its messages are read back from that screen. The
 * member functions forward to the free ones, which also serve a module and screen held elsewhere.
 */
#include "gerador_teste.h"

namespace velta::test {

GeradorTeste::GeradorTeste(int ano) : instalacao(ano)
{
    dm = std::make_unique<TdmGeraArquivoXML2023>(instalacao.contexto());
    dm->DefineTela(&tela);
    dm->DefineIntervaloTela(0);
    dm->_Show();
}

void EscolheMes(TdmGeraArquivoXML& dm, TelaSemJanela& tela, const InstalacaoGerador& instalacao,
                int mes)
{
    // Months 1 to 12 sit one place lower in the list, so 3 gives index 2, while 13 and above are
    // their own index; 12 is never picked.
    const int indice = mes >= 13 ? mes : mes - 1;
    tela.escolheMes(MesesSagres().at(indice), indice);
    dm._ComboMesChange();
    dm.CaminhoTXT = instalacao.pastaSaida();
    dm.CODEMPRESA = QStringLiteral("1");
    dm.CODUNIDADE = QStringLiteral("12345");
    dm.LBLNOME = QStringLiteral("PREFEITURA MUNICIPAL DE VILA AZUL");
    dm.DOCCONTADOR = QString::fromLatin1(kCpfContador);
    dm.DOCGESTOR = QString::fromLatin1(kCpfGestor);
}

QStringList Gera(TdmGeraArquivoXML& dm, const TelaSemJanela& tela)
{
    // The screen keeps earlier messages, so only those past this count belong to the run.
    const std::size_t antes = tela.mensagens().size();
    dm._Gerar();
    QStringList textos;
    for (std::size_t i = antes; i < tela.mensagens().size(); ++i)
        textos << tela.mensagens()[i].texto;
    return textos;
}

void GeradorTeste::escolheMes(int mes)
{
    EscolheMes(*dm, tela, instalacao, mes);
}

QStringList GeradorTeste::gera()
{
    return Gera(*dm, tela);
}

QString GeradorTeste::ultimaMensagem() const
{
    return tela.mensagens().empty() ? QString() : tela.mensagens().back().texto;
}

QStringList GeradorTeste::perguntas() const
{
    QStringList textos;
    for (const auto& m : tela.mensagens())
        if (m.pergunta)
            textos << m.texto;
    return textos;
}

} // namespace velta::test
