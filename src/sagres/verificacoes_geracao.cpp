/*
 * Runs the checks and preparations that come before the SAGRES files are generated. Each method
 * returns true to go on and false to stop, and a stop comes after a message or a question to the
 * user. Some also leave work behind for later steps: the court tables are loaded, the entity
 * filter is built, the journal's number range and suppliers are stored, and bank accounts and
 * January dates are written to the database. The order therefore matters; verificaBalancete, for
 * one, reads the filter that defineFiltroEmpresa sets.
 */
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sagres/consulta_dataset.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/preparacao_mensal.h"
#include "sagres/relatorios_gerador.h"
#include "shell/formatacao.h"
#include "shell/listas_tribunal.h"

#include <optional>
#include <QDir>
#include <QFile>

namespace velta {

namespace {

// The wait window for the life of one check, closed however it ends.
class Aguarde
{
public:
    Aguarde(TdmGeraArquivoXML& dm, const QString& texto) : m_dm(dm)
    {
        m_dm.JanelaAuxiliar(QStringLiteral("CRIAR"), QStringLiteral("AGUARDE"), texto);
    }
    // Runs on every way out of the check, early returns and exceptions included, so the window
    // needs no closing call of its own. Questions asked inside the check appear while it is still
    // open.
    ~Aguarde() { m_dm.JanelaAuxiliar(QStringLiteral("DESTRUIR"), QStringLiteral("AGUARDE")); }
    // A copy would send DESTRUIR a second time for the same window.
    Aguarde(const Aguarde&) = delete;
    Aguarde& operator=(const Aguarde&) = delete;

private:
    // Only a reference is held, so the data module has to outlive the object, as it does when the
    // object is a local of one of its methods.
    TdmGeraArquivoXML& m_dm;
};

std::optional<int> inteiro(const QString& texto)
{
    bool ok = false;
    const int numero = texto.trimmed().toInt(&ok);
    // An empty result keeps bad text apart from a real zero: " 12 " gives 12, "0" gives 0, and
    // "12a" or an empty text gives nothing.
    return ok ? std::optional<int>(numero) : std::nullopt;
}

// The digits of a bank field up to its "-", and of the at most two
// characters after it ("0" when there are none).
std::pair<QString, QString> numeroEDigito(const QString& texto)
{
    const qsizetype traco = texto.indexOf(u'-');
    // Without a "-" the whole field is the number and no digit is split off its end: "12345" gives
    // 12345 and "0".
    if (traco < 0)
        return {SomenteNumeros(texto), QStringLiteral("0")};
    // Only the first "-" divides the field, and two characters at most are read after it: "1234-5"
    // gives 1234 and 5, while "1234-567" gives 1234 and 56.
    const QString digito = SomenteNumeros(texto.mid(traco + 1, 2));
    return {SomenteNumeros(texto.left(traco)), digito.isEmpty() ? QStringLiteral("0") : digito};
}

const QString kMenuRateio = QStringLiteral(
    "Entre no módulo contas, no menu \"Conta Corrente\" - \"6-Ordem de pagamento\" - "
    "\"6-Efetuar Rateio dos cheques p/ empenhos\"");

} // namespace

// The database's exercise decides the layout: a run in the layout of
// another year, or under a suite ini of another year (whose database the
// next connection would open), writes nothing, not even the settings.
bool TdmGeraArquivoXML::verificaExercicioDaBase()
{
    const QString daBase = ExercicioDaBase(m_contexto);
    QString divergencia = DivergenciaDeExercicio(m_contexto, daBase);
    const QString doLayout = QString::number(m_perfil.ano);
    // The layout is compared only when the first comparison found nothing, so the user sees a
    // single message. With a layout of 2024 and a database of 2023 the texts differ and the run
    // stops. They are compared as text, so "2024" has to be written the same way on both sides.
    if (divergencia.isEmpty() && daBase != doLayout)
        divergencia = QStringLiteral("Este Gerador é do Layout de ") + doLayout +
                      QStringLiteral(" e a Base de Dados é do Exercício ") + daBase +
                      QStringLiteral("!\rNenhum Arquivo foi Gerado: Feche o Gerador e Abra-o "
                                     "Novamente.");
    if (divergencia.isEmpty())
        return true;
    Informa(divergencia);
    return false;
}

bool TdmGeraArquivoXML::verificaMes()
{
    // The index is -1 when the month was typed by hand, which counts as no choice. The separator
    // has a valid index, 12, so it has to be caught by its text; COMBOMESSAGRES must already hold
    // the chosen item when this runs.
    const int indice = ComandoTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_INDEX"),
                                   ControleTela::CboMesSagres)
                           .toInt();
    // The separator line of the list is no month: it would give the files
    // "==" as their month.
    if (indice < 0 || COMBOMESSAGRES.startsWith(QStringLiteral("=="))) {
        Informa(QStringLiteral("Escolha o Mês de Referência !"), m_perfil.tiposDeMensagem.campos);
        ComandoTela(QStringLiteral("COMBO"), QStringLiteral("FOCO"), ControleTela::CboMesSagres);
        return false;
    }
    return true;
}

