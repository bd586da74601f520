/*
 * Turns the raw columns of a commitment or of a rest into the codes the court takes, and reports
 * the ones its lists refuse. ConfereCodigosEmpenho joins the steps: it receives a process already
 * split by ProcessoDoEmpenho, settles the modality, then the process number that depends on it,
 * then the type, history, sub-element, group and application code. A ListasTribunal must be built
 * beforehand, since it loads the lists into the sets those checks read. The creditor and source
 * rules stand apart and depend on their arguments alone.
 */
#include "sagres/regras_empenho.h"

#include "platform/dataset/client_dataset.h"
#include "sagres/consulta_dataset.h"
#include "sagres/formatos_sagres.h"
#include "sagres/perfil_gerador.h"
#include "sagres/secao_sagres.h"
#include "sagres/servicos_escritor.h"
#include "shell/formatacao.h"
#include "shell/listas_tribunal.h"
#include "validation/verificacoes_cadastro.h"

#include <QStringList>

namespace velta {

namespace {

// Walks the whole dataset once and makes one key per record from the given fields, in the given
// order. An inactive dataset yields an empty set; with its list file present, every code would
// then be refused, so the datasets must be open before ListasTribunal is built.
QSet<QString> valores(ClientDataSet& lista, const QStringList& campos)
{
    QSet<QString> chaves;
    if (!lista.active())
        return chaves;
    for (lista.first(); !lista.eof(); lista.next()) {
        QStringList partes;
        for (const QString& campo : campos)
            partes << lista.fieldByName(campo).asString();
        // The separator keeps pairs apart that would otherwise run together: "1" with "23" and
        // "12" with "3" give different keys. ListasTribunal::subElemento has to build its key with
        // the same character and field order.
        chaves.insert(partes.join(u'\x1f'));
    }
    lista.first();
    return chaves;
}

} // namespace

// A number without a slash is padded to six and takes the exercise as its year. With a slash, the
// last five characters before it are kept and the year comes from LICANO: "000123/2023" gives
// "00123". A blank number gives "000000" in the exercise.
ProcessoLicitatorio ProcessoDoEmpenho(const QString& numlic, const QString& licano,
                                      const QString& exercicio)
{
    ProcessoLicitatorio processo;
    const qsizetype barra = numlic.indexOf(u'/');
    if (numlic.trimmed().isEmpty()) {
        processo = {QStringLiteral("000000"), QStringLiteral("0000")};
    } else if (barra < 0) {
        processo = {ZerosEsquerda(numlic, 6), exercicio};
    } else {
        processo = {numlic.left(barra).right(5), licano};
    }
    if (processo.numero.trimmed().isEmpty())
        processo.numero = QStringLiteral("000000");
    if (processo.ano.trimmed().isEmpty())
        processo.ano = QStringLiteral("0000");
    // Has to follow the blank test above, which itself produces "0000": a blank LICANO, a zero one
    // and a blank number thus all end with the exercise as year.
    if (processo.ano.trimmed() == u"0000")
        processo.ano = exercicio;
    return processo;
}

int ModalidadeLicitacao(const QString& licit, SecaoEmpenho secao)
{
    struct Modalidade
    {
        const char* palavra;
        int empenho;
        int restos;
    };
    // The search follows the order of this table, not the position of the words in the text, and
    // is case-sensitive. The sections differ only in the last two rows: "DISPENSA" is 9 for a
    // commitment but 6 for a rest, "INEXI" 9 or 8. Text with none of the words gives 9.
    static constexpr Modalidade modalidades[] = {
        {"PREG", 0, 0},     {"CONCORR", 1, 1}, {"TOMADA", 2, 2},   {"CONVITE", 3, 3},
        {"CONCURSO", 4, 4}, {"LEIL", 5, 5},    {"DISPENSA", 9, 6}, {"INEXI", 9, 8},
    };
    for (const Modalidade& m : modalidades)
        if (licit.contains(QLatin1String(m.palavra)))
            return secao == SecaoEmpenho::Empenho ? m.empenho : m.restos;
    return 9;
}

QString NumeroProcesso(const QString& numero, int modalidade)
{
    // Modalities 9 and 6 send zero whatever number the register holds. An "INEXI" rest is modality
    // 8, so it keeps its number, while the same text on a commitment gives 9 and loses it.
    const QString formatado =
        modalidade == 9 || modalidade == 6 ? QStringLiteral("0") : CodigoSagres(numero, 9);
    return FormataCodigoNumerico(formatado, 6);
}

// The codes are compared as text, so an element must arrive with two digits. Category 3, group 1,
// element 11 is exempt; the same element under group 3 is not.
bool CredorDispensado(const QString& categoria, const QString& grupo, const QString& elemento)
{
    static const QStringList pessoal{
        QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"),
        QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("16"), QStringLiteral("92")};
    static const QStringList auxilios{QStringLiteral("18"), QStringLiteral("46"),
                                      QStringLiteral("48")};
    if (categoria != u"3")
        return false;
    return (grupo == u"1" && pessoal.contains(elemento)) ||
           (grupo == u"3" && auxilios.contains(elemento));
}

QString DocumentoCredor(const QString& audespNumero, const QString& audespTipo)
{
    // Only types 1 and 2 carry a document the court takes; any other type, blank included, sends
    // fourteen zeros.
    return audespTipo == u"1" || audespTipo == u"2" ? audespNumero
                                                    : QStringLiteral("00000000000000");
}

QString HistoricoEmpenho(const QString& produ)
{
    // The cut comes after the cleaning, so the 510 characters are counted on the text actually
    // sent, and a history that cleaning leaves empty gets the stock sentence below.
    QString historico = LimpaTexto(RemoveQuebraLinha(produ)).left(510);
    if (historico.isEmpty())
        return QStringLiteral("NADA FOI INFORMADO NO HISTORICO DO EMPENHO DE DESPESA");
    // The complement has 53 characters, so even a one-character history ends above 50, and the
    // longest one completed here, 49 characters, stays far below 510.
    if (historico.size() < 50)
        historico += QStringLiteral(" TEXTO COMPLEMENTAR DO EMPENHO DE DESPESA DA ENTIDADE");
    return historico;
}

// "EX" is known only among the restos and "AN" only among the commitments; in the other section
// each gives the empty text.
QString TipoEmpenho(const QString& tpem, SecaoEmpenho secao)
{
    if (tpem == u"OR" || tpem == u"AD" || (secao == SecaoEmpenho::Restos && tpem == u"EX"))
        return QStringLiteral("1");
    if (tpem == u"ES" || tpem == u"RD")
        return QStringLiteral("2");
    if (tpem == u"GL")
        return QStringLiteral("3");
    if (tpem == u"AN" && secao == SecaoEmpenho::Empenho)
        return QStringLiteral("4");
    return QString();
}

QString FonteEmpenho(const QString& foninduso, const QString& fongrupo, const QString& foncodigo)
{
    return (foninduso.trimmed().isEmpty() ? QStringLiteral("1") : foninduso) +
           CodigoSagres(fongrupo, 3) +
           (foncodigo.trimmed().isEmpty() ? QStringLiteral("0000") : CompletaZeros(foncodigo, 4));
}

ListasTribunal::ListasTribunal(ServicosEscritor& dm)
    : m_temSub(ExisteListaTribunal(dm.PastaTabelas(), dm.Perfil().arquivoSubElemento)),
      m_temAplicacao(ExisteListaTribunal(dm.PastaTabelas(), dm.Perfil().arquivoCodigoAplicacao))
{
    if (m_temSub)
        m_subElementos = valores(dm.cdsSUB, {QStringLiteral("ELEMENTO"), QStringLiteral("SUB")});
    if (m_temAplicacao)
        m_aplicacoes = valores(dm.cdsVINGRUPO, {QStringLiteral("CODIGO")});
}

bool ListasTribunal::subElemento(const QString& elemento, const QString& sub) const
{
    return m_subElementos.contains(elemento + u'\x1f' + sub);
}

// A court code longer than ten characters wins over the local DESDOBRO and is not looked up:
// characters 11 to 13 are taken, and procurado stays empty. Otherwise DESDOBRO gets a leading
// zero, "15" becoming "015", and is checked only when the list file exists.
SubElemento SubElementoDespesa(const QString& desdobroTce, const QString& desdobro,
                               const QString& elemento, const ListasTribunal& listas)
{
    // The list and the court code hold three-digit sub-elements; the file
    // takes the two that carry the sub-element ("001" is sent as 01, "999"
    // as 99).
    const auto duasCasas = [&](const QString& sub) {
        return elemento + (sub == u"999" ? QStringLiteral("99") : CodigoSagres(sub, 3).right(2));
    };
    SubElemento resultado;
    if (desdobroTce.size() > 10) {
        resultado.codigo = duasCasas(desdobroTce.mid(10, 3));
        return resultado;
    }
    QString codigo = u'0' + desdobro;
    resultado.procurado = codigo;
    // A pair missing from the list falls back to the element's "999", sent as 99. When that is
    // missing too, the code sought is still sent, so element 39 with "015" gives "3915" and the
    // invalid mark.
    if (listas.temSubElementos() && !listas.subElemento(elemento, CodigoSagres(codigo, 3))) {
        if (listas.subElemento(elemento, QStringLiteral("999")))
            codigo = QStringLiteral("999");
        else
            resultado.invalido = true;
    }
    resultado.codigo = duasCasas(codigo);
    return resultado;
}

CodigosEmpenho ConfereCodigosEmpenho(SecaoSagres& secao, const LinhaConsulta& linha,
                                     const ProcessoLicitatorio& processo,
                                     const ListasTribunal& listas, ServicosEscritor& dm,
                                     SecaoEmpenho qual)
{
    static const QString solucao =
        QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\", 1-EMPENHOS");
    const auto texto = [&](QStringView coluna) { return linha[coluna].toString(); };
    const QString nempg = texto(u"NEMPG");
    const bool naEntidade = qual == SecaoEmpenho::Empenho;
    // "[code ] NA ENTIDADE  n NÃO É VÁLIDO" of a commitment, "[code] NÃO É
    // VÁLIDO" of a rest; the sub-element closes with " ]" in both.
    const auto fecho = [&](const QString& antes) {
        return naEntidade ? QStringLiteral(" ] NA ENTIDADE  ") + texto(u"EMPRESA") +
                                QStringLiteral(" NÃO É VÁLIDO")
                          : antes + QStringLiteral("] NÃO É VÁLIDO");
    };

