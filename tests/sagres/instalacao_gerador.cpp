/*
 * Lays out a throwaway installation in a temporary folder for one test: ini, two databases made
 * from SQL scripts, code lists and an output folder. The constructor depends on its order:
 * folders, then the database copies, then the base data, which goes in through the accounting
 * connection. Connections and validator are made on first use and kept until fechaConexao() drops
 * them together. Starting the external tool does that close first, so a test that goes on
 * afterwards must ask for the connections again.
 */
#include "instalacao_gerador.h"

#include "pcasp/pcasp_data_kova.h"
#include "pcasp/pcasp_service.h"
#include "platform/dataset/client_dataset.h"
#include "platform/db/transaction.h"
#include "sagres/perfil_gerador.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace velta::test {

namespace {

QString arquivoFonte(const QString& relativo)
{
    QFile f(sourcePath(relativo));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("falta " + relativo.toStdString());
    return QString::fromUtf8(f.readAll());
}

// One of the court's code lists, as the suite's table-definitions module
// ships them: a client-dataset data packet.
void escreveLista(const QString& caminho, const QStringList& campos,
                  const std::vector<std::vector<Value>>& linhas)
{
    ClientDataSet lista;
    // Descriptions get 256 characters, the other columns 25. The rows are appended by position, so
    // each must give its values in the order of campos.
    for (const QString& campo : campos)
        lista.declareField(campo, FieldType::String, campo == u"DESCRICAO" ? 256 : 25);
    lista.createDataSet();
    for (const auto& linha : linhas)
        lista.appendRecord(linha);
    lista.saveToFile(caminho);
}

} // namespace

QString ScriptDeDados(const QString& nome)
{
    return arquivoFonte(QStringLiteral("tests/sagres/dados/") + nome);
}

// Walks the script once and copies it piece by piece: text literals go through move, line comments
// and the rest stay as they are. For 2022 the difference is -1, so '2023-03-15' becomes
// '2022-03-15' while a bare 2023 outside quotes stays.
QString DadosDoAno(const QString& script, int ano)
{
    const int diferenca = ano - 2023;
    if (diferenca == 0)
        return script;
    // Inside the script's text literals, a year (2010 to 2039) that stands
    // alone or opens a date. One after "-" (a telephone) is part of a code
    // and stays, as one after "/" in a code without blanks (a law or process
    // number, '12/2021'); in a history ('CONTRATO 12/2023 ...') it moves.
    static const QRegularExpression anos(QStringLiteral("(?<![0-9-])(20[1-3][0-9])(?![0-9])"));
    const auto move = [&](const QString& literal) {
        const bool codigo = !literal.contains(u' ');
        QString movido;
        qsizetype desde = 0;
        for (const QRegularExpressionMatch& achado : anos.globalMatch(literal)) {
            // A skipped match leaves desde where it was, so its year is copied with the text
            // before the next moved year or with the tail: '12/2021' comes out whole. The test for
            // a position above 0 keeps at() from reading before the literal.
            if (codigo && achado.capturedStart() > 0 &&
                literal.at(achado.capturedStart() - 1) == u'/')
                continue;
            movido += literal.mid(desde, achado.capturedStart() - desde) +
                      QString::number(achado.captured(1).toInt() + diferenca);
            desde = achado.capturedEnd();
        }
        return movido + literal.mid(desde);
    };
    QString resultado;
    qsizetype i = 0;
    while (i < script.size()) {
        if (script.at(i) == u'\'') {
            // A doubled quote needs no case of its own: 'D''AGUA' is read as the two literals 'D'
            // and 'AGUA', which are written back side by side. Without a closing quote the
            // remainder is returned unmoved.
            const qsizetype fim = script.indexOf(u'\'', i + 1);
            if (fim < 0)
                return resultado + script.mid(i);
            resultado += u'\'' + move(script.mid(i + 1, fim - i - 1)) + u'\'';
            i = fim + 1;
        } else if (script.mid(i, 2) == u"--") {
            // Comments are taken whole so that an apostrophe in one does not open a literal and
            // upset the pairing of the later quotes. The line break is left for the next pass.
            const qsizetype fim = script.indexOf(u'\n', i);
            const qsizetype ate = fim < 0 ? script.size() : fim;
            resultado += script.mid(i, ate - i);
            i = ate;
        } else {
            resultado += script.at(i++);
        }
    }
    return resultado;
}