bool TdmGeraArquivoXML::verificaExercicio()
{
    // Only the length is tested here: "2024" passes and "24" does not. Later checks turn the same
    // text into a number to build dates and query parameters.
    if (MEXER.size() != 4) {
        Informa(QStringLiteral("O Exercício (") + MEXER + QStringLiteral(") não é Válido!"),
                m_perfil.tiposDeMensagem.campos);
        return false;
    }
    return true;
}

bool TdmGeraArquivoXML::verificaEntidade()
{
    // Only an empty code is caught here; whether it is a number is tested by defineFiltroEmpresa.
    if (CODEMPRESA.isEmpty()) {
        Informa(QStringLiteral("Entidade Contábil, Não Pode Ficar Vázio!"),
                m_perfil.tiposDeMensagem.campos);
        ComandoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), ControleTela::EdEmpresa);
        return false;
    }
    return true;
}

bool TdmGeraArquivoXML::verificaPasta()
{
    // The flag records the earlier creation of the folder, and the test on disk catches one that
    // has disappeared since. Both must hold.
    if (!m_pastaCriada || !QDir(PastaDeEscrita).exists()) {
        Informa(
            QStringLiteral("Caminho Onde Serão Salvos o Arquivos Não Existe ou Está Inacessível!"),
            m_perfil.tiposDeMensagem.campos);
        ComandoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), ControleTela::EdCaminho);
        return false;
    }
    return true;
}

bool TdmGeraArquivoXML::verificaVersaoScripts()
{
    const int versao =
        Consulta(QStringLiteral("SELECT MAX(NROSCRIPT) FROM VERSAO")).valor(0, 0).toInt();
    const int minima = m_perfil.versaoMinimaScripts;
    // The highest script number in the database counts, and the minimum itself is enough: with a
    // minimum of 500, version 499 stops the run and 500 passes.
    if (versao < minima) {
        Informa(QStringLiteral("O GRENDA está desatualizado, faça a Atualização Antes de "
                               "Continuar!\rVersão mínima é a %1!")
                    .arg(minima));
        return false;
    }
    return true;
}

bool TdmGeraArquivoXML::verificaUnidadesJaneiro()
{
    // In the other months the check ends here, before the wait window opens and the queries run.
    if (!Periodo.janeiro())
        return true;
    Aguarde aguarde(
        *this, QStringLiteral("Aguarde! Verificando problemas com as Unidades Orçamentárias!"));
    // The question is asked only when duplicates were found, after their warning and listings have
    // been shown. The user may go on in spite of them, while verificaUnidades stops the run
    // outright on the same finding.
    if (VerificaUnidadesDuplicadas() &&
        Pergunta(QStringLiteral("Foi Encontrado Problemas com as Unidades Orçamentárias!, "
                                "Deseja Interromper a Exportação?")))
        return false;
    return true;
}

bool TdmGeraArquivoXML::verificaCpfs()
{
    // An untouched mask contains no digits and so counts as empty, although its text has 14
    // characters. The accountant is tested before the manager, so with both missing the user is
    // told of the accountant first and the focus goes there.
    if (SomenteNumeros(DOCCONTADOR).trimmed().isEmpty()) {
        Informa(QStringLiteral("Informe o CPF do Contador Responsável pela Geração dos Arquivos!!"),
                m_perfil.tiposDeMensagem.campos);
        ComandoTela(QStringLiteral("MASKEDIT"), QStringLiteral("FOCO"), ControleTela::EdContador);
        return false;
    }
    if (SomenteNumeros(DOCGESTOR).trimmed().isEmpty()) {
        Informa(QStringLiteral("Informe o CPF do Gestor Responsável pela Geração dos Arquivos!!"),
                m_perfil.tiposDeMensagem.campos);
        ComandoTela(QStringLiteral("MASKEDIT"), QStringLiteral("FOCO"), ControleTela::EdGestor);
        return false;
    }
    return true;
}

bool TdmGeraArquivoXML::listaRestosSemUnidade()
{
    const ResultadoConsulta restos = Consulta(QStringLiteral(
        "SELECT D.EMPRESA, CAST('EMPENHO' AS VARCHAR(10)) AS TIPO, P.NEMPG AS CHAVE, "
        "P.CODLO_ANT AS VALOR, "
        "CAST('CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL' AS VARCHAR(80)) "
        "AS ERRO, "
        "CAST('ALTERE O EMPENHO DE RESTOS A PAGAR INFORMANDO UMA UNIDADE EXISTENTE' "
        "AS VARCHAR(80)) AS SOLUCAO "
        "FROM CALCULA_APAGAR('01.01.2010') R "
        "JOIN DESDIS D ON D.FICHA = R.FICHA "
        "JOIN DESPES P ON P.PKEMP = R.PKEMP "
        "WHERE P.CODLO_ANT IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM TABUNIDADE U WHERE U.CODLO = P.CODLO_ANT) "
        "ORDER BY 1, 2"));
    if (!restos.vazio())
        ImprimeRelatorio(*RelRestosSemUnidade(restos, Cliente(), MEXER));
    // The listing is for information only: the result is true with or without rows, so this step
    // does not stop a run.
    return true;
}