    CodigosEmpenho codigos;
    codigos.modalidade = ModalidadeLicitacao(texto(u"LICIT"), qual);
    // The modality has to be settled before this call, because it decides whether the number is
    // sent or replaced by zero.
    codigos.numeroProcesso = NumeroProcesso(processo.numero, codigos.modalidade);
    codigos.tipoEmpenho = TipoEmpenho(texto(u"TPEM"), qual);
    codigos.historico = HistoricoEmpenho(texto(u"PRODU"));
    const QString natureza =
        QStringList{texto(u"CATEGORIA"), texto(u"GRUPO"), texto(u"MODALIDADE"), texto(u"ELEMENTO")}
            .join(u'.');
    codigos.sub =
        SubElementoDespesa(texto(u"DESDOBRO_TCE"), texto(u"DESDOBRO"), texto(u"ELEMENTO"), listas);
    if (codigos.sub.invalido)
        secao.erro(nempg,
                   QStringLiteral("SUBELEMENTO INFORMADO NO EMPENHO - [") + natureza +
                       QStringLiteral(" (") + codigos.sub.procurado + QStringLiteral(")") +
                       fecho(QStringLiteral(" ")),
                   solucao);

    codigos.grupo = texto(u"FONGRUPO");
    if (!dm.GrupoFonteValido(codigos.grupo)) {
        // Reported before the default may replace the group, so the message shows the value the
        // user has to correct.
        secao.erro(nempg,
                   QStringLiteral("FONTE DE RECURSO INFORMADA NO EMPENHO - [") + codigos.grupo +
                       fecho(QString()),
                   solucao);
        const PerfilGerador::GrupoFonte& regra = dm.Perfil().grupoFonte;
        if (regra.padraoNosEmpenhos)
            codigos.grupo = QString::fromLatin1(regra.padraoDosItens);
    }

    // The lookup uses the three-digit form, while the message shows VINGRUPO as it was typed.
    codigos.aplicacao = CodigoSagres(texto(u"VINGRUPO"), 3);
    if (listas.temAplicacoes() && !listas.aplicacao(codigos.aplicacao))
        secao.erro(nempg,
                   QStringLiteral("CÓDIGO DE APLICAÇÃO INFORMADO NO EMPENHO - [") +
                       texto(u"VINGRUPO") + fecho(QString()),
                   solucao);
    return codigos;
}

} // namespace velta
