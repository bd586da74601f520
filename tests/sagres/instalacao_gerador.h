#pragma once

#include "platform/core/value.h"
#include "platform/db/connection.h"
#include "sagres/contexto_gerador.h"
#include "support/test_database.h"
#include "validation/verificacoes_cadastro.h"

#include <initializer_list>
#include <memory>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QProcess;

namespace velta::test {

// How the tool is run: on the embedded engine, or through the test
// server (the installation's databases reached by their server address),
// and with room for files of at most limiteArquivos bytes (0: no limit;
// the embedded engine's lock files could not grow under one).
struct ModoFerramenta
{
    bool peloServidor = false;
    qint64 limiteArquivos = 0;
};

// A suite installation of an exercise year (2023 unless said) for one
// test, laid out as the suite ini of a local installation gives it:
//   <pasta>/KOVA.INI                     [KOVA] Ano=<ano>, Caminho_Base_Dados
//   <pasta>/KOVA_8/ARQ<ano>/KOVA<ano>.FDB the accounting database (schema
//                                        script plus dados/base_2023.sql)
//   <pasta>/KOVA_8/ARQ<ano>/             VELTAPARAM.ini, LOG_ERROS.XML
//   <pasta>/KOVA_8/GRENDA/               the court's code lists the year's
//                                        profile reads
//   <pasta>/saida/                       the folder the user picks
// The data scripts are written for 2023; an installation of another year
// takes them with every year moved by the difference (DadosDoAno), so the
// two years run on equivalent data.
class InstalacaoGerador
{
public:
    explicit InstalacaoGerador(int ano = 2023);
    ~InstalacaoGerador();

    int ano() const { return m_ano; }
    // A data script of tests/sagres/dados, moved to the installation's year.
    void executaDados(const QString& nome);

    QString pastaPrograma() const;
    QString pastaDados() const;
    QString pastaTabelas() const;
    QString pastaSaida() const;
    QString arquivoBanco() const;
    // TCE_PCASP.FDB of the installation, built from db/pcasp.sql.
    QString arquivoPCASP() const;
    // The run's folder for a month of the unit 12345.
    QString pastaDoMes(int mes) const;

    // The test's own connection; closed before the headless tool runs,
    // since the embedded engine lets one process at a time open the file.
    db::Connection& conexao();
    db::Connection& conexaoPCASP();
    // Closes the connections and the validator's.
    void fechaConexao();
    void executa(const QString& sql, std::initializer_list<Value> parametros = {});
    Value valor(const QString& sql, std::initializer_list<Value> parametros = {});

    // What a generator data module of this installation is given: the two
    // connections and the funding-source validator, built on first use as
    // the shared data module builds it.
    ContextoGerador contexto();
    TVerificacoesCadastro& verificacoes();

    struct Execucao
    {
        int codigo = -1;
        QString saida;
        QString erros;
    };
    // sagres_run for a month of entity 1 with the two CPFs of the fixture,
    // started (iniciaFerramenta) or run to its end.
    void iniciaFerramenta(QProcess& processo, int mes, const QStringList& extras = {},
                          const ModoFerramenta& modo = {});
    Execucao rodaFerramenta(int mes, const QStringList& extras = {},
                            const ModoFerramenta& modo = {});

private:
    int m_ano;
    QTemporaryDir m_pasta;
    std::unique_ptr<db::Connection> m_conexao;
    std::unique_ptr<db::Connection> m_conexaoPCASP;
    std::unique_ptr<TVerificacoesCadastro> m_verificacoes;
};

// A data script of tests/sagres/dados.
QString ScriptDeDados(const QString& nome);
// A script of 2023 data moved to the exercise `ano`: the years (2010 to
// 2039) inside its text literals move by ano - 2023, those of dates
// ('2023-03-15'), of years ('2023') and of texts ('EXERCICIO DE 2022'); law
// and process numbers ('12/2021') and telephones keep theirs, as the
// integers outside literals do.
QString DadosDoAno(const QString& script, int ano);

// The manager's and the accountant's CPF of the fixture.
inline constexpr const char* kCpfContador = "123.456.789-09";
inline constexpr const char* kCpfGestor = "529.982.247-25";

} // namespace velta::test