bool TdmGeraArquivoXML::verificaUnidades()
{
    Aguarde aguarde(*this, QStringLiteral("Verificando unidades orçamentárias"));
    // No choice is offered here. The shared check has already printed its listings by the time
    // this message says that the run will be interrupted.
    if (VerificaUnidadesDuplicadas()) {
        Informa(QStringLiteral("Unidade Orçamentária duplicada. O processo será interrompido!"));
        return false;
    }
    return true;
}

bool TdmGeraArquivoXML::verificaCadastrosMorpa()
{
    struct Cadastro
    {
        const char* tabela;
        const char* mensagem;
    };
    static const Cadastro cadastros[] = {
        {"MORPA_AGENTEPOLITICO",
         "Não foi Encontrado Nenhum Agente Político Cadastro, Cadastre-os antes de "
         "Continuar!\rAcesse o Menu \"Cadastros Auxiliares\" > \"Cadastro de Agentes "
         "Políticos\""},
        {"MORPA_ORDENADOR",
         "Não foi Encontrado Nenhum Ordenador de Despesa Cadastro, Cadastre-os antes de "
         "Continuar!\rAcesse o Menu \"Cadastros Auxiliares\" > \"Cadastro de Ordenadores de "
         "Despesas\""},
        {"MORPA_GESTOR",
         "Não foi Encontrado Nenhum Gestor Cadastro, Cadastre-os antes de Continuar!\rAcesse o "
         "Menu \"Cadastros Auxiliares\" > \"Cadastro de Gestores\""},
    };
    // The tables are tested in the order of the array and the first empty one ends the check, so
    // the user gets one message at a time.
    for (const Cadastro& cadastro : cadastros) {
        // A placeholder cannot stand for a table name, so it is joined to the text; it comes only
        // from the fixed array above. One row is enough to prove that the table is filled.
        const QString sql =
            QStringLiteral("SELECT FIRST 1 1 FROM ") + QString::fromLatin1(cadastro.tabela);
        if (Consulta(sql).vazio()) {
            // The messages contain accents and are read as UTF-8, while the table names are plain
            // ASCII and can be read as Latin-1.
            Informa(QString::fromUtf8(cadastro.mensagem));
            return false;
        }
    }
    return true;
}

bool TdmGeraArquivoXML::carregaTabelasTribunal()
{
    struct Tabela
    {
        ClientDataSet* destino;
        QString arquivo;
    };
    // Each list goes into a dataset of the data module, where it stays for later steps. The name
    // in nomeXMLFonte must be set before this runs.
    const Tabela tabelas[] = {
        {&cdsSUB, m_perfil.arquivoSubElemento},
        {&cdsFONGRUPO, nomeXMLFonte},
        {&cdsVINGRUPO, m_perfil.arquivoCodigoAplicacao},
    };
    for (const Tabela& tabela : tabelas) {
        // The first list that cannot be loaded ends the check; those before it remain loaded.
        if (!CarregaListaTribunal(*tabela.destino, m_contexto.pastaTabelas, tabela.arquivo)) {
            Informa(QStringLiteral("Para essa versão do Sagres é necessário um arquivo de "
                                   "parâmetros que não foi encontrado!\rAtualize o sistema "
                                   "baixando o módulo: \"KOVA - Auxiliares (Grenda)\""));
            return false;
        }
    }
    return true;
}

bool TdmGeraArquivoXML::verificaCategorias()
{
    // A category matters only if it has no court code, null or empty, and a commitment of a budget
    // ficha uses it as its current or its previous category. Unused categories without a code
    // raise no question.
    const bool semCodigo =
        !Consulta(QStringLiteral(
                      "SELECT FIRST 1 T.CATEC FROM TABCATEC T "
                      "WHERE (T.COD_TCE IS NULL OR T.COD_TCE = '') "
                      "AND EXISTS (SELECT 1 FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA "
                      "WHERE D.EXTRA = 'N' AND (P.CATEC = T.CATEC OR P.CATEC_ANT = T.CATEC))"))
             .vazio();
    // The question is whether to interrupt, so a yes becomes false. When all the used categories
    // have a code, the question is not asked.
    return !semCodigo ||
           !Pergunta(QStringLiteral(
               "Para essa versão do Sagres é extramente recomendável \rque seja feito o "
               "ralacionamento das categorias econômicas,\rpara isso acesse nesse módulo o menu "
               "\"Relacionamento das Tabelas\" \rsub item \"Relacionamento das Categorias "
               "Econômicas\"\r\rDeseja interromper a Geração dos Arquivos?"));
}