InstalacaoGerador::InstalacaoGerador(int ano) : m_ano(ano)
{
    const QString arq = QStringLiteral("KOVA_8/ARQ%1").arg(m_ano);
    QDir raiz(m_pasta.path());
    raiz.mkpath(arq);
    raiz.mkpath(QStringLiteral("KOVA_8/GRENDA"));
    raiz.mkpath(QStringLiteral("saida"));
    QFile ini(raiz.filePath(QStringLiteral("KOVA.INI")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[KOVA]\r\nAno=%1\r\nCaminho_Base_Dados=%2/KOVA_8/\r\n")
                  .arg(m_ano)
                  .arg(m_pasta.path())
                  .toUtf8());
    ini.close();

    // QFile::copy() carries over the source file's permissions, so the copy is given owner read
    // and write explicitly; the data script has to write to it.
    const auto copia = [](const char* script, const QString& destino) {
        const TestDatabase modelo = TestDatabase::fromScript(QString::fromLatin1(script));
        QFile::copy(modelo.filePath(), destino);
        QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    };
    copia("db/accounting.sql", arquivoBanco());
    copia("db/pcasp.sql", arquivoPCASP());
    executaDados(QStringLiteral("base_2023.sql"));

    // The same lists under the names the year's profile reads.
    const PerfilGerador* perfil = PerfilGerador::DoAno(m_ano);
    if (!perfil)
        throw std::runtime_error("sem perfil do ano " + std::to_string(m_ano));
    const QString tabelas = pastaTabelas();
    escreveLista(tabelas + perfil->arquivoSubElemento,
                 {QStringLiteral("ELEMENTO"), QStringLiteral("SUB"), QStringLiteral("DESCRICAO")},
                 {{"30", "001", "COMBUSTIVEIS"}, {"30", "999", "OUTROS"}});
    escreveLista(tabelas + perfil->arquivoFonteRecurso,
                 {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
                 {{"500", "RECURSOS LIVRES"}, {"600", "SAUDE"}});
    escreveLista(tabelas + perfil->arquivoCodigoAplicacao,
                 {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")}, {{"000", "GERAL"}});
    escreveLista(tabelas + perfil->arquivoReceitaOrcamentaria,
                 {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
                 {{"11125011", "IPTU"}, {"17180111", "FPM"}, {"17180121", "FPM DEZEMBRO"}});
}

void InstalacaoGerador::executaDados(const QString& nome)
{
    conexao().executeScript(DadosDoAno(ScriptDeDados(nome), m_ano));
}

InstalacaoGerador::~InstalacaoGerador()
{
    // Runs before the members are destroyed, so the databases are closed by the time m_pasta
    // removes the folder with their files.
    fechaConexao();
}

QString InstalacaoGerador::pastaPrograma() const
{
    // The folder getters end in a slash, so that callers can append a file name directly.
    return m_pasta.path() + u'/';
}

QString InstalacaoGerador::pastaDados() const
{
    return m_pasta.path() + QStringLiteral("/KOVA_8/ARQ%1/").arg(m_ano);
}

QString InstalacaoGerador::pastaTabelas() const
{
    return m_pasta.path() + QStringLiteral("/KOVA_8/GRENDA/");
}

QString InstalacaoGerador::pastaSaida() const
{
    return m_pasta.path() + QStringLiteral("/saida/");
}

QString InstalacaoGerador::arquivoBanco() const
{
    return pastaDados() + QStringLiteral("KOVA%1.FDB").arg(m_ano);
}

QString InstalacaoGerador::arquivoPCASP() const
{
    return pastaTabelas() + QStringLiteral("TCE_PCASP.FDB");
}

QString InstalacaoGerador::pastaDoMes(int mes) const
{
    // The month is padded to two digits: month 3 of 2023 gives saida/12345032023/.
    return pastaSaida() + QStringLiteral("12345%1%2/").arg(mes, 2, 10, QLatin1Char('0')).arg(m_ano);
}

db::Connection& InstalacaoGerador::conexao()
{
    if (!m_conexao) {
        m_conexao = std::make_unique<db::Connection>(
            TestDatabase::paramsFor(arquivoBanco(), DbTarget::Embedded));
        m_conexao->open();
    }
    return *m_conexao;
}

db::Connection& InstalacaoGerador::conexaoPCASP()
{
    if (!m_conexaoPCASP)
        m_conexaoPCASP = std::make_unique<db::Connection>(
            TestDatabase::paramsFor(arquivoPCASP(), DbTarget::Embedded));
    return *m_conexaoPCASP;
}

void InstalacaoGerador::fechaConexao()
{
    // References and contexts handed out earlier point at destroyed objects after this; the next
    // call of conexao(), conexaoPCASP() or verificacoes() builds new ones. Calling it twice does
    // no harm, as reset() on an empty pointer does nothing.
    m_verificacoes.reset();
    m_conexaoPCASP.reset();
    m_conexao.reset();
}

TVerificacoesCadastro& InstalacaoGerador::verificacoes()
{
    if (!m_verificacoes) {
        // The plan flag is worked out from the databases once, when the validator is built. After
        // a script that changes the answer, fechaConexao() is needed before the flag is worked out
        // again.
        const bool planoPadrao =
            TPCASP::Create(QStringLiteral("RR"), QString::number(m_ano),
                           std::make_shared<TPCASPDataKOVA>(conexao(), conexaoPCASP()), -1)
                ->UtilizaPlanoPadrao();
        m_verificacoes = std::make_unique<TVerificacoesCadastro>(QString(), arquivoBanco(),
                                                                 arquivoPCASP(), planoPadrao, -1);
    }
    return *m_verificacoes;
}

void InstalacaoGerador::executa(const QString& sql, std::initializer_list<Value> parametros)
{
    // Committed at once, so that the validator's own connections and later transactions can see
    // the change.
    db::Transaction t(conexao());
    t.execute(sql, parametros);
    t.commit();
}

Value InstalacaoGerador::valor(const QString& sql, std::initializer_list<Value> parametros)
{
    db::Transaction t(conexao());
    const Value v = t.scalar(sql, parametros);
    t.commit();
    return v;
}

ContextoGerador InstalacaoGerador::contexto()
{
    ContextoGerador c;
    // The context holds plain pointers to connections this object owns, so it must not be used
    // after fechaConexao() or once the installation is gone. The validator goes in as a callback
    // and is built only when asked for.
    c.conexao = &conexao();
    c.conexaoPCASP = &conexaoPCASP();
    c.verificacoes = [this]() -> TVerificacoesCadastro& { return verificacoes(); };
    c.pastaDados = pastaDados();
    c.pastaTabelas = pastaTabelas();
    c.iniSuite = pastaPrograma() + QStringLiteral("KOVA.INI");
    return c;
}

void InstalacaoGerador::iniciaFerramenta(QProcess& processo, int mes, const QStringList& extras,
                                         const ModoFerramenta& modo)
{
    fechaConexao();
    QStringList acesso;
    if (modo.peloServidor) {
        const std::optional<TestServer> servidor = testServer();
        if (!servidor)
            throw std::runtime_error("sem servidor de teste (VELTA_TEST_FB_SERVER)");
        acesso << QStringLiteral("--banco") << servidor->address + u':' + arquivoBanco()
               << QStringLiteral("--pcasp") << servidor->address + u':' + arquivoPCASP();
        // setProcessEnvironment() replaces the whole environment, so the two variables are added
        // to a copy of the current one. User and password thus stay out of the argument list.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("VELTA_USUARIO_BANCO"), servidor->user);
        ambiente.insert(QStringLiteral("VELTA_SENHA_BANCO"), servidor->password);
        processo.setProcessEnvironment(ambiente);
    }
    if (modo.limiteArquivos > 0)
        limitFileSize(processo, modo.limiteArquivos);
    QStringList argumentos{QStringLiteral("--ini"),      pastaPrograma(),
                           QStringLiteral("--mes"),      QString::number(mes),
                           QStringLiteral("--entidade"), QStringLiteral("1"),
                           QStringLiteral("--pasta"),    pastaSaida(),
                           QStringLiteral("--contador"), QString::fromLatin1(kCpfContador),
                           QStringLiteral("--gestor"),   QString::fromLatin1(kCpfGestor)};
    processo.start(QStringLiteral(SAGRES_RUN), argumentos + acesso + extras);
}

InstalacaoGerador::Execucao InstalacaoGerador::rodaFerramenta(int mes, const QStringList& extras,
                                                              const ModoFerramenta& modo)
{
    QProcess processo;
    iniciaFerramenta(processo, mes, extras, modo);
    // The limit is in milliseconds, 10 minutes. QProcess collects both streams while waiting, so
    // they can be read afterwards; a crash gives -1, since exitCode() counts only after a normal
    // exit.
    processo.waitForFinished(600000);
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardOutput()),
            QString::fromUtf8(processo.readAllStandardError())};
}

} // namespace velta::test