bool TdmGeraArquivoXML::verificaRateiosSemIdentificacao()
{
    // The inner join finds orders that do have apportionment rows but whose rows lack an ID.
    // Orders with no such row at all are left to verificaPagamentosSemRateio, which uses a left
    // join. The period's first and last days are both included.
    const ResultadoConsulta rateios =
        Consulta(QStringLiteral("SELECT FIRST 1 O.ORDPG FROM ORDPAG O "
                                "JOIN RATEIO_PAGAMENTO R ON R.ORDPG = O.ORDPG "
                                "WHERE R.ID IS NULL AND O.COMP = 'S' AND O.DTPAG BETWEEN ? AND ?"),
                 {Periodo.DtIni(), Periodo.DtFim()});
    if (!rateios.vazio()) {
        Informa(QStringLiteral("Foram encontrados alguns pagamentos sem especificação do "
                               "empenho!\r") +
                kMenuRateio);
        return false;
    }
    return true;
}

bool TdmGeraArquivoXML::verificaPagamentosSemRateio()
{
    // The left join gives a null R.ID in two cases: the order has no apportionment row, or it has
    // one without an ID. Both are caught here.
    const ResultadoConsulta pagamentos =
        Consulta(QStringLiteral("SELECT O.ORDPG, O.ORDPGSEQ, O.EMPRESA FROM ORDPAG O "
                                "LEFT JOIN RATEIO_PAGAMENTO R ON R.ORDPG = O.ORDPG "
                                "WHERE R.ID IS NULL AND O.COMP = 'S' AND O.DTPAG BETWEEN ? AND ? "
                                "ORDER BY O.ORDPG"),
                 {Periodo.DtIni(), Periodo.DtFim()});
    if (pagamentos.vazio())
        return true;
    // Both answers stop the run. A no only adds a message naming the first order found, by its
    // sequence number and entity, as a place to start looking.
    if (!Pergunta(QStringLiteral("Foram encontrados alguns pagamentos sem especificação do "
                                 "empenho!\r") +
                      kMenuRateio + u'!',
                  m_perfil.tiposDeMensagem.perguntasDoRateio))
        Informa(QStringLiteral("Se o Rateio já foi efetuado. Então verifique um possível "
                               "problema com a ORDEM DE PAGAMENTO N.") +
                pagamentos.valor(0, u"ORDPGSEQ").toString() + QStringLiteral(" ENTIDADE:") +
                pagamentos.valor(0, u"EMPRESA").toString() + u'!');
    return false;
}

bool TdmGeraArquivoXML::verificaRateiosDivergentes()
{
    // The apportioned and the paid sums are compared per commitment after both are cast to two
    // decimals, so smaller fractions do not count. Payments of 100.00 against shares of 60.00 and
    // 39.99 are reported, since 99.99 differs. A commitment present on only one side is lost in
    // the join and not compared. The period is bound twice, once for each inner query.
    const ResultadoConsulta empenhos =
        Consulta(QStringLiteral(
                     "SELECT A.NEMPG FROM "
                     "(SELECT R.PKEMP, R.NEMPG, CAST(SUM(R.VALOR) AS NUMERIC(14,2)) AS RATEADO "
                     " FROM RATEIO_PAGAMENTO R WHERE R.DTLAN BETWEEN ? AND ? AND R.ITEM <> '99999' "
                     " GROUP BY R.PKEMP, R.NEMPG) A "
                     "JOIN (SELECT S.PKEMP, CAST(SUM(S.VAPAG) AS NUMERIC(14,2)) AS PAGO "
                     " FROM DESSUB S WHERE S.DTPAG BETWEEN ? AND ? GROUP BY S.PKEMP) B "
                     "ON B.PKEMP = A.PKEMP "
                     "WHERE A.RATEADO <> B.PAGO ORDER BY A.NEMPG"),
                 {Periodo.DtIni(), Periodo.DtFim(), Periodo.DtIni(), Periodo.DtFim()});
    if (empenhos.vazio())
        return true;
    // As with the payments without apportionment, the answer only decides whether the first
    // commitment is named; the result is false either way.
    if (!Pergunta(QStringLiteral("Foram encontrados alguns Empenhos com problemas no rateio de "
                                 "pagamento!\r") +
                      kMenuRateio + u'!',
                  m_perfil.tiposDeMensagem.perguntasDoRateio))
        Informa(QStringLiteral("Se o Rateio já foi efetuado. Então verifique um possível "
                               "problema com o empenho N.") +
                empenhos.valor(0, 0).toString().trimmed() + u'!');
    return false;
}

// The entity and the management unit reach SQL only as parsed integers.
bool TdmGeraArquivoXML::defineFiltroEmpresa()
{
    // The text is turned into a number before any query uses it, and the number is what gets bound
    // and passed on. "3" and " 3 " mean the same entity, and "3A" stops the run with the focus on
    // its field.
    const std::optional<int> empresa = inteiro(CODEMPRESA);
    if (!empresa) {
        Informa(QStringLiteral("O Código da Entidade Contábil (") + CODEMPRESA +
                    QStringLiteral(") não é um Número Válido!"),
                m_perfil.tiposDeMensagem.campos);
        ComandoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), ControleTela::EdEmpresa);
        return false;
    }
    const Value tipo =
        Consulta(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = ?"), {*empresa})
            .valor(0, 0);
    const QString tipoTexto = tipo.toString().trimmed();
    // The scope chosen below depends on the type, so an entity without one cannot be given a
    // filter.
    if (tipoTexto.isEmpty()) {
        Informa(QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu "
                               "\"Cadastro Auxiliares\" - \"14-Entidades Contábeis\" - \"TIPO "
                               "DE ENTIDADE\""));
        return false;
    }
    // Only type "1" can be taken by management unit; every other type counts as 0 and stands for
    // the entity alone. For type 1 with consolidadoPelaUnidade true, a ticked box selects the
    // whole unit and an unticked one the entity; with it false the two are reversed.
    const int tipoEntidade = tipoTexto == u"1" ? 1 : 0;
    const bool consolidado = ComandoTela(QStringLiteral("CHECKBOX"), QStringLiteral("PEGA_CHECKED"),
                                         ControleTela::ChConsolidado)
                                 .toBool();
    // The layout says which scope the ticked box stands for.
    const bool pelaUnidade = tipoEntidade == 1 && consolidado == m_perfil.consolidadoPelaUnidade;
    QList<int> daUnidade;
    // The unit's code is parsed only when it is needed, so a bad unit does not stop a run for a
    // single entity.
    if (pelaUnidade) {
        const std::optional<int> unidade = inteiro(CODUNIDADE);
        if (!unidade) {
            Informa(QStringLiteral("A Unidade Gestora (") + CODUNIDADE +
                        QStringLiteral(") não é um Número Válido!"),
                    m_perfil.tiposDeMensagem.campos);
            ComandoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), ControleTela::EdUnidade);
            return false;
        }
        const ResultadoConsulta entidades = Consulta(
            QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE CODAUDESP = ? ORDER BY EMPRESA"),
            {*unidade});
        for (const auto& linha : entidades.linhas)
            daUnidade << linha.at(0).toInt();
        // An empty list would make every later query fail with a syntax
        // error; say what is wrong instead.
        if (daUnidade.isEmpty()) {
            Informa(QStringLiteral("Nenhuma Entidade foi Relacionada com a Unidade Gestora ") +
                    CODUNIDADE +
                    QStringLiteral("!\rPara Corrigir Acesse o Menu \"Relacionamentos\" item "
                                   "\"Relacionamento das Entidades (UG./UO.)\""));
            return false;
        }
        QStringList numeros;
        for (int numero : daUnidade)
            numeros << QString::number(numero);
        // Entities 3 and 7 give "(3,7)". The list is assigned only when the scope is the unit.
        Filtro_Empresa_IN = u'(' + numeros.join(u',') + u')';
    }
    // The layout's profile writes the condition itself, from the type, the scope, the entity and
    // the unit's entities; the list is empty when the scope is the entity alone.
    Filtro_Empresa = m_perfil.filtroEmpresa(tipoEntidade, !pelaUnidade, *empresa, daUnidade);
    return true;
}

// The journal reaches the month of the period end: a posting dated from
// its first day on. Asked as such, the engine stops at the first one it
// finds (through the date index where the database has one) instead of
// reading the whole journal for its latest date; and a posting of another
// year neither hides the month nor stands in for it.
bool TdmGeraArquivoXML::verificaDiario()
{
    const QDate fim = Periodo.DtFim();
    // For a period that ends on 31 March the limit is 1 March: a posting of 5 March is enough to
    // pass, and one of 28 February is not.
    const QDate inicioDoMes(fim.year(), fim.month(), 1);
    if (Consulta(QStringLiteral("SELECT FIRST 1 1 FROM CONDIA_TCE WHERE DATAE >= ?"), {inicioDoMes})
            .vazio()) {
        Informa(QStringLiteral(
            "A data final informada para geração dos arquivos é maior que a ultima data "
            "encontrada nos\rlançamentos do Diário [KOVA], esses arquivos só poderão ser gerados "
            "no período informado após\refetuar os lançamentos de rotina para o mesmo período!"));
        return false;
    }
    return true;
}

bool TdmGeraArquivoXML::verificaRestosDoExercicio()
{
    // Finds commitments on accounts starting with 3211 that are dated in the current exercise and
    // still have a value above zero. The year is bound as a number, so MEXER must already have
    // been checked.
    const ResultadoConsulta restos =
        Consulta(QStringLiteral("SELECT D.EMPRESA, P.NEMPG, P.DATAE, P.VADEM, P.ANO_RESTO "
                                "FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA "
                                "WHERE D.BALCO LIKE '3211%' AND EXTRACT(YEAR FROM P.DATAE) = ? "
                                "AND P.VADEM > 0 ORDER BY D.EMPRESA, P.NEMPG"),
                 {MEXER.toInt()});
    if (restos.vazio())
        return true;
    Informa(QStringLiteral("Existem Restos à Pagar com Data do Empenho Dentro do Exercício "
                           "Atual!\rSerá Necessário Corrigir Essas Informações Antes de "
                           "Continuar\r\rSerá Exibido a Seguir uma Lista com Todos Esses Empenhos "
                           "Relacionados\rNão é Recomendado Continuar Sem Corrigir Esse "
                           "Problema!"));
    ImprimeRelatorio(*RelRestos(restos, Cliente(), MEXER));
    // The listing comes before the question so that the user can judge it; a yes to interrupting
    // becomes false.
    return !Pergunta(QStringLiteral(
        "Foi Encontrado Problemas nos Restos à Pagar!, Deseja Interromper a Exportação?"));
}

bool TdmGeraArquivoXML::verificaRelacionamentos()
{
    // One related entity is enough to pass. The same holds for the second test below, and the two
    // may be met by different entities.
    if (Consulta(QStringLiteral("SELECT FIRST 1 1 FROM TABEMPRESA "
                                "WHERE CODAUDESP IS NOT NULL AND CODAUDESP <> 0"))
            .vazio()) {
        Informa(QStringLiteral("Nenhuma Entidade foi Relacionada com os Códigos do SAGRES "
                               "\r\r\nPara Corrigir Acesse o Menu \"Relacionamentos\" item "
                               "\"Relacionamento das Entidades (UG./UO.)\""));
        return false;
    }
    // This code is compared with the text '0', where the one above is compared with the number 0;
    // null and zero count as not related in both.
    if (Consulta(QStringLiteral("SELECT FIRST 1 1 FROM TABEMPRESA "
                                "WHERE CODLO_TCE IS NOT NULL AND CODLO_TCE <> '0'"))
            .vazio()) {
        Informa(QStringLiteral("Nenhuma Entidade foi Relacionada com as Unidades Orçamentárias "
                               "do KOVA \r\r\nPara Corrigir Acesse o Menu \"Relacionamentos\" "
                               "item \"Relacionamento das Entidades (UG./UO.)\""));
        return false;
    }
    return true;
}

bool TdmGeraArquivoXML::verificaReceitas()
{
    // Without the court's list there is nothing to compare the codes with, so the check passes
    // without a question.
    if (!ExisteListaTribunal(m_contexto.pastaTabelas, m_perfil.arquivoReceitaOrcamentaria))
        return true;
    const ResultadoConsulta receitas = Consulta(
        QStringLiteral("SELECT R.COD_TCE FROM RECDIS R JOIN RECTAB T ON T.CODRE = R.CODRE "
                       "WHERE R.EXTRA = 'N' AND R.CODRE NOT LIKE '9510%' ORDER BY R.CODRE"));
    bool registrou = false;
    for (const auto& linha : receitas.linhas) {
        const QString codigo = linha.at(0).toString();
        // Codes are looked up by their digits alone, so the punctuation of COD_TCE does not
        // matter. If cdsRectab is not open the test fails for every revenue, and each one is
        // logged as not found.
        if (cdsRectab.active() && cdsRectab.findKey({SomenteNumeros(codigo)}))
            continue;
        // All failing codes are logged before the single question after the loop, so the user gets
        // the full list instead of one error per run.
        RegistraErro(0, QStringLiteral("RELACIONAMENTO RECEITA"), codigo,
                     m_perfil.textos.receitaNaoEncontrada,
                     QStringLiteral("INFORME NESSE MODULO NO MENU RELACIONAMENTO SAGRES, RECEITA"));
        registrou = true;
    }
    // A clean pass skips the question. After errors, a yes to interrupting gives false and a no
    // lets the run go on with the errors in the log.
    return !registrou ||
           !Pergunta(QStringLiteral("Foram Encontrados Erros no Relacionamento da Receita!\r\n"
                                    "Deseja Interromper a Exportação?"),
                     m_perfil.tiposDeMensagem.perguntaDasReceitas);
}

bool TdmGeraArquivoXML::acertaContasBancarias()
{
    const ResultadoConsulta contas = Consulta(QStringLiteral(
        "SELECT PK_DESCON, AGENCIA, CONTAC, AGENCIA_XML, DVAGENCIA_XML, CONTA_XML, DV_CONTA_XML "
        "FROM DESCON ORDER BY CONTAC"));
    // The accounts are read beforehand, and all updates are made inside one GravaDados call, whose
    // result tells whether they were written.
    const bool gravou = GravaDados([&](db::Transaction& transacao) {
        // Agency and account have separate statements because one may be filled in while the other
        // is empty. Both are prepared once and executed for as many accounts as need them.
        db::Statement agencia = transacao.prepare(QStringLiteral(
            "UPDATE DESCON SET AGENCIA_XML = ?, DVAGENCIA_XML = ? WHERE PK_DESCON = ?"));
        db::Statement conta = transacao.prepare(QStringLiteral(
            "UPDATE DESCON SET CONTA_XML = ?, DV_CONTA_XML = ? WHERE PK_DESCON = ?"));
        for (std::size_t i = 0; i < contas.linhas.size(); ++i) {
            const LinhaConsulta linha(contas, i);
            const Value chave = linha[u"PK_DESCON"];
            // Only empty fields are filled, so values already present are kept and a second run
            // does not change them. An agency "0123-4" is stored as 0123 with digit 4, and one
            // without a "-" gets digit "0".
            if (linha.texto(u"AGENCIA_XML").isEmpty()) {
                const auto [numero, digito] = numeroEDigito(linha[u"AGENCIA"].toString());
                agencia.execute(transacao, {numero, digito, chave});
            }
            if (linha.texto(u"CONTA_XML").isEmpty()) {
                const auto [numero, digito] = numeroEDigito(linha[u"CONTAC"].toString());
                conta.execute(transacao, {numero, digito, chave});
            }
        }
    });
    // A failed write goes to the error log and does not stop the run; the result is true in both
    // cases.
    if (!gravou)
        RegistraErro(0, QStringLiteral("CONTAS BANCÁRIAS"), QString(),
                     QStringLiteral("NÃO FOI POSSÍVEL GRAVAR AGÊNCIA E CONTA DO SAGRES NO "
                                    "CADASTRO DE CONTAS BANCÁRIAS"),
                     QStringLiteral("VERIFIQUE A AGÊNCIA E A CONTA (COM SEUS DÍGITOS) DAS CONTAS "
                                    "BANCÁRIAS NO MODULO CONTAS"));
    return true;
}

bool TdmGeraArquivoXML::verificaSequenciaSagres()
{
    const int mes = Periodo.mes();
    // Movements 13 and 14 look only at their own kinds of entry, 32 and 33 or 34, and the ordinary
    // months at those below 32. The text is joined into the second query, so it needs its leading
    // AND and the spaces around it.
    const QString tipos = mes == 13   ? QStringLiteral(" AND (A.IE IN(32,33)) ")
                          : mes == 14 ? QStringLiteral(" AND (A.IE = 34) ")
                                      : QStringLiteral(" AND (A.IE < 32) ");
    // One read of the month's journal gives the range of its entry numbers,
    // which the entries file's batched pass reads by, the suppliers its
    // postings name, which the suppliers' staging takes, and how many
    // postings have no number. Only when some have none are the entities of
    // those postings looked for, among the postings without a number alone:
    // tested on every posting, the account and entity lookups slowed the
    // month's read.
    const QString filtroUg = FiltroEmpresa(QStringLiteral("A.UG"));
    // COUNT of a column skips nulls, so the difference is the number of postings without a number:
    // 10 postings of which 8 are numbered give 2. The results are read by position, so the
    // supplier expression must supply exactly columns 2 and 3 for the count to be column 4.
    const ResultadoConsulta diario =
        Consulta(QStringLiteral("SELECT MIN(A.SEQ_SAGRES), MAX(A.SEQ_SAGRES), ") +
                     ListaFornecedoresDoDiario(filtroUg) +
                     QStringLiteral(", COUNT(*) - COUNT(A.SEQ_SAGRES)"
                                    " FROM CONDIA_TCE A WHERE A.DATAE BETWEEN ? AND ?"),
                 {Periodo.DtIni(), Periodo.DtFim()});
    // The range is stored before any verdict, so it is there even when the check fails. Without
    // postings in the period both ends are null.
    FaixaDoMes = {Periodo.DtIni(), Periodo.DtFim(), diario.valor(0, 0), diario.valor(0, 1), true};
    // The suppliers are stored only when the list could be read back, together with the period and
    // the filter they were read under. Otherwise the member stays as it was.
    if (std::optional<QSet<QString>> fornecedores =
            FornecedoresDaLista(diario.valor(0, 2), diario.valor(0, 3)))
        FornecedoresDoMes = {Periodo.DtIni(), Periodo.DtFim(), filtroUg, std::move(*fornecedores),
                             true};
    if (diario.valor(0, 4).toInt64() == 0)
        return true;
    // This query is narrower than the count above: it also asks for the movement's kinds of entry,
    // an account present in CONPLA_TCE and an entity within the filter. Postings without a number
    // may therefore be counted first and still not matter here.
    const QString semNumero =
        QStringLiteral("SELECT CAST(SUBSTRING(LIST(DISTINCT A.UG) FROM 1 FOR 50) AS VARCHAR(50))"
                       " FROM CONDIA_TCE A WHERE A.DATAE BETWEEN ? AND ?"
                       " AND A.SEQ_SAGRES IS NULL AND A.BALCO IS NOT NULL") +
        tipos +
        QStringLiteral("AND EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = A.BALCO)"
                       " AND EXISTS (SELECT 1 FROM TABEMPRESA E WHERE E.EMPRESA = A.UG") +
        FiltroEmpresa(QStringLiteral("E.EMPRESA")) + QStringLiteral(")");
    const Value entidades = Consulta(semNumero, {Periodo.DtIni(), Periodo.DtFim()}).valor(0, 0);
    // LIST over no rows gives a single null, which means that none of the unnumbered postings
    // concerns this run.
    if (entidades.isNull())
        return true;
    Informa(QStringLiteral("Existem Lançamentos de Rotina sem Identificação para o SAGRES, "
                           "na(s) entidade(s): ") +
            entidades.toString() + QStringLiteral(" para ") + QStringLiteral("Corrigir...") +
            QStringLiteral("\r\n") +
            QStringLiteral("Efetue Novamente os Lançamentos de Rotina no "
                           "Módulo ") +
            QStringLiteral("Diário/Razão para o Perído!") + QStringLiteral("\r\n") +
            QStringLiteral("\r\n") +
            QStringLiteral("Se o Problema Persistir Entre em Contato com "
                           "o Suporte"));
    return false;
}

bool TdmGeraArquivoXML::verificaContasSemClassificacao()
{
    // The left join keeps accounts whose entity does not exist, so they still appear in the
    // listing.
    const ResultadoConsulta contas =
        Consulta(QStringLiteral("SELECT E.EMPRESA, E.NOME, D.BANCO, D.AGENCIA, D.CONTA, D.CONTAC "
                                "FROM DESCON D LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
                                "WHERE D.CLASSPI IS NULL ORDER BY E.EMPRESA, D.CONTAC"));
    if (contas.vazio())
        return true;
    ImprimeRelatorio(*RelCC(contas, Cliente(), MEXER));
    // Here a yes means going on, the opposite of the questions about interrupting, so the answer
    // is returned as it is.
    return Pergunta(QStringLiteral("Deseja Gerar os Arquivos mesmo Assim?"));
}

bool TdmGeraArquivoXML::verificaBalancete()
{
    // An entity is reported only if the journal has a posting of it with IE above 3 and the trial
    // balance has no row for the month. One without such postings needs no balance. Filtro_Empresa
    // is joined into the WHERE clause, so it must be empty or begin with AND.
    const ResultadoConsulta faltantes =
        Consulta(QStringLiteral("SELECT TABEMPRESA.EMPRESA FROM TABEMPRESA "
                                "WHERE TABEMPRESA.EMPRESA > 0 ") +
                     Filtro_Empresa +
                     QStringLiteral(" AND EXISTS (SELECT 1 FROM CONDIA_TCE C "
                                    "WHERE C.IE > 3 AND C.UG = TABEMPRESA.EMPRESA) "
                                    "AND NOT EXISTS (SELECT 1 FROM CONPLA_TCE_MES M "
                                    "WHERE M.MES = ? AND M.UG = TABEMPRESA.EMPRESA) "
                                    "ORDER BY TABEMPRESA.EMPRESA"),
                 {Periodo.mesCalendario()});
    if (faltantes.vazio())
        return true;
    QStringList entidades;
    for (const auto& linha : faltantes.linhas)
        entidades << linha.at(0).toString();
    // All the missing entities go into one message: 2 and 5 are shown as "(2, 5)".
    Informa(QStringLiteral("Não foi encontrado o Balancete Mensal das entidades: \r(") +
                entidades.join(QStringLiteral(", ")) + QStringLiteral(")\r\r") +
                QStringLiteral("Recalcule os Balancetes no Diário antes de Gerar o Arquivos para o "
                               "SAGRES"),
            m_perfil.tiposDeMensagem.balanceteAusente);
    return false;
}

bool TdmGeraArquivoXML::marcaEnvioJaneiro()
{
    // Outside January nothing is written and the dates stay as they are.
    if (!Periodo.janeiro())
        return true;
    const QDate inicio(MEXER.toInt(), 1, 1);
    db::Connection& conexao = Conexao();
    // Both updates share one transaction, so a failure in the second leaves neither committed.
    // Unlike in acertaContasBancarias, nothing here catches an error: it goes on to the caller.
    db::Transaction transacao(conexao);
    // There is no WHERE clause: each ficha, and below each bank account, gets 1 January of the
    // exercise, whatever date it had before. Running it again for the same year gives the same
    // dates.
    transacao.execute(QStringLiteral("UPDATE DESDIS SET DT_INSERIR = ?"), {inicio});
    transacao.execute(QStringLiteral("UPDATE DESCON SET DT_INSERIR = ?"), {inicio});
    transacao.commit();
    return true;
}

} // namespace velta
